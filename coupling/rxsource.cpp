/// Reaction feedback of the chemistry into the flow: the mineral sources of a block.
#include "coupling/rxsource.hpp"

namespace {

constexpr double MW_H2O = 18.015;  ///< g/mol

/// Moles of the component c (0: none) and of water released per kg of water over dt.
void released(const double& dt, const i64& nmequ, const i64& nmkin, const i64& c, const i64& nw,
              const KMin& dm, const Arr1<i64, mmin>& ncomp, const Arr2<i64, mmin, MPRI>& icomp,
              const KMin& rate, const Arr2<double, mmin, MPRI>& stq, double& g, double& w) {
  // Both sums restart at zero on each call, so the callers can pass g and w uninitialised.
  g = w = 0;
  for (i64 m = 1; m <= nmequ; ++m)
    for (i64 r = 1; r <= ncomp(m); ++r) {
      const i64 k = icomp(m, r);
      // A positive dm counts as uptake, hence the minus sign: a coefficient of 2 with dm 0.5
      // changes g by -1.
      if (k == c) g -= stq(m, r) * dm(m);
      // A separate test, not an else, so a component that is both c and nw enters both sums.
      if (k == nw) w -= stq(m, r) * dm(m);
    }
  for (i64 j = 1; j <= nmkin; ++j) {
    // The kinetic minerals follow the equilibrium ones in ncomp, icomp and stq, while rate counts
    // from 1: with nmequ 3, rate(1) belongs to mineral 4.
    const i64 m = nmequ + j;
    // A positive rate counts as release, the opposite sign to dm.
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
  // With w 2 and f 0.5 this gives 18.015; M scales the gas alone.
  h2o = f * w * MW_H2O;
}

void rxsrc_h2o(const double& dt, const double& f, const i64& nmequ, const i64& nmkin, const i64&, const i64&,
               const i64& nw, const KMin& dm, const Arr1<i64, mmin>& ncomp_min,
               const Arr2<i64, mmin, MPRI>& icomp_min, const KMin& rate,
               const Arr2<double, mmin, MPRI>& stq_min, double& h2o) {
  double g, w;
  // Component 0 requests water only, and g is discarded.
  released(dt, nmequ, nmkin, 0, nw, dm, ncomp_min, icomp_min, rate, stq_min, g, w);
  h2o = f * w * MW_H2O;
}
