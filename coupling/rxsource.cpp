/// Reaction feedback of the chemistry into the flow residuals.
#include "coupling/rxsource.hpp"

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/jacobian.hpp"
#include "common/rxfeed.hpp"

namespace {
/// Residual row of equation k of element n (rows of elements beyond NELA are written but
/// never used, R holds room for every element).
inline double& row(i64 n, i64 k) { return JACOBIAN.R((n - 1) * DIMS.NEQ + k); }
}  // namespace

void QLOSS_Rco2() {
  if (soluctl.IRXSRC <= 0 || FLOWFEED.ICO2MOD != 1 || DIMS.NK < 3) return;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    row(n, 3) -= RXFEED.rsrc_gas(n);
    if (soluctl.IRXSRC > 1) row(n, 1) -= RXFEED.rsrc_h2o(n);
  }
}

void QLOSS_Rh2o() {
  for (i64 n = 1; n <= DIMS.NEL; ++n) row(n, 1) -= RXFEED.rsrc_h2o(n);
}

void Qreaction() {
  if (DIMS.NEQ != DIMS.NK1) return;
  for (i64 n = 1; n <= DIMS.NEL; ++n)
    if (ELEMTAB.EVOL(n) < 1e20) row(n, DIMS.NK1) -= RXFEED.rxheat(n) / ELEMTAB.EVOL(n);
}
