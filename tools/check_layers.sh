#!/usr/bin/env bash
# The source folders are layers, lowest first:
#   common < props < flow/solvers < flow < meshgen < thermodb < chemistry < chemin < chemout
#   < coupling < run
# A file of a folder includes only the headers of its own folder and of the folders below it;
# tests/, bench/ and tools/ stand above them all and are not looked at. Every include that runs
# up the order is listed as file:line and the check fails; a lower layer that must reach a
# routine above it is handed it through a call table that run/ connects.
# Usage: tools/check_layers.sh [tree]   (the tree this script belongs to by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
order="common props flow/solvers flow meshgen thermodb chemistry chemin chemout coupling run"

files=()
for d in $order; do
  [ -d "$d" ] || continue
  while IFS= read -r f; do files+=("$f"); done \
    < <(find "$d" -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \))
done
mapfile -t files < <(printf '%s\n' "${files[@]}" | sed 's|^\./||' | sort -u)
[ ${#files[@]} -gt 0 ] || { echo "check_layers: no sources of the layers under $root" >&2; exit 2; }

awk -v order="$order" '
BEGIN { n = split(order, L, " ") }
# Layer of a path from the tree top: the longest folder of the order it lies in; the folders
# above the layers rank above them all; anything else (a system header) has none.
function layer(p,   i, best, len) {
  best = 0; len = 0
  for (i = 1; i <= n; i++)
    if (index(p, L[i] "/") == 1 && length(L[i]) > len) { best = i; len = length(L[i]) }
  if (best == 0 && p ~ /^(tests|bench|tools|examples)\//) best = n + 1
  return best
}
function name(r) { return r > n ? "tests, bench or tools" : L[r] }
# A path with its "." and ".." steps taken.
function tidy(p,   parts, k, m, out, j) {
  m = split(p, parts, "/"); j = 0
  for (k = 1; k <= m; k++) {
    if (parts[k] == "." || parts[k] == "") continue
    if (parts[k] == ".." && j > 0 && out[j] != "..") { j--; continue }
    out[++j] = parts[k]
  }
  p = ""
  for (k = 1; k <= j; k++) p = p (k > 1 ? "/" : "") out[k]
  return p
}
# Whether a file can be read (an empty one counts too).
function exists(p,   st, l) {
  if (!(p in seen)) { st = (getline l < p); seen[p] = st >= 0; if (st >= 0) close(p) }
  return seen[p]
}
FNR == 1 { own = layer(FILENAME); dir = FILENAME; sub(/\/[^\/]*$/, "", dir); ++nfiles }
/^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">]/ {
  match($0, /["<][^">]+[">]/)
  inc = substr($0, RSTART + 1, RLENGTH - 2)
  # A quoted name is looked for beside the file first, then from the tree top; one that
  # starts with "./" or "../" can only be beside it.
  target = tidy(inc)
  if (substr($0, RSTART, 1) == "\"" && (inc ~ /^\.\.?\// || exists(dir "/" inc))) target = tidy(dir "/" inc)
  r = layer(target)
  if (r > own) {
    printf "%s:%d: includes %s (%s), above its own layer %s\n", FILENAME, FNR, inc, name(r), L[own]
    ++bad
  }
}
END {
  if (bad > 0) {
    o = order; gsub(/ /, " < ", o)
    what = bad == 1 ? "include runs" : "includes run"
    printf "check_layers: %d %s up the layers (%s)\n", bad, what, o > "/dev/stderr"
    exit 1
  }
  printf "check_layers: %d files, every include within its layer or below\n", nfiles
}
' "${files[@]}"
