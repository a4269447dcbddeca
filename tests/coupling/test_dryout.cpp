/// Dry-out: the blocks DRY_MAP marks and the solutes it stores (the water that vanished and
/// what the liquid brings from a wet neighbour), and the salts DRY_MIN precipitates from
/// them (halite from a store of sodium and chloride, the list order of shared ions, the
/// balance of residue and precipitate, a salt with a product among its components).
#include <gtest/gtest.h>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/medium.hpp"

namespace test_dryout {

/// Primary species h2o 1, h+ 2, na+ 3, cl- 4, k+ 5; salts halite (na, cl), sylvite (k, cl).
struct Dry : ::testing::Test {
  void SetUp() override {
    ChemSys& S = chemsys;
    S = ChemSys{};
    S.npri = S.npaq = 5, S.nw = 1, S.nh = 2;
    S.nmin = 2;
    S.nsalt = 2;
    S.isalt_list(1) = 1, S.isalt_list(2) = 2;
    RxTables& T = rxtables;
    T.ncomp_min(1) = 2, T.icomp_min(1, 1) = 3, T.stq_min(1, 1) = 1, T.icomp_min(1, 2) = 4,
    T.stq_min(1, 2) = 1;
    T.ncomp_min(2) = 2, T.icomp_min(2, 1) = 5, T.stq_min(2, 1) = 1, T.icomp_min(2, 2) = 4,
    T.stq_min(2, 2) = 1;
    DIMS.NEL = 3, DIMS.NPH = 3, DIMS.NCON = 0;
    soluctl.SLMINC = 0.01;
    STEPSTATE.DELTEX = 100;
    for (i64 n = 1; n <= 3; ++n) {
      ELEMTAB.EVOL(n) = 2.0;
      ELEMTAB.PHIOLD(n) = 0.5;
      FLOWCHEM.SLOLD(n) = FLOWCHEM.sl_chem(n) = 0.8;
      for (i64 k = 1; k <= 5; ++k) BLOCKCHEM.ut(n, k) = BLOCKCHEM.utold(n, k) = BLOCKCHEM.dryresold(n, k) = 0;
      for (i64 m = 1; m <= 2; ++m) BLOCKCHEM.pre(n, m) = 0;
    }
  }
  /// Connection 1 between blocks 1 and 2, Darcy velocity v of the liquid (> 0: 2 into 1).
  void connect(double v) {
    DIMS.NCON = 1;
    CONNTAB.NEX1(1) = 1, CONNTAB.NEX2(1) = 2;
    CONNTAB.AREA(1) = 0.5;
    ADVFAC(1) = 1;
    VDARCY(2, 1) = v;
  }
  double store(i64 n, i64 k) const { return COUPLEWORK.drystore(n, k); }
  void precipitate() { DRY_MIN(BLOCKCHEM.dryres, BLOCKCHEM.dryresold, COUPLEWORK.drymin); }
};

TEST_F(Dry, ABlockThatDriesOutStoresWhatItsWaterHeld) {
  FLOWCHEM.SLOLD(1) = 0.5, FLOWCHEM.sl_chem(1) = 0.01;  // exactly SLMINC: dried out
  BLOCKCHEM.utold(1, 3) = 2.0;
  FLOWCHEM.SLOLD(2) = FLOWCHEM.sl_chem(2) = 0.005;  // dry in both steps, no neighbour
  DRY_MAP();
  EXPECT_EQ(COUPLEWORK.drymark(1), 1);
  EXPECT_DOUBLE_EQ(store(1, 3), 2.0 * (0.5 - 0.01) * 0.5);
  EXPECT_EQ(COUPLEWORK.drymark(2), 0);
  EXPECT_EQ(store(2, 3), 0.0);
  EXPECT_EQ(COUPLEWORK.drymark(3), 0);
  BLOCKCHEM.dryresold(2, 3) = 0.7;
  precipitate();
  EXPECT_EQ(BLOCKCHEM.dryres(2, 3), 0.7) << "its residue unchanged";
}

TEST_F(Dry, TheLiquidBringsSolutesIntoItsDrySide) {
  FLOWCHEM.SLOLD(1) = FLOWCHEM.sl_chem(1) = 0.0;  // dry, block 2 wet
  BLOCKCHEM.ut(2, 3) = 0.4;
  connect(1e-5);  // from 2 into 1: 0.5 m2 x 100 s x 1e-5 m/s = 5e-4 m3
  DRY_MAP();
  EXPECT_EQ(COUPLEWORK.drymark(1), 1);
  EXPECT_DOUBLE_EQ(store(1, 3), 0.4 * 5e-4 / 2.0);
  EXPECT_EQ(COUPLEWORK.drymark(2), 0);
  connect(-1e-5);  // leaving the dry block: marked, nothing added
  DRY_MAP();
  EXPECT_EQ(COUPLEWORK.drymark(1), 1);
  EXPECT_EQ(store(1, 3), 0.0);
  ELEMTAB.EVOL(1) = 0;  // a dry side without volume holds nothing
  connect(1e-5);
  DRY_MAP();
  EXPECT_EQ(store(1, 3), 0.0);
  ELEMTAB.EVOL(1) = 2.0;
  FLOWCHEM.sl_chem(2) = FLOWCHEM.SLOLD(2) = 0.0;  // both dry: the connection adds nothing
  DRY_MAP();
  EXPECT_EQ(store(1, 3), 0.0);
  EXPECT_EQ(COUPLEWORK.drymark(1), 0);
}

TEST_F(Dry, HaliteFromAStoreOfSodiumAndChloride) {
  chemsys.nsalt = 1;
  FLOWCHEM.SLOLD(1) = 0.5, FLOWCHEM.sl_chem(1) = 0.0;
  BLOCKCHEM.utold(1, 3) = 2.0 / 0.25, BLOCKCHEM.utold(1, 4) = 1.5 / 0.25;  // store 2 Na, 1.5 Cl
  DRY_MAP();
  precipitate();
  EXPECT_DOUBLE_EQ(COUPLEWORK.drymin(1, 1), 1.5);
  EXPECT_DOUBLE_EQ(BLOCKCHEM.pre(1, 1), 1.5);
  EXPECT_DOUBLE_EQ(BLOCKCHEM.dryres(1, 3), 0.5);
  EXPECT_DOUBLE_EQ(BLOCKCHEM.dryres(1, 4), 0.0);
  for (i64 k = 3; k <= 4; ++k)
    EXPECT_DOUBLE_EQ(BLOCKCHEM.dryres(1, k) + COUPLEWORK.drymin(1, 1), store(1, k))
        << "residue + precipitate = store";
  EXPECT_EQ(BLOCKCHEM.pre(2, 1), 0.0) << "an unmarked block keeps its minerals";
}

TEST_F(Dry, TheListOrderDecidesTheSharedIons) {
  FLOWCHEM.SLOLD(1) = 0.5, FLOWCHEM.sl_chem(1) = 0.0;
  for (i64 k = 3; k <= 5; ++k) BLOCKCHEM.utold(1, k) = 4.0;  // store 1 Na, 1 Cl, 1 K
  DRY_MAP();
  precipitate();
  EXPECT_DOUBLE_EQ(COUPLEWORK.drymin(1, 1), 1.0) << "halite first takes all the chloride";
  EXPECT_EQ(COUPLEWORK.drymin(1, 2), 0.0);
  chemsys.isalt_list(1) = 2, chemsys.isalt_list(2) = 1;
  BLOCKCHEM.pre(1, 1) = 0;
  DRY_MAP();
  precipitate();
  EXPECT_DOUBLE_EQ(COUPLEWORK.drymin(1, 2), 1.0) << "the other order: sylvite";
  EXPECT_EQ(COUPLEWORK.drymin(1, 1), 0.0);
  // Sum over the salts of the stoichiometry times the precipitate plus the residue is the store.
  for (i64 k = 3; k <= 5; ++k) {
    double bound = 0;
    for (i64 m = 1; m <= 2; ++m)
      for (i64 r = 1; r <= rxtables.ncomp_min(m); ++r)
        if (rxtables.icomp_min(m, r) == k) bound += rxtables.stq_min(m, r) * COUPLEWORK.drymin(1, m);
    EXPECT_DOUBLE_EQ(BLOCKCHEM.dryres(1, k) + bound, store(1, k)) << k;
  }
}

TEST_F(Dry, ASaltWithAProductAmongItsComponents) {
  // halite written with a negative coefficient of k+: the minimum is over its reactants.
  chemsys.nsalt = 1;
  RxTables& T = rxtables;
  T.ncomp_min(1) = 3, T.icomp_min(1, 3) = 5, T.stq_min(1, 3) = -0.5;
  FLOWCHEM.SLOLD(1) = 0.5, FLOWCHEM.sl_chem(1) = 0.0;
  BLOCKCHEM.utold(1, 3) = 8.0, BLOCKCHEM.utold(1, 4) = 6.0;  // 2 Na, 1.5 Cl, no K
  DRY_MAP();
  precipitate();
  EXPECT_DOUBLE_EQ(COUPLEWORK.drymin(1, 1), 1.5);
  EXPECT_DOUBLE_EQ(BLOCKCHEM.dryres(1, 5), 0.75) << "the product joins the residue";
}

}  // namespace test_dryout
