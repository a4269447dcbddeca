/// Fluid thermal conductivities and their mixing with the rock: brine against IAPWS, CO2
/// against the dilute-gas reference value, the spherical-pore limit against Maxwell's formula,
/// the options and their listing, the stops for bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/dims.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stop.hpp"
#include "props/props.hpp"
#include "props_testutil.hpp"

namespace test_thcond {

using proptest::rel;

constexpr i64 N1 = 1, N2 = 1001;

/// Two elements' sets: gas saturation, gas density, salt fraction, solid saturation, T.
void set_state(i64 n, double sg, double rhog, double xs, double ss, double t) {
  SECPAR.PAR(n) = sg;
  SECPAR.PAR(n + 3) = rhog;
  SECPAR.PAR(n + DIMS.NBK + DIMS.NB + 1) = xs;
  SECPAR.PAR(n + 2 * DIMS.NBK) = ss;
  SECPAR.PAR(n + DIMS.NSEC - 2) = t;
}

class Thcond : public ::testing::Test {
 protected:
  void SetUp() override {
    proptest::reset_flags();
    DIMS.NK = 3, DIMS.NEQ = 4, DIMS.NPH = 3, DIMS.NB = 6;
    derive_dims();
    ROCKTAB.NM = 2;
    ROCKTAB.MAT(1) = "ROCK1";
    ROCKTAB.MAT(2) = "ROCK2";
    ROCKTAB.CWET(1) = 2.51, ROCKTAB.CDRY(1) = 1.0;
    ROCKTAB.CWET(2) = 3.0, ROCKTAB.CDRY(2) = 3.0;
    PARAMS.MOP(10) = 0;
    PARAMS.MOP(3) = 0;
    OPTIONS.FE(11) = OPTIONS.FE(12) = 0.0;
  }
  void TearDown() override { proptest::reset_flags(); }
};

const std::string STARS = " " + std::string(120, '*');

/// The brine conductivity, which must have a value.
double kbrine(double t, double p, double xs) {
  double k = -1;
  EXPECT_TRUE(brinecond(t, p, xs, k)) << t;
  return k;
}

TEST_F(Thcond, StartUpListsAndCallsKeepTheDefaultsUnderOptionZero) {
  proptest::FlowOut out;
  thcond_init();
  double c1 = 1.7, c2 = 2.2;
  THCOND(N1, N2, 1, 2, 0.2, 0.2, 1e6, 1e6, c1, c2);
  THCOND(N1, N2, 1, 2, 0.2, 0.2, 1e6, 1e6, c1, c2);
  EXPECT_EQ(c1, 1.7);
  EXPECT_EQ(c2, 2.2);
  std::vector<std::string> want = {
      "",
      STARS,
      " Optional CO2 Thermal Conductivity: Invoked by linking thcondsubs",
      "   IE(10) = 0: Controls calculation of  CO2 thermal conductivity",
      "          = 0: Do nothing, use CWET and CDRY from ROCKS block",
      "          = 1: Calculate CON1 and CON2 from rock, brine, and CO2 thermal conductivities, using",
      "               CWET for rock thermal conductivity, RKS ",
      "               CDRY for pore shape factor, ALPHA",
      "           =2: Calculate CON1 and CON2 using CWET from ROCKS block and a scaled CDRY that depends on CO2 density, using",
      "               CDRY for gas-like CO2 ",
      "               FE(11), FE(12),..., FE(11+NM-1) for liquid-like CO2 ",
      "",
      STARS};
  EXPECT_EQ(out.lines(), want);
}

TEST(FluidConductivity, BrineAndCo2AgainstReferenceValues) {
  // Pure water (IAPWS 2011 via python3-iapws, tests/props/data/water_iapws.txt).
  for (auto& r : proptest::iapws_rows("liq_k")) {
    if (r.t > 160) continue;  // the fit is meant for the storage range
    EXPECT_LT(rel(kbrine(r.t, r.p, 0.0), r.v), 0.015) << r.t;
  }
  EXPECT_LT(kbrine(25.0, 1e5, 0.2), kbrine(25.0, 1e5, 0.0)) << "salt lowers it";
  // Dilute CO2 at 300 K and 0.1 MPa: 16.77 mW/(m K) (Vesovic et al. 1990; Huber et al. 2016).
  EXPECT_LT(rel(co2cond(26.85, 1.773), 0.01677), 0.02);
  EXPECT_EQ(co2cond(40.0, 1500.0), co2cond(40.0, 1116.94)) << "limited to the fit's density";
  EXPECT_GT(co2cond(40.0, 800.0), 3.0 * co2cond(40.0, 2.0)) << "dense CO2 conducts far better";
}

TEST_F(Thcond, SphericalPoresFollowMaxwell) {
  OPTIONS.IE(10) = 1;
  proptest::FlowOut out;
  thcond_init();
  // Spherical pores (CDRY = ALPHA = 1) in rock of conductivity 2.51: Maxwell's formula for a
  // dilute suspension of spheres k = ks (kf + 2ks + 2 phi (kf - ks))/(kf + 2ks - phi (kf - ks)).
  set_state(N1, 0.0, 100.0, 0.05, 0.1, 60.0);
  set_state(N2, 1.0, 300.0, 0.0, 0.0, 60.0);
  double c1 = -1, c2 = -1;
  THCOND(N1, N2, 1, 1, 0.25, 0.3, 1e7, 1e7, c1, c2);
  auto maxwell = [](double ks, double kf, double phi) {
    return ks * (kf + 2 * ks + 2 * phi * (kf - ks)) / (kf + 2 * ks - phi * (kf - ks));
  };
  double phis = 0.25 * (1 - 0.1);
  EXPECT_LT(rel(c1, maxwell(2.51, kbrine(60.0, 1e7, 0.05), phis)), 1e-12) << "all liquid";
  EXPECT_LT(rel(c2, maxwell(2.51, co2cond(60.0, 300.0), 0.3)), 1e-12) << "all gas";
  auto l = out.lines();
  ASSERT_GE(l.size(), 16u);
  EXPECT_EQ(l[12], " For material ROCK1  CWET (RKS) =   2.510   CDRY (ALPHA) = 1.00000");
  EXPECT_EQ(l[13], " For material ROCK2  CWET (RKS) =   3.000   CDRY (ALPHA) = 3.00000");
  EXPECT_EQ(l[14], " Warning: ALPHA = RKS, check that CDRY is not input as zero or blank, or is not input at all (nad=0)");
  EXPECT_EQ(l[15], " Code will use CWET as effective conductivity ");
}

TEST_F(Thcond, SaturationWeightAndSkippedDomains) {
  OPTIONS.IE(10) = 1;
  proptest::FlowOut out;
  thcond_init();
  set_state(N1, 0.0, 200.0, 0.0, 0.0, 50.0);
  set_state(N2, 1.0, 200.0, 0.0, 0.0, 50.0);
  double kl = 0, kg = 0, c2 = 0;
  THCOND(N1, N2, 1, 1, 0.2, 0.2, 1e7, 1e7, kl, kg);
  set_state(N1, 0.75, 200.0, 0.0, 0.0, 50.0);
  double c1 = 0;
  THCOND(N1, N2, 1, 1, 0.2, 0.2, 1e7, 1e7, c1, c2);
  EXPECT_NEAR(c1, kg + (kl - kg) * 0.5, 1e-12) << "square root of the liquid saturation";
  PARAMS.MOP(10) = 1;
  THCOND(N1, N2, 1, 1, 0.2, 0.2, 1e7, 1e7, c1, c2);
  EXPECT_NEAR(c1, kg + (kl - kg) * 0.25, 1e-12) << "linear";
  // CDRY = CWET: the domain keeps the conductivity the assembly computed.
  c1 = 1.23, c2 = 4.56;
  THCOND(N1, N2, 2, 2, 0.2, 0.2, 1e7, 1e7, c1, c2);
  EXPECT_EQ(c1, 1.23);
  EXPECT_EQ(c2, 4.56);
  THCOND(N1, N2, 2, 1, 0.2, 0.2, 1e7, 1e7, c1, c2);
  EXPECT_EQ(c1, 1.23);
  EXPECT_NE(c2, 4.56);
}

TEST_F(Thcond, DensityScaledDryConductivity) {
  OPTIONS.IE(10) = 2;
  OPTIONS.FE(11) = 2.0;  // domain 1: conductivity with liquid-like CO2; domain 2 defaults
  proptest::FlowOut out;
  thcond_init();
  double c1, c2;
  set_state(N1, 1.0, 0.5, 0.0, 0.0, 40.0);
  set_state(N2, 1.0, 2000.0, 0.0, 0.0, 40.0);
  THCOND(N1, N2, 1, 1, 0.2, 0.2, 1e7, 1e7, c1, c2);
  EXPECT_NEAR(c1, 1.0, 1e-12) << "gas-like CO2 (density limited to 0.73): CDRY";
  EXPECT_NEAR(c2, 2.0, 1e-12) << "liquid-like CO2 (limited to 1116.94): FE(11)";
  set_state(N1, 0.0, 600.0, 0.0, 0.0, 40.0);
  THCOND(N1, N2, 1, 1, 0.2, 0.2, 1e7, 1e7, c1, c2);
  EXPECT_NEAR(c1, 2.51, 1e-12) << "all liquid: CWET";
  EXPECT_EQ(OPTIONS.FE(12), 3.0) << "an unset FE(10+m) becomes CWET";
  auto l = out.lines();
  ASSERT_GE(l.size(), 15u);
  EXPECT_EQ(l[12], " For material ROCK1  CWET=   2.510   CDRY (CDRYgas) =   1.000   FE(11) (CDRYliq) =   2.000");
  EXPECT_EQ(l[13], " For material ROCK2  CWET=   3.000   CDRY (CDRYgas) =   3.000   FE(12) (CDRYliq) =   3.000");
  EXPECT_EQ(l[14], " Warning: CDRY = CWET, check that CDRY is not input as zero or blank, or is not input at all (nad=0)");
}

struct FastDeath {
  std::string old = testing::FLAGS_gtest_death_test_style;
  FastDeath() { testing::FLAGS_gtest_death_test_style = "fast"; }
  ~FastDeath() { testing::FLAGS_gtest_death_test_style = old; }
};

TEST_F(Thcond, BadInputStops) {
  FastDeath fast;
  {
    proptest::FlowOut out;
    OPTIONS.IE(10) = 1;
    ROCKTAB.CWET(1) = 0.0;
    EXPECT_EXIT(thcond_init(), ::testing::ExitedWithCode(EXIT_FAILED), "");
    auto l = out.lines();
    ASSERT_GE(l.size(), 14u);
    EXPECT_EQ(l[13], " ERROR: CWET=   0.000 Must be > 0 ");
  }
  {
    proptest::FlowOut out;
    OPTIONS.IE(10) = 3;
    EXPECT_EXIT(thcond_init(), ::testing::ExitedWithCode(EXIT_FAILED), "");
    auto l = out.lines();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 1], " ERROR: IE(10)= 3 is not an option ");
    EXPECT_EQ(l[l.size() - 2], "");
  }
}

TEST_F(Thcond, BrineConductivityHonoursTheWaterFailure) {
  OPTIONS.IE(10) = 1;
  proptest::FlowOut out;
  thcond_init();
  // Below 1 deg C the water vapour pressure has no value: no brine conductivity either.
  double k = -1;
  EXPECT_FALSE(brinecond(0.5, 1e6, 0.0, k));
  EXPECT_EQ(k, -1);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  // An all-liquid element there keeps its default and the flag stays up for the caller; the
  // other element of the connection is evaluated.
  STEPSTATE.IERFLG = 0;
  set_state(N1, 0.0, 100.0, 0.0, 0.0, 0.5);
  set_state(N2, 1.0, 300.0, 0.0, 0.0, 60.0);
  double c1 = 1.5, c2 = -1;
  THCOND(N1, N2, 1, 1, 0.2, 0.2, 1e6, 1e6, c1, c2);
  EXPECT_EQ(c1, 1.5);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  EXPECT_GT(c2, 0.0);
  auto l = out.lines();
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 1], " TEMPERATURE =  5.00000E-01  OUT OF RANGE IN SAT ");
}

TEST(ThcondDeath, CallBeforeTheStartUpStops) {
  // The child runs this test alone in a fresh process, where no start-up has been made; its
  // flow.out is the standard error that the death test reads.
  std::string old = testing::FLAGS_gtest_death_test_style;
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        fio::open(UNIT_OUT, "/dev/stderr", fio::Status::Old, fio::Action::Write);
        double c1 = 1;
        double c2 = 1;
        THCOND(N1, N2, 1, 1, 0.2, 0.2, 1e6, 1e6, c1, c2);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(EXIT_FAILED),
      "^ ERROR: THCOND CALLED BEFORE ITS START-UP \\(thcond_init\\) --- STOP\n$");
  testing::FLAGS_gtest_death_test_style = old;
}

}  // namespace test_thcond
