#!/usr/bin/env bash
# The figures of the flow iteration, for an otherwise idle machine: the linear-solver kernels
# and drivers (bench_blockrows, bench_solvers), the time of the 40x40x30 comparison problem and
# of the radial layer on 1, 4 and all threads idle and under a full load of other processes
# (bench_flow threads), and the ratio to the peer beside it, interleaved (bench_flow peer, when
# the peer's `flow` is installed: apt-get install -y libopm-simulators-bin).
# Usage: bench/flow_figures.sh [rounds] (default 3); the build in build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
bin=$top/build/bench
echo "== block-row kernels"; "$bin"/bench_blockrows
echo "== solver drivers"; "$bin"/bench_solvers
echo "== threads, idle and loaded ($rounds rounds)"; "$bin"/bench_flow threads "$rounds"
if command -v flow >/dev/null; then
  echo "== against the peer ($rounds rounds)"
  QV_PEER_DECK=${QV_PEER_DECK:-$top/../../shared/anchors/case_b.DATA}
  [ -f "$QV_PEER_DECK" ] || QV_PEER_DECK=$top/../shared/anchors/case_b.DATA
  QV_PEER_DECK=$QV_PEER_DECK "$bin"/bench_flow peer "$rounds"
else
  echo "== the peer's flow is not installed: no ratio"
fi
echo "== the 20x20x20 and 40x40x30 blocks on one and all threads"; "$bin"/bench_flow
