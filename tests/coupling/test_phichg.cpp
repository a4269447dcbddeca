/// phichg: the porosity from the mineral changes of a step (exact volumes, the floor, the
/// "NoPor" domain, halite under IE(11)) and the swelling of the swelling minerals judged by
/// each block's own rock domain.
#include <gtest/gtest.h>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "coupling/medium.hpp"

namespace test_phichg {

struct Porosity : ::testing::Test {
  static Arr1<double, MNEL> ionstr_sw;
  static Arr2<double, MNEL, MSWMIN> swfrac;
  double swcrit = 0, swmax = 0;
  /// n blocks of porosity 0.3 in domain 1 ("ROCK1"), minerals calcite, halite, swell_smect.
  void SetUp() override {
    ChemSys& S = chemsys;
    S.nmin = 3;
    S.name_min(1) = "calcite";
    S.name_min(2) = "halite";
    S.name_min(3) = "swell_smect";
    const double vm[] = {0.1, 0.027, 0.2};
    ROCKTAB.NM = 3;
    ROCKTAB.MAT(1) = "ROCK1";
    ROCKTAB.MAT(2) = "NoPor";
    ROCKTAB.MAT(3) = "SWELL";
    ROCKTAB.DROK(1) = 2650, ROCKTAB.POR(1) = 0.3;
    ROCKTAB.DROK(3) = 0.4, ROCKTAB.POR(3) = 0.5;  // Ic 0.4 mol/kg, Smax 0.5
    FLOWCHEM.nel = 4;
    for (i64 n = 1; n <= 4; ++n) {
      ELEMTAB.EMAT(n) = 1;
      ELEMTAB.PHI(n) = 0.3;
      for (i64 m = 1; m <= 3; ++m) {
        chemprops.vmol_min(m) = vm[m - 1];
        BLOCKCHEM.vmol_blk(n, m) = vm[m - 1];
        BLOCKCHEM.pre(n, m) = BLOCKCHEM.preold(n, m) = 0;
        swfrac(n, m) = 0;
      }
    }
    COUPLEWORK.swell_flag = 0;
    OPTIONS.IE(11) = 0;
  }
  void run() { phichg(ELEMTAB.PHIOLD.data(), ionstr_sw, swfrac, swcrit, swmax); }
};
Arr1<double, MNEL> Porosity::ionstr_sw;
Arr2<double, MNEL, MSWMIN> Porosity::swfrac;

TEST_F(Porosity, TheChangeIsTheVolumeOfTheMineralChanges) {
  BLOCKCHEM.preold(1, 1) = 1.0;  // 1 mol/dm3 at 0.1 dm3/mol dissolved completely
  BLOCKCHEM.pre(2, 1) = 0.5;     // 0.05 precipitated
  BLOCKCHEM.preold(2, 1) = 0.0;
  BLOCKCHEM.pre(3, 1) = 100.0;  // more than the pore volume
  run();
  EXPECT_DOUBLE_EQ(ELEMTAB.PHI(1), 0.3 + 0.1);
  EXPECT_DOUBLE_EQ(ELEMTAB.PHI(2), 0.3 - 0.05);
  EXPECT_EQ(ELEMTAB.PHI(3), 1e-30) << "the floor";
  EXPECT_EQ(ELEMTAB.PHI(4), 0.3) << "nothing changed";
}

TEST_F(Porosity, NoPorKeepsItsPorosityWhateverTheCase) {
  ROCKTAB.MAT(3) = "Nopor";
  ELEMTAB.EMAT(1) = 2;
  ELEMTAB.EMAT(2) = 3;
  for (i64 n = 1; n <= 2; ++n) BLOCKCHEM.pre(n, 1) = 1.0;
  run();
  EXPECT_EQ(ELEMTAB.PHI(1), 0.3);
  EXPECT_DOUBLE_EQ(ELEMTAB.PHI(2), 0.2) << "another letter case changes like any domain";
}

TEST_F(Porosity, HaliteIsLeftOutUnderIe11) {
  BLOCKCHEM.pre(1, 2) = 1.0;
  run();
  EXPECT_DOUBLE_EQ(ELEMTAB.PHI(1), 0.3 - 0.027);
  ELEMTAB.PHI(1) = 0.3;
  OPTIONS.IE(11) = 1;
  run();
  EXPECT_EQ(ELEMTAB.PHI(1), 0.3);
}

TEST_F(Porosity, SwellingAsTheIonicStrengthFallsBelowTheCriticalValue) {
  COUPLEWORK.swell_flag = 1;
  for (i64 n = 1; n <= 4; ++n) ELEMTAB.EMAT(n) = 3;
  // Ic to Ic/2 in the step: Smax/2.
  ionstr_sw(1) = 0.4, BLOCKCHEM.ionstr(1) = 0.2;
  // from above Ic to Ic/2: the same, the step starts at Ic.
  ionstr_sw(2) = 0.9, BLOCKCHEM.ionstr(2) = 0.2;
  // Ic/4 rising to Ic/2 with a swollen fraction Smax/2: loses Smax/4.
  ionstr_sw(3) = 0.1, BLOCKCHEM.ionstr(3) = 0.2, swfrac(3, 3) = 0.25;
  // and from 0: stays at 0, not negative.
  ionstr_sw(4) = 0.1, BLOCKCHEM.ionstr(4) = 0.2;
  run();
  EXPECT_DOUBLE_EQ(swfrac(1, 3), 0.25);
  EXPECT_DOUBLE_EQ(BLOCKCHEM.vmol_blk(1, 3), 0.2 / (1 - 0.25));
  EXPECT_DOUBLE_EQ(swfrac(2, 3), 0.25);
  EXPECT_DOUBLE_EQ(swfrac(3, 3), 0.125);
  EXPECT_EQ(swfrac(4, 3), 0.0);
  EXPECT_DOUBLE_EQ(BLOCKCHEM.vmol_blk(4, 3), 0.2);
  for (i64 n = 1; n <= 4; ++n) {
    EXPECT_EQ(ionstr_sw(n), 0.2) << n;
    EXPECT_EQ(swfrac(n, 1), 0.0) << "calcite does not swell";
    EXPECT_EQ(BLOCKCHEM.vmol_blk(n, 1), 0.1);
  }
}

TEST_F(Porosity, SwellingIsJudgedByTheBlocksOwnDomain) {
  COUPLEWORK.swell_flag = 1;
  chemsys.name_min(1) = "SWELL_ILLITE";
  chemsys.name_min(2) = "Swell_x";  // a capital S with lower-case "well": not swelling
  ROCKTAB.NM = 4;
  ROCKTAB.MAT(4) = "swell";
  ROCKTAB.DROK(4) = 0.1, ROCKTAB.POR(4) = 0.2;
  ELEMTAB.EMAT(1) = 3, ELEMTAB.EMAT(2) = 4;
  for (i64 n = 1; n <= 2; ++n) ionstr_sw(n) = 0.3, BLOCKCHEM.ionstr(n) = 0.05;
  // Domains whose values give no swelling: Ic 0, Smax 1.
  ROCKTAB.DROK(1) = 0, ELEMTAB.EMAT(3) = 1;
  ionstr_sw(3) = 0.3, BLOCKCHEM.ionstr(3) = -1;
  ROCKTAB.MAT(2) = "SWEL2", ROCKTAB.DROK(2) = 0.4, ROCKTAB.POR(2) = 1.0, ELEMTAB.EMAT(4) = 2;
  ionstr_sw(4) = 0.3, BLOCKCHEM.ionstr(4) = 0.05;
  run();
  EXPECT_DOUBLE_EQ(swfrac(1, 1), (0.3 - 0.05) * 0.5 / 0.4) << "the block of SWELL: Ic 0.4, Smax 0.5";
  EXPECT_DOUBLE_EQ(swfrac(2, 1), (0.1 - 0.05) * 0.2 / 0.1) << "the block of swell: Ic 0.1, Smax 0.2";
  EXPECT_EQ(swfrac(1, 2), 0.0);
  EXPECT_EQ(swfrac(3, 1), 0.0) << "Ic 0";
  EXPECT_EQ(swfrac(4, 1), 0.0) << "Smax 1";
  EXPECT_EQ(BLOCKCHEM.vmol_blk(4, 1), 0.1);
}

TEST_F(Porosity, NoSwellingDomainNoSwelling) {
  BLOCKCHEM.ionstr(1) = 0.0;
  ionstr_sw(1) = 0.3;
  ELEMTAB.EMAT(1) = 3;
  run();
  EXPECT_EQ(swfrac(1, 3), 0.0);
  EXPECT_EQ(ionstr_sw(1), 0.3);
}

}  // namespace test_phichg
