/// cr_cp_rx and dcr_dcp_rx: the aqueous kinetic sources against tools/oracles/kinetics.py
/// (equilibrium factors 1-4, the cardinal-temperature law, Monod and inhibition factors, a
/// first-order decay and an equilibrium-limited reaction integrated by a block solve), the
/// competitive terms, the model flag 3, the consumption guard, "fe(ads)"; the derivatives
/// against central differences and the state left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

#include "chemistry/kinetics_fixture.hpp"
#include "common/aqkintab.hpp"

namespace test_cr_cp_rx {

using namespace kinfix;

struct AqKin : ::testing::Test {
  chemtest::RunDir run{"aqkin"};
  Inp inp;
  BlockSolve b;
  i64 a = 0, bb = 0, h = 0, na = 0, w = 0;
  /// a(aq) and b(aq) in a dilute NaCl water at pH 7; reactions as the block gives them.
  void load(const std::string& reactions, double ma = 1e-3, double mb = 1e-3) {
    controls(300, 1e-12, 1e-16);
    set_flow_state(1);
    inp.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'cl-' 0\n'a(aq)' 0\n'b(aq)' 0\n*\n";
    inp.gases = inp.minerals = "*\n";
    inp.aqkin = reactions;
    inp.waters = {water(1, 25.0, 1.0,
                        {row("h2o", 1, 1.0, 1.0), row("h+", 3, 1e-7, 1e-7), row("na+", 1, 1e-3, 1e-3),
                         row("cl-", 4, 1e-3, 1e-3), row("a(aq)", 1, ma, ma), row("b(aq)", 1, mb, mb)})};
    run_init(run, inp, kinetics_db());
    a = pri("a(aq)"), bb = pri("b(aq)"), h = pri("h+"), na = pri("na+"), w = pri("h2o");
    b.from_block(1, 25.0);
    speciate(b);
    STEPSTATE.DELTEX = 1.0;
  }
  KPri rx{};
  /// The sources at the block state, with the temperature T for the cardinal law.
  void sources(double T = 25.0) {
    cr_cp_rx(b.gamp, b.gams, b.cs, b.caq, b.U2, rx, b.cp, b.Xh2o, b.sl, b.tfac, T);
  }
};

/// One reaction a(aq) -> b(aq): components, equilibrium factor, one mechanism of constant k
/// with the given product, Monod and inhibition records.
std::string reaction(const std::string& eq, double k, const std::string& prod = "0",
                     const std::string& monod = "0", const std::string& inhib = "0", int model = 1) {
  std::ostringstream s;
  s.precision(17);
  s << "1\n1\n2 -1.0 'a(aq)' 1.0 'b(aq)' " << eq << "\n"
    << model << " 1\n"
    << k << "\n"
    << prod << "\n"
    << monod << "\n"
    << inhib << "\n*\n";
  return s.str();
}

TEST_F(AqKin, TheFourEquilibriumFactors) {
  for (int form = 1; form <= 4; ++form)
    for (const char* tag : {"pos", "neg"}) {
      const double x = std::string(tag) == "pos" ? 0.3 : -0.3;
      // a(aq) and b(aq) at equal molality: x = -log K
      load(reaction(std::to_string(form) + " " + std::to_string(-x) + " 0.5", 1e-6));
      sources();
      const double F = rx(bb) / (b.Xh2o * 1e-6);
      EXPECT_NEAR(F, ko("aq_f" + std::to_string(form) + "_" + tag), 1e-9) << "form " << form << " " << tag;
      EXPECT_NEAR(rx(a), -rx(bb), 1e-20) << "the first component is consumed";
    }
  load(reaction("", 1e-6));
  sources();
  EXPECT_NEAR(rx(bb), 1e-6 * b.Xh2o, 1e-18) << "no equilibrium factor given: F = 1";
}

TEST_F(AqKin, TemperatureLawsOfTheRateConstant) {
  load("1\n1\n2 -1.0 'a(aq)' 1.0 'b(aq)'\n1 1\n-2\n2.0e-9 45.0 5.0 35.0\n0\n0\n0\n*\n");
  for (double T : {4.0, 5.0, 20.0, 35.0, 40.0, 45.0, 46.0}) {
    sources(T);
    char key[32];
    std::snprintf(key, sizeof key, "aq_ctmi_%g", T);
    EXPECT_NEAR(rx(bb) / b.Xh2o, ko(key), 1e-22) << T << " deg C";
  }
  load("1\n1\n2 -1.0 'a(aq)' 1.0 'b(aq)'\n1 1\n-1\n3.0e-9 40.0\n0\n0\n0\n*\n");
  b.tfac = (1.0 / 323.15 - 1.0 / 298.15) / 0.0083144;
  sources();
  EXPECT_NEAR(rx(bb) / b.Xh2o, 3.0e-9 * std::exp(-40.0 * b.tfac), 1e-21) << "Arrhenius: k25 exp(-Ea tfac)";
}

TEST_F(AqKin, ProductMonodInhibitionAndCompetitiveTerms) {
  // rate = k m_a^1 (monod a, K 1e-4) (inhibition b, K 1e-4), flag 2: molalities
  load(reaction("", 1e-6, "1 'a(aq)' 2 1.0", "1 'a(aq)' 2 1.0e-4", "1 'b(aq)' 2 1.0e-4"));
  sources();
  ASSERT_NEAR(b.cp(a), 1e-3, 1e-11);
  ASSERT_NEAR(b.cp(bb), 1e-3, 1e-11);
  // the factors at the water's own molalities (1e-3 to 1e-8)
  const double monod = b.cp(a) / (1e-4 + b.cp(a)), inhib = 1e-4 / (1e-4 + b.cp(bb));
  EXPECT_NEAR(monod, ko("aq_monod_factor"), 1e-9);
  EXPECT_NEAR(inhib, ko("aq_inhib_factor"), 1e-9);
  EXPECT_NEAR(rx(bb) / b.Xh2o, 1e-6 * b.cp(a) * monod * inhib, 1e-12 * rx(bb));
  // a Monod count of -1: competitive lists A (a, b) and B (empty) instead of Monod terms
  load(
      "1\n1\n2 -1.0 'a(aq)' 1.0 'b(aq)'\n1 1\n1.0e-6\n0\n-1\n0\n2 'a(aq)' 2 1.0e-4 'b(aq)' 2 4.0e-4\n0\n*\n");
  sources();
  const double hA = (b.cp(a) / 1e-4) / (1.0 + b.cp(a) / 1e-4 + b.cp(bb) / 4e-4);
  EXPECT_NEAR(rx(bb) / b.Xh2o, 1e-6 * hA, 1e-12 * rx(bb)) << "h_B = 1 for an empty list";
  // flags: 1 activity (oh-, a secondary species), 3 the total of a primary species
  load(reaction("", 1e-6, "2 'oh-' 1 0.5 'na+' 3 1.0"));
  sources();
  const double aoh = b.cs(aqx("oh-")) * b.gams(aqx("oh-"));
  EXPECT_NEAR(rx(bb) / b.Xh2o, 1e-6 * std::sqrt(aoh) * b.U2(na), 1e-22);
}

TEST_F(AqKin, ModelThreeKeepsOnlyTheConstantAndProductsWhileTheFactorIsNotPositive) {
  // form 4 above K gives F = 0: the Monod and inhibition terms are then left out
  load(reaction("1 0.3 0.5", 1e-6, "0", "1 'a(aq)' 2 1.0e-4", "0", 3));
  sources();
  EXPECT_NEAR(rx(bb) / b.Xh2o, 1e-6 * ko("aq_f1_neg") * b.cp(a) / (1e-4 + b.cp(a)), 1e-8 * rx(bb))
      << "F > 0: Monod acts";
  load(reaction("1 -0.3 0.5", 1e-6, "0", "1 'a(aq)' 2 1.0e-4", "0", 3));
  sources();
  EXPECT_NEAR(rx(bb) / b.Xh2o, 1e-6 * ko("aq_f1_pos"), 1e-8 * std::fabs(rx(bb)))
      << "F <= 0: the Monod factor is left out";
}

TEST_F(AqKin, TheFirstComponentIsNotUsedBeyondWhatTheWaterHolds) {
  load(reaction("", 1.0));  // 1 mol/kg/s: far more than the block holds over a step
  b.Xh2o = 0.5;
  STEPSTATE.DELTEX = 10.0;
  sources();
  const double held = b.cp(a) * b.Xh2o;  // mol per L of liquid
  EXPECT_NEAR(rx(a) * 10.0, 1e-30 * 10.0 - held, 1e-18) << "all of it, per litre of liquid, within the step";
  EXPECT_NEAR(rx(bb), -rx(a), 1e-18) << "the other component at the same reduced rate";
  // "fe(ads)" components go with the liquid saturation; a first one without liquid adds nothing
  aqkin_tab.name_rx(1, 2).set("fe(ads)");
  b.sl = 0.5;
  STEPSTATE.DELTEX = 1e-12;
  sources();
  EXPECT_NEAR(rx(bb), -0.5 * rx(a), 1e-20);
  aqkin_tab.name_rx(1, 1).set("fe(ads)");
  b.sl = 0.0;
  STEPSTATE.DELTEX = 10.0;
  sources();
  EXPECT_EQ(rx(a), 0.0);
  EXPECT_TRUE(std::isfinite(rx(bb)));
}

TEST_F(AqKin, TheDerivativesAreThoseOfTheSourcesAndTheStateIsLeftAsItWas) {
  load(
      "2\n"
      "1\n2 -1.0 'a(aq)' 1.0 'b(aq)' 1 -0.2 1.0\n1 2\n1.0e-6\n2 'a(aq)' 1 1.0 'oh-' 1 0.3\n"
      "1 'b(aq)' 2 5.0e-4\n1 'h+' 1 1.0e-7\n-1\n3.0e-9 20.0\n1 'na+' 3 1.0\n-1\n0\n"
      "2 'a(aq)' 2 1.0e-4 'h+' 1 1.0e-6\n1 'b(aq)' 2 2.0e-3\n"
      "2\n3 -1.0 'b(aq)' 1.0 'h+' 1.0 'cl-' 3 1.0 0.5\n1 1\n2.0e-8\n1 'b(aq)' 2 1.0\n0\n0\n*\n");
  sources();
  const KAqx cs0 = b.cs;
  const KPri U20 = b.U2;
  const KAq caq0 = b.caq;
  const double pH0 = b.pH;
  KPriPri dtdc{}, drx{};
  dcr_dcp_rx(b.gamp, b.gams, b.cs, b.caq, b.U2, dtdc, rx, drx, b.logk_aqx_t, b.cp, b.Xh2o, b.sl, 25.0, b.pH,
             b.tfac, b.lgamp, b.lgams);
  EXPECT_EQ(std::memcmp(&cs0, &b.cs, sizeof cs0), 0);
  EXPECT_EQ(std::memcmp(&U20, &b.U2, sizeof U20), 0);
  EXPECT_EQ(std::memcmp(&caq0, &b.caq, sizeof caq0), 0);
  EXPECT_EQ(pH0, b.pH);
  KPriPri analytic{}, fd{};
  for (i64 l = 1; l <= chemsys.npri; ++l)
    for (i64 i = 1; i <= chemsys.npri; ++i) analytic(i, l) = drx(i, l) * b.cp(l);
  central_differences(
      b.cp, b.Xh2o,
      [&](KPri& c, double X, KPri& out) {
        KAqx cs = b.cs;
        KPri U2 = b.U2;
        KAq caq{};
        KPriPri dt{};
        double pH = 0;
        cs_cp(cs, U2, dt, b.gamp, b.gams, b.logk_aqx_t, c, X, pH, b.lgamp, b.lgams);
        cr_cp_rx(b.gamp, b.gams, cs, caq, U2, out, c, X, b.sl, b.tfac, 25.0);
      },
      fd, 1e-5);
  // the water's column is the derivative by its entry of cp (its activity), as the Part defines
  for (i64 i = 1; i <= chemsys.npri; ++i) analytic(i, w) = fd(i, w) = 0.0;
  EXPECT_LT(relative_gap(analytic, fd), 1e-5);
  // a species at 0 gets a finite column
  b.cp(bb) = 0.0;
  dcr_dcp_rx(b.gamp, b.gams, b.cs, b.caq, b.U2, dtdc, rx, drx, b.logk_aqx_t, b.cp, b.Xh2o, b.sl, 25.0, b.pH,
             b.tfac, b.lgamp, b.lgams);
  for (i64 i = 1; i <= chemsys.npri; ++i) EXPECT_TRUE(std::isfinite(drx(i, bb))) << i;
}

// ---- inside a block solve ---------------------------------------------------------------------

TEST_F(AqKin, AFirstOrderDecayIsBackwardEulerExactly) {
  load(reaction("", ko("aq_decay_k"), "1 'a(aq)' 2 1.0"), ko("aq_decay_m0"), 1e-12);
  b.from_block(1, 25.0);
  STEPSTATE.DELTEX = ko("aq_decay_dt");
  b.solve(1);
  ASSERT_EQ(b.nonconv, 0);
  // m0/(1 + k dt), m0 the water's molality (its water amount holds 1 - 2e-9 kg through oh-)
  const double m0 = b.tt(a) / b.Xh2o;
  EXPECT_NEAR(m0, ko("aq_decay_m0"), 1e-8 * m0);
  EXPECT_NEAR(b.cp(a) / m0, ko("aq_decay_m1") / ko("aq_decay_m0"), 1e-11);
  EXPECT_NEAR(b.U2(a) + b.U2(bb), b.tt(a) + b.tt(bb), 1e-16) << "a and b together are kept";
}

TEST_F(AqKin, TheSolveHandsTheBlockTemperatureInDegreesToTheCardinalLaw) {
  load("1\n1\n2 -1.0 'a(aq)' 1.0 'b(aq)'\n1 1\n-2\n2.0e-9 45.0 5.0 35.0\n0\n0\n0\n*\n", 1e-3, 1e-12);
  b.from_block(1, 40.0);
  STEPSTATE.DELTEX = 1.0;
  b.solve(1);
  ASSERT_EQ(b.nonconv, 0);
  EXPECT_NEAR(b.rxaq(bb) / b.Xh2o, ko("aq_ctmi_40"), 1e-12 * ko("aq_ctmi_40")) << "T = 40 deg C, not 313 K";
}

TEST_F(AqKin, AnEquilibriumLimitedReactionStopsShortOfK) {
  load(reaction("1 0.5 1.0", ko("aq_eq_k0")), 1e-3, ko("aq_eq_mb0"));
  b.from_block(1, 25.0);
  STEPSTATE.DELTEX = ko("aq_eq_dt");
  b.solve(1);
  ASSERT_EQ(b.nonconv, 0);
  EXPECT_NEAR(b.cp(bb), ko("aq_eq_mb1"), 1e-8 * ko("aq_eq_mb1"));
  EXPECT_NEAR(b.U2(a) + b.U2(bb), b.tt(a) + b.tt(bb), 1e-16);
}

}  // namespace test_cr_cp_rx
