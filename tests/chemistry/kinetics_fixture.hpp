#pragma once
/// Test environment of the kinetic minerals, exchange, aqueous kinetics and surfaces: the
/// fixture database and oracle values of tools/oracles/kinetics.py (tests/chemistry/data),
/// a chemical.inp of its species, the activities of a block's state with its secondary
/// species, and central differences of a block's sources in ln c (activity coefficients held).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "chemistry/kernel_fixture.hpp"
#include "chemistry/kinetics.hpp"

namespace kinfix {

using namespace kfix;

/// A value of tests/chemistry/data/kinetics_oracle.txt.
inline double ko(const std::string& key) { return oracle(key, "kinetics_oracle.txt"); }

inline std::string kinetics_db() {
  return testutil::slurp(testutil::source_path("tests/chemistry/data/kinetics.dat"));
}

/// Index of a surface complex by name (0 none).
inline i64 ads(const char* n) {
  for (i64 j = 1; j <= chemsys.nads; ++j)
    if (chemsys.name_ads(j) == n) return j;
  return 0;
}

/// The activity coefficients of the block state b (one pass, as an iteration of the solver
/// makes them) and its secondary species and totals.
inline void speciate(BlockSolve& b) {
  KPriPri dtdc;
  i64 flag = 0;
  const double X = b.cp(chemsys.nw);
  b.cp(chemsys.nw) = 1.0;
  b.Xh2o = X;
  dh_hkf81(flag, b.tk, b.agamma, b.bgamma, b.binacl, b.bil, b.ionstr, b.gamp, b.gams, b.cs, b.caq, b.U2, b.cp,
           b.Xh2o, b.lgamp, b.lgams, b.summ, b.sqrti);
  cs_cp(b.cs, b.U2, dtdc, b.gamp, b.gams, b.logk_aqx_t, b.cp, b.Xh2o, b.pH, b.lgamp, b.lgams);
}

/// Central differences of the sources f(cp, Xh2o) (filled into out, npri entries) with respect
/// to ln c(l) and, at the water's position, ln Xh2o: d(i, l).
inline void central_differences(const KPri& cp, double Xh2o,
                                const std::function<void(KPri&, double, KPri&)>& f, KPriPri& d,
                                double h = 1e-6) {
  const i64 npri = chemsys.npri, nw = chemsys.nw;
  KPri up{}, dn{}, c = cp;
  for (i64 l = 1; l <= npri; ++l) {
    double Xu = Xh2o, Xd = Xh2o;
    if (l == nw) {
      Xu = Xh2o * std::exp(h), Xd = Xh2o * std::exp(-h);
    } else {
      c(l) = cp(l) * std::exp(h);
    }
    f(c, Xu, up);
    if (l != nw) c(l) = cp(l) * std::exp(-h);
    f(c, Xd, dn);
    c(l) = cp(l);
    for (i64 i = 1; i <= npri; ++i) d(i, l) = (up(i) - dn(i)) / (2.0 * h);
  }
}

/// Largest difference between two derivative blocks over the primary species, relative to
/// the largest entry of the first.
inline double relative_gap(const KPriPri& a, const KPriPri& b) {
  double big = 0.0, gap = 0.0;
  for (i64 l = 1; l <= chemsys.npri; ++l)
    for (i64 i = 1; i <= chemsys.npri; ++i) {
      big = std::fmax(big, std::fabs(a(i, l)));
      gap = std::fmax(gap, std::fabs(a(i, l) - b(i, l)));
    }
  return big > 0.0 ? gap / big : gap;
}

}  // namespace kinfix
