/// Brine and salt: halite solubility, density and enthalpy; brine density, viscosity, vapour
/// pressure and enthalpy against published values; the failure paths of DENLIQ, SATB, COBRI.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "props/props.hpp"
#include "props_testutil.hpp"

namespace test_brine {

using proptest::rel;

/// NaCl mass fraction of the molality m.
double massfrac(double m) { return m * AMNACL / (1000.0 + m * AMNACL); }

TEST(Halite, SolubilityAgainstPublishedValues) {
  // Solubility of NaCl in water (CRC Handbook of Chemistry and Physics, aqueous solubility of
  // inorganic compounds): 35.7, 36.0, 39.1 g per 100 g water at 0, 25, 100 deg C.
  struct { double t, g100; } c[] = {{0, 35.7}, {25, 36.0}, {100, 39.1}};
  for (auto x : c) {
    double xeq = 0;
    HALITE(x.t, xeq);
    EXPECT_NEAR(xeq, x.g100 / (100.0 + x.g100), 0.002) << x.t;
  }
  double xeq = 0;
  HALITE(25.0, xeq);
  EXPECT_NEAR(xeq, 0.264, 0.001);  // about 26.4 wt% at 25 deg C
  HALITE(0.0, xeq);
  EXPECT_DOUBLE_EQ(xeq, 0.26218);
}

TEST(Halite, DensityAndHeatCapacity) {
  EXPECT_NEAR(DHAL(20.0, 1e5), 2165.0, 6.0);  // halite 2.165 g/cm3 at room temperature
  // Heat capacity of halite: 50.5 J/(mol K) at 25 deg C (JANAF), 0.864 kJ/(kg K).
  double cp = (HHAL(26.0) - HHAL(24.0)) / 2.0;
  EXPECT_NEAR(cp, 864.0, 0.015 * 864.0);
}

TEST(Brine, DensityAgainstPublishedTable) {
  proptest::reset_flags();
  // Density of aqueous NaCl at 20 deg C and 1 atm (CRC Handbook, concentrative properties of
  // aqueous solutions), kg/m3, by mass fraction.
  struct { double x, rho; } c[] = {{0.0, 998.2},   {0.02, 1012.5}, {0.06, 1041.3},
                                   {0.10, 1070.7}, {0.16, 1116.2}, {0.20, 1147.8},
                                   {0.26, 1197.2}};
  for (auto x : c) {
    double dl = 0, hl = 0, vomo = -1, rho2 = -1;
    ASSERT_TRUE(DENLIQ(20.0, 101325.0, x.x, 0.0, dl, hl, vomo, rho2, 1));
    // The apparent-molar-volume correlation runs up to 0.5 % below the table for 10 to 26 wt%.
    EXPECT_LT(rel(dl, x.rho), 6e-3) << x.x << " " << dl;
    EXPECT_EQ(vomo, -1) << "ICO2 = 1 leaves the CO2 outputs untouched";
    EXPECT_EQ(rho2, -1);
  }
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
}

TEST(Brine, DissolvedCo2) {
  proptest::reset_flags();
  // Partial molar volume of dissolved CO2 near 25 deg C: about 35 to 37 cm3/mol
  // (e.g. Garcia 2001; Duan et al. 2008), so CO2 raises the density of water slightly.
  double vomo = 0, rho2 = 0;
  MOVO(25.0, vomo, rho2);
  EXPECT_NEAR(vomo, 36.0, 1.5);
  EXPECT_NEAR(rho2, 44.0 * 1000.0 / vomo, 1e-9);
  double db = 0, dl = 0, h = 0, v = 0, r = 0;
  DENLIQ(25.0, 1e7, 0.05, 0.0, db, h, v, r, 0);
  DENLIQ(25.0, 1e7, 0.05, 0.04, dl, h, v, r, 0);
  EXPECT_GT(dl, db);
  EXPECT_LT(rel(dl, db), 0.02);
}

TEST(Brine, ViscosityAgainstPublishedTable) {
  proptest::reset_flags();
  // Viscosity of aqueous NaCl at 20 deg C (CRC Handbook, concentrative properties), mPa s.
  struct { double x, mu; } c[] = {{0.0, 1.002}, {0.05, 1.093}, {0.10, 1.193}, {0.20, 1.564}};
  for (auto x : c) {
    double dl, hl, vo, r2, vb = 0;
    DENLIQ(20.0, 101325.0, x.x, 0.0, dl, hl, vo, r2, 1);
    VISB(20.0, 101325.0, 0.0, 0.0, x.x, vb);
    EXPECT_LT(rel(vb * 1e3, x.mu), 0.03) << x.x;
  }
  // Salt-free brine is water: the 1975 viscosity at the water density of the call.
  double dl, hl, vo, r2, vb = 0;
  DENLIQ(60.0, 1e6, 0.0, 0.0, dl, hl, vo, r2, 1);
  VISB(60.0, 1e6, 0.0, 0.0, 0.0, vb);
  EXPECT_LT(rel(vb, 4.660e-4), 3e-3) << "IAPWS 2008 at 60 deg C";
  OPTIONS.IE(14) = 1;
  double vs = 0;
  DENLIQ(60.0, 1e6, 0.2, 0.0, dl, hl, vo, r2, 1);
  VISB(60.0, 1e6, 0.0, 0.0, 0.2, vs);
  EXPECT_LT(rel(vs, 4.660e-4), 3e-3) << "IE(14) = 1 suppresses the salt effect";
  proptest::reset_flags();
}

TEST(Brine, ViscosityDependsOnlyOnItsArguments) {
  // The water viscosity is taken at the water density of the state itself: the same value
  // first thing on a new thread, after a brine evaluation of another state, and after one of
  // the same state (which leaves that density in DWREF).
  proptest::reset_flags();
  for (i64 ie14 : {0, 1}) {
    OPTIONS.IE(14) = ie14;
    const double t = 40.0, p = 1e7, xs = 0.1;
    double first = -1;
    std::thread([&] { EXPECT_TRUE(VISB(t, p, 0.0, 0.0, xs, first)); }).join();
    double psw, psb, db, hb, other, same;
    SAT(300.0, psw);
    SATB(300.0, xs, psb);
    ASSERT_TRUE(COBRI(300.0, 2e7, psb, psw, xs, db, hb));
    ASSERT_TRUE(VISB(t, p, 0.0, 0.0, xs, other));
    SAT(t, psw);
    SATB(t, xs, psb);
    ASSERT_TRUE(COBRI(t, p, psb, psw, xs, db, hb));
    const double dwref = DWREF;
    ASSERT_TRUE(VISB(t, p, psb, psw, xs, same));
    EXPECT_EQ(first, same) << ie14;
    EXPECT_EQ(other, same) << ie14;
    // It is the brine factor times the 1975 viscosity at that density: about 6.5e-4 Pa s for
    // water at 40 deg C (IAPWS 2008: 6.53e-4 at 0.1 MPa).
    double m = xs / AMNACL / (1 - xs) * 1000;
    double f = ie14 >= 1 ? 1.0 : 1 + 0.0816 * m + 0.0122 * m * m + 1.28e-4 * m * m * m +
                                     6.29e-4 * t * (1 - std::exp(-0.7 * m));
    EXPECT_EQ(same, visc_iaps75(t, dwref) * f);
    EXPECT_NEAR(visc_iaps75(t, dwref), 6.5e-4, 0.1e-4);
  }
  // No water, no viscosity: the failure of the water density is the caller's to see.
  proptest::reset_flags();
  proptest::FlowOut out;
  double vb = -1;
  EXPECT_FALSE(VISB(0.5, 1e6, 0.0, 0.0, 0.0, vb));
  EXPECT_EQ(vb, -1);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  proptest::reset_flags();
}

TEST(Brine, VapourPressureLowering) {
  proptest::reset_flags();
  // Water activity of NaCl solutions at 25 deg C (Robinson & Stokes, Electrolyte Solutions):
  // 0.9669 at 1 mol/kg, 0.8932 at 3, 0.7528 at 6 (near saturation).
  struct { double m, aw; } c[] = {{1.0, 0.9669}, {3.0, 0.8932}, {6.0, 0.7528}};
  double psw = 0;
  SAT(25.0, psw);
  for (auto x : c) {
    double psb = 0;
    ASSERT_TRUE(SATB(25.0, massfrac(x.m), psb));
    EXPECT_NEAR(psb / psw, x.aw, 0.01) << x.m;
  }
  // Saturated brine boils at about 108.7 deg C under 1 atm.
  double xeq = 0, psb = 0;
  HALITE(108.7, xeq);
  SATB(108.7, xeq, psb);
  EXPECT_NEAR(psb, 101325.0, 0.02 * 101325.0);
  double p0 = 0;
  SATB(80.0, 0.0, p0);
  SAT(80.0, psw);
  EXPECT_LT(rel(p0, psw), 1e-12) << "salt-free brine has the water vapour pressure";
}

TEST(Brine, ColdSaturatedBrineHasAVapourPressure) {
  // The lowest temperature of a primary variable is 3.5 deg C; there the equivalent water
  // temperature of halite-saturated brine is below 0 deg C, where the saturation line is
  // continued into supercooled water. Reference: Murphy & Koop (2005), vapour pressure of
  // supercooled water, Q. J. R. Meteorol. Soc. 131, 1539.
  proptest::reset_flags();
  auto mk = [](double t) {
    double T = t + 273.15;
    return std::exp(54.842763 - 6763.22 / T - 4.210 * std::log(T) + 0.000367 * T +
                    std::tanh(0.0415 * (T - 218.8)) *
                        (53.878 - 1331.22 / T - 9.44523 * std::log(T) + 0.014025 * T));
  };
  for (double t : {-2.0, -10.0, -20.0}) EXPECT_LT(rel(psat_ifc67(t), mk(t)), 1e-3) << t;
  proptest::FlowOut out;
  double xeq = 0, psb = 0, psw = 0;
  HALITE(3.5, xeq);
  ASSERT_TRUE(SATB(3.5, xeq, psb));
  SAT(3.5, psw);
  EXPECT_NEAR(psb / psw, 0.753, 0.01) << "water activity of saturated NaCl brine";
  double dl = 0, hl = 0, v = 0, r = 0;
  EXPECT_TRUE(DENLIQ(3.5, 1e5, 1.1 * xeq, 0.0, dl, hl, v, r, 1)) << "10 % supersaturated too";
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
  // Far below: the equivalent temperature leaves the range and is reported.
  EXPECT_FALSE(SATB(-30.0, 0.1, psb));
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  auto l = out.lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].substr(0, 16), "  TEMPERATURE =-");
  EXPECT_NE(l[0].find("  SALT FRACTION =  1.00000E-01  OUT OF RANGE IN SATB "), std::string::npos) << l[0];
  proptest::reset_flags();
}

TEST(Brine, EnthalpyCorrelations) {
  proptest::reset_flags();
  // Salt-free brine has the enthalpy of water at max(P, PSW) under every correlation.
  for (i64 opt : {0, 1, 2}) {
    OPTIONS.IE(15) = opt;
    for (double p : {2e3, 1e6, 2e7}) {
      double dl, hl, v, r, d, u, psw;
      ASSERT_TRUE(DENLIQ(40.0, p, 0.0, 0.0, dl, hl, v, r, 1));
      SAT(40.0, psw);
      double pp = std::max(p, psw);
      COWAT(40.0, pp, d, u);
      EXPECT_NEAR(hl, u + pp / d, 150.0) << opt << " " << p;
    }
  }
  // Specific heat of NaCl solutions at 25 deg C (Lorenz default): 10 wt% about 3.75 kJ/(kg K),
  // 20 wt% about 3.40 (measured heat capacities of aqueous NaCl, e.g. Pitzer, Peiper & Busey 1984).
  OPTIONS.IE(15) = 0;
  struct { double x, cp; } c[] = {{0.10, 3.75e3}, {0.20, 3.40e3}};
  for (auto x : c) {
    double dl, h1, h2, v, r;
    DENLIQ(24.0, 1e5, x.x, 0.0, dl, h1, v, r, 1);
    DENLIQ(26.0, 1e5, x.x, 0.0, dl, h2, v, r, 1);
    EXPECT_NEAR((h2 - h1) / 2.0, x.cp, 0.05 * x.cp) << x.x;
  }
  // The 1978 correlation below a salt fraction of 0.05 blends to the saturated water.
  OPTIONS.IE(15) = 2;
  double dl, ha, hb, v, r;
  DENLIQ(60.0, 1e6, 0.01, 0.0, dl, ha, v, r, 1);
  DENLIQ(60.0, 1e6, 0.02, 0.0, dl, hb, v, r, 1);
  double h0;
  DENLIQ(60.0, 1e6, 0.0, 0.0, dl, h0, v, r, 1);
  EXPECT_NEAR(hb - ha, ha - h0, 0.05 * std::abs(ha - h0) + 1.0) << "linear in the blend";
  proptest::reset_flags();
}

TEST(Brine, FailuresAreReportedAndKept) {
  proptest::reset_flags();
  proptest::FlowOut out;
  testing::internal::CaptureStdout();
  // A failure flagged before is kept by a later good evaluation.
  STEPSTATE.IERFLG = 2;
  double dl = -1, hl = -1, v = -1, r = -1;
  EXPECT_TRUE(DENLIQ(50.0, 1e6, 0.1, 0.01, dl, hl, v, r, 0));
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2) << "an earlier failure is not erased";
  STEPSTATE.IERFLG = 0;
  // Water below 1 deg C: SAT fails inside; the outputs stay as they were.
  dl = -1;
  EXPECT_FALSE(DENLIQ(0.5, 1e6, 0.1, 0.0, dl, hl, v, r, 1));
  EXPECT_EQ(dl, -1);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  STEPSTATE.IERFLG = 0;
  // At and above the critical temperature of the solution there is no brine density:
  // reported, never a NaN.
  double db = -1, hb = -1, psw = 0;
  SAT(380.0, psw);
  EXPECT_FALSE(COBRI(380.0, 3e7, psw, psw, 0.0, db, hb));
  EXPECT_EQ(db, -1);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  STEPSTATE.IERFLG = 0;
  EXPECT_TRUE(COBRI(373.0, 3e7, psw, psw, 0.0, db, hb)) << "just below it";
  EXPECT_TRUE(std::isfinite(db) && db > 0);
  EXPECT_TRUE(std::isfinite(hb));
  EXPECT_TRUE(COBRI(380.0, 3e7, psw, psw, 0.1, db, hb)) << "salt raises the critical temperature";
  EXPECT_FALSE(DENLIQ(380.0, 3e7, 0.0, 0.0, dl, hl, v, r, 1));
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  fio::flush(fio::STDOUT);
  std::string con = testing::internal::GetCapturedStdout();
  EXPECT_NE(con.find(" error in cal Psatw (call SAT)"), std::string::npos) << con;
  EXPECT_NE(con.find(" error in cal Db  & Hb (call Cobri)"), std::string::npos) << con;
  auto l = out.lines();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], " TEMPERATURE =  5.00000E-01  OUT OF RANGE IN SAT ");
  EXPECT_EQ(l[1], "  TEMPERATURE = 3.80000E+02  SALT FRACTION =  0.00000E+00  OUT OF RANGE IN COBRI ");
  proptest::reset_flags();
}

TEST(Salt, HeatOfDissolutionAndFactors) {
  proptest::reset_flags();
  // Enthalpy of solution of CO2 in water at 25 deg C: about -19.7 kJ/mol (Wilhelm, Battino &
  // Wilcock 1977; Carroll et al. 1991); the correlation gives it within 10 %.
  double hs = 0;
  SOLUT(25.0, hs, 0.0);
  EXPECT_NEAR(hs * AMCO2 / 1000.0, -19.7e3, 0.10 * 19.7e3);
  OPTIONS.IE(14) = 1;
  double hs1 = 0;
  SOLUT(25.0, hs1, 0.2);
  EXPECT_EQ(hs1, hs) << "IE(14) = 1: no salt effect";
  proptest::reset_flags();

  EXPECT_EQ(AKREL(0.3), 1.0);
  OPTIONS.IE(11) = 1;
  OPTIONS.FE(1) = 2.0;
  EXPECT_NEAR(AKREL(0.5), 0.25, 1e-9);
  for (i64 model : {2, 3}) {
    OPTIONS.IE(11) = model;
    OPTIONS.FE(1) = 0.8;
    OPTIONS.FE(2) = 0.5;
    EXPECT_EQ(AKREL(0.8), 1e-10) << "at the critical porosity the permeability vanishes";
    EXPECT_EQ(AKREL(0.5), 1e-10);
    EXPECT_NEAR(AKREL(1.0), 1.0, 1e-9) << "no precipitate: no reduction";
    double a = AKREL(0.9), b = AKREL(0.95);
    EXPECT_TRUE(a > 0 && a < b && b < 1) << model;
    OPTIONS.FE(1) = 0.0;
    OPTIONS.FE(2) = 0.0;
    EXPECT_NEAR(AKREL(0.5), model == 2 ? 0.125 : 0.25, 1e-9) << "no pore bodies";
  }
  proptest::reset_flags();
  EXPECT_DOUBLE_EQ(COSFAC(2.5, 0.02, 0.02), 2.5);
  EXPECT_NEAR(COSFAC(2.5, 0.0, 1.0 / 3.0), 7.5, 1e-12);
}

}  // namespace test_brine
