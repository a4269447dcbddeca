#!/usr/bin/env bash
# Peak resident memory of a tiny coupled run (mode 3: flow and transport, 12 blocks). The
# fixed tables of the coupling step are about 1.2 GB of zero-initialised storage sized for
# the largest problem; a small run must only pay for the pages it touches. Prints the figure
# and fails when it reaches 100 MB.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$top/build/bench/bench_coupled_run}
line=$("$exe" 2>&1 >/dev/null | grep 'peak resident memory')
echo "$line"
kb=$(echo "$line" | sed -n 's/.*(\([0-9]*\) kB).*/\1/p')
echo "$line" | grep -q 'status 0'
[ "$kb" -lt 102400 ]
