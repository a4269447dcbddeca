/// cr_cp: the rate laws of the kinetic minerals against the closed forms of
/// tools/oracles/kinetics.py (quartz dissolving into water under backward Euler, Arrhenius),
/// the availability limit, the window, the oscillation damping, the precipitation variants;
/// the derivatives of the sources against central differences in every branch of the laws;
/// cr_cp_init.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "chemistry/kinetics_fixture.hpp"
#include "common/minkin.hpp"
#include "common/rxtables.hpp"

namespace test_cr_cp {

using namespace kinfix;

/// A kinetic-mineral record of chemical.inp: dissolution law (idispre 0) or both laws.
std::string kinetic(const std::string& name, int idispre, int iss, const std::string& dis,
                    const std::string& pre = "", const std::string& window = "0 0 0") {
  std::ostringstream s;
  s << "'" << name << "' 1 " << idispre << " " << iss << " 0\n";
  // The dissolution row is left out only for idispre 2.
  if (idispre != 2) s << dis << "\n";
  // The precipitation row and its window row go together and are written for idispre 2 and 3, so
  // pre and window have no effect with 0 or 1.
  if (idispre == 2 || idispre == 3) s << pre << "\n" << window << "\n";
  return s.str();
}

// ---- quartz in water: the closed forms -------------------------------------------------------

struct Quartz : ::testing::Test {
  chemtest::RunDir run{"quartz"};
  Inp inp;
  BlockSolve b;
  i64 si = 0, qz = 0;
  void SetUp() override {
    controls(300, 1e-12, 1e-16);
    set_flow_state(1);
    inp.primary = "'h2o' 0\n'sio2(aq)' 0\n*\n";
    inp.gases = "*\n";
    inp.minerals = kinetic("quartz", 0, 0, "1.0232929922807536e-14 0 1.0 1.0 87.7 0 0 0") + "*\n";
    std::ostringstream m0;
    m0.precision(17);
    m0 << ko("quartz_m0");
    inp.waters = {
        water(1, 25.0, 1.0, {row("h2o", 1, 1.0, 1.0), row("sio2(aq)", 1, ko("quartz_m0"), ko("quartz_m0"))})};
    run_init(run, inp, kinetics_db());
    si = pri("sio2(aq)"), qz = 1;
    // The limit on the rate is kin_avail / (dt phisl Xh2o); 100 keeps it out of the way until a
    // test lowers it.
    COUPLEWORK.kin_avail(1, 1) = 100.0;  // plenty of quartz
  }
  void solve(double T, double dt) {
    STEPSTATE.DELTEX = dt;
    b.area_kin(1) = ko("quartz_area");
    b.solve(1);
    // ASSERT leaves only this helper, so after a solve without convergence the checks of the
    // calling test still run.
    ASSERT_EQ(b.nonconv, 0);
  }
};

TEST_F(Quartz, OneStepIsBackwardEulerExactly) {
  b.from_block(1, 25.0);
  EXPECT_NEAR(b.logk_minkin_t(qz), ko("quartz_logk25"), 1e-12) << "Rimstidt (1997)";
  solve(25.0, ko("quartz_dt"));
  // With Xh2o at 1 the balance m1 - m0 = dt k A (1 - m1/Ceq) is linear in m1, which gives m1 = (m0
  // + dt k A) / (1 + dt k A/Ceq). There is no time-discretisation error to allow for, hence the
  // tight tolerance.
  EXPECT_NEAR(b.cp(si), ko("quartz_m1"), 1e-10 * ko("quartz_m1"));
  EXPECT_EQ(b.Xh2o, 1.0) << "the water amount does not move";
  // Ceq is K itself, because the check takes the activity of sio2(aq) equal to its molality.
  const double ceq = std::pow(10.0, ko("quartz_logk25"));
  EXPECT_NEAR(b.rate_kin(qz), ko("quartz_k25") * ko("quartz_area") * (1.0 - b.cp(si) / ceq),
              1e-12 * b.rate_kin(qz));
  // the dissolved amount is what the rate gave over the step
  EXPECT_NEAR(b.U2(si) - b.tt(si), ko("quartz_dt") * b.rate_kin(qz) * b.Xh2o, 1e-12 * b.U2(si));
}

TEST_F(Quartz, ManySmallStepsApproachTheExactSolution) {
  b.from_block(1, 25.0);
  const i64 n = static_cast<i64>(ko("quartz_steps"));
  for (i64 k = 1; k <= n; ++k) {
    solve(25.0, ko("quartz_step_dt"));
    // Without this copy each pass would start again from the first totals and the loop would
    // repeat one step n times.
    b.tt = b.U2;  // a closed batch: the next step starts from what this one left
  }
  EXPECT_NEAR(b.cp(si), ko("quartz_m_euler"), 1e-9 * ko("quartz_m_euler")) << "backward Euler, step by step";
  // The first check compares with the same stepwise recursion and can be tight; this one compares
  // with the exponential solution and must leave room for the first-order error of the time step.
  EXPECT_NEAR(b.cp(si), ko("quartz_m_exact"), 2e-3 * ko("quartz_m_exact"))
      << "Ceq - (Ceq - m0) exp(-kAt/Ceq)";
}

TEST_F(Quartz, ArrheniusGivesTheRateAtSixtyDegrees) {
  b.from_block(1, 60.0);
  EXPECT_NEAR(b.logk_minkin_t(qz), ko("quartz_logk60"), 1e-12);
  solve(60.0, ko("quartz_dt"));
  EXPECT_NEAR(b.cp(si), ko("quartz_m1_60"), 1e-10 * ko("quartz_m1_60"));
  // the rate constants themselves: rate / (A (1 - Omega)) at both temperatures
  auto constant = [&](double T) {
    // Reloads the block at T and calls cr_cp without a solve. Dividing the rate by A (1 - Omega),
    // with the Omega of that same call, removes the shift of saturation with temperature and
    // leaves k(T) alone.
    b.from_block(1, T);
    speciate(b);
    KPri rhs{};
    KPriPri jac{};
    KMin pm{}, dm{};
    cr_cp(1, 2, b.tk, b.omega_kin, b.omega_dir, b.rate_kin, pm, dm, b.logk_minkin_t, b.area_kin, b.sswink_t,
          rhs, jac, b.gamp, b.gams, b.cs, b.cp, b.Xh2o, BLOCKCHEM.sat_flips, BLOCKCHEM.sat_prev, b.tfac,
          b.lgamp);
    return b.rate_kin(qz) / (b.area_kin(qz) * (1.0 - b.omega_kin(qz)));
  };
  b.area_kin(qz) = 1.0;
  // A step of 1 with 100 of quartz available puts the availability limit many orders above the
  // rate, so the quotient is the rate constant and not the limit.
  STEPSTATE.DELTEX = 1.0;
  const double k25 = constant(25.0), k60 = constant(60.0);
  EXPECT_NEAR(k25, ko("quartz_k25"), 1e-12 * k25);
  // The ratio is exp(-Ea tfac): (1/333.15 - 1/298.15) / 0.0083144 = -0.04238, times -87.7 gives
  // 3.717, and exp(3.717) = 41.13.
  EXPECT_NEAR(k60 / k25, ko("quartz_k60_over_k25"), 1e-9) << "Ea 87.7 kJ/mol: 41.13";
}

TEST_F(Quartz, TheLastOfTheMineralLimitsTheRate) {
  b.from_block(1, 25.0);
  const double dt = ko("quartz_dt"), avail = 1e-6;
  COUPLEWORK.kin_avail(1, 1) = avail;
  solve(25.0, dt);
  const double phisl = b.phisl;
  // Multiplied by dt, phisl and Xh2o the limited rate gives back avail, so one step uses up what
  // the block holds and no more.
  EXPECT_NEAR(b.rate_kin(qz), avail / (dt * phisl * b.Xh2o), 1e-14 * b.rate_kin(qz))
      << "kin_avail ss_xfrac / (dt phisl Xh2o)";
  EXPECT_NEAR(b.U2(si) - b.tt(si), avail / phisl, 1e-12 * avail / phisl) << "what the block holds, per litre";
  EXPECT_LT(b.iterch, 6) << "the limited rate does not move with the unknowns";
  // a block without liquid: nothing dissolves
  COUPLEWORK.kin_avail(1, 1) = 100.0;
  b.from_block(1, 25.0);
  // The limit divides by phisl, so a block without liquid needs its own branch: the rate must be
  // exactly 0 and the molality must stay at m0.
  b.phisl = 0.0;
  solve(25.0, dt);
  EXPECT_EQ(b.rate_kin(qz), 0.0);
  EXPECT_NEAR(b.cp(si), ko("quartz_m0"), 1e-14);
}

// ---- the laws one by one -----------------------------------------------------------------------

/// quartz, portlandite (with water and h+) and the solid solution nacl_ss-cacl2_ss, kinetic,
/// in a water of na+, ca+2, cl-, sio2(aq) at pH 8.
struct Laws : ::testing::Test {
  chemtest::RunDir run{"laws"};
  Inp inp;
  BlockSolve b;
  i64 h = 0, na = 0, ca = 0, cl = 0, si = 0, w = 0;
  // These are the 1-based positions of the records in inp.minerals below; areas, amounts and law
  // tables use the same index, so reordering the records breaks every test of this fixture.
  static constexpr i64 QZ = 1, PO = 2, SNA = 3, SCA = 4;
  void SetUp() override {
    controls(300, 1e-12, 1e-16);
    set_flow_state(1);
    inp.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'ca+2' 0\n'cl-' 0\n'sio2(aq)' 0\n*\n";
    inp.gases = "*\n";
    // Portlandite has a second dissolution line for its pH factor: power 0.5 below pH 4 and -0.3
    // above pH 10. The two solid-solution members have Ea 0, so their constants stay at 1e-9
    // without an Arrhenius factor.
    inp.minerals = kinetic("quartz", 0, 0, "1.0e-14 0 1.0 1.0 87.7 0 0 0") +
                   kinetic("portlandite", 3, 0, "1.0e-10 1 1.0 1.0 50.0 0 0 0\n 4.0 0.5 10.0 -0.3",
                           "1.0e-11 0 1.0 1.0 50.0 0 0 0 0 0") +
                   kinetic("nacl_ss", 3, 1, "1.0e-9 0 1.0 1.0 0 0 0 0", "1.0e-9 0 1.0 1.0 0 0 0 0 0 0") +
                   kinetic("cacl2_ss", 3, 1, "1.0e-9 0 1.0 1.0 0 0 0 0", "1.0e-9 0 1.0 1.0 0 0 0 0 0 0") +
                   "*\n";
    inp.waters = {
        water(1, 25.0, 1.0,
              {row("h2o", 1, 1.0, 1.0), row("h+", 3, 1e-8, 1e-8), row("na+", 1, 0.01, 0.01),
               row("ca+2", 1, 1e-3, 1e-3), row("cl-", 4, 0.012, 0.012), row("sio2(aq)", 1, 1e-4, 1e-4)})};
    run_init(run, inp, kinetics_db());
    h = pri("h+"), na = pri("na+"), ca = pri("ca+2"), cl = pri("cl-"), si = pri("sio2(aq)"), w = pri("h2o");
    // Guards the fixed indices above: with another count of minerals the tests would change the
    // tables of the wrong one.
    ASSERT_EQ(chemsys.nmkin, 4);
    ASSERT_EQ(chemsys.nss, 1);
    b.from_block(1, 25.0);
    speciate(b);
    // With 10 available over a step of 1e5 the limit is about 1e-4, against k A = 1e-9 * 10 = 1e-8
    // for the fastest constant of the records, so the laws act unlimited unless a test lowers
    // kin_avail.
    for (i64 k = 1; k <= 4; ++k) b.area_kin(k) = 10.0, COUPLEWORK.kin_avail(1, k) = 10.0;
    STEPSTATE.DELTEX = 1.0e5;
  }
  // rates() leaves its sources in rhs and their derivatives in jac, and jacobian_gap() reads both
  // straight after the call.
  KPri rhs{};
  KPriPri jac{};
  KMin pm{}, dm{};
  /// The rates at the state (cp, Xh2o) with the activity coefficients of the base state.
  void rates(KPri& cp, double X, i64 iterch = 1) {
    // Working copies, so that a perturbed cp does not move the secondary species and totals kept
    // in b.
    KAqx cs = b.cs;
    KPri U2 = b.U2;
    KPriPri dtdc;
    double pH = 0;
    // Must come before cr_cp: mechanisms can contain secondary species such as oh-, and with stale
    // cs the finite differences would miss their response to cp.
    cs_cp(cs, U2, dtdc, b.gamp, b.gams, b.logk_aqx_t, cp, X, pH, b.lgamp, b.lgams);
    // With the default iterch of 1 each call counts as the first iteration of a solve, which
    // clears the flip counts, so repeated calls do not start the damping.
    cr_cp(1, iterch, b.tk, b.omega_kin, b.omega_dir, b.rate_kin, pm, dm, b.logk_minkin_t, b.area_kin,
          b.sswink_t, rhs, jac, b.gamp, b.gams, cs, cp, X, BLOCKCHEM.sat_flips, BLOCKCHEM.sat_prev, b.tfac,
          b.lgamp);
  }
  /// The saturation ratio of kinetic mineral k set to target through its log K.
  void set_omega(i64 k, double target) {
    // The first call supplies the present Omega. Since Omega is Q/K, adding log10(Omega/target) to
    // log K divides it by Omega/target: from 8 to a target of 2, log K rises by 0.602. The water
    // itself stays unchanged, and the last call refreshes the rates.
    rates(b.cp, b.Xh2o);
    b.logk_minkin_t(k) += std::log10(b.omega_kin(k) / target);
    rates(b.cp, b.Xh2o);
  }
  /// The derivatives of the sources against central differences in ln c and ln Xh2o.
  double jacobian_gap() {
    rates(b.cp, b.Xh2o);
    // A copy is needed because every evaluation inside the central differences overwrites jac.
    const KPriPri analytic = jac;
    KPriPri fd{};
    central_differences(
        b.cp, b.Xh2o, [&](KPri& c, double X, KPri& out) { rates(c, X), out = rhs; }, fd);
    // The last evaluation was at a perturbed state; this puts rates, rhs and jac back to the base
    // state.
    rates(b.cp, b.Xh2o);
    return relative_gap(analytic, fd);
  }
};

TEST_F(Laws, OmegaOfOneIsNeitherSideAndTheWindowHoldsTheRateAtZero) {
  set_omega(QZ, 1.0);
  EXPECT_EQ(b.rate_kin(QZ), 0.0);
  // a window of 0.5: Omega_c = 3.16; at Omega 2 nothing, at 4 precipitation (x - Omega_c)^eta
  MinKinTab& t = minkin_tab;
  // Quartz was loaded with a dissolution law only, so its precipitation parameters have to be
  // filled in by hand along with the switch to idispre 3.
  chemsys.idispre(QZ) = 3;
  t.rk25_p(QZ) = 2e-14, t.eta_p(QZ) = 1.0, t.theta_p(QZ) = 1.0, t.ea_p(QZ) = 0.0;
  b.sswink_t(QZ) = 0.5;
  set_omega(QZ, 2.0);
  EXPECT_EQ(b.rate_kin(QZ), 0.0) << "inside the window";
  set_omega(QZ, 4.0);
  // The window is a width in log10 Omega: 10^0.5 = 3.162, so the rate is -2e-13 * 0.838 =
  // -1.68e-13. With eta 2 below, 0.838 squared gives -1.40e-13.
  EXPECT_NEAR(b.rate_kin(QZ), -2e-14 * 10.0 * (4.0 - std::pow(10.0, 0.5)), 1e-9 * 2e-13);
  t.eta_p(QZ) = 2.0;
  rates(b.cp, b.Xh2o);
  EXPECT_NEAR(b.rate_kin(QZ), -2e-14 * 10.0 * std::pow(4.0 - std::pow(10.0, 0.5), 2.0), 1e-9 * 2e-13);
}

TEST_F(Laws, PrecipitationVariants) {
  MinKinTab& t = minkin_tab;
  chemsys.idispre(QZ) = 3;
  t.rk25_p(QZ) = 2e-14, t.ea_p(QZ) = 0.0, t.eta_p(QZ) = t.theta_p(QZ) = 1.0;
  const double kdis = 1e-14 * std::exp(-87.7 * b.tfac);
  // idep_p 5: the dissolution constant over K, without the mechanisms of the law
  t.idep_p(QZ) = 5;
  // The mechanism constant of 1.0 is 14 orders above the quartz constant, so the check fails at
  // once if the mechanisms entered the precipitation constant.
  t.idep_d(QZ) = 2, t.nmech_d(QZ) = 1, t.kmech_d(QZ, 1) = 1.0, t.nspmech_d(QZ, 1) = 0;
  set_omega(QZ, 3.0);
  // The final 2.0 is Omega - 1 with Omega 3 and no window. K is read after set_omega, which has
  // moved it.
  EXPECT_NEAR(b.rate_kin(QZ), -kdis / std::pow(10.0, b.logk_minkin_t(QZ)) * 10.0 * 2.0,
              1e-9 * std::fabs(b.rate_kin(QZ)));
  // iplaw 1: -kappa A (x - 1/x^2)
  t.idep_p(QZ) = 0, t.iplaw_p(QZ) = 1, t.theta_p(QZ) = 1.5;
  rates(b.cp, b.Xh2o);
  // Omega is still 3, since log K has not changed. x = 5.196 and 1/x^2 = 1/27 = 0.037, so the rate
  // is -2e-13 * 5.159.
  const double x = std::pow(3.0, 1.5);
  EXPECT_NEAR(b.rate_kin(QZ), -2e-14 * 10.0 * (x - 1.0 / (x * x)), 1e-9 * std::fabs(b.rate_kin(QZ)));
  // dissolution only (idispre 1), or an equilibrium mineral of the same name: no precipitation
  t.iplaw_p(QZ) = 0;
  chemsys.idispre(QZ) = 1;
  rates(b.cp, b.Xh2o);
  EXPECT_EQ(b.rate_kin(QZ), 0.0);
  chemsys.idispre(QZ) = 3;
  // idispre is back at 3, so the zero rate is due to the twin alone; any nonzero index marks one.
  chemsys.ikin_eqtwin(QZ) = 7;
  rates(b.cp, b.Xh2o);
  EXPECT_EQ(b.rate_kin(QZ), 0.0);
  chemsys.ikin_eqtwin(QZ) = 0;
}

TEST_F(Laws, ALawRatioBelowTheWindowEdgeGivesNoRate) {
  // form 1 with theta 0.5: Omega 4 is beyond the window (3.16) but x = 2 is not
  MinKinTab& t = minkin_tab;
  chemsys.idispre(QZ) = 3;
  t.rk25_p(QZ) = 2e-14, t.ea_p(QZ) = 0.0, t.eta_p(QZ) = 1.5, t.theta_p(QZ) = 0.5;
  b.sswink_t(QZ) = 0.5;
  // x - Omega_c is 2 - 3.162 = -1.162, and a negative base to the power 1.5 is NaN, so the law has
  // to stop before the power.
  set_omega(QZ, 4.0);
  EXPECT_EQ(b.rate_kin(QZ), 0.0) << "no dissolution in supersaturated water, no NaN";
  // Now x = 4^1.2 = 5.278 lies beyond 3.162, and 2.116^1.5 = 3.077 gives a rate of -6.2e-13.
  t.theta_p(QZ) = 1.2;
  rates(b.cp, b.Xh2o);
  EXPECT_NEAR(b.rate_kin(QZ), -2e-14 * 10.0 * std::pow(std::pow(4.0, 1.2) - std::pow(10.0, 0.5), 1.5),
              1e-9 * std::fabs(b.rate_kin(QZ)));
}

TEST_F(Laws, ThePhFactorOfEachBranch) {
  const double kn = 1e-10 * std::exp(-50.0 * b.tfac);
  auto at_ph = [&](double pH) {
    // Divides by the activity coefficient so that the activity of h+, not its molality, is 10^-pH.
    // The new h+ also moves the ratio of portlandite, which is why omega_kin is read after
    // rates().
    b.cp(h) = std::pow(10.0, -pH) / b.gamp(h);
    rates(b.cp, b.Xh2o);
    return b.rate_kin(PO) / (kn * 10.0 * (1.0 - b.omega_kin(PO)));
  };
  EXPECT_NEAR(at_ph(3.0), std::pow(1e-3 / 1e-4, 0.5), 1e-9) << "acid branch";
  EXPECT_NEAR(at_ph(7.0), 1.0, 1e-12) << "between the two";
  // One pH unit past each edge the factors are 10^0.5 = 3.16 and 0.1^0.3 = 0.50: the power -0.3 of
  // the input slows the rate on the basic side.
  EXPECT_NEAR(at_ph(11.0), std::pow(1e-11 / 1e-10, 0.3), 1e-9) << "basic branch";
}

TEST_F(Laws, SolidSolutions) {
  COUPLEWORK.ss_xfrac(1, SNA) = 0.7, COUPLEWORK.ss_xfrac(1, SCA) = 0.3;
  rates(b.cp, b.Xh2o);
  // the ratio of the solid solution from the members' own ratios
  KMin own{}, dir{};
  // cr_cp_init ignores the solid solution, so own holds the plain ratio of each member. The ratio
  // of the whole is the product of (own/x)^x over both members.
  cr_cp_init(own, dir, b.logk_minkin_t, b.cp, b.lgamp);
  const double oss =
      std::exp(0.7 * (std::log(own(SNA)) - std::log(0.7)) + 0.3 * (std::log(own(SCA)) - std::log(0.3)));
  ASSERT_LT(oss, 1.0);
  EXPECT_NEAR(b.omega_dir(SNA), oss, 1e-12 * oss);
  EXPECT_NEAR(b.omega_kin(SCA), oss, 1e-12 * oss) << "below 1 both ratios are the solid solution's";
  // a dissolving member dissolves in proportion to its fraction
  EXPECT_NEAR(b.rate_kin(SNA), 0.7 * 1e-9 * 10.0 * (1.0 - oss), 1e-12 * b.rate_kin(SNA));
  // an absent solid solution: the direction follows the sum of the members' ratios
  COUPLEWORK.kin_avail(1, SNA) = COUPLEWORK.kin_avail(1, SCA) = 0.0;
  rates(b.cp, b.Xh2o);
  EXPECT_NEAR(b.omega_dir(SNA), own(SNA) + own(SCA), 1e-12 * own(SNA));
  EXPECT_NEAR(b.omega_kin(SNA), own(SNA), 1e-12 * own(SNA));
}

TEST_F(Laws, ASolidSolutionMemberWithoutLawFactorGivesNoRate) {
  // beyond the window but with a precipitation law that is not defined (iplaw 2): F stays 0
  COUPLEWORK.ss_xfrac(1, SNA) = 0.6, COUPLEWORK.ss_xfrac(1, SCA) = 0.4;
  // Lower log K values raise the members' ratios; the assertion below makes sure that the
  // direction is precipitation, or the zero rate would prove nothing.
  b.logk_minkin_t(SNA) = -6.0, b.logk_minkin_t(SCA) = -9.0;
  minkin_tab.iplaw_p(SNA) = 2;
  rates(b.cp, b.Xh2o);
  ASSERT_GT(b.omega_dir(SNA), 1.0);
  EXPECT_EQ(b.rate_kin(SNA), 0.0);
  // A rate of 0 does not show a 0/0 in its derivatives, so each entry is checked for being finite.
  for (i64 l = 1; l <= chemsys.npri; ++l)
    for (i64 i = 1; i <= chemsys.npri; ++i) EXPECT_TRUE(std::isfinite(jac(i, l))) << i << " " << l;
  for (i64 i = 1; i <= chemsys.npri; ++i) EXPECT_TRUE(std::isfinite(rhs(i))) << i;
}

TEST_F(Laws, SixFlipsIntoSupersaturationDampTheRatio) {
  b.sswink_t(QZ) = 0.2;  // a window switches the damping on
  const double lk = b.logk_minkin_t(QZ);
  auto iteration = [&](i64 it, double target) {
    b.logk_minkin_t(QZ) = lk;
    KMin own{}, dir{};
    // The undamped ratio is taken from cr_cp_init, because b.omega_kin may already be damped and
    // would give the wrong shift of log K.
    cr_cp_init(own, dir, b.logk_minkin_t, b.cp, b.lgamp);
    b.logk_minkin_t(QZ) = lk + std::log10(own(QZ) / target);
    rates(b.cp, b.Xh2o, it);
  };
  i64 it = 1;
  // A flip is a step from Omega below 1 to above 1. The count runs over iterations of one solve,
  // so the iteration number must keep rising and must not return to 1.
  for (int flip = 1; flip <= 5; ++flip) {
    iteration(it++, 0.5);
    iteration(it++, 1.2);
    EXPECT_NEAR(b.omega_kin(QZ), 1.2, 1e-12) << "flip " << flip << " follows the unknowns";
  }
  iteration(it++, 0.5);
  iteration(it++, 1.2);  // the sixth flip
  const double P = 0.5;
  // The unknowns give 1.2, but the result starts from the previous ratio 0.5 and goes 1/1.1 of the
  // way to 1: 0.5 + 0.4545 = 0.9545.
  EXPECT_NEAR(b.omega_kin(QZ), P + (1.0 - P) / 1.1, 1e-12);
  double prev = b.omega_kin(QZ);
  for (int k = 0; k < 3; ++k) {
    iteration(it++, 0.5);
    // What is left to 1 shrinks by 1 - 1/1.1 = 1/11 each time: 0.04545, 0.00413, 0.00038. The
    // target of 0.5 no longer counts.
    EXPECT_NEAR(1.0 - b.omega_kin(QZ), (1.0 - prev) / 11.0, 1e-12) << "1/1.1 of the way towards 1";
    prev = b.omega_kin(QZ);
  }
  // the first iteration of the next solve forgets the flips
  iteration(1, 0.5);
  EXPECT_NEAR(b.omega_kin(QZ), 0.5, 1e-12);
}

/// Cases of the derivative test: each sets up one branch of the laws.
struct JacCase {
  const char* what;
  std::vector<i64> minerals;  ///< the minerals with an area (the others give no rate)
  // Runs after SetUp and the choice of areas. It must leave each listed mineral with a nonzero
  // rate.
  std::function<void(Laws&)> setup;
};

TEST_F(Laws, TheDerivativesAreThoseOfTheSourcesInEveryBranch) {
  MinKinTab& t = minkin_tab;
  ChemSys& s = chemsys;
  const JacCase cases[] = {
      {"plain laws", {QZ, PO, SNA, SCA}, [](Laws&) {}},
      {"form 1 with exponents",
       {QZ},
       [&](Laws& L) { t.theta_d(QZ) = 0.7, t.eta_d(QZ) = 1.6, L.set_omega(QZ, 0.3); }},
      {"form 2",
       {QZ},
       [&](Laws& L) { s.ikin(QZ) = 2, t.theta_d(QZ) = 1.5, t.eta_d(QZ) = 0.8, L.set_omega(QZ, 0.3); }},
      {"mechanisms: activity powers of a primary and a secondary species",
       {QZ},
       [&](Laws& L) {
         t.idep_d(QZ) = 2, t.nmech_d(QZ) = 2;
         t.kmech_d(QZ, 1) = 1e-12, t.eamech_d(QZ, 1) = 30.0, t.nspmech_d(QZ, 1) = 1;
         t.ispmech_d(QZ, 1, 1) = L.na, t.expmech_d(QZ, 1, 1) = 0.5;
         t.kmech_d(QZ, 2) = 1e-9, t.eamech_d(QZ, 2) = 0.0, t.nspmech_d(QZ, 2) = 2;
         // Species numbers above npri mean secondary species: npri + j is the j-th one, while a
         // primary species keeps its own number.
         t.ispmech_d(QZ, 2, 1) = s.npri + aqx("oh-"), t.expmech_d(QZ, 2, 1) = 0.3;
         t.ispmech_d(QZ, 2, 2) = L.ca, t.expmech_d(QZ, 2, 2) = -0.2;
         L.set_omega(QZ, 0.4);
       }},
      {"mechanisms: K/(K + C)",
       {QZ},
       [&](Laws& L) {
         t.idep_d(QZ) = 3, t.nmech_d(QZ) = 1;
         t.kmech_d(QZ, 1) = 1e-12, t.nspmech_d(QZ, 1) = 2;
         // In this law expmech_d holds the constant K of each species and not a power.
         t.ispmech_d(QZ, 1, 1) = L.h, t.expmech_d(QZ, 1, 1) = 1e-8;
         t.ispmech_d(QZ, 1, 2) = s.npri + aqx("oh-"), t.expmech_d(QZ, 1, 2) = 1e-6;
       }},
      {"pH factor, acid branch", {PO}, [](Laws& L) { L.b.cp(L.h) = 1e-3; }},
      {"pH factor, basic branch", {PO}, [](Laws& L) { L.b.cp(L.h) = 1e-11; }},
      {"precipitation form 1 with exponents",
       {QZ},
       [&](Laws& L) {
         s.idispre(QZ) = 3, t.rk25_p(QZ) = 2e-14, t.eta_p(QZ) = 1.7, t.theta_p(QZ) = 1.3;
         L.b.sswink_t(QZ) = 0.5;
         L.set_omega(QZ, 4.0);
       }},
      {"precipitation form 2",
       {QZ},
       [&](Laws& L) {
         s.idispre(QZ) = 3, s.ikin(QZ) = 2, t.rk25_p(QZ) = 2e-14, t.eta_p(QZ) = 0.6, t.theta_p(QZ) = 1.4;
         L.set_omega(QZ, 3.0);
       }},
      {"precipitation law 1",
       {QZ},
       [&](Laws& L) {
         s.idispre(QZ) = 3, t.rk25_p(QZ) = 2e-14, t.iplaw_p(QZ) = 1, t.theta_p(QZ) = 1.2;
         L.set_omega(QZ, 2.0);
       }},
      {"precipitation constant from dissolution",
       {QZ},
       [&](Laws& L) { s.idispre(QZ) = 3, t.idep_p(QZ) = 5, L.set_omega(QZ, 2.0); }},
      {"precipitation with a pH factor and mechanisms",
       {QZ, PO},
       [&](Laws& L) {
         t.idep_p(PO) = 1, t.pterm_p(PO, 1) = 1e-5, t.pterm_p(PO, 2) = 0.4;
         t.pterm_p(PO, 3) = 1e-12, t.pterm_p(PO, 4) = 0.1;
         L.b.cp(L.h) = 1e-4;
         // Comes after the change of h+, which would otherwise move the ratio of portlandite away
         // from 5 again.
         L.set_omega(PO, 5.0);
         t.idep_p(QZ) = 2, t.nmech_p(QZ) = 1, t.kmech_p(QZ, 1) = 1e-13, t.nspmech_p(QZ, 1) = 1;
         t.ispmech_p(QZ, 1, 1) = L.na, t.expmech_p(QZ, 1, 1) = 0.8, s.idispre(QZ) = 3;
         L.set_omega(QZ, 2.5);
       }},
      {"solid solution present, dissolving",
       {SNA, SCA},
       [](Laws&) { COUPLEWORK.ss_xfrac(1, SNA) = 0.7, COUPLEWORK.ss_xfrac(1, SCA) = 0.3; }},
      {"solid solution present, precipitating",
       {SNA, SCA},
       [](Laws& L) {
         COUPLEWORK.ss_xfrac(1, SNA) = 0.6, COUPLEWORK.ss_xfrac(1, SCA) = 0.4;
         L.b.logk_minkin_t(SNA) = -6.0, L.b.logk_minkin_t(SCA) = -9.0;
       }},
      {"solid solution absent",
       {SNA, SCA},
       [](Laws& L) {
         // An absent solid solution has nothing to dissolve, so the log K values are lowered until
         // it precipitates; otherwise the rates would be 0.
         COUPLEWORK.kin_avail(1, SNA) = COUPLEWORK.kin_avail(1, SCA) = 0.0;
         L.b.logk_minkin_t(SNA) = -3.0, L.b.logk_minkin_t(SCA) = -9.0;
       }},
      {"a rate held at what is left", {QZ, PO}, [](Laws&) { COUPLEWORK.kin_avail(1, QZ) = 1e-12; }},
  };
  for (const JacCase& c : cases) {
    // Loads the whole system again, because the cases write into the global tables and would
    // otherwise carry over into the next one.
    SetUp();
    for (i64 k = 1; k <= 4; ++k) b.area_kin(k) = 0.0;
    for (i64 k : c.minerals) b.area_kin(k) = 10.0;
    c.setup(*this);
    rates(b.cp, b.Xh2o);
    // Without this check a case that misses its branch would compare zero derivatives with zero
    // differences and pass.
    for (i64 k : c.minerals) EXPECT_NE(b.rate_kin(k), 0.0) << c.what << ": mineral " << k << " reacts";
    EXPECT_LT(jacobian_gap(), 1e-6) << c.what;
  }
}

TEST_F(Laws, SaturationRatiosOfAWater) {
  KMin own{}, dir{};
  cr_cp_init(own, dir, b.logk_minkin_t, b.cp, b.lgamp);
  const RxTables& t = rxtables;
  for (i64 k = 1; k <= chemsys.nmkin; ++k) {
    double L = 0.0;
    for (i64 j = 1; j <= t.ncomp_min(k); ++j) {
      const i64 i = t.icomp_min(k, j);
      // log10 Omega is the sum of stoichiometric coefficient times log10 activity, less log K.
      L += t.stq_min(k, j) * std::log10(b.cp(i) * b.gamp(i));
    }
    EXPECT_NEAR(std::log10(own(k)), L - b.logk_minkin_t(k), 1e-12) << k;
    // Holds for the solid-solution members too: here the direction is each member's own ratio,
    // whatever the fractions.
    EXPECT_EQ(dir(k), own(k));
  }
}

}  // namespace test_cr_cp
