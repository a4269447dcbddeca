/// Reaction feedback of the chemistry into the flow: the mineral sources of a block and the
/// residual terms of the flow assembly.
#include "coupling/rxsource.hpp"

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowfeed.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"

using namespace cpl_fmt;

namespace {

constexpr double MW_H2O = 18.015;       ///< g/mol
constexpr double EVOL_BOUNDARY = 1e20;  ///< volumes at or above: fixed-state boundary [m3]

/// Residual row of equation k of element n (rows of elements beyond NELA are written but
/// never used, R holds room for every element).
inline double& row(i64 n, i64 k) { return JACOBIAN.R((n - 1) * DIMS.NEQ + k); }

/// Moles of the component c (0: none) and of water released per kg of water over dt.
void released(const double& dt, const i64& nmequ, const i64& nmkin, const i64& c, const i64& nw,
              const KMin& dm, const Arr1<i64, mmin>& ncomp, const Arr2<i64, mmin, MPRI>& icomp,
              const KMin& rate, const Arr2<double, mmin, MPRI>& stq, double& g, double& w) {
  g = w = 0;
  for (i64 m = 1; m <= nmequ; ++m)
    for (i64 r = 1; r <= ncomp(m); ++r) {
      const i64 k = icomp(m, r);
      if (k == c) g -= stq(m, r) * dm(m);
      if (k == nw) w -= stq(m, r) * dm(m);
    }
  for (i64 j = 1; j <= nmkin; ++j) {
    const i64 m = nmequ + j;
    const double o = rate(j) * dt;
    for (i64 r = 1; r <= ncomp(m); ++r) {
      const i64 k = icomp(m, r);
      if (k == c) g += stq(m, r) * o;
      if (k == nw) w += stq(m, r) * o;
    }
  }
}

}  // namespace

void rxsrc_gas(const double& dt, const double& f, const i64& nmequ, const i64& nmkin, const i64&, const i64&,
               const i64& igas, const i64& nw, const KMin& dm, const Arr1<i64, mmin>& ncomp_min,
               const Arr2<i64, mmin, MPRI>& icomp_min, const KMin& rate,
               const Arr2<double, mmin, MPRI>& stq_min, double& gas, double& h2o, const double& M) {
  double g, w;
  released(dt, nmequ, nmkin, igas, nw, dm, ncomp_min, icomp_min, rate, stq_min, g, w);
  gas = g * f * M;
  h2o = f * w * MW_H2O;
}

void rxsrc_h2o(const double& dt, const double& f, const i64& nmequ, const i64& nmkin, const i64&, const i64&,
               const i64& nw, const KMin& dm, const Arr1<i64, mmin>& ncomp_min,
               const Arr2<i64, mmin, MPRI>& icomp_min, const KMin& rate,
               const Arr2<double, mmin, MPRI>& stq_min, double& h2o) {
  double g, w;
  released(dt, nmequ, nmkin, 0, nw, dm, ncomp_min, icomp_min, rate, stq_min, g, w);
  h2o = f * w * MW_H2O;
}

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
