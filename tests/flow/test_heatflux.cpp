/// Heat conduction, radiation and diffusion over a connection: the saturation-weighted
/// conductivities and their harmonic mean, the radiation constant, source conductivity
/// factors, the two diffusion forms, the heat of diffusing vapour, and the Jacobian.
#include <gtest/gtest.h>

#include <cmath>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowres.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"

namespace test_heatflux {

using ff::Prim;

constexpr Prim TWO_PHASE{1.2e7, 0.12, 10.35, 45.0};
constexpr Prim AQUEOUS{1.2e7, 0.12, 0.01, 45.0};

double w(i64 n, i64 ip, i64 word) { return par_word(n, 1, ip, word); }
double flod(i64 c, i64 p, i64 k) {
  return FLOWRES.FLOD(k + (p - 1) * DIMS.NK + (c - 1) * DIMS.NK * DIMS.NPH);
}

class HeatFlux : public ::testing::Test {
 protected:
  ff::Listing out{"heatflux"};
  void SetUp() override {
    ff::reset();
    ff::rock(1, 2600.0, 0.2, 1e-13, 2.5, 920.0, 0, 0, 1.5);
    ff::rock(2, 2600.0, 0.2, 1e-13, 3.0, 920.0, 0, 0, 2.0);
  }
  /// Elements at 40 and 60 deg C, otherwise alike (no advective flow), 1 m and 3 m from a
  /// 2 m2 interface.
  void hot_cold(const Prim& base) {
    Prim a = base, b = base;
    a[3] = 40.0;
    b[3] = 60.0;
    ff::element(a, 10.0, 0.2, 1);
    ff::element(b, 10.0, 0.2, 2);
    ff::connect(1, 2, 1.0, 3.0, 2.0);
  }
  static double harmonic(double l1, double l2, double wt) { return l1 * l2 / (wt * l1 + (1 - wt) * l2); }
};

// Without an energy equation the heat flow of the current state is still formed (FLOH, for
// the listings); the derivative sets' heat flows enter no equation and appear only in the
// print-out from MOP(3) 8 on, one conduction line per flux set, each with its own heat flow.
TEST_F(HeatFlux, IsothermalRunsKeepTheHeatFlowOfTheCurrentState) {
  ff::reset(3);
  ff::rock(1, 2600.0, 0.2, 1e-13, 2.5, 920.0, 0, 0, 1.5);
  ff::rock(2, 2600.0, 0.2, 1e-13, 3.0, 920.0, 0, 0, 2.0);
  hot_cold(TWO_PHASE);
  ff::residuals();
  const double sl = 1.0 - 0.35;
  const double l1 = 1.5 + std::sqrt(sl) * (2.5 - 1.5), l2 = 2.0 + std::sqrt(sl) * (3.0 - 2.0);
  const double f = 2.0 * harmonic(l1, l2, 0.75) * 20.0 / 4.0;
  EXPECT_NEAR(FLOWRES.FLOH(1), f, 1e-12 * f);
  EXPECT_EQ(out.text().find("CONI"), std::string::npos);
  PARAMS.MOP(3) = 8;
  ff::residuals();
  EXPECT_NEAR(FLOWRES.FLOH(1), f, 1e-12 * f);
  const std::string text = out.text();
  std::vector<double> fnk1;
  for (std::size_t at = text.find("FNK1 = "); at != std::string::npos; at = text.find("FNK1 = ", at + 1))
    fnk1.push_back(std::stod(text.substr(at + 7, 12)));
  ASSERT_EQ(fnk1.size(), static_cast<std::size_t>(DIMS.NFLX));  // 2 NEQ + 1 = 7 sets
  for (double h : fnk1) EXPECT_NEAR(h, f, 1e-4 * f);  // the sets differ by their small increments
}

TEST_F(HeatFlux, ConductionWeighsTheConductivitiesBySaturation) {
  hot_cold(TWO_PHASE);
  ff::residuals();
  double sl = 1.0 - 0.35;
  double l1 = 1.5 + std::sqrt(sl) * (2.5 - 1.5), l2 = 2.0 + std::sqrt(sl) * (3.0 - 2.0);
  double f = 2.0 * harmonic(l1, l2, 0.75) * 20.0 / 4.0;
  EXPECT_NEAR(FLOWRES.FLOH(1), f, 1e-12 * f);
  EXPECT_EQ(FLOWRES.FLO(2), 0.0);  // no advective flow
  PARAMS.MOP(10) = 1;
  ff::residuals();
  l1 = 1.5 + sl * 1.0;
  l2 = 2.0 + sl * 1.0;
  f = 2.0 * harmonic(l1, l2, 0.75) * 20.0 / 4.0;
  EXPECT_NEAR(FLOWRES.FLOH(1), f, 1e-12 * f);
  // A zero distance on one side takes the other element's conductivity.
  CONNTAB.DEL1(1) = 0.0;
  ff::residuals();
  EXPECT_NEAR(FLOWRES.FLOH(1), 2.0 * l2 * 20.0 / 3.0, 1e-12 * FLOWRES.FLOH(1));
  CONNTAB.DEL1(1) = 3.0;
  CONNTAB.DEL2(1) = 0.0;
  ff::residuals();
  EXPECT_NEAR(FLOWRES.FLOH(1), 2.0 * l1 * 20.0 / 3.0, 1e-12 * FLOWRES.FLOH(1));
}

TEST_F(HeatFlux, RadiationAddsOrStandsAlone) {
  hot_cold(AQUEOUS);
  ff::residuals();
  double cond = FLOWRES.FLOH(1);
  double rad = 2.0 * 5.6687e-8 * 0.8 * (std::pow(333.15, 4) - std::pow(313.15, 4));
  CONNTAB.SIGX(1) = 0.8;
  ff::residuals();
  EXPECT_NEAR(FLOWRES.FLOH(1), cond + rad, 1e-12 * (cond + rad));
  CONNTAB.SIGX(1) = -0.8;
  ff::residuals();
  EXPECT_NEAR(FLOWRES.FLOH(1), rad, 1e-12 * rad);
}

TEST_F(HeatFlux, SourceFactorTableScalesItsElementsConductivity) {
  hot_cold(AQUEOUS);
  ff::residuals();
  double l1 = 2.5, l2 = 3.0;
  i64 s = ff::source(1, "HEAT ", 0.0);
  ff::factor_table(s, {0.0, 2000.0}, {1.0, 3.0});  // factor 2.1 at the step end, 1100 s
  ff::residuals();
  double f = 2.0 * harmonic(2.1 * l1, l2, 0.75) * 20.0 / 4.0;
  EXPECT_NEAR(FLOWRES.FLOH(1), f, 1e-12 * f);
  i64 s2 = ff::source(1, "HEAT ", 0.0);
  ff::factor_table(s2, {1000.0, 1200.0}, {2.0, 2.0});  // two sources multiply their factors
  ff::residuals();
  f = 2.0 * harmonic(4.2 * l1, l2, 0.75) * 20.0 / 4.0;
  EXPECT_NEAR(FLOWRES.FLOH(1), f, 1e-12 * f);
}

TEST_F(HeatFlux, TemperatureDependentRockConductivityUsesTheElementsOwn) {
  hot_cold(TWO_PHASE);
  ROCKTAB.KTHOPT(1) = 1;
  PARAMS.MOP(14) = 2;
  ELEMTAB.CWETE(1) = 4.0;
  ff::residuals();
  double sw = std::sqrt(0.65);
  double ld = 1.5 * 0.2 + 0.8 * 4.0, l1 = ld + sw * (4.0 - ld), l2 = 2.0 + sw * 1.0;
  double f = 2.0 * harmonic(l1, l2, 0.75) * 20.0 / 4.0;
  EXPECT_NEAR(FLOWRES.FLOH(1), f, 1e-12 * f);
}

TEST_F(HeatFlux, DiffusionOfEachPhase) {
  ff::reset(4, 8);
  PARAMS.MOP(24) = 1;
  Prim b = AQUEOUS;
  b[2] = 0.03;
  ff::element(AQUEOUS, 10.0, 0.2);
  ff::element(b, 10.0, 0.3);
  ff::connect(1, 2, 1.0, 3.0, 2.0);
  for (double d : {2e-9, -2e-9}) {
    SCOPED_TRACE(d);
    OPTIONS.DIFCO(IPLIQ, 3) = d;
    ff::residuals();
    auto cond = [&](i64 n, double phi) {
      return d > 0 ? d * w(n, IPLIQ, PW_DIFS) * w(n, IPLIQ, PW_DIFF)
                   : -d * w(n, IPLIQ, PW_SAT) * phi * w(n, IPLIQ, PW_DEN);
    };
    double d1 = cond(1, 0.2), d2 = cond(2, 0.3);
    double dh = 4.0 * d1 * d2 / (3.0 * d1 + 1.0 * d2);
    double fd = 2.0 * (w(2, IPLIQ, pw_mass(3)) - w(1, IPLIQ, pw_mass(3))) / 4.0 * dh;
    EXPECT_NEAR(flod(1, IPLIQ, 3), fd, 1e-12 * fd);
    EXPECT_GT(fd, 0.0);
  }
  // Combined form with equal aqueous fractions: no diffusion, whatever the gas holds.
  PARAMS.MOP(24) = 0;
  OPTIONS.DIFCO(IPGAS, 3) = 1e-5;
  ff::x(2, 3) = 0.01;
  ff::residuals();
  EXPECT_EQ(flod(1, IPLIQ, 3), 0.0);
  // Without the diffusion words there is no diffusion at all.
  ff::reset(4, 6);
  ff::element(AQUEOUS, 10.0, 0.2);
  ff::element(b, 10.0, 0.3);
  ff::connect(1, 2, 1.0, 3.0, 2.0);
  OPTIONS.DIFCO(IPLIQ, 3) = 2e-9;
  PARAMS.MOP(24) = 1;
  std::vector<double> r6 = ff::residuals();
  OPTIONS.DIFCO(IPLIQ, 3) = 0.0;
  EXPECT_EQ(ff::residuals(), r6);
}

TEST_F(HeatFlux, DiffusingVapourCarriesTheSaturatedVapourEnthalpyOfItsSource) {
  ff::reset(4, 8);
  PARAMS.MOP(24) = 1;
  PARAMS.BE = 2.0;
  Prim a = TWO_PHASE, b = TWO_PHASE;
  a[3] = 40.0;
  b[3] = 50.0;
  ff::element(a, 10.0, 0.2);
  ff::element(b, 10.0, 0.2);
  ff::connect(1, 2, 1.0, 1.0, 2.0, 0.0, 1, -1.0);  // radiation only: no conduction term
  ff::residuals();
  double heat0 = FLOWRES.FLOH(1), flow0 = FLOWRES.FLO(1);
  OPTIONS.DIFCO(IPGAS, 1) = 2e-5;
  ff::residuals();
  EXPECT_EQ(FLOWRES.FLO(1), flow0);
  double fd = flod(1, IPGAS, 1);
  ASSERT_GT(fd, 0.0);  // more vapour in the warmer element 2: from 2 into 1
  double d1 = 2e-5 * 2.0 * w(1, IPGAS, PW_DEN) * w(1, IPGAS, PW_DIFF);
  double d2 = 2e-5 * 2.0 * w(2, IPGAS, PW_DEN) * w(2, IPGAS, PW_DIFF);
  double want = 2.0 * (w(2, IPGAS, pw_mass(1)) - w(1, IPGAS, pw_mass(1))) / 2.0 * (2.0 * d1 * d2 / (d1 + d2));
  EXPECT_NEAR(fd, want, 1e-12 * want);
  // Saturated water vapour at 50 deg C: 2591.3 kJ/kg (IAPWS-IF97; Wagner and Pruss 2002).
  EXPECT_NEAR((FLOWRES.FLOH(1) - heat0) / fd, 2591.3e3, 3e3);
}

TEST_F(HeatFlux, JacobianOfConductionRadiationAndDiffusion) {
  struct Case {
    const char* name;
    i64 nb, mop24, mop10;
    double sigx, be, dl, dg;
  } cases[] = {{"conduction, square-root weight", 6, 0, 0, 0.0, 0.0, 0, 0},
               {"conduction, linear weight, radiation", 6, 0, 1, 0.7, 0.0, 0, 0},
               {"radiation only", 6, 0, 0, -0.7, 0.0, 0, 0},
               {"each phase diffusing, vapour enhanced", 8, 1, 0, 0.0, 1.5, 2e-9, 2e-5},
               {"each phase, simple form", 8, 1, 0, 0.0, 0.0, -2e-9, -2e-5},
               {"combined form, vapour enhanced", 8, 0, 0, 0.0, 1.5, 2e-9, 2e-5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ff::reset(4, c.nb);
    ff::rock(2, 2600.0, 0.2, 1e-13, 3.0, 920.0, 0, 0, 2.0);
    PARAMS.MOP(24) = c.mop24;
    PARAMS.MOP(10) = c.mop10;
    PARAMS.BE = c.be;
    for (i64 k = 1; k <= 3; ++k) {
      OPTIONS.DIFCO(IPLIQ, k) = c.dl;
      OPTIONS.DIFCO(IPGAS, k) = c.dg;
    }
    Prim a = TWO_PHASE, b = TWO_PHASE;
    b[0] += 1e5;
    b[1] = 0.08;
    b[2] = 10.5;
    b[3] = 70.0;
    ff::element(a, 10.0, 0.2, 1);
    ff::element(b, 12.0, 0.25, 2);
    ff::connect(1, 2, 1.0, 2.0, 2.0, 0.0, 1, c.sigx);
    i64 s = ff::source(2, "HEAT ", 0.0);
    ff::factor_table(s, {0.0, 2000.0}, {1.0, 3.0});
    std::string what;
    EXPECT_LT(ff::jacobian_mismatch(&what), 1e-4) << what;
  }
}

}  // namespace test_heatflux
