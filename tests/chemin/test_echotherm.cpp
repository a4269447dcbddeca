/// echotherm: the echo of the thermodynamic data of the kernel's fixture system byte for byte
/// (gfortran's rendering) with the native database and with its grid twin, the reference log K
/// of every reaction, the dV block, and classes without reactions.
#include <gtest/gtest.h>

#include <string>

#include "chemin/chemin.hpp"
#include "chemistry/kernel_fixture.hpp"
#include "common/ptgrid.hpp"
#include "thermodb/pz_texts.hpp"

namespace test_echotherm {

using chemtest::RunDir;

// Holds the four reference arrays that echotherm fills. They start zeroed, so a value found after
// echo() was written by that call.
struct Refs {
  KAqx aqx{};
  KMin min{};
  KGas gas{};
  KAds ads{};
  void echo() { echotherm(aqx, min, gas, ads); }
};

TEST(Echotherm, NativeDatabaseByteForByte) {
  RunDir run{"echo"};
  // Loading the fixture already writes the echo to chemical.out, which is why the text is checked
  // before echo() is called.
  kfix::load_fixture_system(run);
  EXPECT_TRUE(run.has("chemical.out", " SUMMARY OF THERMODYNAMIC DATA FOR THE CHEMICAL SYSTEM\n\n" +
                                          pztext::block("echotherm_native") + "\n---"))
      << run.text("chemical.out");
  // A second, direct call, made for the reference arrays that the loading does not hand back.
  Refs r;
  r.echo();
  for (const char* n : {"oh-", "co2(aq)", "co3-2", "cahco3+", "caco3(aq)"})
    EXPECT_NEAR(r.aqx(kfix::aqx(n)), kfix::oracle(std::string("logk25_") + n), 1e-10) << n;
  EXPECT_NEAR(r.min(1), kfix::oracle("logk25_calcite"), 1e-10);
}

TEST(Echotherm, GridDatabaseByteForByte) {
  RunDir run{"echo-grid"};
  kfix::load_grid_twin(run);
  EXPECT_TRUE(run.has("chemical.out", " SUMMARY OF THERMODYNAMIC DATA FOR THE CHEMICAL SYSTEM\n\n" +
                                          pztext::block("echotherm_grid") + "\n---"))
      << run.text("chemical.out");
  Refs r;
  r.echo();
  const PtGrid& g = ptgrid;
  const i64 oh = kfix::aqx("oh-");
  EXPECT_EQ(r.aqx(oh), g.logk_ptgrid_aqx(2, 1, oh)) << "node (2, 1) at 60 C, under the label 25";
  EXPECT_EQ(r.gas(1), g.logk_ptgrid_gas(1, 1, 1)) << "the first point of the liquid-vapour line";
  // The options are global and outlive the test: left set, the grid database would stay selected
  // for the tests that follow.
  OPTIONS.MOPR(17) = 0;
}

TEST(Echotherm, TheDvBlockListsReactionsWithAFirstCoefficient) {
  RunDir run{"echo-dv"};
  kfix::load_fixture_system(run);
  RxTables& t = rxtables;
  // Coefficients 2 to 5 of the first complex are set while the first stays zero, which has to keep
  // oh- out of the block.
  for (i64 k = 2; k <= 5; ++k) t.dv_aqx(1, k) = 3.0;
  t.dv_min(1, 1) = -36.9;
  // Starts the listing afresh, so that the search below meets the echo with the changed
  // coefficients and not the one from loading.
  run.open_listings();
  Refs r;
  r.echo();
  const std::string co = run.text("chemical.out");
  const std::size_t dv = co.find(" dV interpolation coefficients");
  ASSERT_NE(dv, std::string::npos);
  // Cuts out the dV block alone, because oh- and calcite also stand in the other tables of the
  // listing.
  const std::string block = co.substr(dv, co.find(" Derived Species Reactions") - dv);
  EXPECT_EQ(block.find(" oh-  "), std::string::npos) << "w1 = 0: no line whatever w2..w5 hold";
  EXPECT_NE(block.find(" calcite              -3.6900E+01  0.0000E+00"), std::string::npos) << block;
  for (i64 k = 2; k <= 5; ++k) t.dv_aqx(1, k) = 0.0;
  t.dv_min(1, 1) = 0.0;
}

TEST(Echotherm, ClassesWithoutReactionsHaveNoTable) {
  RunDir run{"echo-empty"};
  kfix::load_fixture_system(run);
  chemsys.ngas = 0;
  // The loading echoed a gas table while ngas was 1; without a fresh listing the absence check
  // would find that one.
  run.open_listings();
  Refs r;
  r.echo();
  EXPECT_FALSE(run.has("chemical.out", "Gas Reactions"));
  EXPECT_FALSE(run.has("chemical.out", "Surface Adsorption Reactions"));
  EXPECT_TRUE(run.has("chemical.out", " Mineral Reactions"));
  // Puts the global count back to the fixture's single gas.
  chemsys.ngas = 1;
}

}  // namespace test_echotherm
