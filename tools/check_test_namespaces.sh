#!/usr/bin/env bash
# The test sources of a folder are compiled several to a unit (tests/CMakeLists.txt), so what
# one declares is seen by the next: every tests/**/test_*.cpp keeps all its code in one
# namespace named after the file (test_relp.cpp: namespace test_relp { ... } to its end).
# Outside it a file holds only comments, blank lines, preprocessor lines and extern "C"
# declarations of library routines. Every line of
# code outside that namespace is listed as file:line and the check fails. The fixture
# sources (the other .cpp files of tests/) are compiled one to a unit and are not looked at.
# Usage: tools/check_test_namespaces.sh [tree]   (the tree this script belongs to by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
mapfile -t files < <(find tests -type f -name 'test_*.cpp' ! -path 'tests/support/*' | sort)
[ ${#files[@]} -gt 0 ] || { echo "check_test_namespaces: no test sources under $root/tests" >&2; exit 2; }

awk '
FNR == 1 {
  if (NR > 1) finish()
  f = FILENAME; stem = f; sub(/.*\//, "", stem); sub(/\.cpp$/, "", stem)
  depth = 0; opened = 0; inexternc = 0; incomment = 0; inraw = 0; rawend = ""
}
# The line with its comments, string and character literals blanked out (braces in them do not
# count); a raw string or a block comment may run over several lines.
function code(s,   out, i, c, n, q, m) {
  out = ""; n = length(s); i = 1
  while (i <= n) {
    if (inraw) {
      m = index(substr(s, i), rawend)
      if (m == 0) return out
      i += m - 1 + length(rawend); inraw = 0; out = out "\"\""; continue
    }
    if (incomment) {
      m = index(substr(s, i), "*/")
      if (m == 0) return out
      i += m + 1; incomment = 0; out = out " "; continue
    }
    c = substr(s, i, 1)
    if (substr(s, i, 2) == "//") return out
    if (substr(s, i, 2) == "/*") { incomment = 1; i += 2; continue }
    if (c == "R" && substr(s, i + 1, 1) == "\"" && (i == 1 || substr(s, i - 1, 1) !~ /[A-Za-z0-9_]/)) {
      m = index(substr(s, i + 2), "(")
      rawend = ")" substr(s, i + 2, m - 1) "\""
      inraw = 1; i += 2 + m; continue
    }
    if (c == "\"" || (c == "\047" && (i == 1 || substr(s, i - 1, 1) !~ /[A-Za-z0-9_]/))) {
      q = c; i++
      while (i <= n && substr(s, i, 1) != q) { if (substr(s, i, 1) == "\\") i++; i++ }
      i++; out = out q q; continue
    }
    out = out c; i++
  }
  return out
}
function fault(msg) { printf "%s:%d: %s\n", f, FNR, msg; bad++ }
{
  startdepth = depth
  rawstart = inraw || incomment
  s = code($0)
  t = s; gsub(/[ \t]/, "", t)
  if (inexternc) { if (s ~ /}/) inexternc = 0; next }
  if (startdepth == 0 && $0 ~ /^extern "C" /) { inexternc = ($0 ~ /[{]/ && $0 !~ /}/); next }
  if (startdepth == 0 && !rawstart && t != "" && t !~ /^#/) {
    if ($0 !~ ("^namespace " stem " [{]")) fault("code outside namespace " stem)
    else if (opened) fault("a second opening of namespace " stem)
    else opened = 1
  }
  # depth after the line
  n = length(s)
  for (i = 1; i <= n; i++) {
    c = substr(s, i, 1)
    if (c == "{") depth++
    else if (c == "}") depth--
  }
}
function finish() {
  if (!opened) { printf "%s: no namespace %s\n", f, stem; bad++ }
}
END {
  finish()
  if (bad) {
    printf "check_test_namespaces: %d line%s of %d test sources outside their file namespace\n", bad, bad == 1 ? "" : "s", nfiles
    exit 1
  }
  printf "check_test_namespaces: %d test sources, each in its file namespace\n", nfiles
}
' nfiles="${#files[@]}" "${files[@]}"
