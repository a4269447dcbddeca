/// Mutual solubility of water and CO2: both models against published solubilities in water and
/// NaCl brine, the blend across 99 to 109 deg C, the fugacity coefficient handed to the
/// chemistry, and the Redlich-Kwong volume solver and equilibrium constants.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "props/formats.hpp"
#include "props/props.hpp"
#include "props_testutil.hpp"

namespace test_solubility {

using proptest::rel;

double massfrac(double m) { return m * AMNACL / (1000.0 + m * AMNACL); }
/// CO2 molality (mol per kg water) of brine with CO2 mass fraction xl and CO2-free salt
/// fraction xs.
double co2_molal(double xl, double xs) { return xl / AMCO2 * 1000.0 / ((1.0 - xl) * (1.0 - xs)); }

class Solubility : public ::testing::Test {
 protected:
  void SetUp() override {
    proptest::reset_flags();
    proptest::load_real_co2tab();
  }
  void TearDown() override { proptest::reset_flags(); }
};

struct SolCase {
  double t, p, m, mco2, tol;
};

// CO2 solubility (mol/kg water). Pure water: 0.034 mol/kg/atm at 25 deg C (Henry's constant of
// Carroll, Slupsky & Mather 1991) times the CO2 partial pressure of 1 atm total pressure; at
// 50 deg C and 100 to 300 bar the measurements of Wiebe & Gaddy (1940) and Bamberger et al.
// (2000), and at 100 deg C and 200 bar those of Takenouchi & Kennedy (1964), as compiled and
// fitted by Duan & Sun (2003) and Spycher et al. (2003). NaCl brine at 50 deg C: the values of
// those compilations for 1 and 4 mol/kg (measurements of Rumpf et al. 1994 at 4 mol/kg).
// The reference values are rounded readings of those compilations (about +-3 %); the models
// reproduce the measurements to a few percent, hence the tolerances.
const SolCase kCases[] = {
    {25.0, 101325.0, 0.0, 0.0329, 0.04},
    {50.0, 1e7, 0.0, 1.08, 0.07}, {50.0, 2e7, 0.0, 1.26, 0.07}, {50.0, 3e7, 0.0, 1.36, 0.07},
    {50.0, 1e7, 1.0, 0.89, 0.07}, {50.0, 2e7, 1.0, 1.03, 0.07}, {50.0, 3e7, 1.0, 1.11, 0.07},
    {50.0, 1e7, 4.0, 0.55, 0.07}, {50.0, 2e7, 4.0, 0.64, 0.07}, {50.0, 3e7, 4.0, 0.69, 0.07},
    {100.0, 2e7, 0.0, 1.10, 0.07},
};

TEST_F(Solubility, AgainstPublishedMeasurements) {
  for (i64 ie : {0, 1}) {
    OPTIONS.IE(16) = ie;
    for (const auto& c : kCases) {
      double xs = massfrac(c.m), xl = 0, yg = 0;
      ASSERT_TRUE(PVTCX(c.t, c.p, xs, xl, yg, 0));
      EXPECT_LT(rel(co2_molal(xl, xs), c.mco2), c.tol)
          << "IE(16)=" << ie << " T=" << c.t << " P=" << c.p << " m=" << c.m << " got "
          << co2_molal(xl, xs);
    }
  }
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
}

TEST_F(Solubility, SaltingOutAndWaterInTheGas) {
  for (i64 ie : {0, 1}) {
    OPTIONS.IE(16) = ie;
    double x0, y0, x4, y4;
    PVTCX(50.0, 1e7, 0.0, x0, y0, 0);
    PVTCX(50.0, 1e7, massfrac(4.0), x4, y4, 0);
    // In 4 mol/kg NaCl about half as much CO2 dissolves as in water (Rumpf et al. 1994).
    EXPECT_NEAR(co2_molal(x4, massfrac(4.0)) / co2_molal(x0, 0.0), 0.50, 0.04) << ie;
    // Water content of the gas at 50 deg C and 100 bar: mole fraction about 0.0042
    // (Wiebe & Gaddy 1941; Spycher et al. 2003, Fig. of the water content of compressed CO2).
    double ymol = (y0 / AMH2O) / (y0 / AMH2O + (1 - y0) / AMCO2);
    EXPECT_NEAR(ymol, 0.0042, 0.15 * 0.0042) << ie;
    EXPECT_LT(y4, y0) << "salt lowers the water activity";
    // Dilute gas: the water fraction approaches the vapour pressure over the total pressure.
    double xl, yg, psw;
    PVTCX(50.0, 2e5, 0.0, xl, yg, 0);
    SAT(50.0, psw);
    double ylo = (yg / AMH2O) / (yg / AMH2O + (1 - yg) / AMCO2);
    EXPECT_NEAR(ylo, psw / 2e5, 0.02 * psw / 2e5) << ie;
  }
}

TEST_F(Solubility, LowTemperatureModelUsesTheTableVolume) {
  OPTIONS.IE(16) = 1;
  // 20 deg C and 80 bar: liquid CO2 in the table (about 770 kg/m3: 57 cm3/mol < 94).
  double v, phiw, phic, z;
  ASSERT_TRUE(FUGA(20.0, 80.0, v, phiw, phic, z));
  EXPECT_LT(v, 94.0);
  double d, vis, h;
  NCG(20.0, 8e6, d, vis, h);
  EXPECT_NEAR(v, 44000.0 / d, 1e-9);
  EXPECT_NEAR(z, 80.0 * v / (RBAR * 293.15), 1e-12);
  // The fugacity coefficient of pure CO2 at 20 deg C and 80 bar is about 0.56 (Span & Wagner).
  EXPECT_NEAR(phic, 0.56, 0.03);
  double xl, yg;
  PVTCX(20.0, 8e6, 0.0, xl, yg, 0);
  EXPECT_EQ(PHICO2, phic);
  // Liquid CO2 at 20 deg C and 80 bar dissolves about 1.5 mol/kg (Spycher et al. 2003).
  EXPECT_NEAR(co2_molal(xl, 0.0), 1.5, 0.1);
  // Dense CO2 beyond the table: the density step reports the failure.
  proptest::FlowOut out;
  double keep = -1;
  CO2GRID.NPK = 100;  // the grid now ends near 10 MPa
  ASSERT_LT(CO2GRID.PKV(100), 3e7);
  EXPECT_FALSE(PVTCX(40.0, 3e7, 0.0, keep, keep, 0));
  EXPECT_EQ(keep, -1);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
}

TEST_F(Solubility, BlendAcross99To109IsSmooth) {
  for (i64 ie : {0, 1}) {
    OPTIONS.IE(16) = ie;
    for (double p : {5e6, 2e7}) {
      for (double m : {0.0, 2.0}) {
        double xs = massfrac(m);
        // End values: no blending at 99 and 109 deg C exactly.
        double xa, ya, xb, yb, xm, ym;
        PVTCX(99.0, p, xs, xa, ya, 0);
        PVTCX(109.0, p, xs, xb, yb, 0);
        double xh, yh;
        PVTCX_HT(109.0, p, xs, xh, yh);
        EXPECT_EQ(xb, xh);
        EXPECT_EQ(yb, yh);
        // At both ends of the blend the curve has no step and no kink: one-sided slopes over
        // 1e-3 deg C agree to within the curvature of the models.
        double slope[2] = {0, 0};
        for (double te : {99.0, 109.0}) {
          const double h = 1e-3;
          double x0, y0, xm, ymm, xp, yp;
          PVTCX(te, p, xs, x0, y0, 0);
          PVTCX(te - h, p, xs, xm, ymm, 0);
          PVTCX(te + h, p, xs, xp, yp, 0);
          double sl = (x0 - xm) / h, sr = (xp - x0) / h;
          EXPECT_NEAR(sl, sr, 0.01 * std::abs(sl) + 1e-7) << "XL ie=" << ie << " p=" << p << " m=" << m << " T=" << te;
          slope[te == 99.0 ? 0 : 1] = sl;
          sl = (y0 - ymm) / h, sr = (yp - y0) / h;
          EXPECT_NEAR(sl, sr, 0.01 * std::abs(sl) + 1e-7) << "YG ie=" << ie << " p=" << p << " m=" << m << " T=" << te;
        }
        // Inside, the blend departs from the chord of its end values by no more than a cubic
        // with those end slopes can (4/27 of each end slope's excess over the chord's).
        for (double t = 99.5; t < 109.0; t += 0.5) {
          PVTCX(t, p, xs, xm, ym, 0);
          double chord = xa + (xb - xa) * (t - 99.0) / 10.0;
          double delta = xb - xa;
          double bound = 4.0 / 27.0 * (std::abs(10.0 * slope[0] - delta) + std::abs(10.0 * slope[1] - delta)) + 1e-9;
          EXPECT_LT(std::abs(xm - chord), bound) << t;
        }
      }
    }
  }
}

TEST_F(Solubility, BlendIsTheCubicThroughEndValuesAndSlopes) {
  OPTIONS.IE(16) = 0;
  const double p = 1e7, xs = 0.05;
  auto f = [&](double t) { double x, y; PVTCX_HT(t, p, xs, x, y); return x; };
  double f1 = f(99.0), f2 = f(109.0);
  double s1 = (f(99.0 - 0.99e-6) - f1) / -0.99e-6, s2 = (f(109.0 + 1.09e-6) - f2) / 1.09e-6;
  // Hermite cubic on t = 0.5 with the slopes per unit t.
  double t = 0.5, h00 = 2 * t * t * t - 3 * t * t + 1, h10 = t * t * t - 2 * t * t + t;
  double h01 = -2 * t * t * t + 3 * t * t, h11 = t * t * t - t * t;
  double want = h00 * f1 + h10 * 10 * s1 + h01 * f2 + h11 * 10 * s2;
  double x, y;
  PVTCX(104.0, p, xs, x, y, 0);
  EXPECT_NEAR(x, want, 1e-6 * want);
  // The fugacity coefficient handed on is blended alike: it belongs to 104 deg C, not to the
  // last of the four evaluations.
  const double phi = PHICO2;
  auto g = [&](double t) { double x, y; PVTCX_HT(t, p, xs, x, y); return PHICO2; };
  double p1 = g(99.0), p2 = g(109.0);
  double q1 = (g(99.0 - 0.99e-6) - p1) / -0.99e-6, q2 = (g(109.0 + 1.09e-6) - p2) / 1.09e-6;
  double want_phi = h00 * p1 + h10 * 10 * q1 + h01 * p2 + h11 * 10 * q2;
  EXPECT_NEAR(phi, want_phi, 1e-9);
  EXPECT_GT(std::abs(phi - g(109.0 + 1.09e-6)), 1e-3);
}

TEST_F(Solubility, FugacityCoefficientHasNoStepAtTheBlendEnds) {
  // It used to keep the value of the last inner evaluation (109 deg C plus the step) inside
  // the blend, and so jumped by about 0.014 between 99.000 and 99.001 deg C.
  for (i64 ie : {0, 1}) {
    OPTIONS.IE(16) = ie;
    for (double p : {5e6, 1e7, 2e7})
      for (double te : {99.0, 109.0}) {
        double xl, yg, pin, pout;
        ASSERT_TRUE(PVTCX(te == 99.0 ? te + 1e-3 : te - 1e-3, p, 0.05, xl, yg, 0));
        pin = PHICO2;
        ASSERT_TRUE(PVTCX(te, p, 0.05, xl, yg, 0));
        pout = PHICO2;
        EXPECT_NEAR(pin, pout, 1e-5) << "IE(16)=" << ie << " P=" << p << " T=" << te;
      }
  }
}

TEST_F(Solubility, FugacityCoefficientIsAlwaysThisElementsOwn) {
  // Every evaluation hands on a valid coefficient (the chemistry takes its logarithm): also at
  // or below the water vapour pressure, where there is no CO2-rich gas; it then belongs to CO2
  // infinitely dilute in the gas at this state, not to the element evaluated before.
  struct { double t, p; } c[] = {{60.0, 1e4}, {150.0, 3e5}, {250.0, 3e6}, {90.0, 7e4}};
  for (i64 ie : {0, 1}) {
    OPTIONS.IE(16) = ie;
    for (auto x : c) {
      double psw;
      SAT(x.t, psw);
      ASSERT_LT(x.p, psw);
      PHICO2 = 0.123;
      double xl = -1, yg = -1;
      ASSERT_TRUE(PVTCX(x.t, x.p, 0.1, xl, yg, 0));
      if (ie == 0 || x.t > 99.0) {  // the Redlich-Kwong model: no CO2-rich gas
        EXPECT_EQ(xl, 0.0);
        EXPECT_EQ(yg, 1.0);
      }
      EXPECT_TRUE(std::isfinite(PHICO2) && PHICO2 > 0.9 && PHICO2 <= 1.0) << x.t << " " << PHICO2;
    }
  }
  // Across a wide range of states the coefficient is positive and finite.
  for (double t : {5.0, 40.0, 80.0, 99.0, 104.0, 109.0, 150.0, 250.0, 340.0})
    for (double p : {1e5, 1e6, 1e7, 5e7, 8e7}) {
      double xl, yg;
      ASSERT_TRUE(PVTCX(t, p, 0.1, xl, yg, 0));
      EXPECT_TRUE(std::isfinite(PHICO2) && PHICO2 > 0.0) << t << " " << p;
      EXPECT_TRUE(xl >= 0 && xl < 1 && yg > 0 && yg <= 1) << t << " " << p << " " << xl << " " << yg;
    }
}

TEST_F(Solubility, BlendNearTheVapourPressureKeepsMassFractionsInRange) {
  // At 1 bar the gas exists at 99 deg C (vapour pressure 0.98 bar) but not at 109 (1.39 bar):
  // the cubic between them must not give a negative CO2 or a water fraction above 1.
  for (i64 ie : {0, 1}) {
    OPTIONS.IE(16) = ie;
    for (double t = 99.25; t < 109.0; t += 0.25) {
      double xl, yg;
      ASSERT_TRUE(PVTCX(t, 1e5, 0.0, xl, yg, 0));
      EXPECT_TRUE(xl >= 0.0 && xl <= 1.0 && yg >= 0.0 && yg <= 1.0) << t << " " << xl << " " << yg;
    }
  }
}

TEST_F(Solubility, WaterFailureInsideIsReported) {
  proptest::FlowOut out;
  double xl = -1, yg = -1;
  EXPECT_FALSE(PVTCX(0.5, 1e7, 0.0, xl, yg, 0));
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  EXPECT_EQ(xl, -1);
  EXPECT_EQ(yg, -1);
}

TEST_F(Solubility, StatesWithoutValueAreReported) {
  // No pressure, a negative one, not a number anywhere, or brine that is all salt: the
  // models have no value there and say so, in place of a success with NaN.
  const double nan = std::nan("");
  struct { double t, p, xs; } c[] = {{50, 0.0, 0.1},  {150, 0.0, 0.1}, {50, -1e5, 0.1},
                                     {nan, 1e7, 0.1}, {50, nan, 0.1},  {150, 1e7, nan},
                                     {150, 1e7, 1.2}, {50, 1e7, 1.0},  {150, 1e7, -0.1}};
  for (i64 ie : {0, 1}) {
    OPTIONS.IE(16) = ie;
    for (auto x : c) {
      for (int which = 0; which < 2; ++which) {
        proptest::reset_flags();
        OPTIONS.IE(16) = ie;
        proptest::FlowOut out;
        PHICO2 = 0.5;
        double xl = -1, yg = -1;
        bool ok = which == 0 ? PVTCX(x.t, x.p, x.xs, xl, yg, 0) : PVTCX_HT(x.t, x.p, x.xs, xl, yg);
        EXPECT_FALSE(ok) << which << " " << x.t << " " << x.p << " " << x.xs;
        EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
        EXPECT_EQ(xl, -1);
        EXPECT_EQ(yg, -1);
        EXPECT_EQ(PHICO2, 0.5);
        auto l = out.lines();
        ASSERT_EQ(l.size(), 1u);
        const std::string who = which == 0 ? "PVTCX" : "PVTCX_HT";
        EXPECT_EQ(l[0].substr(0, 15), " TEMPERATURE = ");
        EXPECT_EQ(l[0].substr(l[0].size() - 18 - who.size()), "  OUT OF RANGE IN " + who) << l[0];
        if (x.t == 50 && x.p == 0.0)
          EXPECT_EQ(l[0], " TEMPERATURE =  5.00000E+01  PRESSURE =  0.00000E+00  SALT FRACTION =  "
                          "1.00000E-01  OUT OF RANGE IN " + who);
      }
    }
  }
}

TEST_F(Solubility, FugacityOfCo2OffTheTableIsReported) {
  // The density step fails for a state it has no value for; FUGA passes the failure on. A
  // volume the equation cannot take (at or below b, or Z not above 0) has the message below,
  // which no table read at start-up can reach (densities are at most 1580 kg/m3).
  proptest::FlowOut out;
  double v = -1, phiw = -1, phic = -1, z = -1;
  EXPECT_FALSE(FUGA(40.0, 0.0, v, phiw, phic, z));
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  EXPECT_TRUE(v == -1 && phiw == -1 && phic == -1 && z == -1);
  EXPECT_EQ(fio::format(props_fmt::FMT_FUGA_RANGE, {20.0, 8e6, 27.5, -1.0}),
            " TEMPERATURE =  2.00000E+01  PRESSURE =  8.00000E+06  MOLAR VOLUME =  2.75000E+01"
            "  Z = -1.00000E+00  OUT OF RANGE IN FUGA");
}

TEST(RedlichKwong, VolumeSolvesTheEquation) {
  // Each volume satisfies P = R T/(V - b) - a/(sqrt(T) V (V + b)); pure CO2 below its
  // critical point takes the root of lower Gibbs energy.
  struct { double t, p, y; } c[] = {{25, 50, 0}, {25, 70, 0}, {25, 1, 0}, {50, 100, 0},
                                    {150, 200, 0.1}, {250, 100, 0.6}, {200, 10, 1.0}};
  for (auto x : c) {
    RKSTATE.P = x.p;
    rk_set_temperature(x.t);
    double a, b;
    if (x.t <= 99) {
      a = RKSTATE.ACO2L, b = 27.8;
    } else {
      rk_set_mixture(x.y);
      a = RKSTATE.AMIX, b = RKSTATE.BMIX;
    }
    double v = 0;
    RKVOL(a, b, v, x.y);
    double tk = x.t + 273.15;
    double p = RBAR * tk / (v - b) - a / (std::sqrt(tk) * v * (v + b));
    EXPECT_NEAR(p, x.p, 1e-7 * x.p) << x.t << " " << x.p;
    EXPECT_GT(v, b);
  }
  // Vapour at 25 deg C and 50 bar (Span-Wagner 131.3 kg/m3: 335 cm3/mol), liquid at 70 bar
  // (above the 64.3 bar vapour pressure; about 740 kg/m3: 59 cm3/mol).
  RKSTATE.P = 50;
  rk_set_temperature(25);
  double v = 0;
  RKVOL(RKSTATE.ACO2L, 27.8, v, 0.0);
  EXPECT_NEAR(v, 335.0, 0.08 * 335.0);
  RKSTATE.P = 70;
  RKVOL(RKSTATE.ACO2L, 27.8, v, 0.0);
  EXPECT_NEAR(v, 59.0, 0.15 * 59.0);
}

TEST(RedlichKwong, EquilibriumConstantsAtOneBar) {
  proptest::reset_flags();
  // At the reference pressure the constant of water is its vapour pressure [bar] and that of
  // CO2 the inverse Henry constant: 0.034 mol/(kg atm) at 25 deg C (Carroll et al. 1991).
  for (double t : {25.0, 50.0, 75.0}) {
    RKSTATE.P = 1.0;
    rk_set_temperature(t);
    double psw, dp, kc, kw, g, ms;
    ASSERT_TRUE(EQCONST(300.0, psw, dp, kc, kw, g, 0, 0, 0, 0, ms));
    EXPECT_EQ(dp, 0.0);
    EXPECT_EQ(g, 1.0);
    EXPECT_LT(rel(kw, psw), 0.01) << t;
    if (t == 25.0) {
      EXPECT_NEAR(1.0 / kc * 1.01325, 0.034, 0.034 * 0.03);
    }
  }
  // Salt raises the activity coefficient of dissolved CO2.
  RKSTATE.P = 100.0;
  rk_set_temperature(50.0);
  double psw, dp, kc, kw, g1, g4, ms;
  EQCONST(300.0, psw, dp, kc, kw, g1, 1, 1, 0, 0, ms);
  EXPECT_EQ(ms, 2.0);
  EQCONST(300.0, psw, dp, kc, kw, g4, 4, 4, 0, 0, ms);
  EXPECT_TRUE(g1 > 1.0 && g4 > g1);
}

}  // namespace test_solubility
