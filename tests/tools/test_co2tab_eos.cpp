/// The CO2 equation of state and viscosity correlation of the table generator against the
/// published check values: Span and Wagner (1996) Tables 34 (saturation) and 35 (single phase),
/// Fenghour et al. (1998) table of sample values, as quoted in the project's CO2 data files;
/// and a few values from other sources (NIST Chemistry WebBook).
#include <gtest/gtest.h>

#include <cmath>

#include "tools/co2tab/co2eos.hpp"

namespace test_co2tab_eos {

using namespace co2tab;

/// Half a unit of the last printed digit, plus a little for the printed rounding itself.
double printed(int decimals) { return 0.55 * std::pow(10.0, -decimals); }

struct SinglePhase {
  double tk, p_mpa, rho;
  int rho_dec;
  double h;  ///< kJ/kg, Span-Wagner convention
  int h_dec;
};

// Span-Wagner Table 35, rows over the whole range of the equation (vapour, liquid, dense
// supercritical, 800 MPa).
constexpr SinglePhase TABLE35[] = {
    {240.0, 0.05, 1.1084, 4, -48.014, 3},    {1100.0, 0.1, 0.48109, 5, 883.69, 2},
    {280.0, 0.5, 9.7568, 4, -20.594, 3},     {230.0, 1.0, 1128.97, 2, -400.19, 2},
    {290.0, 5.0, 148.41, 2, -81.892, 3},     {480.0, 10.0, 119.65, 2, 133.66, 2},
    {226.679, 50.0, 1229.78, 2, -390.13, 2}, {1100.0, 100.0, 371.36, 2, 887.14, 2},
    {327.673, 800.0, 1495.7, 1, 164.96, 2},
};

TEST(Co2Eos, SinglePhaseTable35) {
  for (const auto& c : TABLE35) {
    SCOPED_TRACE(testing::Message() << "T = " << c.tk << " K, p = " << c.p_mpa << " MPa");
    double rho = 0;
    ASSERT_TRUE(sw_density(c.tk, c.p_mpa * 1e6, rho));
    EXPECT_NEAR(rho, c.rho, printed(c.rho_dec));
    EXPECT_NEAR(sw_enthalpy(rho, c.tk) * 1e-3, c.h, printed(c.h_dec));
    // The pressure recomputed from the density closes the loop.
    EXPECT_NEAR(sw_pressure(rho, c.tk), c.p_mpa * 1e6, 1e-9 * c.p_mpa * 1e6);
  }
}

struct Saturation {
  double tk, p_mpa;
  int p_dec;
  double rl, rv;
  int rl_dec, rv_dec;
  double hl, hv;
  int hl_dec, hv_dec;
};

// Span-Wagner Table 34, from the triple point to 0.13 K below the critical point.
constexpr Saturation TABLE34[] = {
    {216.592, 0.51796, 5, 1178.46, 13.761, 2, 3, -426.74, -76.364, 2, 3},
    {240.0, 1.2825, 4, 1088.87, 33.295, 2, 3, -379.94, -70.293, 2, 3},
    {260.0, 2.4188, 4, 998.89, 64.417, 2, 3, -337.34, -70.862, 2, 3},
    {280.0, 4.1607, 4, 883.58, 121.74, 2, 2, -289.48, -80.840, 2, 3},
    {300.0, 6.7131, 4, 679.24, 268.58, 2, 2, -223.40, -119.70, 2, 2},
    {304.0, 7.3555, 4, 530.30, 406.42, 2, 2, -188.42, -158.84, 2, 2},
};

TEST(Co2Eos, SaturationTable34) {
  for (const auto& c : TABLE34) {
    SCOPED_TRACE(testing::Message() << "T = " << c.tk << " K");
    double ps = 0, rl = 0, rv = 0;
    ASSERT_TRUE(sw_saturation(c.tk, ps, rl, rv));
    EXPECT_NEAR(ps * 1e-6, c.p_mpa, printed(c.p_dec));
    EXPECT_NEAR(rl, c.rl, printed(c.rl_dec));
    EXPECT_NEAR(rv, c.rv, printed(c.rv_dec));
    EXPECT_NEAR(sw_enthalpy(rl, c.tk) * 1e-3, c.hl, printed(c.hl_dec));
    EXPECT_NEAR(sw_enthalpy(rv, c.tk) * 1e-3, c.hv, printed(c.hv_dec));
    // Both phases at the saturation pressure.
    EXPECT_NEAR(sw_pressure(rv, c.tk), ps, 1e-8 * ps);
  }
}

TEST(Co2Eos, SaturationOutsideItsRangeFails) {
  double ps, rl, rv;
  EXPECT_FALSE(sw_saturation(SW_TC, ps, rl, rv));
  EXPECT_FALSE(sw_saturation(SW_TC + 10.0, ps, rl, rv));
  EXPECT_FALSE(sw_saturation(200.0, ps, rl, rv));
  // Close below the critical point the two phases still separate.
  ASSERT_TRUE(sw_saturation(SW_TC - 0.01, ps, rl, rv));
  EXPECT_GT(rl, SW_RHOC);
  EXPECT_LT(rv, SW_RHOC);
  EXPECT_LT(ps, SW_PC);
  EXPECT_GT(ps, SW_PC - 2e3);
}

TEST(Co2Eos, CriticalPointOfTheEquation) {
  // The fit was constrained to the critical point: p(Tc, rhoc) = pc, dp/drho = 0 there.
  double p, dp;
  sw_pressure_d(SW_RHOC * (1.0 + 1e-9), SW_TC, p, dp);
  EXPECT_NEAR(p, SW_PC, 2.0);
  EXPECT_NEAR(dp * SW_RHOC / SW_PC, 0.0, 1e-4);
  // The enthalpy at the critical point is finite and continuous with the neighbourhood.
  const double hc = sw_enthalpy(SW_RHOC, SW_TC);
  EXPECT_TRUE(std::isfinite(hc));
  EXPECT_NEAR(sw_enthalpy(SW_RHOC * 1.0001, SW_TC), hc, 50.0);
}

struct ViscosityPoint {
  double tk, rho, eta_upas;
};

// Fenghour et al. (1998), table of sample values (inputs T and rho), printed to 0.01 uPa s.
constexpr ViscosityPoint FENGHOUR[] = {
    {220.0, 2.440, 11.06},  {300.0, 1.773, 15.02},   {800.0, 0.662, 35.09},
    {304.0, 254.320, 20.90}, {220.0, 1194.86, 269.37}, {300.0, 1029.27, 132.55},
    {800.0, 407.828, 48.74},
};

TEST(Co2Viscosity, FenghourSampleValues) {
  for (const auto& c : FENGHOUR) {
    SCOPED_TRACE(testing::Message() << "T = " << c.tk << " K, rho = " << c.rho);
    EXPECT_NEAR(fenghour_viscosity(c.rho, c.tk) * 1e6, c.eta_upas, printed(2));
  }
}

TEST(Co2Eos, IndependentValues) {
  double rho, ps, rl, rv;
  // NIST Chemistry WebBook: 384.3 kg/m3 at 50 deg C and 10 MPa (a state near the
  // pseudo-critical line, where the density is most sensitive).
  ASSERT_TRUE(sw_density(323.15, 10e6, rho));
  EXPECT_NEAR(rho, 384.3, 0.06);
  // Saturation pressure 5.729 MPa at 20 deg C.
  ASSERT_TRUE(sw_saturation(293.15, ps, rl, rv));
  EXPECT_NEAR(ps * 1e-6, 5.729, 0.0006);
  // Viscosity of the gas at 25 deg C and 0.1 MPa: 14.9 micro-Pa s.
  ASSERT_TRUE(sw_density(298.15, 0.1e6, rho));
  EXPECT_NEAR(fenghour_viscosity(rho, 298.15) * 1e6, 14.9, 0.06);
  // The IIR convention puts saturated liquid at 0 deg C at 200 kJ/kg; the equation's own
  // convention is 506.780 kJ/kg below it there.
  ASSERT_TRUE(sw_saturation(273.15, ps, rl, rv));
  EXPECT_NEAR(sw_enthalpy(rl, 273.15) * 1e-3 + 506.780, 200.0, 0.002);
}

TEST(Co2Eos, IdealGasLimit) {
  // At vanishing density the enthalpy tends to the ideal-gas value, zero at 298.15 K in the
  // equation's convention, and the pressure to rho R T.
  const double rho = 1e-6;
  EXPECT_NEAR(sw_enthalpy(rho, 298.15), 0.0, 0.01);
  EXPECT_NEAR(sw_pressure(rho, 400.0) / (rho * SW_RGAS * 400.0), 1.0, 1e-8);
  // Ideal-gas heat capacity near 300 K: 0.846 kJ/(kg K) (0.8459 at 300 K in standard tables).
  EXPECT_NEAR(sw_cp(rho, 300.0) * 1e-3, 0.846, 0.002);
}

TEST(Co2Eos, DensityOutsideTheBracketFails) {
  double rho = -1;
  EXPECT_FALSE(sw_density_between(300.0, 5e6, 0.0, 10.0, rho));
  EXPECT_EQ(rho, -1);
}

}  // namespace test_co2tab_eos
