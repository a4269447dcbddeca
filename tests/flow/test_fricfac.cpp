/// Wellbore friction permeability: pipe-flow friction (Swamee and Jain 1976, fully rough
/// limit), the equivalent permeability and its blends, the cases that keep the permeability,
/// one application per connection and assembly, and the Jacobian with it.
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
#include "flow/connflux.hpp"
#include "flow/flow_fixture.hpp"

namespace test_fricfac {

using ff::Prim;

constexpr Prim AQUEOUS{1.2e7, 0.05, 0.01, 45.0};
constexpr double PERM3 = 1e-10;

class Fricfac : public ::testing::Test {
 protected:
  ff::Listing out{"fricfac"};
  i64 b1 = 0, b2 = 0;
  void SetUp() override {
    ff::reset();
    PARAMS.MOP(17) = 1;
    ff::rock(1, 2600.0, 0.3, PERM3, 2.5, 920.0);
    Prim b = AQUEOUS;
    b[0] += 3e7;
    ff::element(AQUEOUS, 1.0, 0.3);
    ff::element(b, 1.0, 0.3);
    ff::connect(1, 2, 1.0, 1.0, 0.01, 1.0, 5);
    ff::fake_eos();
    b1 = par_phase(par_set(1, 1), IPLIQ);
    b2 = par_phase(par_set(2, 1), IPLIQ);
    ELEMTAB.KVERT(1) = 2e-11;
    ELEMTAB.KVERT(2) = 3e-11;
  }
  void call(double& k1, double& k2, double v, double dpx, double g = 9.80665) {
    FRICFAC(1, 1, 2, b1, b2, 1, 1, 1.0, 1.0, 2.0, k1, k2, 0.01, g, v, dpx);
  }
};

TEST_F(Fricfac, EquivalentPermeabilityFromPipeFriction) {
  double k1 = 0, k2 = 0, v = 0.05, dpx = 1.5e7;
  call(k1, k2, v, dpx);
  double rho1 = par_word(1, 1, IPLIQ, PW_DEN), rho2 = par_word(2, 1, IPLIQ, PW_DEN);
  double mu1 = par_word(1, 1, IPLIQ, PW_VIS), mu2 = par_word(2, 1, IPLIQ, PW_VIS);
  double rhoi = (rho1 + rho2) / 2, mui = (mu1 + mu2) / 2, dh = 2 * std::sqrt(8 * PERM3);
  double re = v * rhoi * dh / mui;
  ASSERT_GT(re, 1.0);
  double e = 0.001 * dh;
  ASSERT_LT(re, 3500.0 / (dh * e));
  double l = std::log10(e / (3.7 * dh) + 5.74 / std::pow(re, 0.9));
  double f = 0.25 / (l * l);
  EXPECT_NEAR(FLOWRES.REYNUM(1), re, 1e-12 * re);
  EXPECT_NEAR(FLOWRES.FRICT(1), f, 1e-12 * f);
  double gm =
      std::sqrt(std::abs((9.80665 * rhoi - dpx) / ((1 / rho2 - 1 / rho1) / 2.0 + f / (2 * dh * rhoi))));
  double c = 2 / (f * gm);
  ASSERT_LT(dh * mu1 * c, PERM3);  // below the cap: the blend itself is seen
  EXPECT_NEAR(k1, (2e-11 + dh * mu1 * c) / 2, 1e-12 * k1);
  EXPECT_NEAR(k2, (3e-11 + dh * mu2 * c) / 2, 1e-12 * k2);
  EXPECT_EQ(ELEMTAB.KVERT(1), k1);
  EXPECT_EQ(ELEMTAB.KVERT(2), k2);
}

TEST_F(Fricfac, BlendsNeverExceedTheThirdPermeability) {
  for (i64 mop : {1, 2}) {
    PARAMS.MOP(17) = mop;
    for (double v : {1e-4, 0.05, 5.0}) {
      ELEMTAB.KVERT(1) = 2e-11;
      ELEMTAB.KVERT(2) = 3e-11;
      double k1 = 0, k2 = 0;
      call(k1, k2, v, 10.0);
      EXPECT_LE(k1, PERM3);
      EXPECT_LE(k2, PERM3);
      EXPECT_GT(k1, 0.0);
    }
  }
}

TEST_F(Fricfac, SlowFlowHasFrictionFactorOne) {
  double k1 = 0, k2 = 0;
  call(k1, k2, 1e-9, 10.0);
  EXPECT_EQ(FLOWRES.FRICT(1), 1.0);
}

TEST_F(Fricfac, LightFluidTakesTheMeanOfWellboreAndRockPermeability) {
  par_word(2, 1, IPLIQ, PW_DEN) = 90.0;
  FLOWRES.REYNUM(1) = -1.0;
  double k1 = 7, k2 = 7;
  call(k1, k2, 0.05, 1e4);
  EXPECT_DOUBLE_EQ(k1, (2e-11 + PERM3) / 2);
  EXPECT_DOUBLE_EQ(k2, (3e-11 + PERM3) / 2);
  EXPECT_EQ(FLOWRES.REYNUM(1), -1.0);
  EXPECT_EQ(ELEMTAB.KVERT(1), 2e-11);
}

TEST_F(Fricfac, NoMassFluxOrNoPipeKeepsThePermeabilitiesPassedIn) {
  double rhoi = 0.5 * (par_word(1, 1, IPLIQ, PW_DEN) + par_word(2, 1, IPLIQ, PW_DEN));
  PARAMS.MOP(17) = 2;
  ELEMTAB.KVERT(1) = ELEMTAB.KVERT(2) = 0.0;
  double k1 = 4e-11, k2 = 5e-11;
  call(k1, k2, 0.05, 9.80665 * rhoi);  // gravity balances the pressure gradient: no mass flux
  EXPECT_EQ(k1, 4e-11);
  EXPECT_EQ(k2, 5e-11);
  EXPECT_EQ(ELEMTAB.KVERT(1), 0.0);
  ROCKTAB.PER(3, 1) = 0.0;
  call(k1, k2, 0.05, 1e4);
  EXPECT_EQ(k1, 4e-11);
  EXPECT_FALSE(std::isnan(ELEMTAB.KVERT(1)));
}

TEST_F(Fricfac, ActsOncePerConnectionAndAssembly) {
  STEPSTATE.ITER = 5;
  ff::residuals();  // the Darcy speed of the previous assembly
  double v = std::abs(FLOWRES.VELD(2));
  ASSERT_GT(v, 1.4e-5);
  double kv1 = ELEMTAB.KVERT(1), kv2 = ELEMTAB.KVERT(2);
  double k1 = 0, k2 = 0;
  ff::fake_eos();
  call(k1, k2, v, 3e7 / 2.0, 9.80665);  // one application on the current state
  ASSERT_LT(k1, PERM3);
  ELEMTAB.KVERT(1) = kv1;
  ELEMTAB.KVERT(2) = kv2;
  STEPSTATE.ITER = 1;
  ff::residuals();
  EXPECT_DOUBLE_EQ(ELEMTAB.KVERT(1), k1);
  EXPECT_DOUBLE_EQ(ELEMTAB.KVERT(2), k2);
  EXPECT_EQ(FLOWRES.PERMWB(1), k1);
  // From the fourth iteration of a step on, the permeabilities reached are kept.
  STEPSTATE.ITER = 4;
  ff::residuals();
  EXPECT_DOUBLE_EQ(ELEMTAB.KVERT(1), k1);
}

TEST_F(Fricfac, JacobianHoldsThePermeabilityOfTheFrictionModel) {
  // A flow of some 25 kg/s whose temperature derivative is a millionth of it: increments of
  // 1e-6 keep that derivative above the rounding of the flow.
  ff::set_delx(1e-6);
  STEPSTATE.ITER = 5;
  ff::residuals();
  STEPSTATE.ITER = 1;
  std::string what;
  EXPECT_LT(ff::jacobian_mismatch(&what, 1e-4, 5), 1e-4) << what;
}

}  // namespace test_fricfac
