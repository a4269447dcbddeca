#!/usr/bin/env bash
# Peak resident memory of a run of the tiny bundled example. The tables are sized for the
# largest problem (about 490 MB of zero-initialised storage); a small run must only pay for
# the pages it touches. Prints the figure and fails when it reaches 100 MB.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$top/build/quarventis}
[ -x /usr/bin/time ] || { apt-get install -y -qq time >/dev/null; }
dir=$(mktemp -d)
cp -L "$top"/examples/basic/* "$dir"/
cd "$dir"
/usr/bin/time -v "$exe" >/dev/null 2>time.txt || true
kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' time.txt)
echo "peak resident memory of a tiny run: $((kb / 1024)) MB ($kb kB)"
rm -rf "$dir"
[ "$kb" -lt 102400 ]
