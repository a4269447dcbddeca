/// A whole run of CO2 injected into brine around a well: the brine near the well dries out,
/// its salt precipitates, the precipitate cuts the permeability by the reduction factor of
/// the active flow porosity, and dissolved plus solid salt stay what they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/primvar.hpp"
#include "common/secpar.hpp"
#include "flow_deck.hpp"
#include "flow_run.hpp"

namespace test_flow_dryout {

using flowrun::of;
using flowrun::Result;
using flowrun::Sample;

constexpr double RE1 = 1e-7;

/// Salt dissolved in the aqueous phase and solid salt [kg], summed over the active elements.
void salt_split(Sample& s) {
  double dissolved = 0, solid = 0;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    const double pore = ELEMTAB.PHI(n) * ELEMTAB.EVOL(n);
    dissolved += pore * par_word(n, 1, IPLIQ, PW_SAT) * par_word(n, 1, IPLIQ, PW_DEN) *
                 par_word(n, 1, IPLIQ, pw_mass(2));
    solid += pore * par_word(n, 1, IPSOL, PW_SAT) * par_word(n, 1, IPSOL, PW_DEN);
  }
  s.put("salt", {dissolved, solid});
}

/// 1 kg/s of CO2 into a 10 m layer of 20 % NaCl brine at 12 MPa, 45 deg C, for 30 days (rings
/// of 0.1 m from the well radius 0.3 m, growing logarithmically to 500 m, a closed outer
/// boundary at 1 km); the permeability follows the active flow porosity as (1 - SS)^3
/// (IE(11) = 1, FE(1) = 3). The linear solver eliminates within each element's block first (O2): a dried-out
/// element holds no water, so its water balance does not depend on its pressure and the
/// Jacobian has a zero on its diagonal there.
std::string dryout() {
  deck::Rock r;
  r.por = 0.12;
  r.k = 1e-13;
  r.compr = 4.5e-10;
  r.irp = 7;
  r.rp = {0.457, 0.30, 1.0, 0.05};
  r.icp = 7;
  r.cp = {0.457, 0.0, 5.1e-5, 1e7, 0.999};
  deck::Param p;
  p.mcyc = 2000;
  p.mcypr = 1;
  p.mop = {{16, 4}};
  p.delten = 10;
  p.deltmx = 2e5;
  p.timax = 30 * 86400.0;
  p.re1 = RE1;
  p.dep = {1.2e7, 0.2, 0, 45};
  return "dry-out\n" + deck::rocks({r}) + deck::param(p) + "SOLVR\n5  Z1   O2    1.0E-1   1.0E-6\n" +
         deck::selec({{1, 1}, {11, 1}}, {3, 0, 0, 0, 0, 0, 0, 0}) + deck::times({86400.0, 30 * 86400.0}) +
         deck::rz2d(0.3, 20, 0.1, 40, 500, 5, 1e3, 10.0) +
         deck::block("GENER", deck::source("A1  1", "INJ 1", "COM3", 1.0, 3.146e5)) + "START\nENDCY\n";
}

TEST(FlowDryout, Co2InjectedIntoBrinePrecipitatesSaltAtTheWell) {
  const double k = 1e-13;
  const std::string inp = dryout();
  Result run =
      flowrun::run("dryout", inp,
                   [](Sample& s) {
                     salt_split(s);
                     for (i64 ip : {IPGAS, IPLIQ, IPSOL}) {
                       const std::string tag = ip == IPGAS ? "g" : ip == IPLIQ ? "l" : "s";
                       s.put("sat" + tag, flowrun::phase_words(ip, PW_SAT));
                       s.put("kr" + tag, flowrun::phase_words(ip, PW_KREL));
                       s.put("mu" + tag, flowrun::phase_words(ip, PW_VIS));
                       s.put("rho" + tag, flowrun::phase_words(ip, PW_DEN));
                     }
                     s.put("flog", flowrun::phase_flows(IPGAS));
                     const ConnTab& C = CONNTAB;
                     s.put("conn1", {C.AREA(1), C.DEL1(1), C.DEL2(1), static_cast<double>(C.NEX1(1)),
                                     static_cast<double>(C.NEX2(1)), ELEMTAB.PERM(1, 1), ELEMTAB.PERM(1, 2)});
                   },
                   {.listing = false});
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  const Sample& s = run.last();
  ASSERT_EQ(s.sumtim, 30 * 86400.0);
  // At the well the brine is gone and solid salt holds part of the pore space.
  const double ss = of(s["sats"], 1);
  EXPECT_EQ(of(s["satl"], 1), 0.0);
  EXPECT_GT(ss, 0.01);
  EXPECT_NEAR(of(s["satg"], 1) + ss, 1.0, 1e-12);
  EXPECT_GT(of(s["x"], 1, 1, 4), 10.0) << "the solid saturation is the element's variable";
  // Further out brine remains without a precipitate.
  const i64 nel = static_cast<i64>(s["sats"].size());
  EXPECT_EQ(of(s["sats"], nel - 25), 0.0);
  EXPECT_GT(of(s["satl"], nel - 25), 0.5);
  // The permeability reduction factor of every element is (1 - SS)^3 (+ 1e-10, which keeps a
  // clogged element connected).
  auto cut = [&](i64 n) { return std::pow(1 - of(s["sats"], n), 3) + 1e-10; };
  for (i64 n = 1; n <= nel; ++n) EXPECT_NEAR(of(s["mus"], n), cut(n), 1e-15) << n;
  // The gas leaves the well block through a permeability cut by that factor: Darcy's law
  // with the well block's k (1 - SS)^3, krg rho / mu (the upstream element).
  const std::vector<double>& c = s["conn1"];
  ASSERT_EQ(c[3], 1.0);
  ASSERT_EQ(c[4], 2.0);
  ASSERT_EQ(c[5], k);
  const double dp = of(s["x"], 1, 0, 4) - of(s["x"], 2, 0, 4);
  ASSERT_GT(dp, 0);
  const double q =
      c[0] * k * cut(1) * of(s["krg"], 1) * of(s["rhog"], 1) / of(s["mug"], 1) * dp / (c[1] + c[2]);
  EXPECT_NEAR(-s["flog"][0], q, 1e-10 * q);
  EXPECT_LT(cut(1), 0.98);
  // Salt dissolved plus solid salt stay the initial dissolved salt (CO2 brings none): each
  // step changes them by the salt residual it converged on, and all those together leave
  // less than a gram of the tonne that precipitated.
  const Sample& a = run.samples.front();
  EXPECT_EQ(a["salt"][1], 0.0);
  EXPECT_GT(s["salt"][1], 1000.0) << "kg of solid salt";
  double left = 0;
  for (std::size_t j = 1; j < run.samples.size(); ++j) {
    const Sample& u = run.samples[j - 1];
    const Sample& v = run.samples[j];
    const double change = v["salt"][0] + v["salt"][1] - u["salt"][0] - u["salt"][1];
    EXPECT_NEAR(change, v["res"][1], 1e-13 * v["tot"][1]) << "step " << v.kcyc;
    EXPECT_LE(std::fabs(v["res"][1]), RE1 * v["accabs"][1]) << "step " << v.kcyc;
    left += std::fabs(v["res"][1]);
  }
  EXPECT_LT(left, 1e-3);
  // Water, CO2 and energy likewise, the CO2 and its enthalpy brought by the well: across
  // the brine drying out (the aqueous phase disappearing from one element after the other).
  for (std::size_t k : {0, 2, 3}) {
    double worst = 0;
    for (std::size_t j = 1; j < run.samples.size(); ++j) {
      const Sample& u = run.samples[j - 1];
      const Sample& v = run.samples[j];
      const double q = k == 2 ? 1.0 : k == 3 ? 3.146e5 : 0.0;
      const double change = v["tot"][k] - u["tot"][k] - v.ford * q - v["res"][k];
      worst = std::max(worst, std::fabs(change) / (std::fabs(v["tot"][k]) + v.ford * q));
      EXPECT_LE(std::fabs(v["res"][k]), RE1 * v["accabs"][k]) << "total " << k << ", step " << v.kcyc;
    }
    EXPECT_LT(worst, 1e-12) << "total " << k;
  }
  EXPECT_NEAR(s["salt"][0] + s["salt"][1], a["salt"][0], left + 1e-13 * a["salt"][0]);
  // All the CO2 injected is in place, in the gas and in the brine.
  EXPECT_NEAR(s["tot"][2], 1.0 * s.sumtim, 1e-6 * s.sumtim);
}

}  // namespace test_flow_dryout
