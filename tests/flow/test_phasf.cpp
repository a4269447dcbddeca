/// Wells on flowing wellbore-pressure tables: the table evaluation, the rate iteration, the
/// source terms and their Jacobian, and the failures (range, earlier failure, no convergence).
#include <gtest/gtest.h>

#include <cmath>

#include "common/dims.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/qu.hpp"

namespace test_phasf {

constexpr ff::Prim TWO_PHASE{1.2e7, 0.12, 10.35, 45.0};

// Fixture with one two-phase element and one FWELL source of productivity index 1e-12. SetUp
// attaches no pressure table: tests that assemble add one with ff::well_table before
// ff::residuals(), usually after mobility() has given the enthalpy its axis must bracket.
class Phasf : public ::testing::Test {
 protected:
  ff::Listing out{"phasf"};
  i64 well = 0;
  void SetUp() override {
    ff::reset();
    ff::element(TWO_PHASE, 10.0);
    well = ff::source(1, "FWELL", 1e-12);
  }
  /// Mobility sum and flowing enthalpy of the element's set 1 (MOP(9) = 0).
  void mobility(double& lam, double& h) {
    // Reads the secondary parameters of set 1, so ff::fake_eos() must have run for the current
    // state.
    lam = 0;
    double wh = 0;
    for (i64 p = 1; p <= 3; ++p) {
      double mu = par_word(1, 1, p, PW_VIS);
      // A phase with zero viscosity counts as immobile, which avoids a division by zero.
      double w = mu != 0 ? par_word(1, 1, p, PW_KREL) * par_word(1, 1, p, PW_DEN) / mu : 0.0;
      lam += w;
      wh += w * par_word(1, 1, p, PW_ENTH);
    }
    // Needs at least one mobile phase; with lam = 0 the quotient is not a number.
    h = wh / lam;
  }
};

TEST_F(Phasf, TableEvaluationAtItsEdgesAndInside) {
  // Rows follow the rate axis, columns the enthalpy axis: at h = 1e5 the pressure climbs from 1e6
  // to 3e6 between g = 1 and 3, hence the slope of 1e6 expected below.
  ff::well_table(well, {1, 3}, {1e5, 5e5}, {{1e6, 2e6}, {3e6, 8e6}});
  double p = 0, dp = 0;
  ASSERT_TRUE(WF(1, 1.0, 1e5, p, dp));
  EXPECT_DOUBLE_EQ(p, 1e6);
  EXPECT_DOUBLE_EQ(dp, 1e6);
  ASSERT_TRUE(WF(1, 3.0, 5e5, p, dp));
  EXPECT_DOUBLE_EQ(p, 8e6);
  ASSERT_TRUE(WF(1, 2.0, 3e5, p, dp));
  // Midpoint of both axes: the mean of the four corners, 3.5e6. The slope averages those of the
  // two enthalpy columns, (1e6 + 3e6) / 2 = 2e6.
  EXPECT_DOUBLE_EQ(p, 0.25 * (1e6 + 2e6 + 3e6 + 8e6));
  EXPECT_DOUBLE_EQ(dp, 0.5 * (2e6 / 2 + 6e6 / 2));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(WF(1, 3.5, 6e5, p, dp));
  // fio buffers its output, so it is flushed before the capture ends.
  fio::flush(fio::STDOUT);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " &&& WF &&&   g = 0.350000E+01 IS OUTSIDE THE RANGE (0.100000E+01,0.300000E+01)   &&&&&&&&&&\n"
            " &&& WF &&&   h = 0.600000E+06 IS OUTSIDE THE RANGE (0.100000E+06,0.500000E+06)   &&&&&&&&&&\n");
}

TEST_F(Phasf, PressureIndependentOfTheRateConvergesInOneUpdate) {
  PARAMS.MOP(4) = 5;
  ff::fake_eos();
  double lam, h;
  mobility(lam, h);
  double pwb = 1.1e7;
  // A flat table makes dPwb/dg zero and the rate equation linear, so a single Newton update lands
  // on the solution. The axis h/2 to 2h keeps the flowing enthalpy inside the table.
  ff::well_table(well, {0, 1e3}, {h / 2, 2 * h}, {{pwb, pwb}, {pwb, pwb}});
  ff::residuals();
  // Index times mobility sum times drawdown: 1.2e7 - 1.1e7 = 1e6 Pa gives 1e-6 lam. GX holds it
  // negative for production, GSTART positive.
  double gres = 1e-12 * lam * (TWO_PHASE[0] - pwb);
  EXPECT_NEAR(GENTAB.GX(well), -gres, 1e-12 * gres);
  EXPECT_EQ(GENTAB.PWB(well), pwb);
  EXPECT_NEAR(QUTAB.GSTART(well), gres, 1e-12 * gres);
  EXPECT_EQ(GENTAB.GRATE(well), GENTAB.GX(well));
  std::string t = out.text();
  // Set 1: start at 10 kg/s, one Newton update, then the check.
  EXPECT_NE(t.find(" IG= 1   Pwb= 1.10000E+07   Gwell= 1.00000E+01"), std::string::npos) << t;
  EXPECT_NE(t.find(" IG= 2   Pwb= 1.10000E+07"), std::string::npos);
  EXPECT_EQ(t.find(" IG= 3 "), std::string::npos);
}

TEST_F(Phasf, RateMatchesTheTableAndTheJacobianHolds) {
  ff::fake_eos();
  double lam, h;
  mobility(lam, h);
  ff::well_table(well, {0.1, 5, 50}, {h / 2, 2 * h}, {{9e6, 9.1e6}, {1.0e7, 1.02e7}, {1.1e7, 1.15e7}});
  std::vector<double> r = ff::residuals();
  double g = QUTAB.GSTART(well), pwb = 0, dp = 0;
  // Puts the converged rate back into the table: it must satisfy the table and the inflow equation
  // together.
  ASSERT_TRUE(WF(1, g, h, pwb, dp));
  EXPECT_NEAR(g, 1e-12 * lam * (TWO_PHASE[0] - pwb), 1e-9 * g);
  EXPECT_NEAR(GENTAB.PWB(well), pwb, 1e-3);
  // Withdrawal raises the residual of the element's first balance.
  EXPECT_GT(r[0], 0.0);
  std::string what;
  EXPECT_LT(ff::jacobian_mismatch(&what), 1e-4) << what;
}

TEST_F(Phasf, RateOutsideTheTableFailsAndLaterWellsOnlyReport) {
  ff::fake_eos();
  double lam, h;
  mobility(lam, h);
  // The iteration starts at 10 kg/s, below this table's lowest rate of 20, so the first evaluation
  // already fails.
  ff::well_table(well, {20, 50}, {h / 2, 2 * h}, {{1e6, 1e6}, {1e6, 1e6}});
  i64 second = ff::source(1, "FWELL", 1e-12);
  // This table does contain 10 kg/s: the second well's record stems from the first well's failure,
  // not from its own range.
  ff::well_table(second, {0, 50}, {h / 2, 2 * h}, {{1e6, 1e6}, {1e6, 1e6}});
  testing::internal::CaptureStdout();
  ff::residuals();
  fio::flush(fio::STDOUT);
  std::string con = testing::internal::GetCapturedStdout();
  EXPECT_EQ(STEPSTATE.IERFLG, 3);
  EXPECT_NE(con.find(" &&& WF &&&   g = 0.100000E+02 IS OUTSIDE THE RANGE (0.200000E+02,0.500000E+02)"),
            std::string::npos)
      << con;
  std::string t = out.text();
  std::string line =
      " at KCYC =    3 exceed *WFLO* table data at element E1001 (source S1001) -- will reduce DELTEX\n";
  EXPECT_NE(t.find(line), std::string::npos) << t;
  std::string line2 =
      " at KCYC =    3 exceed *WFLO* table data at element E1001 (source S1002) -- will reduce DELTEX\n";
  EXPECT_NE(t.find(line2), std::string::npos) << t;
}

TEST_F(Phasf, NoConvergenceAfterTwentyOneEvaluations) {
  ff::fake_eos();
  double lam, h;
  mobility(lam, h);
  // The mismatch g - GPI Lambda (P - Pwb(g)) falls, then rises, and stays positive: the
  // Newton updates jump back and forth across the middle rate without converging.
  double p = TWO_PHASE[0];
  // Pwb is nowhere below the element pressure, so the mismatch has no root; at g = 10 the drawdown
  // is zero and the mismatch is 10.
  ff::well_table(well, {0, 10, 20}, {h / 2, 2 * h}, {{p + 1e8, p + 1e8}, {p, p}, {p + 1e8, p + 1e8}});
  ff::residuals();
  EXPECT_EQ(STEPSTATE.IERFLG, 3);
  std::string t = out.text();
  // IERFLG is 3 for a range failure too; only this text shows that the iteration itself gave up.
  EXPECT_NE(t.find(" at KCYC =       3, element E1001 (source S1001) no convergence for Pwb = "),
            std::string::npos)
      << t;
}

TEST_F(Phasf, NoMobilePhaseIsOutsideATableOfPositiveEnthalpies) {
  ff::fake_eos();
  // The rate axis begins at 0, leaving the enthalpy, 0 against a minimum of 1e5, as the value out
  // of range.
  ff::well_table(well, {0, 100}, {1e5, 2e6}, {{1e6, 1e6}, {1e6, 1e6}});
  PARAMS.MOP(9) = 2;  // no phase weights: Lambda = 0, h = 0
  testing::internal::CaptureStdout();
  ff::residuals();
  fio::flush(fio::STDOUT);
  std::string con = testing::internal::GetCapturedStdout();
  EXPECT_EQ(STEPSTATE.IERFLG, 3);
  EXPECT_NE(con.find("h = 0.000000E+00 IS OUTSIDE THE RANGE"), std::string::npos) << con;
}

}  // namespace test_phasf
