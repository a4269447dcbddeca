#!/usr/bin/env bash
# Check the layering of the sources, build the program and run the whole test suite: the
# release build runs every test, the debug build (index checks, AddressSanitizer and UBSan)
# runs them again.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
# The folders as layers: no include may run up their order (before anything is built).
"$top/tools/check_layers.sh"
# Each test source in its own namespace (they are compiled several to a unit).
"$top/tools/check_test_namespaces.sh"
jobs=$(nproc)
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build" -j "$jobs"
(cd "$top/build" && ctest --output-on-failure -j "$jobs")
cmake -S "$top" -B "$top/build-debug" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BENCH=OFF >/dev/null
cmake --build "$top/build-debug" -j "$jobs"
(cd "$top/build-debug" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")
