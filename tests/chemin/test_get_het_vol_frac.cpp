/// get_het_vol_frac: the mineral volume fractions of min_volf.inp, record k to grid block k,
/// into mineral amounts (the molar volume of the mineral, also in blocks without a mineral
/// zone), grains by each block's own grain radius, the surface-area input of each block's
/// own zone, the inert solid; min_volf.out byte for byte (gfortran's rendering, 47 minerals
/// continue on a second line); the faults of the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "chemin/chemin.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/minkin.hpp"
#include "thermodb/chem_testenv.hpp"
#include "thermodb/pz_texts.hpp"

namespace test_get_het_vol_frac {

using chemtest::RunDir;

Arr1<double, MINITW> AREA, PAR1;

/// nmin minerals, the last one kinetic (twin of mineral 1), in nel blocks of porosity 0.25
/// (0.2 at the start of the run).
struct HetVolFrac : ::testing::Test {
  RunDir run{"volf"};
  void setup(i64 nmin, i64 nel) {
    run.open_listings();
    ChemSys& s = chemsys;
    s.nmin = nmin, s.nmkin = 1, s.nmequ = nmin - 1;
    s.ikin_eqtwin(1) = 1;
    minkin_tab.vf0_p(1) = 1e-6;
    FLOWCHEM.nel = nel;
    for (i64 m = 1; m <= nmin; ++m) chemprops.vmol_min(m) = 0.01 * m, chemprops.mw_min(m) = 100.0;
    BlockChem& b = BLOCKCHEM;
    for (i64 n = 1; n <= nel; ++n) {
      ELEMTAB.PHI(n) = 0.25;
      ELEMCOPY.PHICPY(n, 1) = 0.2;
      for (i64 m = 1; m <= nmin; ++m) b.vmol_blk(n, m) = 0.0;  // no mineral zone
      b.grain_r(n, 1) = n == 1 ? 1e-3 : 0.0;
      b.imflg_blk(n, 1) = n == 1 ? 0 : 2;  // block 2: an area divided by 1 - porosity, as its zone did
      b.area_blk(n, 1) = 7.5 * n;
    }
    AREA(1) = 1e6, PAR1(1) = 0.5;  // the last zone's values: not every block's
  }
};

/// The fractions of tools/oracles/pitzer_texts.py's min_volf block.
double frac(int k, int m) { return 0.01 * ((m + k) % 7) + 0.001 * m; }

TEST_F(HetVolFrac, FractionsIntoTheBlocksAndTheEcho) {
  setup(47, 2);
  std::string in = "block  fractions of 47 minerals\n";
  for (int k = 0; k < 2; ++k) {
    in += k == 0 ? "A1  1 " : "A1  2 ";
    for (int m = 0; m < 47; ++m) {
      char v[32];
      std::snprintf(v, sizeof v, " %.6g", frac(k, m));
      in += v;
    }
    in += "\n";
  }
  run.put("min_volf.inp", in);
  get_het_vol_frac(AREA, PAR1);
  EXPECT_EQ(run.text("min_volf.out"), pztext::block("min_volf_out"));
  const BlockChem& b = BLOCKCHEM;
  const double w = 1.0 - 0.2;
  EXPECT_NEAR(b.pre(2, 5), frac(1, 4) / 0.05 * w, 1e-14)
      << "record 2 to block 2, the molar volume of the mineral";
  EXPECT_EQ(b.pre0(2, 5), b.pre(2, 5));
  EXPECT_EQ(b.preold(2, 5), b.pre(2, 5));
  EXPECT_EQ(b.vmol_blk(2, 5), 0.05);
  EXPECT_EQ(b.pre(1, 1), 0.0) << "the equilibrium twin of the kinetic mineral";
  EXPECT_EQ(b.pre0(1, 1), 0.0);
  double sum = 0.0;
  for (int m = 0; m < 47; ++m) sum += frac(0, m);
  EXPECT_NEAR(b.pre0(1, 48), (1.0 - sum) * w, 1e-14) << "the inert solid (negative: fractions above 1)";
  // grains by each block's own radius: block 2 has none
  const double vf = b.pre(1, 47) * 0.47, a = 1e-6 * 0.75;
  EXPECT_NEAR(b.ngrain(1, 1), std::max(1.0, 0.125 * a / 1e-9) * a / std::max(a, vf), 1e-9);
  EXPECT_EQ(b.ngrain(2, 1), 1.0);
  EXPECT_EQ(b.area_blk(1, 1), 7.5) << "the area input of the block's own zone";
  EXPECT_EQ(b.area_blk(2, 1), 15.0) << "IMFLG 2: the mineral zone's rule, not the area over amax";
}

TEST_F(HetVolFrac, FractionsSummingToOneLeaveNoInertSolidAndZeroFractionsNoDivision) {
  setup(2, 1);
  run.put("min_volf.inp", "header\nX   9  1.0 0.0\n");
  get_het_vol_frac(AREA, PAR1);
  const BlockChem& b = BLOCKCHEM;
  EXPECT_EQ(b.pre0(1, 3), 0.0);
  EXPECT_EQ(b.pre(1, 2), 0.0);
  const double a = 1e-6 * 0.75;
  EXPECT_NEAR(b.ngrain(1, 1), std::max(1.0, 0.125 * a / 1e-9), 1e-9)
      << "vf = 1e-15 for an absent kinetic mineral";
  EXPECT_TRUE(std::isfinite(b.ngrain(1, 1)));
}

TEST_F(HetVolFrac, FaultsOfTheFile) {
  setup(2, 2);
  EXPECT_STOPS(get_het_vol_frac(AREA, PAR1));
  EXPECT_TRUE(run.has("runlog.out", "Error: the file min_volf.inp does not exist - stop"));
  run.put("min_volf.inp", "header\nA1  1  0.5 0.5\n");
  EXPECT_STOPS(get_het_vol_frac(AREA, PAR1));
  EXPECT_TRUE(run.has("runlog.out",
                      "Error reading min_volf.inp: the file ends at grid block      2 of      2 - stop"));
  run.put("min_volf.inp", "header\nA1  1  0.5 0.5\nA1  2  0.5\n");
  EXPECT_STOPS(get_het_vol_frac(AREA, PAR1));
  EXPECT_TRUE(run.has("runlog.out",
                      "Error reading min_volf.inp: record      3 (grid block      2) does not hold   2"));
}

}  // namespace test_get_het_vol_frac
