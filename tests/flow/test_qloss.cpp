/// Heat exchange with confining beds: the conduction into a semi-infinite bed against the
/// exact solution, the residual and its temperature derivative, the history integrals and
/// the file TABLE that carries them to a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/heatexch.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "flow/qloss.hpp"
#include "run/wrifi.hpp"

namespace test_qloss {

class Qloss : public ::testing::Test {
 protected:
  ff::Listing out{"qloss"};
  void SetUp() override { bed_problem(60.0, 2.0, 3.0); }
  /// Element 1 (active, volume vol, exchange area aht) at t1, element 2 (the bed rock,
  /// inactive, the last element) at 40 deg C.
  void bed_problem(double t1, double vol, double aht) {
    ff::reset();
    PARAMS.MOP(15) = 1;
    ff::rock(2, 2650.0, 0.01, 1e-20, 2.1, 1000.0);
    ff::element({1e7, 0.1, 0.0, t1}, vol);
    ff::element({1e7, 0.1, 0.0, 40.0}, 1.0, 0.01, 2);
    ff::set_active(1);
    ELEMTAB.AHT(1) = aht;
  }
  /// Energy residual of element 1 with and without the heat exchange.
  double heat_term() {
    PARAMS.MOP(15) = 0;
    double r0 = ff::residuals()[3];
    PARAMS.MOP(15) = 1;
    return ff::residuals()[3] - r0;
  }
};

TEST_F(Qloss, ConductionIntoASemiInfiniteBedFollowsTheExactSolution) {
  // Element held at T0 + 10 from t = 0: the heat into the bed per m2 is 2 K dT sqrt(t/(pi kappa))
  // (Carslaw and Jaeger, Conduction of Heat in Solids, 2nd ed., section 2.5). The cubic-times-
  // exponential profile of the method gives 3.3 % less, whatever the step (the approximation's
  // own error for a temperature step, converged in the step size): within 4 %, and below.
  bed_problem(50.0, 1.0, 1.0);
  ff::fake_eos();
  double kappa = 2.1 / (2650.0 * 1000.0), total = 0.0;
  STEPSTATE.SUMTIM = 0.0;
  double dt = 1e5;
  for (i64 k = 1; k <= 400; ++k) {
    STEPSTATE.KCYC = k;
    STEPSTATE.DELTEX = STEPSTATE.FORD = dt;
    JACOBIAN.R(4) = 0.0;
    STEPSTATE.KON = 1;
    QLOSS();
    total += JACOBIAN.R(4);  // AHT = EVOL = 1, FORD = dt: the heat of the step per m2
    STEPSTATE.KON = 2;
    QLOSS();
    STEPSTATE.SUMTIM += dt;
    if (k % 100 == 0) {
      double exact = 2.0 * 2.1 * 10.0 * std::sqrt(STEPSTATE.SUMTIM / (std::numbers::pi * kappa));
      EXPECT_NEAR(total, exact, 0.04 * exact) << "after " << k << " steps";
      EXPECT_LT(total, exact);
    }
  }
}

TEST_F(Qloss, TemperatureDerivativeMatchesTheResidual) {
  std::string what;
  EXPECT_LT(ff::jacobian_mismatch(&what), 1e-4) << what;
}

TEST_F(Qloss, ResidualUsesTheTimeWeightOfTheFlowTerms) {
  double full = heat_term();
  EXPECT_GT(full, 0.0);  // a warm element loses heat: its residual rises
  PARAMS.FOR = 0.5;
  STEPSTATE.FORD = 50.0;
  EXPECT_NEAR(heat_term(), 0.5 * full, 1e-12 * full);
}

TEST_F(Qloss, NoExchangeAtTheBedTemperatureInTheFirstStep) {
  STEPSTATE.KCYC = 1;
  ff::x(1, 4) = 40.0;
  ELEMTAB.TREF(1) = 40.0;
  out.open_table(" 1.0000000000000E+02\n");
  EXPECT_EQ(heat_term(), 0.0);  // theta = 0, dtheta = 0, and the history is not used
}

TEST_F(Qloss, HistoryFromTableIsUsedAfterTheFirstStep) {
  out.open_table(" 5.0000000000000E+01\n");
  double loaded = heat_term();
  EXPECT_EQ(HEATEXCH.AI(1), 50.0);
  QLOSSTAB.STARTED = 0;
  STEPSTATE.KCYC = 1;
  double first = heat_term();
  QLOSSTAB.STARTED = 0;
  out.open_table("");
  STEPSTATE.KCYC = 3;
  double none = heat_term();
  EXPECT_EQ(first, none);
  EXPECT_NE(loaded, none);
}

TEST_F(Qloss, ConvergedStepUpdatesTheHistoryOnly) {
  ff::fake_eos();
  STEPSTATE.KON = 2;
  JACOBIAN.R(4) = 7.0;
  QLOSS();
  EXPECT_EQ(JACOBIAN.R(4), 7.0);
  EXPECT_NE(HEATEXCH.AI(1), 0.0);
  double ai = HEATEXCH.AI(1);
  STEPSTATE.KON = 1;
  QLOSS();
  EXPECT_EQ(HEATEXCH.AI(1), ai);
}

TEST_F(Qloss, ElementWithoutAreaGetsNothingAndKeepsItsHistory) {
  ELEMTAB.AHT(1) = 0.0;
  out.open_table(" 2.5000000000000E+01\n");
  EXPECT_EQ(heat_term(), 0.0);
  STEPSTATE.KON = 2;
  QLOSS();
  EXPECT_EQ(HEATEXCH.AI(1), 25.0);
}

TEST_F(Qloss, TableIsReadShortAndWrittenInFullWithTheRestartFile) {
  ff::reset();
  PARAMS.MOP(15) = 1;
  for (int k = 0; k < 6; ++k) ff::element({1e7, 0.1, 0.0, 50.0}, 1.0);
  auto field = [](const std::string& v) { return std::string(20 - v.size(), ' ') + v; };
  out.open_table(field("1.25E+00") + field("-300.0") + field("4.0E-03") + field("5.") + "\n" +
                 field("6.0E+00") + "\n");
  ff::fake_eos();
  QLOSS();
  double want[] = {1.25, -300, 4e-3, 5, 6, 0};
  for (i64 n = 1; n <= 6; ++n) EXPECT_EQ(HEATEXCH.AI(n), want[n - 1]) << n;
  HEATEXCH.AI(6) = 1.0 / 3.0;
  fio::open(UNIT_SAVE, out.dir + "/SAVE", fio::Status::Replace);
  WRIFI();
  fio::close(UNIT_SAVE);
  EXPECT_EQ(out.table_text(),
            " 1.2500000000000E+00-3.0000000000000E+02 4.0000000000000E-03 5.0000000000000E+00\n"
            " 6.0000000000000E+00 3.3333333333333E-01\n");
  QLOSSTAB.STARTED = 0;
  HEATEXCH.AI(6) = 0.0;
  ff::fake_eos();
  QLOSS();
  EXPECT_NEAR(HEATEXCH.AI(6), 1.0 / 3.0, 1e-14);
}

TEST_F(Qloss, TableIsLeftAloneWhenTheExchangeHasNotRun) {
  out.open_table(" 9.0000000000000E+00\n");
  fio::open(UNIT_SAVE, out.dir + "/SAVE", fio::Status::Replace);
  WRIFI();
  fio::close(UNIT_SAVE);
  EXPECT_EQ(out.table_text(), " 9.0000000000000E+00\n");
}

TEST_F(Qloss, IsothermalRunSwitchesTheExchangeOff) {
  DIMS.NEQ = 3;
  derive_dims();
  QLOSS();
  EXPECT_EQ(PARAMS.MOP(15), 0);
  EXPECT_EQ(out.text(),
            " ERRONEOUS CALL TO SUBROUTINE QLOSS\n"
            " SEMI-ANALYTICAL HEAT EXCHANGE (MOP(15) > 0) IS ONLY AVAILABLE FOR NEQ = NK1\n"
            " RESET MOP(15) TO ZERO AND CONTINUE WITHOUT SEMIANALYTICAL HEAT LOSS\n");
}

TEST_F(Qloss, PrintOutOfTheParametersAndOfEachElement) {
  PARAMS.MOP(15) = 3;
  ff::fake_eos();
  QLOSS();
  std::string t = out.text();
  EXPECT_NE(
      t.find("      TEMPERATURE =  0.40000E+02   HEAT CONDUCTIVITY =  0.21000E+01   DENSITY =  0.26500E+04"
             "   SPECIFIC HEAT =  0.10000E+04\n      DIFFUSIVITY =  0.79245E-06\n"),
      std::string::npos)
      << t;
  EXPECT_NE(t.find(" SUBROUTINE QLOSS   -----   (KCYC,ITER) = (   3,  5)\n ELEMENT *E1001*   ---   FLOH= "),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("   TCUR=  0.60000E+02   DQDT= "), std::string::npos);
  EXPECT_NE(t.find("                           PP= "), std::string::npos);
}

}  // namespace test_qloss
