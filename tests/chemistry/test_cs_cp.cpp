/// cs_cp, cmq_cp and cmq_cp_init: mass action with its cap and floor, the totals and their
/// derivatives against finite differences, the gases held at fixed pressure or in
/// equilibrium, their amounts and derivatives.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kernel_fixture.hpp"
#include "common/rxtables.hpp"

namespace test_cs_cp {

using namespace kfix;

// One state shared by the tests of cs_cp and cmq_cp. A test changes cp and calls again; the
// results land in the same arrays, so values needed for comparison must be copied first.
struct MassAction : ::testing::Test {
  chemtest::RunDir run{"cs_cp"};
  double A = 0, B = 0, C = 0, D = 0;
  KAqx logk_aqx{}, haqx{}, cs{}, gams{}, lgams{};
  KMin logk_min{}, logk_kin{}, sw{}, swk{}, hmin{}, hkin{}, si{}, si_prev{};
  KGas logk_gas{}, hgas{}, fugc{}, CG{}, cmg{}, si_gas{};
  KAds logk_ads{};
  KGam gamp{}, lgamp{};
  KPri cp{}, U2{};
  KPriPri dtdc{};
  KGasPri dgas{};
  double pH = 0, Xh2o = 0.98;
  void SetUp() override {
    load_fixture_system(run);
    assign(25.0, 298.15, 1.0, 1.0, A, B, C, D, logk_aqx, logk_min, logk_gas, logk_ads, logk_kin, sw, swk,
           haqx, hmin, hkin, hgas);
    // a state: molalities and activity coefficients of a calcite water
    const double m[] = {1.0, 5e-9, 4e-4, 9e-4, 1e-3, 1e-3};
    // The order is that of the primary species: 1 is h2o, 2 h+, 3 ca+2, 4 hco3-. The list has six
    // values, so npri must not exceed 6.
    for (i64 i = 1; i <= chemsys.npri; ++i) cp(i) = m[i - 1];
    // A different coefficient for each species makes a mixed-up index show. lgamp must follow
    // gamp, since the routines take both. For h+ 0.8 * 5e-9 = 4e-9, a pH of 8.40.
    for (i64 i = 1; i <= chemsys.npri + 1; ++i) gamp(i) = 0.9 - 0.05 * i, lgamp(i) = std::log10(gamp(i));
    for (i64 j = 1; j <= chemsys.naqx; ++j) gams(j) = 0.8, lgams(j) = std::log10(0.8);
    for (i64 g = 1; g <= chemsys.ngas; ++g) fugc(g) = 0.99;
  }
  void totals() { cs_cp(cs, U2, dtdc, gamp, gams, logk_aqx, cp, Xh2o, pH, lgamp, lgams); }
};

TEST_F(MassAction, SecondarySpeciesFromTheirReactions) {
  totals();
  const i64 j = aqx("caco3(aq)");  // ca+2 + hco3- - h+
  // Q/K gives the activity of the complex; subtracting lgams turns it into a molality.
  const double e = std::log10(cp(3) * gamp(3)) + std::log10(cp(4) * gamp(4)) - std::log10(cp(2) * gamp(2)) -
                   logk_aqx(j) - lgams(j);
  EXPECT_NEAR(cs(j), std::pow(10.0, e), 1e-12 * cs(j));
  EXPECT_DOUBLE_EQ(pH, -std::log10(gamp(2) * cp(2)));
  // the cap at stimax and the floor
  cp(3) = cp(4) = 1e3;
  totals();
  EXPECT_EQ(cs(aqx("cahco3+")), soluctl.stimax);
  // The product of the two would be 1e-400, below the range of a double; the floor keeps the
  // molality positive and its logarithm finite.
  cp(3) = cp(4) = 1e-200;
  totals();
  EXPECT_EQ(cs(aqx("cahco3+")), 1.0e-300);
}

TEST_F(MassAction, DerivativesOfTheTotalsAreThoseOfTheirDefinition) {
  totals();
  const KPri u0 = U2;
  const KPriPri d = dtdc;
  const double h = 1e-7;
  for (i64 k = 1; k <= chemsys.npri; ++k) {
    if (k == chemsys.nw) continue;  // its column: the complexes that hold water, below
    const KPri keep = cp;
    // dtdc is the derivative by ln c, so the step h is added to ln c by multiplying with exp(h).
    // The second term of the tolerance is the rounding error of U2 divided by h.
    cp(k) *= std::exp(h);
    totals();
    for (i64 i = 1; i <= chemsys.npri; ++i)
      EXPECT_NEAR(d(i, k), (U2(i) - u0(i)) / h, 1e-5 * std::fabs(d(i, k)) + 1e-15 * std::fabs(u0(i)) / h)
          << i << " " << k;
    cp = keep;
  }
  // U2, dtdc and cs still belong to the last perturbed state and have to be computed again before
  // they are compared.
  totals();
  EXPECT_DOUBLE_EQ(d(chemsys.nw, chemsys.nw), u0(chemsys.nw));
  // The h+ coefficients are -1 for oh- and +1 for co2(aq).
  EXPECT_NEAR(d(pri("h+"), chemsys.nw), Xh2o * (-cs(aqx("oh-")) + cs(aqx("co2(aq)"))), 1e-15)
      << "the water column holds f of the complexes with water";
  EXPECT_NEAR(u0(chemsys.nw) - Xh2o * H2O_MOL_PER_KG, Xh2o * (cs(aqx("oh-")) - cs(aqx("co2(aq)"))), 1e-13)
      << "water: 55.509 Xh2o plus its share of the complexes";
}

TEST_F(MassAction, WithoutComplexesTheTotalsAreTheMolalities) {
  // chemsys is global, so the count is put back at the end; the EXPECT checks do not return early,
  // so that line is reached.
  const i64 naqx = chemsys.naqx;
  chemsys.naqx = 0;
  totals();
  for (i64 i = 1; i <= chemsys.npri; ++i) {
    EXPECT_DOUBLE_EQ(U2(i), i == chemsys.nw ? H2O_MOL_PER_KG * Xh2o : Xh2o * cp(i));
    // The total is Xh2o c, whose derivative by ln c is the total itself.
    for (i64 k = 1; k <= chemsys.npri; ++k) EXPECT_EQ(dtdc(i, k), i == k ? U2(i) : 0.0) << i << k;
  }
  chemsys.naqx = naqx;
}

TEST_F(MassAction, GasesHeldAtAFixedPressureOrInEquilibrium) {
  const double sg2 = 0.2, sl = 0.8, gasfac = 0.5;
  CG(1) = 0.03;
  chemsys.gas_skip(1) = 1;
  cmq_cp(si, si_prev, CG, cmg, si_gas, cp, gamp, fugc, logk_min, logk_gas, sg2, sl, lgamp, dgas, gasfac);
  // Water enters through its activity gamp(1) alone, without cp(1).
  const double q = std::log10(cp(2) * gamp(2)) + std::log10(cp(4) * gamp(4)) - lgamp(1);  // h+ hco3- - h2o
  EXPECT_EQ(CG(1), 0.03);
  // The held pressure does not follow the water, so the index is the gap between the equilibrium
  // fugacity and the held one, 0.03 * 0.99.
  EXPECT_NEAR(si_gas(1), q - logk_gas(1) - std::log10(0.03 * 0.99), 1e-12);
  for (i64 i = 1; i <= chemsys.npri; ++i) EXPECT_EQ(dgas(1, i), 0.0);
  EXPECT_NEAR(
      si(1),
      std::log10(cp(3) * gamp(3)) + std::log10(cp(4) * gamp(4)) - std::log10(cp(2) * gamp(2)) - logk_min(1),
      1e-12);
  chemsys.gas_skip(1) = 0;
  cmq_cp(si, si_prev, CG, cmg, si_gas, cp, gamp, fugc, logk_min, logk_gas, sg2, sl, lgamp, dgas, gasfac);
  EXPECT_NEAR(CG(1), std::pow(10.0, q - logk_gas(1)) / 0.99, 1e-12 * CG(1));
  EXPECT_EQ(si_gas(1), 0.0);
  // Here the factor is 0.2 / (0.8 * 0.5) = 0.5, so the amount is half of CG.
  EXPECT_DOUBLE_EQ(cmg(1), CG(1) * sg2 / (sl * gasfac));
  // cp did not change between the two calls, so the stored previous index equals the new one.
  EXPECT_EQ(si_prev(1), si(1)) << "the previous call's index";
  // d cmg/d ln c against a finite difference (water column 0)
  const KGasPri d = dgas;
  const double c0 = cmg(1), h = 1e-7;
  for (i64 k = 1; k <= chemsys.npri; ++k) {
    if (k == chemsys.nw) {
      EXPECT_EQ(d(1, k), 0.0);
      continue;
    }
    const KPri keep = cp;
    cp(k) *= std::exp(h);
    cmq_cp(si, si_prev, CG, cmg, si_gas, cp, gamp, fugc, logk_min, logk_gas, sg2, sl, lgamp, dgas, gasfac);
    EXPECT_NEAR(d(1, k), (cmg(1) - c0) / h, 1e-5 * std::fabs(c0) + 1e-18) << k;
    cp = keep;
  }
  // no gas phase: no amount, no derivative
  cmq_cp(si, si_prev, CG, cmg, si_gas, cp, gamp, fugc, logk_min, logk_gas, 0.0, sl, lgamp, dgas, gasfac);
  // The pressure may still be in equilibrium, but the amount is proportional to sg2 and vanishes
  // with it.
  EXPECT_EQ(cmg(1), 0.0);
  for (i64 i = 1; i <= chemsys.npri; ++i) EXPECT_EQ(dgas(1, i), 0.0);
}

TEST_F(MassAction, AWaterTakesThePressuresInEquilibrium) {
  cmq_cp_init(si, si_prev, CG, si_gas, cp, gamp, fugc, logk_min, logk_gas, lgamp);
  const double q = std::log10(cp(2) * gamp(2)) + std::log10(cp(4) * gamp(4)) - lgamp(1);
  // CG is a pressure; times the fugacity coefficient 0.99 it must equal Q/K.
  EXPECT_NEAR(std::log10(CG(1) * 0.99), q - logk_gas(1), 1e-12);
  EXPECT_NEAR(si_gas(1), 0.0, 1e-12);
}

}  // namespace test_cs_cp
