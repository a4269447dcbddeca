/// Log K fits and checks: the grid inspection (gaps, single values, no value), the least-
/// squares fit of the five-term function (fewer terms for fewer points, constant grids, 999
/// markers), the fitted-data listing, and the oscillation warning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/rxtables.hpp"
#include "common/stop.hpp"
#include "thermodb/chem_testenv.hpp"
#include "thermodb/thermodb.hpp"

namespace test_logkfit {

const double T8[8] = {0.01, 25, 60, 100, 150, 200, 250, 300};

struct Fit : ::testing::Test {
  chemtest::RunDir run{"logkfit"};
  Name20 name = Name20::of("calcite");
  void SetUp() override {
    fio::open(UNIT_RUNLOG, run.dir + "/runlog.out", fio::Status::Replace);
    rxtables.tdbmin = 0.01;
    rxtables.tdbmax = 300.0;
  }
  double grid[MTEMP] = {};
  double coef[5] = {};
  void load(std::initializer_list<double> v) {
    int k = 0;
    for (double x : v) grid[k++] = x;
  }
  void check_and_fit() {
    chklogk(grid, MTEMP, 8, T8, name);
    fitlogk(T8, grid, 5, 8, MTEMP, coef, name);
  }
};

/// (5X,'  fitted data  ',12X,8F10.4) with eight equal values.
std::string fitted_line(const std::string& f10) {
  std::string s = std::string(5, ' ') + "  fitted data  " + std::string(12, ' ');
  for (int k = 0; k < 8; ++k) s += f10;
  return s;
}

double tfun(const double* c, double t) {
  double tk = t + 273.15;
  return c[0] * std::log(tk) + c[1] + c[2] * tk + c[3] / tk + c[4] / (tk * tk);
}

TEST_F(Fit, SixGapsGiveTheIncompleteLineAndATwoTermFit) {
  load({500, 2.0, 500, 500, 1.0, 500, 500, 500});
  check_and_fit();
  auto ls = run.lines("runlog.out");
  ASSERT_EQ(ls.size(), 3u);
  EXPECT_EQ(ls[0], "     log(K) calcite               500.0000    2.0000  500.0000  500.0000    1.0000  500.0000  500.0000  500.0000");
  EXPECT_EQ(ls[1], "      * Incomplete log(K) data with temperature is extrapolated by fitting: calcite             ");
  EXPECT_EQ(ls[2].substr(0, 32), std::string(5, ' ') + "  fitted data  " + std::string(12, ' '));
  // a ln T + b through the two points, c = d = e = 0
  EXPECT_EQ(coef[2], 0.0);
  EXPECT_EQ(coef[3], 0.0);
  EXPECT_EQ(coef[4], 0.0);
  EXPECT_NEAR(tfun(coef, 25), 2.0, 1e-10);
  EXPECT_NEAR(tfun(coef, 150), 1.0, 1e-10);
  double a = (2.0 - 1.0) / (std::log(298.15) - std::log(423.15));
  EXPECT_NEAR(coef[0], a, 1e-9);
}

TEST_F(Fit, OneValueGivesTheCautionLineAndAConstant) {
  load({500, -3.25, 500, 500, 500, 500, 500, 500});
  check_and_fit();
  auto ls = run.lines("runlog.out");
  ASSERT_EQ(ls.size(), 3u);
  EXPECT_EQ(ls[1], "      * Caution! Constant log(K) is used with temperature: calcite             ");
  for (int k = 0; k < 8; ++k) EXPECT_EQ(grid[k], -3.25);
  EXPECT_EQ(coef[1], -3.25);
  EXPECT_EQ(coef[0], 0.0);
  EXPECT_EQ(ls[2], fitted_line("   -3.2500"));
}

TEST_F(Fit, AllEqualValuesAreAConstantWithoutMessages) {
  load({2.5, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5});
  check_and_fit();
  auto ls = run.lines("runlog.out");
  ASSERT_EQ(ls.size(), 2u) << "no caution or incomplete line";
  EXPECT_EQ(ls[1], fitted_line("    2.5000"));
  EXPECT_EQ(coef[1], 2.5);
  EXPECT_EQ(coef[0] + coef[2] + coef[3] + coef[4], 0.0);
}

TEST_F(Fit, KnownCoefficientsAreRecoveredFromTheEightNodes) {
  // oh- of the shipped database: -12.16198 ln T + 67.506 + 0.030619 T + 1990.1/T + 31.033/T^2
  const double c0[5] = {-12.16198267121870, 67.506, 0.030619, 1990.1, 31.033};
  for (int k = 0; k < 8; ++k) grid[k] = tfun(c0, T8[k]);
  check_and_fit();
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(coef[j], c0[j], 1e-9 * std::fabs(c0[j])) << "coefficient " << j;
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(tfun(coef, T8[k]), grid[k], 1e-11);
}

TEST_F(Fit, ThreeAndFourPointsTakeThreeAndFourTerms) {
  const double c0[5] = {1.5, -4.0, 0.002, -300.0, 0.0};
  load({500, 500, 500, 500, 500, 500, 500, 500});
  for (int k : {1, 3, 5}) grid[k] = tfun(c0, T8[k]);
  check_and_fit();
  EXPECT_EQ(coef[3], 0.0);
  EXPECT_EQ(coef[4], 0.0);
  for (int k : {1, 3, 5}) EXPECT_NEAR(tfun(coef, T8[k]), grid[k], 1e-9);
  load({500, 500, 500, 500, 500, 500, 500, 500});
  for (int k : {0, 2, 4, 7}) grid[k] = tfun(c0, T8[k]);
  check_and_fit();
  EXPECT_EQ(coef[4], 0.0);
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(coef[j], c0[j], 1e-7 * std::fabs(c0[j]));
}

TEST_F(Fit, Markers999ArePassedOverWithoutAMessage) {
  load({999, 2.0, 999, 500, 1.0, 999, 500, 500});
  check_and_fit();
  EXPECT_NEAR(tfun(coef, 25), 2.0, 1e-10);
  EXPECT_NEAR(tfun(coef, 150), 1.0, 1e-10);
  EXPECT_EQ(run.text("runlog.out").find("999"), run.text("runlog.out").find("999.0000"))
      << "999 appears only as a listed grid value";
}

TEST_F(Fit, OneUsableValueAmong999MarkersIsTheConstant) {
  // chklogk leaves the grid alone (seven values are not 500); the one usable value is the
  // constant, not whatever the second grid value holds.
  load({999, 999, 999, 999, 3.5, 999, 999, 999});
  check_and_fit();
  EXPECT_EQ(coef[1], 3.5);
  EXPECT_EQ(coef[0], 0.0);
}

TEST_F(Fit, NoValueAtAllStops) {
  load({500, 500, 500, 500, 500, 500, 500, 500});
  EXPECT_STOPS(chklogk(grid, MTEMP, 8, T8, name));
  EXPECT_TRUE(run.has("runlog.out", "  Stop! Log(K) values are not available: calcite             \n"));
}

TEST_F(Fit, OnlyMarkersLeftStopsTheFit) {
  load({999, 500, 999, 500, 999, 500, 999, 500});
  EXPECT_STOPS(fitlogk(T8, grid, 5, 8, MTEMP, coef, name));
}

TEST_F(Fit, RepeatedTemperaturesMakeASingularFitThatStops) {
  const double t[3] = {25, 25, 25};
  load({1.0, 2.0, 3.0});
  EXPECT_STOPS(fitlogk(t, grid, 5, 3, MTEMP, coef, name));
  EXPECT_TRUE(run.has("runlog.out", "Error: the log(K) fit of calcite"));
}

TEST_F(Fit, MoreThanEightTemperaturesContinueOnTheNextLine) {
  double t[10] = {0, 25, 50, 75, 100, 125, 150, 175, 200, 225};
  rxtables.tdbmin = 0;
  rxtables.tdbmax = 225;
  for (int k = 0; k < 10; ++k) grid[k] = 1.0 + 0.01 * k;
  chklogk(grid, MTEMP, 10, t, name);
  auto ls = run.lines("runlog.out");
  ASSERT_EQ(ls.size(), 2u);
  EXPECT_EQ(ls[1], std::string(32, ' ') + "    1.0800    1.0900");
}

TEST_F(Fit, CurvatureChangeWithASlopeChangeWarns) {
  // The curvature of this curve changes sign near 90 deg C and its slope then changes by
  // more than 8 % of its mean slope; the figures come from a separate scan of the same rule.
  const double osc[5] = {44.0876, -278.6689, -0.1125, -14068.9515, 2666889.1629};
  chkfit(osc, MTEMP, 8, T8, name);
  const double mono[5] = {0.0, 2.0, 0.0, -1000.0, 0.0};
  chkfit(mono, MTEMP, 8, T8, name);
  auto ls = run.lines("runlog.out");
  ASSERT_EQ(ls.size(), 1u) << "only the oscillating fit warns";
  EXPECT_EQ(ls[0], "      * Log(K) regression equation may oscillate at:     90.16(C)  % Dev. from tolerance:     4.749");
}

}  // namespace test_logkfit
