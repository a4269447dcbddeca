/// Phase states of the fluid-property module: each state from X to PAR, every fluid-phase
/// transition and salt event with its message and switched variables, the increments DELX
/// and their sets, and the restore call after a step reduction.
#include <cmath>
#include <string>
#include <vector>

#include "eos_fixture.hpp"
#include "props/eos_formats.hpp"

namespace test_eos_states {

using namespace eosfix;

namespace F = eos_fmt;

class EosStates : public EosTest {
 protected:
  /// The value the switching left for variable k of element n (X + DX).
  double now(i64 n, i64 k) { return X(n, k) + DX(n, k); }
  /// Solubility of element n's state at salt fraction xs: XL, YG.
  std::pair<double, double> solubility(double t, double p, double xs) {
    double xl = 0, yg = 0;
    EXPECT_TRUE(PVTCX(t, p, xs, xl, yg, 1));
    return {xl, yg};
  }
  double xeq(double t) {
    double x = 0;
    HALITE(t, x);
    return x;
  }
};

enum class St { Aqueous, Two, Gas };

struct StateCase {
  const char* what;
  Elem e;
  St state;
  double ss;
};

TEST_F(EosStates, EachStateFromXToPar) {
  const std::vector<StateCase> cases = {
      {"aqueous, XS", {1e7, 0.1, 0.01, 45.0}, St::Aqueous, 0.0},
      {"aqueous, SS + 10", {1e7, 10.05, 0.01, 45.0}, St::Aqueous, 0.05},
      {"two-phase, XS", {1e7, 0.1, 10.3, 45.0}, St::Two, 0.0},
      {"two-phase, SS + 10", {1e7, 10.05, 10.3, 45.0}, St::Two, 0.05},
      {"gas, XS", {1e7, 1e-8, 0.9999, 45.0}, St::Gas, 0.0},
      {"gas, SS + 10", {1e7, 10.05, 1.0, 45.0}, St::Gas, 0.05},
  };
  std::vector<Elem> els;
  for (const auto& c : cases) els.push_back(c.e);
  start(els);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const StateCase& c = cases[i];
    const i64 n = static_cast<i64>(i) + 1;
    const double sg = W(n, 1, IPGAS, PW_SAT), sl = W(n, 1, IPLIQ, PW_SAT), ss = W(n, 1, IPSOL, PW_SAT);
    EXPECT_NEAR(ss, c.ss, 1e-14) << c.what;
    EXPECT_NEAR(sg + sl + ss, 1.0, 1e-15) << c.what;
    const double xs = c.ss > 0.0 ? xeq(45.0) : c.e.x2;
    auto [xl, yg] = solubility(45.0, 1e7, c.state == St::Gas ? (c.ss > 0 ? xeq(45.0) : std::min(xs, xeq(45.0))) : xs);
    switch (c.state) {
      case St::Aqueous:
        EXPECT_EQ(sg, 0.0) << c.what;
        EXPECT_EQ(W(n, 1, IPLIQ, pw_mass(3)), c.e.x3) << c.what;
        EXPECT_NEAR(W(n, 1, IPLIQ, pw_mass(2)), (1.0 - c.e.x3) * xs, 1e-15) << c.what;
        EXPECT_LT(c.e.x3, xl) << c.what;
        break;
      case St::Two:
        EXPECT_NEAR(sg, 0.3, 1e-14) << c.what;
        EXPECT_NEAR(W(n, 1, IPLIQ, pw_mass(3)), xl, 1e-15) << c.what;
        EXPECT_NEAR(W(n, 1, IPGAS, pw_mass(1)), yg, 1e-15) << c.what;
        EXPECT_EQ(W(n, 1, IPGAS, pw_mass(2)), 0.0) << c.what;  // no salt in the gas
        break;
      case St::Gas:
        EXPECT_EQ(sl, 0.0) << c.what;
        EXPECT_EQ(W(n, 1, IPGAS, pw_mass(3)), c.e.x3) << c.what;
        EXPECT_GE(c.e.x3, 1.0 - yg) << c.what;
        EXPECT_EQ(W(n, 1, IPGAS, pw_mass(2)), c.ss > 0 ? 0.0 : 1e-8) << c.what;
        break;
    }
    for (i64 m = 1; m <= DIMS.NEQ1; ++m)
      for (i64 ip : {IPGAS, IPLIQ, IPSOL})
        EXPECT_NEAR(W(n, m, ip, pw_mass(1)) + W(n, m, ip, pw_mass(2)) + W(n, m, ip, pw_mass(3)), 1.0, 1e-15)
            << c.what << " set " << m << " phase " << ip;
  }
  EXPECT_EQ(STEPSTATE.IERFLG, 0);
}

TEST_F(EosStates, GasPhaseEvolves) {
  start({{1e7, 0.1, 0.01, 45.0}});
  PARAMS.MOP(5) = 3;
  auto [xl, yg] = solubility(45.0, 1e7, 0.1);
  update(1, {0, 0, 0.09, 0});
  EXPECT_TRUE(has(fio::format(F::FMT_GAS_EVOLVES, {"E001 ", 0.1, xl, 1e7})));
  EXPECT_DOUBLE_EQ(now(1, 3), 10.000001);
  EXPECT_NEAR(W(1, 1, IPGAS, PW_SAT), 1e-6, 1e-15);
  EXPECT_GT(W(1, 1, IPLIQ, PW_SAT), 0.0);
}

TEST_F(EosStates, GasPhaseDisappears) {
  start({{1e7, 0.1, 10.3, 45.0}});
  const double w = W(1, 1, IPLIQ, pw_mass(3));
  PARAMS.MOP(5) = 3;
  update(1, {0, 0, -0.3005, 0});  // X3 9.9995: gas saturation -0.0005
  EXPECT_TRUE(has(fio::format(F::FMT_GAS_GOES, {"E001 ", (10.3 - 0.3005) - 10.0})));
  EXPECT_DOUBLE_EQ(now(1, 1), 1.000001 * 1e7);
  EXPECT_NEAR(now(1, 3), w, 1e-14);  // X + DX of X = 10.3
  EXPECT_EQ(W(1, 1, IPGAS, PW_SAT), 0.0);
  EXPECT_EQ(W(1, 1, IPLIQ, pw_mass(3)), w);
  EXPECT_EQ(PW(1, 1), 1.000001 * 1e7);
}

TEST_F(EosStates, LiquidPhaseEvolves) {
  start({{1e7, 0.0, 0.9999, 45.0}, {1e7, 10.05, 1.0, 45.0}});
  PARAMS.MOP(5) = 3;
  auto [xl, yg] = solubility(45.0, 1e7, 0.0);
  update({{1, {0, 0, -0.5, 0}}, {2, {0, 0, -0.5, 0}}});
  EXPECT_TRUE(has(fio::format(F::FMT_LIQ_EVOLVES, {"E001 ", 0.4999, 1.0 - yg})));
  EXPECT_DOUBLE_EQ(now(1, 3), 10.999999);
  EXPECT_NEAR(W(1, 1, IPLIQ, PW_SAT), 1e-6, 1e-14);
  // With solid salt the aqueous saturation is again 1e-6.
  EXPECT_DOUBLE_EQ(now(2, 3), 10.999999 - (10.05 - 10.0));
  EXPECT_NEAR(W(2, 1, IPLIQ, PW_SAT), 1e-6, 1e-14);
}

TEST_F(EosStates, LiquidPhaseDisappearsAndItsSaltStaysAsSolidSalt) {
  start({{1e7, 0.1, 10.5, 45.0, 1, 0.3}, {1e7, 0.0, 10.5, 45.0}});
  const double sl = W(1, 1, IPLIQ, PW_SAT), dl = W(1, 1, IPLIQ, PW_DEN), xnl = W(1, 1, IPLIQ, pw_mass(2));
  const double xcg = W(1, 1, IPGAS, pw_mass(3));
  const double mass = sl * 0.3 * dl * xnl;  // kg of salt per m3 of the element
  PARAMS.MOP(5) = 3;
  update({{1, {0, 0, 0.5, 0}}, {2, {0, 0, 0.5, 0}}});  // SG = 1
  EXPECT_TRUE(has(fio::format(F::FMT_LIQ_GOES, {"E001 ", 1.0})));
  EXPECT_TRUE(has(fio::format(F::FMT_PRECIP, {"E001 ", 0.1, xeq(45.0)})));
  EXPECT_DOUBLE_EQ(now(1, 3), std::min(1.0, xcg));
  const double ss = now(1, 2) - 10.0;
  EXPECT_NEAR(ss * DHAL(45.0, 1e7) * 0.3, mass, 1e-12 * mass);
  EXPECT_NEAR(W(1, 1, IPSOL, PW_SAT), ss, 1e-15);
  EXPECT_NEAR(W(1, 1, IPGAS, PW_SAT), 1.0 - ss, 1e-15);
  EXPECT_EQ(W(1, 1, IPLIQ, PW_SAT), 0.0);
  // The gas left behind holds less water than the gas over the salt-saturated brine now
  // takes: the liquid would evolve at once, but not in the call that removed it.
  auto [xl, yg] = solubility(45.0, 1e7, xeq(45.0));
  EXPECT_LT(now(1, 3), 1.0 - yg - 1e-6);
  for (const auto& rec : out()) EXPECT_EQ(rec.find("LIQUID PHASE EVOLVES"), std::string::npos);
  // Its aqueous words hold its own solubility.
  EXPECT_EQ(W(1, 1, IPLIQ, pw_mass(3)), xl);
  // No salt in the liquid: nothing precipitates, X2 = 0.
  EXPECT_EQ(now(2, 2), 0.0);
  EXPECT_EQ(W(2, 1, IPSOL, PW_SAT), 0.0);
  EXPECT_EQ(W(2, 1, IPGAS, PW_SAT), 1.0);
}

TEST_F(EosStates, LiquidDisappearsAtTheSumOfSolidAndGas) {
  start({{1e7, 10.25, 10.5, 45.0}, {1e7, 10.2499, 10.5, 45.0}});
  update({{1, {0, 0, 0.25, 0}}, {2, {0, 0, 0.25, 0}}});  // X3 10.75
  EXPECT_EQ(W(1, 1, IPLIQ, PW_SAT), 0.0);  // 0.75 >= 1 - 0.25
  EXPECT_GT(W(2, 1, IPLIQ, PW_SAT), 0.0);  // 0.75 < 1 - 0.2499
  EXPECT_NEAR(W(2, 1, IPGAS, PW_SAT), 0.75, 1e-14);
}

TEST_F(EosStates, SaltEvents) {
  start({{1e7, 0.1, 0.01, 45.0}, {1e7, 0.1, 0.01, 45.0}, {1e7, 10.05, 0.01, 45.0}, {1e7, 1e-8, 0.9999, 45.0},
         {1e7, 10.05, 1.0, 45.0}, {1e7, 10.05, 10.3, 45.0}});
  PARAMS.MOP(5) = 3;
  const double eq = xeq(45.0);
  update({{1, {0, 9.99, 0, 0}}, {2, {0, 0.2, 0, 0}}, {3, {0, -0.06, 0, 0}}, {4, {0, 2e-8, 0, 0}},
          {5, {0, -0.06, 0, 0}}, {6, {0, -0.06, 0, 0}}});
  // The update pushes the salt mass fraction into the solid-saturation form.
  EXPECT_TRUE(has(fio::format(F::FMT_EXCESS_SALT, {10.09, "E001 "})));
  EXPECT_DOUBLE_EQ(now(1, 2), 10.000001);
  // Aqueous: precipitation above XEQ.
  EXPECT_TRUE(has(fio::format(F::FMT_PRECIP, {"E002 ", 0.3, eq})));
  EXPECT_DOUBLE_EQ(now(2, 2), 10.000001);
  EXPECT_EQ(W(2, 1, IPSOL, PW_SAT), 1e-6);
  EXPECT_NEAR(W(2, 1, IPLIQ, pw_mass(2)), (1.0 - 0.01) * eq, 1e-15);
  // Aqueous: the solid disappears below 10.
  EXPECT_TRUE(has(fio::format(F::FMT_DISSOLVE, {"E003 ", eq, eq})));
  EXPECT_DOUBLE_EQ(now(3, 2), eq - 1e-6);
  EXPECT_EQ(W(3, 1, IPSOL, PW_SAT), 0.0);
  // Gas: 1e-8 salt is kept, 3e-8 precipitates.
  EXPECT_TRUE(has(fio::format(F::FMT_PRECIP, {"E004 ", 3e-8, eq})));
  EXPECT_DOUBLE_EQ(now(4, 2), 10.00000000001);
  EXPECT_EQ(W(4, 1, IPSOL, PW_SAT), 1e-11);
  EXPECT_EQ(W(4, 1, IPGAS, pw_mass(2)), 0.0);
  // Gas: the solid disappears, printed with XS = 0.
  EXPECT_TRUE(has(fio::format(F::FMT_DISSOLVE, {"E005 ", 0.0, eq})));
  EXPECT_EQ(now(5, 2), 0.0);
  // Two-phase: the solid disappears as in the aqueous state.
  EXPECT_DOUBLE_EQ(now(6, 2), eq - 1e-6);
  EXPECT_NEAR(W(6, 1, IPLIQ, pw_mass(2)), (eq - 1e-6) * (1.0 - W(6, 1, IPLIQ, pw_mass(3))), 1e-15);
}

TEST_F(EosStates, MessagesOnlyFromMop5Of3) {
  start({{1e7, 0.1, 0.01, 45.0}});
  const auto before = out().size();
  update(1, {0, 0.2, 0.09, 0});
  EXPECT_EQ(out().size(), before);
  EXPECT_DOUBLE_EQ(now(1, 3), 10.000001);  // switched all the same
}

TEST_F(EosStates, APhaseChangeAtStartUpIsFatal) {
  auto l = stops([] {
    setup_tables({{1e7, 0.1, 0.01, 45.0}, {1e7, 0.1, 9.9995, 45.0}});
    EOS();
  });
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2].rfind(" $$$$$$$$$$$ GAS PHASE EVOLVES AT ELEMENT *E002 *", 0), 0u) << l[l.size() - 2];
  EXPECT_EQ(l.back(), " }}}}}}}}}}} ERRONEOUS DATA INITIALIZATION }}}}}}}}}}           STOP EXECUTION----------");
}

TEST_F(EosStates, IncrementsAndTheirSets) {
  const double p = 1e7, t = 45.0;
  start({{p, 0.1, 0.01, t}, {p, 0.1, 10.3, t}, {p, 0.0, 1.0, t}, {6.99999999e7, 0.1, 0.01, t}});
  // P and T: DFAC times the value plus 1e-10; X2 and X3: DFAC.
  for (i64 n : {1, 2, 3}) {
    EXPECT_EQ(DELX(n, 1), DFAC * p + 1e-10) << n;
    EXPECT_EQ(DELX(n, 4), DFAC * t + 1e-10) << n;
    EXPECT_EQ(DELX(n, 2), DFAC) << n;
    EXPECT_EQ(PW(n, 2), p + DELX(n, 1)) << n;
    EXPECT_EQ(TW(n, 5), t + DELX(n, 4)) << n;
    for (i64 m : {1, 3, 4, 5}) EXPECT_EQ(PW(n, m), p) << n << " " << m;
    for (i64 m : {1, 2, 3, 4}) EXPECT_EQ(TW(n, m), t) << n << " " << m;
  }
  EXPECT_EQ(DELX(1, 3), DFAC);
  EXPECT_EQ(W(1, 4, IPLIQ, pw_mass(3)), 0.01 + DFAC);
  EXPECT_NEAR(W(1, 3, IPLIQ, pw_mass(2)), (1.0 - 0.01) * (0.1 + DFAC), 1e-16);
  EXPECT_EQ(DELX(2, 3), DFAC);
  EXPECT_NEAR(W(2, 4, IPGAS, PW_SAT), 0.3 + DFAC, 1e-15);
  // Gas: X3 within DFAC of 1 steps down.
  EXPECT_EQ(DELX(3, 3), -DFAC);
  EXPECT_EQ(W(3, 4, IPGAS, pw_mass(3)), 1.0 - DFAC);
  // The pressure increment reverses at 7e7 Pa.
  EXPECT_EQ(DELX(4, 1), -(DFAC * 6.99999999e7 + 1e-10));
  EXPECT_EQ(PW(4, 2), 6.99999999e7 - (DFAC * 6.99999999e7 + 1e-10));
}

TEST_F(EosStates, IncrementsTurnAtTheirLimits) {
  const double t = 45.0, p = 1e7;
  auto [xl, yg] = solubility(t, p, 0.1);
  (void)yg;
  // Aqueous X3 within DFAC below XL; two-phase with the solid within DFAC of 1 - SG.
  start({{p, 0.1, xl - 0.5 * DFAC, t}, {p, 10.0 + 0.7 - 0.5 * DFAC, 10.3, t}});
  EXPECT_EQ(DELX(1, 3), -DFAC);
  EXPECT_EQ(W(1, 4, IPLIQ, pw_mass(3)), xl - 0.5 * DFAC - DFAC);
  EXPECT_EQ(DELX(2, 2), -DFAC);
  // The gas saturation steps down as well, and no set has a negative liquid saturation.
  EXPECT_EQ(DELX(2, 3), -DFAC);
  for (i64 m = 1; m <= 5; ++m) EXPECT_GE(W(2, m, IPLIQ, PW_SAT), 0.0) << m;
}

TEST_F(EosStates, IsothermalRunsHaveFourSets) {
  setup_tables({{1e7, 0.1, 0.01, 45.0}, {1e7, 0.1, 10.3, 45.0}}, 3, 6);
  DELX(1, 4) = -7.0;
  DELX(2, 4) = -7.0;
  EOS();
  EXPECT_EQ(DIMS.NEQ1, 4);
  EXPECT_EQ(DELX(1, 4), -7.0);
  EXPECT_EQ(DELX(2, 4), -7.0);
  EXPECT_EQ(DELX(1, 3), DFAC);
  // Isothermal aqueous sets without diffusion end with 0; two-phase sets with P.
  for (i64 m = 1; m <= 4; ++m) {
    EXPECT_EQ(PW(1, m), 0.0) << m;
    EXPECT_EQ(PW(2, m), m == 2 ? 1e7 + DELX(2, 1) : 1e7) << m;
  }
}

TEST_F(EosStates, RestoreGivesBackTheStateOfTheStepStart) {
  start({{1e7, 0.1, 0.01, 45.0}, {1e7, 0.1, 10.3, 45.0}, {1e7, 0.0, 0.9999, 45.0}, {1e7, 10.05, 0.02, 45.0}});
  const std::vector<double> par0(SECPAR.PAR.at(1), SECPAR.PAR.at(1) + 4 * DIMS.NEQ1 * DIMS.NSEC);
  std::vector<double> delx0, fug0;
  for (i64 n = 1; n <= 4; ++n) {
    fug0.push_back(ELEMTAB.FUGCO2(n));
    for (i64 k = 1; k <= 4; ++k) delx0.push_back(DELX(n, k));
  }
  // An iterate that changes every phase state; then the step is reduced.
  update({{1, {0, 0.2, 0.09, 0}}, {2, {0, 0, -0.3005, 0}}, {3, {0, 0, -0.5, 0}}, {4, {0, -0.06, 0.05, 0}}});
  ASSERT_NE(W(1, 1, IPGAS, PW_SAT), par0[static_cast<std::size_t>(par_phase(par_set(1, 1), IPGAS))]);
  STEPSTATE.ITER = 0;
  STEPSTATE.IRSTOR = 1;
  EOS();
  const std::vector<double> par1(SECPAR.PAR.at(1), SECPAR.PAR.at(1) + 4 * DIMS.NEQ1 * DIMS.NSEC);
  EXPECT_EQ(par1, par0);
  for (i64 n = 1; n <= 4; ++n) {
    EXPECT_EQ(ELEMTAB.FUGCO2(n), fug0[static_cast<std::size_t>(n - 1)]);
    for (i64 k = 1; k <= 4; ++k) EXPECT_EQ(DELX(n, k), delx0[static_cast<std::size_t>((n - 1) * 4 + k - 1)]);
  }
}

TEST_F(EosStates, RestoreTakesX3AboveFiveAsTwoPhase) {
  start({{1e7, 0.1, 10.5, 45.0}});
  const double sg = W(1, 1, IPGAS, PW_SAT);
  W(1, 1, IPGAS, PW_SAT) = 0.0;  // saturations of an abandoned iterate
  W(1, 1, IPLIQ, PW_SAT) = 1.0;
  STEPSTATE.IRSTOR = 1;
  EOS();
  EXPECT_EQ(W(1, 1, IPGAS, PW_SAT), sg);
}

}  // namespace test_eos_states
