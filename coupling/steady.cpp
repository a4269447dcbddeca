/// The chemical steady-state test of the frozen-flow modes: how far the totals and the
/// mineral rates moved since the previous step; rate_blk becomes the step-average rate of
/// each mineral (kinetic minerals in columns 1..nmkin, then the equilibrium minerals;
/// dissolution positive, mol/dm3 medium/s).
#include <algorithm>
#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couplesteps.hpp"

namespace {

/// The rate of mineral m of block n over the step into column col; its change against the
/// previous test enters q.
void mineral_rate(i64 n, i64 m, i64 col, double& q) {
  BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  const double d = B.pre(n, m) - B.preold(n, m);
  W.dpre(n, m) = d;
  const double r = -d / STEPSTATE.DELTEX;
  B.rate_blk(n, col) = r;
  const double rp = W.rate_prev(n, col);
  if (std::fabs(rp) > 1e-40) q = std::max(q, std::fabs(r - rp) / std::fabs(rp));
  W.rate_prev(n, col) = r;
}

}  // namespace

bool steady_state_test() {
  const ChemSys& S = chemsys;
  const BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  const ElemTab& E = ELEMTAB;
  double c = 0, q = 0;
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    if (!(FLOWCHEM.sl_chem(n) > soluctl.SLMINC && E.EVOL(n) > 1e-15 && E.EVOL(n) <= 1e20 &&
          E.PHI(n) >= 1e-10))
      continue;
    for (i64 j = 1; j <= S.npri; ++j) {
      const double a = std::fabs(W.utprev(n, j));
      if (j != S.nw && j != S.nh && j != S.no2aq && a > 1e-35)
        c = std::max(c, std::fabs(std::fabs(B.utold(n, j)) - a) / a);
      W.utprev(n, j) = B.utold(n, j);
    }
    for (i64 k = 1; k <= S.nmkin; ++k) mineral_rate(n, S.nmequ + k, k, q);
    for (i64 m = 1; m <= S.nmequ; ++m) mineral_rate(n, m, S.nmkin + m, q);
  }
  COUPLESTATE.ISTEADY = 0;
  return c <= soluctl.TOLSSC && q <= soluctl.TOLSSR;
}
