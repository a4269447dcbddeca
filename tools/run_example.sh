#!/usr/bin/env bash
# Build the program and run a bundled example in a fresh copy of examples/<name>
# (default: co2-radial, CO2 injected around a well for a year; basic is the tiny column of
# bench/memory_tiny_run.sh; chem-column, calcite dissolved in a granite column by CO2-charged
# water for 90 days); the listing is left in build/example-<name>/flow.out. The examples are
# small: they run on 4 OpenMP threads unless OMP_NUM_THREADS says otherwise (more threads
# than blocks gain nothing, and on a busy machine spinning threads slow every step).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
name=${1:-co2-radial}
[ -f "$top/examples/$name/flow.inp" ] || { echo "no example $name (examples/*/flow.inp)" >&2; exit 2; }
"$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j "$(nproc)" --target quarventis
run="$top/build/example-$name"
rm -rf "$run"
cp -rL "$top/examples/$name" "$run"
cd "$run"
status=0
OMP_NUM_THREADS=${OMP_NUM_THREADS:-4} "$top/build/quarventis" || status=$?
echo "--- run finished with exit status $status; listing: $run/flow.out"
exit $status
