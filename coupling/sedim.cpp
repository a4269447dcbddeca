/// SED_ADVECT: sedimentation as an explicit upwind step along the connections, which are
/// taken to be ordered in the direction of movement: the second block of every connection
/// is pulled towards the step-start state of the first by the Courant fraction f.
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/flowchem.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couplecalls.hpp"
#include "coupling/couplesteps.hpp"

void SED_ADVECT(const double* phiref, Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac,
                double& swcrit, double& swmax) {
  BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  const ChemSys& S = chemsys;
  const ConnTab& C = CONNTAB;
  const double dt = STEPSTATE.DELTEX;
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    const i64 u = C.NEX1(c), d = C.NEX2(c);
    const double f = chemzones.VSED(u) * dt / (C.DEL1(c) + C.DEL2(c));
    for (i64 m = 1; m <= S.nmin; ++m) B.pre(d, m) = B.preold(d, m) + (B.preold(u, m) - B.preold(d, m)) * f;
    for (i64 j = 1; j <= S.npri; ++j) B.ut(d, j) = B.utold(d, j) + (B.utold(u, j) - B.utold(d, j)) * f;
    for (i64 g = 1; g <= S.ngas; ++g) {
      B.pgas(d, g) = W.pgas_start(d, g) + (W.pgas_start(u, g) - W.pgas_start(d, g)) * f;
      B.cgas(d, g) = W.cgas_start(d, g) + (W.cgas_start(u, g) - W.cgas_start(d, g)) * f;
    }
  }
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    for (i64 g = 1; g <= S.ngas; ++g) {
      W.cgas_start(n, g) = B.cgas(n, g);
      W.pgas_start(n, g) = B.pgas(n, g);
    }
    for (i64 j = 1; j <= S.npri; ++j) B.utold(n, j) = B.ut(n, j);
    for (i64 m = 1; m <= S.nmin; ++m) B.preold(n, m) = B.pre(n, m);
  }
  if (soluctl.IPOROP > 0) COUPLECALLS.phichg(phiref, ionstr_sw, swfrac, swcrit, swmax);
}
