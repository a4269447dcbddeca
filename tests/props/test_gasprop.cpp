/// Gas-phase mixture properties: limits of pure CO2 and pure vapour, continuity into them, the
/// Redlich-Kwong enthalpy against the table and the steam tables, the blend across 99 to 109
/// deg C, the viscosity mixing rule and failure propagation.
#include <gtest/gtest.h>

#include <cmath>

#include "props/props.hpp"
#include "props_testutil.hpp"

namespace test_gasprop {

using proptest::rel;

class GasProp : public ::testing::Test {
 protected:
  void SetUp() override {
    proptest::reset_flags();
    proptest::load_real_co2tab();
  }
  void TearDown() override { proptest::reset_flags(); }
};

TEST_F(GasProp, PureCo2UnderEveryOption) {
  double dn, vn, hn;
  OPTIONS.IE(16) = 0;
  NCG(50.0, 1e6, dn, vn, hn);
  for (i64 ie : {0, 1, 3}) {
    OPTIONS.IE(16) = ie;
    double dc, vc, hc, d, v, h;
    NCG(50.0, 1e6, dc, vc, hc);
    ASSERT_TRUE(GASPROP(1e6, 50.0, 0.0, d, v, h, 1));
    EXPECT_EQ(d, dc);
    EXPECT_EQ(v, vc);
    EXPECT_EQ(h, hc);
  }
  // Redlich-Kwong: the viscosity of the table, density and enthalpy of the equation of state;
  // for dilute CO2 they agree with the table (the module's reference state, IE(16) not 1).
  OPTIONS.IE(16) = 2;
  double d, v, h;
  ASSERT_TRUE(GASPROP(1e6, 50.0, 0.0, d, v, h, 1));
  EXPECT_EQ(v, vn);
  EXPECT_LT(rel(d, dn), 0.01);
  EXPECT_NEAR(h, hn, 3.0e3);
}

TEST_F(GasProp, PureVapour) {
  for (i64 ie : {0, 2}) {
    OPTIONS.IE(16) = ie;
    double d, v, h, ds, us, vs;
    ASSERT_TRUE(GASPROP(1e5, 150.0, 1.0, d, v, h, 1));
    SUPST(150.0, 1e5, ds, us);
    VISS(150.0, 1e5, ds, vs);
    EXPECT_EQ(v, vs);
    if (ie == 0) {
      EXPECT_EQ(d, ds);
      EXPECT_NEAR(h, us + 1e5 / ds, 1e-3);
    }
  }
}

TEST_F(GasProp, ContinuousIntoThePureLimits) {
  for (i64 ie : {0, 2}) {
    OPTIONS.IE(16) = ie;
    double d0, v0, h0, d1, v1, h1;
    GASPROP(2e6, 60.0, 0.0, d0, v0, h0, 1);
    GASPROP(2e6, 60.0, 1e-9, d1, v1, h1, 1);
    EXPECT_LT(rel(d1, d0), 1e-6) << ie;
    EXPECT_LT(rel(v1, v0), 1e-6) << ie;
    EXPECT_NEAR(h1, h0, 1.0) << ie;
    // Dry vapour (partial pressure below the vapour pressure) at the water end.
    GASPROP(1e5, 150.0, 1.0, d0, v0, h0, 1);
    GASPROP(1e5, 150.0, 1.0 - 1e-9, d1, v1, h1, 1);
    EXPECT_LT(rel(d1, d0), 1e-5) << ie;
    EXPECT_LT(rel(v1, v0), 1e-5) << ie;
    if (ie == 0) {
      EXPECT_NEAR(h1, h0, 1.0);
    }
  }
}

TEST_F(GasProp, CondensedWaterCountsWhenItsPartialPressureExceedsTheVapourPressure) {
  OPTIONS.IE(16) = 0;
  // 50 deg C, 1 MPa, half water by mass: the water partial pressure (0.71 MPa) is far above
  // the vapour pressure (12 kPa), so most of the water is liquid and the phase is heavy.
  double d, v, h, dc, vc, hc;
  ASSERT_TRUE(GASPROP(1e6, 50.0, 0.5, d, v, h, 1));
  NCG(50.0, 1e6, dc, vc, hc);
  double y = (0.5 / AMH2O) / (0.5 / AMCO2 + 0.5 / AMH2O);
  EXPECT_GT(d, dc * (1 - y) + 100.0);
  EXPECT_TRUE(v > 0 && std::isfinite(v) && std::isfinite(h));
}

TEST_F(GasProp, RedlichKwongEnthalpyDifferences) {
  // Pure CO2 at 1 bar from 20 to 90 deg C against the table (Span & Wagner 1996).
  double d1, h1, d2, h2, dc, vc, hc1, hc2;
  RKSTATE.P = 1.0;
  GasMixDH(20.0, 0.0, AMCO2, d1, h1);
  GasMixDH(90.0, 0.0, AMCO2, d2, h2);
  NCG(20.0, 1e5, dc, vc, hc1);
  NCG(90.0, 1e5, dc, vc, hc2);
  EXPECT_LT(rel(h2 - h1, hc2 - hc1), 0.01);
  EXPECT_LT(rel(d1, 1.815), 0.01) << "1.815 kg/m3 at 20 deg C and 1 bar (Span & Wagner)";
  // Water vapour at 1 bar from 150 to 250 deg C against IFC-67 (the ideal-gas heat capacity
  // of the model runs about 2 % low there).
  GasMixDH(150.0, 1.0, AMH2O, d1, h1);
  GasMixDH(250.0, 1.0, AMH2O, d2, h2);
  double ds1, us1, ds2, us2;
  SUPST(150.0, 1e5, ds1, us1);
  SUPST(250.0, 1e5, ds2, us2);
  EXPECT_LT(rel(h2 - h1, (us2 + 1e5 / ds2) - (us1 + 1e5 / ds1)), 0.025);
  EXPECT_LT(rel(d1, ds1), 0.01);
}

TEST_F(GasProp, RedlichKwongBlendIsSmooth) {
  OPTIONS.IE(16) = 2;
  for (double yg : {0.0, 0.05}) {
    for (double te : {99.0, 109.0}) {
      const double hh = 1e-3;
      double d0, v, h0, dm, hm, dp, hp;
      GASPROP(1e7, te, yg, d0, v, h0, 1);
      GASPROP(1e7, te - hh, yg, dm, v, hm, 1);
      GASPROP(1e7, te + hh, yg, dp, v, hp, 1);
      double sl = (d0 - dm) / hh, sr = (dp - d0) / hh;
      EXPECT_NEAR(sl, sr, 0.02 * std::abs(sl) + 1e-6) << "density " << yg << " " << te;
      sl = (h0 - hm) / hh, sr = (hp - h0) / hh;
      EXPECT_NEAR(sl, sr, 0.02 * std::abs(sl) + 1e-3) << "enthalpy " << yg << " " << te;
    }
  }
}

TEST(GasMixVisc, Limits) {
  double v = 0;
  GasMixVisc(1.0, 0.0, AMH2O, AMCO2, 1.2e-5, 1.6e-5, v);
  EXPECT_NEAR(v, 1.2e-5, 1e-18);
  GasMixVisc(0.0, 1.0, AMH2O, AMCO2, 1.2e-5, 1.6e-5, v);
  EXPECT_NEAR(v, 1.6e-5, 1e-18);
  double a, b;
  GasMixVisc(0.3, 0.7, AMH2O, AMCO2, 1.2e-5, 1.6e-5, a);
  GasMixVisc(0.7, 0.3, AMCO2, AMH2O, 1.6e-5, 1.2e-5, b);
  EXPECT_NEAR(a, b, 1e-18) << "symmetric in the components";
  EXPECT_TRUE(a > 1.2e-5 && a < 1.6e-5);
  GasMixVisc(0.3, 0.7, AMH2O, AMCO2, 0.0, 1.6e-5, v);
  EXPECT_EQ(v, 1.6e-5);
}

TEST_F(GasProp, FailuresPropagate) {
  OPTIONS.IE(16) = 0;
  proptest::FlowOut out;
  CO2GRID.NPK = 100;  // the grid now ends near 10 MPa: dense CO2 beyond has no value
  double d = -1, v = -1, h = -1;
  EXPECT_FALSE(GASPROP(4e7, 40.0, 0.01, d, v, h, 1));
  EXPECT_EQ(d, -1);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
}

TEST_F(GasProp, StatesWithoutValueAreReported) {
  // No pressure, a negative one, or not a number anywhere: a failure with its message under
  // every option, never a success with NaN.
  const double nan = std::nan("");
  struct { double p, t, yg; } c[] = {{0.0, 50, 0.5},   {-1e5, 150, 0.5}, {0.0, 150, 1.0},
                                     {-1e5, 50, 0.0},  {nan, 50, 0.5},   {1e6, nan, 0.5},
                                     {1e6, 150, nan},  {1e6, nan, 1.0}};
  for (i64 ie : {0, 1, 2}) {
    for (auto x : c) {
      proptest::reset_flags();
      OPTIONS.IE(16) = ie;
      proptest::FlowOut out;
      double d = -1, v = -1, h = -1;
      EXPECT_FALSE(GASPROP(x.p, x.t, x.yg, d, v, h, 1)) << ie << " " << x.p << " " << x.t << " " << x.yg;
      EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
      EXPECT_TRUE(d == -1 && v == -1 && h == -1);
      auto l = out.lines();
      ASSERT_EQ(l.size(), 1u);
      EXPECT_EQ(l[0].substr(0, 15), " TEMPERATURE = ") << l[0];
    }
  }
  proptest::reset_flags();
  proptest::FlowOut out;
  double d = -1, v = -1, h = -1;
  EXPECT_FALSE(GASPROP(0.0, 50.0, 0.5, d, v, h, 1));
  EXPECT_FALSE(GasMixPropRK(-1.0, 50.0, 0.5, d, v, h, 1)) << "also when called directly";
  EXPECT_FALSE(GasMixProp(nan, 50.0, 0.5, d, v, h, 1));
  // The Redlich-Kwong density and enthalpy need the pressure their caller stores.
  RKSTATE.P = 0.0;
  EXPECT_FALSE(GasMixDH(50.0, 0.0, AMCO2, d, h));
  EXPECT_EQ(d, -1);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  auto l = out.lines();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0], " TEMPERATURE =  5.00000E+01  PRESSURE =  0.00000E+00  WATER FRACTION =  "
                  "5.00000E-01  OUT OF RANGE IN GASPROP");
  EXPECT_EQ(l[3], " TEMPERATURE =  5.00000E+01  PRESSURE =  0.00000E+00  WATER FRACTION =  "
                  "0.00000E+00  OUT OF RANGE IN GasMixDH");
}

}  // namespace test_gasprop
