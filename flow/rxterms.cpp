/// The reaction feedback terms of the flow residuals.
#include "flow/rxterms.hpp"

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowfeed.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/version.hpp"
#include "flow/formats.hpp"

using namespace flow_fmt;

namespace {

constexpr double EVOL_BOUNDARY = 1e20;  ///< volumes at or above: fixed-state boundary [m3]

/// Residual row of equation k of element n (rows of elements beyond NELA are written but
/// never used, R holds room for every element).
inline double& row(i64 n, i64 k) { return JACOBIAN.R((n - 1) * DIMS.NEQ + k); }

}  // namespace

void QLOSS_Rco2() {
  QV_VERSION(FMT_VERS_QLOSS_RCO2);
  if (soluctl.IRXSRC <= 0 || FLOWFEED.ICO2MOD != 1 || DIMS.NK < 3) return;
  // Under the osmosis option QLOSS_Rh2o subtracts the water source; once is enough.
  const bool water = soluctl.IRXSRC > 1 && OPTIONS.MOPR(25) != 1;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    row(n, 3) -= RXFEED.rsrc_gas(n);
    if (water) row(n, 1) -= RXFEED.rsrc_h2o(n);
  }
}

void QLOSS_Rh2o() {
  QV_VERSION(FMT_VERS_QLOSS_RH2O);
  for (i64 n = 1; n <= DIMS.NEL; ++n) row(n, 1) -= RXFEED.rsrc_h2o(n);
}

void Qreaction() {
  QV_VERSION(FMT_VERS_QREACTION);
  if (DIMS.NEQ != DIMS.NK1) return;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    const double v = ELEMTAB.EVOL(n);
    if (v > 0 && v < EVOL_BOUNDARY) row(n, DIMS.NK1) -= RXFEED.rxheat(n) / v;
  }
}
