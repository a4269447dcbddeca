/// rsfarea: the reactive surface areas of the kinetic minerals of a block for each form of
/// the area input, the seed volume of an absent mineral, the grain term, the entries it
/// leaves, and the shared area of a mineral group.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kinetics.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/minkin.hpp"

namespace test_rsfarea {

struct Area : ::testing::Test {
  KMin area{};
  const double f1 = 1.0 / (1000 * 1.0 * 0.3), f2 = 0.7;
  /// Two kinetic minerals (minerals 2, 3) after one equilibrium mineral, block 1.
  void SetUp() override {
    ChemSys& S = chemsys;
    S = ChemSys{};
    S.nmequ = 1, S.nmkin = 2, S.nmin = 3;
    BlockChem& B = BLOCKCHEM;
    for (i64 k = 1; k <= 2; ++k) {
      B.pre(1, 1 + k) = 0;
      B.vmol_blk(1, 1 + k) = 0.05;
      B.min_off(1, 1 + k) = 0;
      B.imflg_blk(1, k) = 0;
      B.rsa_zone(1, k) = 100.0;
      B.grain_r(1, k) = B.grain_r3(1, k) = 0;
      B.ngrain(1, k) = 1;
      minkin_tab.vf0_p(k) = 0;
    }
  }
  void run() { rsfarea(1, area, f1, f2); }
};

TEST_F(Area, PerVolumeOfMineralAndPerVolumeOfMedium) {
  BLOCKCHEM.pre(1, 2) = 2.0;  // vf = 0.1
  minkin_tab.vf0_p(2) = 0.01;
  BLOCKCHEM.imflg_blk(1, 2) = 0;
  run();
  EXPECT_DOUBLE_EQ(area(1), f1 * 0.1 * 100.0);
  EXPECT_DOUBLE_EQ(area(2), f1 * 0.01 * 100.0) << "absent: the seed volume, not zero";
  BLOCKCHEM.imflg_blk(1, 1) = BLOCKCHEM.imflg_blk(1, 2) = 3;
  run();
  EXPECT_DOUBLE_EQ(area(1), f1 * 100.0) << "per volume of medium, whatever the amount";
  EXPECT_DOUBLE_EQ(area(2), f1 * 100.0);
  minkin_tab.vf0_p(2) = 0;
  BLOCKCHEM.imflg_blk(1, 2) = 0;
  run();
  EXPECT_DOUBLE_EQ(area(2), f1 * 1e-15 * 100.0) << "a seed of 0 is 1e-15";
}

TEST_F(Area, EntriesItLeaves) {
  area(1) = 0.25, area(2) = 4.0;
  BLOCKCHEM.min_off(1, 2) = 1;
  BLOCKCHEM.imflg_blk(1, 2) = 4;
  run();
  EXPECT_EQ(area(1), 0.25);
  EXPECT_EQ(area(2), 4.0);
}

TEST_F(Area, GrainTerm) {
  BlockChem& B = BLOCKCHEM;
  B.pre(1, 2) = 2.0;  // V = 0.1
  B.grain_r(1, 1) = 1e-3;
  B.grain_r3(1, 1) = 1e-9;
  B.ngrain(1, 1) = 1;
  run();
  EXPECT_DOUBLE_EQ(area(1), f1 * 0.1 * 100.0) << "exactly one grain: no grain term";
  B.ngrain(1, 1) = 1000;
  run();
  const double o = 1.5707963268 / std::cbrt(0.125 * 0.1 / 1000);
  EXPECT_DOUBLE_EQ(area(1), f1 * 0.1 * (o + 100.0));
  // Absent, with a grain volume: the grain number follows the seed volume.
  B.pre(1, 2) = 0;
  minkin_tab.vf0_p(1) = 0.01;
  run();
  EXPECT_DOUBLE_EQ(B.ngrain(1, 1), 0.125 * 0.01 / 1e-9);
  // Without a grain volume there is no grain term (and no division by it).
  B.grain_r3(1, 1) = 0;
  B.ngrain(1, 1) = 1000;
  run();
  EXPECT_DOUBLE_EQ(area(1), f1 * 0.01 * 100.0);
  EXPECT_EQ(B.ngrain(1, 1), 1000.0);
}

TEST_F(Area, AGroupSharesTheAreaOfItsMembersPresent) {
  ChemSys& S = chemsys;
  S.nss = 1;
  S.ss_nend(1) = 2;
  S.ss_member(1, 1) = 2, S.ss_member(1, 2) = 3;
  BlockChem& B = BLOCKCHEM;
  B.imflg_blk(1, 1) = B.imflg_blk(1, 2) = 3;
  B.rsa_zone(1, 1) = 2.0 / f1, B.rsa_zone(1, 2) = 3.0 / f1;  // areas 2 and 3
  B.pre(1, 2) = 1.0;
  run();
  EXPECT_DOUBLE_EQ(area(1), 2.0);
  EXPECT_DOUBLE_EQ(area(2), 2.0);
  B.pre(1, 2) = 0;
  run();
  EXPECT_DOUBLE_EQ(area(1), 5.0);
  EXPECT_DOUBLE_EQ(area(2), 5.0);
  S.nss = 0;
}

}  // namespace test_rsfarea
