/// The rock thermal properties: the domain laws of conductivity and heat capacity, the
/// mineral laws, and the values they refuse to write.
#include <gtest/gtest.h>

#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "coupling/medium.hpp"
#include "run/cycit.hpp"

namespace test_rockthermal {

// Checks four property routines on a single block held in static arrays, then the combined call
// rock_thermal_laws on the global tables with two elements. Conductivity and heat capacity are
// overwritten in place: the 9 and 900 that SetUp writes are marks, and a law without a usable
// value must leave them standing. SetUp does not clear the options, the coefficient tables or the
// per-mineral results, which outlive a test, so a test sets the entries it depends on before it
// calls a routine.
struct Thermal : ::testing::Test {
  static Arr1<i64, MNEL> emat;
  static Arr1<i64, MNROCK> opt;
  static Arr1<double, MNROCK> cwet;
  static Arr1<double, MNEL> phi0, phi, tc, tk, cond, heat;
  static Arr2<double, 3, MNROCK> kco;
  static Arr2<double, 4, MNROCK> cco;
  static Arr2<double, MNEL, 4> coef;
  static Arr2<double, MNEL, mmin> pre, vmol, cpm;
  static Arr1<double, mmin> mw, vmin;
  static Arr2<double, mmin, 2> kth;
  static Arr2<double, mmin, 4> cpc;
  void SetUp() override {
    emat(1) = 1;
    cwet(1) = 2.5;
    phi0(1) = phi(1) = 0.2;
    tc(1) = 0, tk(1) = 273.15;
    cond(1) = 9, heat(1) = 900;
    for (i64 m = 1; m <= 2; ++m) pre(1, m) = 0, vmol(1, m) = 0.05, mw(m) = 100;
  }
  void rk_cond() { RKTHCOND(1, emat, opt, cwet, phi0, phi, tc, kco, cond); }
  void rk_heat() { RKHEATCAP(1, emat, opt, tk, cco, coef, heat); }
  void min_cond() { MINTHCOND(1, 2, tk, kth, vmin, pre, vmol, phi0, phi, cond); }
  void min_heat() { MINHEATCAP(1, 2, mw, cpc, cpm, pre, tk, heat, coef); }
};
Arr1<i64, MNEL> Thermal::emat;
Arr1<i64, MNROCK> Thermal::opt;
Arr1<double, MNROCK> Thermal::cwet;
Arr1<double, MNEL> Thermal::phi0, Thermal::phi, Thermal::tc, Thermal::tk, Thermal::cond, Thermal::heat;
Arr2<double, 3, MNROCK> Thermal::kco;
Arr2<double, 4, MNROCK> Thermal::cco;
Arr2<double, MNEL, 4> Thermal::coef;
Arr2<double, MNEL, mmin> Thermal::pre, Thermal::vmol, Thermal::cpm;
Arr1<double, mmin> Thermal::mw, Thermal::vmin;
Arr2<double, mmin, 2> Thermal::kth;
Arr2<double, mmin, 4> Thermal::cpc;

TEST_F(Thermal, DomainConductivityLaws) {
  opt(1) = 1, kco(1, 1) = 350, kco(2, 1) = 1;
  rk_cond();
  EXPECT_DOUBLE_EQ(cond(1), 2.0) << "350/(350 + 0) + 1 at the initial porosity";
  phi(1) = 0.1;  // 0.1 lower: K^1.1
  rk_cond();
  EXPECT_DOUBLE_EQ(cond(1), std::pow(2.0, 1.1));
  opt(1) = 2, kco(1, 1) = 1.25, kco(2, 1) = 0, kco(3, 1) = 0;  // 2.5 / 1.25
  // Back at the initial porosity the exponent is 1 again, so the expected 2.0 is the plain ratio.
  phi(1) = 0.2, tc(1) = 50;
  rk_cond();
  EXPECT_DOUBLE_EQ(cond(1), 2.0);
  opt(1) = 0;
  cond(1) = 9;
  rk_cond();
  EXPECT_EQ(cond(1), 9.0) << "no law: K 1 leaves it";
  // A negative base with the exponent 1.1 makes std::pow return NaN, so cond must keep the 9 left
  // by the call without a law.
  opt(1) = 1, kco(1, 1) = -700, kco(2, 1) = 0;  // K = -2 with a non-integer power: no value
  phi(1) = 0.1;
  rk_cond();
  EXPECT_EQ(cond(1), 9.0);
}

TEST_F(Thermal, DomainHeatCapacityLaws) {
  // Law 1 takes the temperature in kelvin: 800 + 0.5 x 300 = 950, with the last two coefficients
  // at 0.
  opt(1) = 1, cco(1, 1) = 800, cco(2, 1) = 0.5, cco(3, 1) = 0, cco(4, 1) = 0;
  tk(1) = 300;
  rk_heat();
  EXPECT_DOUBLE_EQ(heat(1), 950.0);
  EXPECT_EQ(coef(1, 2), 0.5);
  opt(1) = 2, cco(1, 1) = 100, cco(2, 1) = 500;  // b + a ln T, T in deg C
  // exp(2) deg C makes the logarithm 2, so the result is 500 + 100 x 2 = 700.
  tk(1) = 273.15 + std::exp(2.0);
  rk_heat();
  EXPECT_DOUBLE_EQ(heat(1), 700.0);
  for (double t : {0.0, -5.0}) {
    tk(1) = 273.15 + t;
    // The mark is written again before each call; otherwise the 700 of the valid case would still
    // stand here.
    heat(1) = 900;
    rk_heat();
    EXPECT_EQ(heat(1), 900.0) << t << " deg C: the logarithm has no positive value";
  }
  // A check for a result above 0 alone would let this infinity through, so the value must also be
  // finite. The mark 900 is still in place from the loop.
  cco(1, 1) = -100;  // a negative a at 0 deg C would be +infinity
  tk(1) = 273.15;
  rk_heat();
  EXPECT_EQ(heat(1), 900.0);
}

TEST_F(Thermal, MineralLaws) {
  min_cond();
  min_heat();
  EXPECT_EQ(cond(1), 9.0) << "no minerals: unchanged";
  EXPECT_EQ(heat(1), 900.0);
  pre(1, 1) = 1.0, pre(1, 2) = 3.0;  // volumes 0.05 and 0.15
  kth(1, 1) = 0.5, kth(1, 2) = 0;    // k 2
  kth(2, 1) = 0.25, kth(2, 2) = 0;   // k 4
  min_cond();
  // The volume shares 0.05/0.20 and 0.15/0.20 are the exponents of a weighted geometric mean:
  // 2^0.25 x 4^0.75 = 2^1.75, about 3.36.
  EXPECT_DOUBLE_EQ(cond(1), std::pow(2.0, 0.25) * std::pow(4.0, 0.75));
  cpc(1, 1) = 80, cpc(2, 1) = 120;
  min_heat();
  // shares 1/4 and 3/4 per 0.1 kg/mol: 2.5 and 7.5 mol/kg
  EXPECT_DOUBLE_EQ(heat(1), 2.5 * 80 + 7.5 * 120);
  EXPECT_EQ(cpm(1, 1), 80.0);
  // coef(1,1) receives the sum for the block, 200 + 900 = 1100, while cpm holds the molar value of
  // one mineral.
  EXPECT_DOUBLE_EQ(coef(1, 1), 2.5 * 80 + 7.5 * 120);
  // No value: 1/(a + bT) not above 0, a mineral without molar mass.
  cond(1) = 9, heat(1) = 900;
  kth(1, 1) = -0.5;
  min_cond();
  EXPECT_EQ(cond(1), 9.0);
  // The amounts per kg are divided by the molar mass, so 0 has no finite result. coef is checked
  // as well because the same call writes it.
  mw(2) = 0;
  min_heat();
  EXPECT_EQ(heat(1), 900.0);
  EXPECT_TRUE(std::isfinite(coef(1, 1)));
}

TEST(ThermalCalls, MineralLawsOverwriteTheDomainLawsWhereMineralsAre) {
  // MOP(14) 3 runs both domain laws; MOPR(9) 3 then both mineral laws, in every element that
  // holds minerals (element 1), while element 2 keeps the domain values.
  DIMS.NEL = 2;
  FLOWCHEM.nel = 2;
  PARAMS.MOP(14) = 3;
  OPTIONS.MOPR(9) = 3;
  RockTab& R = ROCKTAB;
  R.CPOPT(1) = 1, R.CPCO(1, 1) = 800, R.CPCO(2, 1) = R.CPCO(3, 1) = R.CPCO(4, 1) = 0;
  R.KTHOPT(1) = 1, R.KTHCO(1, 1) = 350, R.KTHCO(2, 1) = 1, R.CWET(1) = 2.5;
  ChemSys& S = chemsys;
  S.nmin = 1;
  chemprops.mw_min(1) = 100;
  chemprops.cp_min_coef(1, 1) = 90;
  // The mineral conductivity is the reciprocal, 1/0.25 = 4, which differs from the domain value
  // 350/350 + 1 = 2, so the result shows which law wrote last.
  chemprops.kth_min_coef(1, 1) = 0.25;
  for (i64 n = 1; n <= 2; ++n) {
    ELEMTAB.EMAT(n) = 1;
    ELEMTAB.PHI(n) = BLOCKCHEM.phit0(n) = 0.2;
    FLOWCHEM.tc_chem(n) = 0, FLOWCHEM.tk_chem(n) = 273.15;
    BLOCKCHEM.pre(n, 1) = n == 1 ? 1.0 : 0.0;
    BLOCKCHEM.vmol_blk(n, 1) = 0.05;
  }
  rock_thermal_laws(true);
  EXPECT_DOUBLE_EQ(ELEMTAB.SPHEATE(1), 900.0) << "90 J/mol/K per 0.1 kg/mol";
  EXPECT_DOUBLE_EQ(ELEMTAB.CWETE(1), 4.0);
  EXPECT_DOUBLE_EQ(ELEMTAB.SPHEATE(2), 800.0);
  EXPECT_DOUBLE_EQ(ELEMTAB.CWETE(2), 2.0);
  // With false the mineral laws are skipped; element 1 falls from 900 to 800 because the domain
  // law writes its value afresh.
  rock_thermal_laws(false);
  EXPECT_DOUBLE_EQ(ELEMTAB.SPHEATE(1), 800.0) << "at the start of the run the domain laws only";
  // These switches are global, so they go back to 0 for tests that run later in the same process.
  PARAMS.MOP(14) = 0;
  OPTIONS.MOPR(9) = 0;
  S.nmin = 0;
}

}  // namespace test_rockthermal
