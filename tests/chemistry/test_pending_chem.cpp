/// The least forms of the services of later versions: the electrical conductivity of a block
/// and the stops of the models not yet held.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kernel_fixture.hpp"
#include "chemistry/pending_chem.hpp"
#include "common/chemprops.hpp"
#include "common/rxtables.hpp"

namespace {

using namespace kfix;

TEST(PendingChem, ElectricalConductivityOfABlock) {
  chemtest::RunDir run("eleccond");
  ChemProps& p = chemprops;
  chemsys.npri = 2;
  p.nec = 2;
  p.iec_aq(1) = 2;
  p.iec_aq(2) = 0;  // a record without species adds nothing
  const double k[7] = {1e-3, 0.5, 50.0, 2e-4, 0.1, 20.0, 1.5};
  for (int j = 0; j < 7; ++j) p.ec_coef(1, j + 1) = k[j], p.ec_coef(2, j + 1) = 99.0;
  BLOCKCHEM.c(4, 2) = 0.01;
  BLOCKCHEM.ionstr(4) = 0.04;
  const double T = 30.0, s = 0.2;
  eleccond(4, T);
  EXPECT_DOUBLE_EQ(
      BLOCKCHEM.econd(4),
      (k[0] * T * T + k[1] * T + k[2] - (k[3] * T * T + k[4] * T + k[5]) * s / (1 + k[6] * s)) * 0.01);
  p.nec = 0;
  eleccond(4, T);
  EXPECT_EQ(BLOCKCHEM.econd(4), 0.0);
}

TEST(PendingChem, ModelsOfLaterVersionsStopWithTheirName) {
  chemtest::RunDir run("pending");
  run.open_listings();
  KMin m{};
  KAqx a{};
  KAds ad{};
  KGas gs{};
  double d = 0;
  EXPECT_STOPS(assign_high_PT(25, 298.15, 1, 1, d, d, d, d, a, m, gs, ad, m, m, m, a, m, m, gs));
  EXPECT_TRUE(run.has("runlog.out", "grid database is not available in this version - stop"));
}

}  // namespace
