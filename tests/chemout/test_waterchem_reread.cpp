/// The end-of-run water chemistry is a ready-made water of chemical.inp: the waters that
/// Waterchem writes for the blocks of the example's granite system, read back as the
/// initial water of the same system, speciate to the same totals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chemin/chemin.hpp"
#include "chemout/chemout.hpp"
#include "common/blockchem.hpp"
#include "common/flowchem.hpp"
#include "thermodb/chem_testenv.hpp"

namespace test_waterchem_reread {

/// The example's chemistry input in the run directory, with its waters replaced when given.
void put_inputs(const chemtest::RunDir& run, const std::string& waters = "") {
  run.put("solute.inp", testutil::slurp(testutil::source_path("examples/chem-basic/solute.inp")));
  run.put("thermok.dat", testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat")));
  std::string chem = testutil::slurp(testutil::source_path("examples/chem-basic/chemical.inp"));
  if (!waters.empty()) {
    const std::size_t from = chem.find("# initial and injection waters");
    const std::size_t to = chem.find("# initial mineral zones");
    EXPECT_NE(from, std::string::npos);
    EXPECT_NE(to, std::string::npos);
    chem = chem.substr(0, from) + waters + chem.substr(to);
  }
  run.put("chemical.inp", chem);
}

void read_chemistry() {
  FLOWCHEM.nel = DIMS.NEL;
  READSOLU();
  static Arr1<double, mmin> area, par1;
  static Arr1<i64, MPRI> icon;
  i64 a = 0, b = 0, c = 0;
  init(area, par1, a, b, c, icon);
  prtindex();
}

TEST(WaterChemistry, WrittenWatersReadBackWithTheSameTotals) {
  std::vector<std::vector<double>> totals;
  std::string blocks;
  {
    chemtest::RunDir run("waterchem-write");
    put_inputs(run);
    read_chemistry();
    for (i64 n = 1; n <= DIMS.NEL; ++n) {
      ELEMTAB.TREF(n) = 25.0 + 10.0 * static_cast<double>(n - 1);
      ELEMTAB.PREF(n) = 1.0e5;
    }
    // Block 3 holds a different water: more calcium and carbonate.
    BLOCKCHEM.ctot(3, 3) *= 1.5;
    BLOCKCHEM.ctot(3, 10) *= 1.2;
    chemzones.NWNODE = 2;
    chemzones.IWNODE(1) = 1;
    chemzones.IWNODE(2) = 3;
    for (i64 n : {1, 3}) {
      std::vector<double> t;
      for (i64 k = 1; k <= chemsys.npri; ++k) t.push_back(BLOCKCHEM.ctot(n, k));
      totals.push_back(t);
    }
    FLOWCHEM.TIMETOT = 3.15569e7;
    Waterchem();
    const std::string dump = run.text("chdump.out");
    const std::size_t at = dump.find("\n# Grid block:");
    ASSERT_NE(at, std::string::npos);
    blocks = dump.substr(at + 1);
    EXPECT_NE(dump.find("  Time =  1.000000E+00 yr"), std::string::npos);
  }
  // Each written block, as the one initial water of the system.
  for (std::size_t f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    std::size_t a = 0;
    for (std::size_t k = 0; k < f; ++k) a = blocks.find("*\n", a) + 2;
    std::string one = blocks.substr(a, blocks.find("*\n", a) + 2 - a);
    // The index of the written water becomes 1.
    const std::size_t idx = one.find("(bar)\n") + 6;
    one.replace(idx, 4, "   1");
    chemtest::RunDir run("waterchem-read");
    put_inputs(run, "1 0\n" + one);
    read_chemistry();
    ASSERT_EQ(chemsys.niwat, 1);
    for (i64 k = 2; k <= chemsys.npri; ++k) {
      const double want = totals[f][static_cast<std::size_t>(k - 1)];
      // The totals are written to 7 digits and the speciation converges to TOLCH 1e-5.
      EXPECT_NEAR(BLOCKCHEM.ctot(1, k), want, 1e-5 * std::fabs(want)) << chemsys.name_pri(k).trimmed();
    }
  }
}

}  // namespace test_waterchem_reread
