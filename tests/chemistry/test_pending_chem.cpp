/// The least forms of the services of later versions: the kinetic saturation ratios of a
/// water, the electrical conductivity of a block, and the stops of the models not yet held.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kernel_fixture.hpp"
#include "chemistry/pending_chem.hpp"
#include "common/chemprops.hpp"
#include "common/rxtables.hpp"

namespace {

using namespace kfix;

// Block 4 gets molality 0.01 for species 2 and ionic strength 0.04, and the expected value is the
// record's formula written out by hand. The coefficients differ from one another, so swapping two
// of them changes the result.
TEST(PendingChem, ElectricalConductivityOfABlock) {
  chemtest::RunDir run("eleccond");
  ChemProps& p = chemprops;
  chemsys.npri = 2;
  p.nec = 2;
  p.iec_aq(1) = 2;
  p.iec_aq(2) = 0;  // a record without species adds nothing
  const double k[7] = {1e-3, 0.5, 50.0, 2e-4, 0.1, 20.0, 1.5};
  // The record without species carries 99 in every coefficient, so the sum shifts visibly if that
  // record is not skipped.
  for (int j = 0; j < 7; ++j) p.ec_coef(1, j + 1) = k[j], p.ec_coef(2, j + 1) = 99.0;
  BLOCKCHEM.c(4, 2) = 0.01;
  BLOCKCHEM.ionstr_b(4) = 0.04;
  // s is the square root of the ionic strength 0.04. The formula then gives (65.9 - 23.18 * 0.2 /
  // 1.3) * 0.01, about 0.623.
  const double T = 30.0, s = 0.2;
  eleccond(4, T);
  EXPECT_DOUBLE_EQ(
      BLOCKCHEM.econd(4),
      (k[0] * T * T + k[1] * T + k[2] - (k[3] * T * T + k[4] * T + k[5]) * s / (1 + k[6] * s)) * 0.01);
  // Block 4 still holds the value of the first call, so without records eleccond has to write a
  // zero, not merely return.
  p.nec = 0;
  eleccond(4, T);
  EXPECT_EQ(BLOCKCHEM.econd(4), 0.0);
}

TEST(PendingChem, SaturationRatiosOfTheKineticMineralsOfAWater) {
  chemtest::RunDir run("cr_cp_init");
  ChemSys& s = chemsys;
  s.npri = 2, s.nmequ = 1, s.nmkin = 1;
  RxTables& t = rxtables;
  // The reaction tables number kinetic minerals after the nmequ equilibrium ones, so the mineral
  // is row 2 here but entry 1 in logk, kin and dir.
  t.ncomp_min(2) = 2;
  t.icomp_min(2, 1) = 1, t.stq_min(2, 1) = 1.0;
  t.icomp_min(2, 2) = 2, t.stq_min(2, 2) = -2.0;
  KMin kin{}, dir{}, logk{};
  logk(1) = -3.0;
  KPri cp{};
  cp(1) = 1e-2, cp(2) = 1e-3;
  KGam lg{};
  lg(1) = -0.1, lg(2) = -0.05;
  cr_cp_init(kin, dir, logk, cp, lg);
  // L is the log activity product: -2.1 - 2 * (-3.05) = 4. Taking off log K = -3 leaves 7, a
  // saturation ratio of 1e7.
  const double L = (std::log10(1e-2) - 0.1) - 2.0 * (std::log10(1e-3) - 0.05);
  EXPECT_NEAR(kin(1), std::pow(10.0, L + 3.0), 1e-9 * kin(1));
  EXPECT_EQ(dir(1), kin(1));
}

TEST(PendingChem, ModelsOfLaterVersionsStopWithTheirName) {
  chemtest::RunDir run("pending");
  // The listings are opened before the calls because each stop is recognised by the message it
  // leaves in runlog.out.
  run.open_listings();
  KMin m{};
  KPri p{};
  KPriPri pp{};
  KGam g{};
  KAqx a{};
  static KBlkMinI flips;
  static KBlkMin prev;
  EXPECT_STOPS(cr_cp(1, 1, 298.15, m, m, m, m, m, m, m, m, p, pp, g, a, a, p, 1.0, flips, prev, 0.0, g));
  EXPECT_TRUE(run.has("runlog.out", "Error: kinetic mineral rates are not available in this version - stop"));
  KExc x{};
  KAq q{};
  double e = 0;
  EXPECT_STOPS(cx_ct(x, q, q, 0.3, 1.0, 0.3, 1.0, x, e, 1.0, 1.0));
  EXPECT_TRUE(run.has("runlog.out", "Error: cation exchange in a grid block is not available"));
  KSurfMat sm{};
  KAdsPri dc{};
  KAds ad{};
  KSurf sf{};
  KSurfIdx isa{};
  KAdsIdx ksa{};
  EXPECT_STOPS(admodel(298.15, 0.1, g, ad, sm, sm, sm, sf, ad, dc, sf, sf, p, 1.0, 0, isa, ksa));
  EXPECT_TRUE(run.has("runlog.out", "Error: surface complexation is not available in this version - stop"));
}

}  // namespace
