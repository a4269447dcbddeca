/// The mineral zones of chemical.inp: volume and mass fractions, the inert solid, exclusions,
/// zones by number and by rock name, the grains and the surface-area table of the kinetic
/// minerals, an empty block, an unknown mineral.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kernel_fixture.hpp"
#include "common/chemprops.hpp"
#include "common/minkin.hpp"

namespace test_init_minzones {

using namespace kfix;

// Builds a chemical.inp whose mineral-zone block differs from test to test, runs init on it and
// checks what each grid block received. A test sets the zone text and the zone numbers of the
// blocks first, then calls read(), which writes the input files, runs init and looks up the two
// minerals. The results are left in globals, with BLOCKCHEM holding the amounts per block and
// mineral, and a value placed there before read() shows whether init touches it.
struct MinZones : ::testing::Test {
  chemtest::RunDir run{"minzones"};
  Inp inp;
  i64 cal = 0, hal = 0;
  Arr1<double, mmin> area{}, par1{};
  void SetUp() override {
    controls(300, 1e-10, 1e-12);
    set_flow_state(5, 25.0, 2);  // blocks 1, 2 in ROCK1; 3, 4, 5 in ROCK2
    // halite as the kinetic mineral 1 (mineral 2)
    inp.minerals = "'calcite' 0 0 0 0\n0.0 0.0 0.0\n'halite' 1 0 0 0\n1.0e-8 0 1.0 1.0 0.0 0 0 0\n*\n";
    inp.waters = {water(1, 25.0, 1.0,
                        fixture_rows(row("h+", 4, 1e-7, 1e-7), row("ca+2", 1, 1e-4, 1e-4),
                                     row("hco3-", 1, 2e-4, 2e-4), 1e-3, 1e-3))};
  }
  // cal and hal are 0 until this returns, so vmol() and checks by mineral belong after it. Input
  // set later than this call has no effect on the results.
  void read() {
    run.put("chemical.inp", inp.text());
    run.put("thermok.dat", fixture_db());
    soluctl.dbname(1).set("thermok.dat");
    i64 a = 0, b = 0, c = 0;
    static Arr1<i64, MPRI> icon;
    init(area, par1, a, b, c, icon);
    cal = mineral("calcite"), hal = mineral("halite");
  }
  bool co(const std::string& s) const { return run.has("chemical.out", s); }
  double vmol(i64 m) const { return chemprops.vmol_min(m); }
};

TEST_F(MinZones, VolumeFractionsGiveTheAmountsAndTheInertSolid) {
  // Each mineral record holds a name, a fraction and a flag. Halite is kinetic, so a further
  // record follows with grain radius 0, surface area 5 and area code 1; calcite has none.
  inp.minzones = "1\n1\n'calcite' 0.2 0\n'halite' 0.1 0\n0.0 5.0 1\n*\n";
  for (i64 n = 1; n <= 5; ++n) chemzones.IZMI(n) = n <= 3 ? 1 : 0;
  read();
  const BlockChem& b = BLOCKCHEM;
  const double w = 0.7;  // 1 - phit0
  for (i64 n = 1; n <= 3; ++n) {
    // The fraction is one of the solid, and the solid fills 0.7 of the block. For halite, at
    // 0.027015 L/mol, the same formula gives 0.1 / 0.027015 x 0.7 = 2.59 mol per litre of medium.
    EXPECT_DOUBLE_EQ(b.pre(n, cal), 0.2 / vmol(cal) * w) << n;
    EXPECT_EQ(b.pre0(n, cal), b.pre(n, cal));
    EXPECT_EQ(b.preold(n, cal), b.pre(n, cal));
    EXPECT_EQ(b.vmol_blk(n, hal), vmol(hal));
    // The slot after the last mineral holds the solid that no record names, as a volume and not in
    // moles: 0.7 x 0.7 = 0.49.
    EXPECT_DOUBLE_EQ(b.pre0(n, chemsys.nmin + 1), w * (1.0 - 0.3)) << "the inert solid";
    EXPECT_EQ(b.min_off(n, cal), 0);
  }
  EXPECT_EQ(b.pre(4, cal), 0.0) << "no zone: nothing changed";
  EXPECT_DOUBLE_EQ(b.pre0(4, chemsys.nmin + 1), 0.7) << "but every block's inert solid is set";
  EXPECT_TRUE(
      co("\nMINERAL ZONE=   1\n# mineral         vol.frac.    equil/kinetic\n"
         "calcite              2.00000E-01    0\nhalite               1.00000E-01    1\n"
         " 0.0000E+00 5.00000E+00    1\n \n# Sum of mineral volume fractions in zone:  3.00000E-01\n"));
  EXPECT_TRUE(co("\n     Number of mineral zones:   1\n\n"));
  EXPECT_EQ(area(1), 5.0) << "the last zone's kinetic values go back to the caller";
}

TEST_F(MinZones, AMassFractionIsConvertedWithEachBlocksSolidDensity) {
  // The minus sign marks a mass fraction; its size is 0.1.
  inp.minzones = "1\n1\n'calcite' -0.1 0\n*\n";
  // Block 2 gets its own density so that the two blocks must end up with different amounts.
  ELEMCOPY.rho_solid(2) = 2.0;
  read();
  const BlockChem& b = BLOCKCHEM;
  const double mw = chemprops.mw_min(cal);
  EXPECT_TRUE(
      co("calcite             " + fio::format("(ES12.5)", {0.1 * 2650 * vmol(cal) / mw}) + "    0\n"));
  // The sum adds the 0.1 as given, while the line above it shows the fraction converted with a
  // density of 2650 g/L.
  EXPECT_TRUE(co("# Sum of mineral volume fractions in zone:  1.00000E-01\n"));
  for (i64 n : {1, 2}) {
    const double vf = 0.1 * 1000 * vmol(cal) / mw * ELEMCOPY.rho_solid(n);
    // The molar volume cancels out: block 2 holds 0.1 x 1000 x 2.0 x 0.7 = 140 g of calcite per
    // litre of medium, divided by the molecular weight.
    EXPECT_NEAR(b.pre(n, cal), vf / vmol(cal) * 0.7, 1e-12) << n;
    EXPECT_NEAR(b.pre0(n, chemsys.nmin + 1), 0.7 * (1.0 - vf), 1e-12) << "the converted fraction: " << n;
  }
  EXPECT_NE(b.pre(1, cal), b.pre(2, cal));
}

TEST_F(MinZones, AnExclusionHoldsOnlyInItsZone) {
  // The flag 2 on calcite in zone 1 is the exclusion. Zone 2 does not list calcite at all, and its
  // blocks stay without one.
  inp.minzones = "2\n1\n'calcite' 0.1 2\n*\n2\n'halite' 0.1 0\n0.0 1.0 1\n*\n";
  for (i64 n = 1; n <= 5; ++n) chemzones.IZMI(n) = n <= 2 ? 1 : 2;
  read();
  for (i64 n = 1; n <= 5; ++n) EXPECT_EQ(BLOCKCHEM.min_off(n, cal), n <= 2 ? 1 : 0) << n;
}

TEST_F(MinZones, AZoneGivenWithARockName) {
  // A negative zone number announces a rock name; the blocks of that rock receive the number
  // without its sign.
  inp.minzones = "1\n-2 ROCK2\n'calcite' 0.1 0\n*\n";
  for (i64 n = 1; n <= 5; ++n) chemzones.IZMI(n) = 0;
  chemzones.IZMI(1) = 2;  // before the first block of ROCK2: not in the zone
  read();
  EXPECT_TRUE(co("\n MINERAL ZONE & ROCK NAME =   2  ROCK2\n"));
  for (i64 n = 3; n <= 5; ++n) {
    EXPECT_EQ(chemzones.IZMI(n), 2) << n;
    EXPECT_GT(BLOCKCHEM.pre(n, cal), 0.0) << n;
  }
  EXPECT_EQ(BLOCKCHEM.pre(1, cal), 0.0);
  EXPECT_EQ(BLOCKCHEM.pre(2, cal), 0.0);
}

TEST_F(MinZones, GrainsAndTheSurfaceAreaTable) {
  struct Case {
    i64 imflg;
    double radius, area, stored;  // stored < 0: left as it was
  };
  // Without a seed fraction the grain calculation of the last case falls back to its floor of
  // 1e-15.
  minkin_tab.vf0_p(1) = 0.0;
  const double mw = 58.443, vm = 0.027015;  // halite of the fixture database [g/mol], [L/mol]
  // Code 0 converts from cm2/g to m2 per m3 of mineral: 20 x 0.1 x 58.443 / 0.027015 = 4326.7.
  // Codes 1 and 3 store the area as given, code 2 divides it by the solid fraction (20 / 0.7 =
  // 28.57), and code 4 stores 1 whatever was given.
  const Case cases[] = {{0, 0.0, 20.0, 20.0 * 0.1 * mw / vm},
                        {1, 0.0, 20.0, 20.0},
                        {2, 0.0, 20.0, 20.0 / 0.7},
                        {3, 0.0, 20.0, 20.0},
                        {4, 0.0, 20.0, 1.0},
                        {7, 0.0, 20.0, -1.0},
                        {1, 1e-3, 20.0, 20.0}};
  for (const Case& c : cases) {
    std::ostringstream z;
    z << "1\n1\n'halite' 0.05 0\n"
      << c.radius << "\n"
      << c.area << " " << c.imflg << "\n*\n";  // over two records
    inp.minzones = z.str();
    clear_block(1);
    // No case stores a negative area, so this mark shows that code 7 leaves the entry alone. It is
    // written anew for each case because the previous one has replaced it.
    BLOCKCHEM.rsa_zone(1, 1) = -7.0;
    read();
    const BlockChem& b = BLOCKCHEM;
    EXPECT_EQ(b.imflg_blk(1, 1), c.imflg);
    if (c.stored >= 0.0)
      EXPECT_NEAR(b.rsa_zone(1, 1), c.stored, 1e-9 * c.stored) << c.imflg;
    else
      EXPECT_EQ(b.rsa_zone(1, 1), -7.0) << c.imflg;
    // With radius 1e-3 the count before scaling is 0.125 x 1e-15 / 1e-9 = 1.25e-7, which the lower
    // limit raises to 1.
    if (c.radius == 0.0) {
      EXPECT_EQ(b.ngrain(1, 1), 1.0) << "no grain model: one grain";
    } else {
      // N = max(1, 0.125 a'/r^3) grains scaled by a'/amax, a' = 1e-15 (no seed fraction), amax = 0.05
      EXPECT_DOUBLE_EQ(b.ngrain(1, 1), 1.0 * 1e-15 / std::max(1e-15, b.pre(1, hal) * vm));
      EXPECT_DOUBLE_EQ(b.grain_r3(1, 1), c.radius * c.radius * c.radius);
    }
  }
}

TEST_F(MinZones, AnEmptyBlockLeavesTheMineralsAsTheyWere) {
  // Mineral 1 is addressed by its number, since cal is not known before read().
  BLOCKCHEM.pre(1, 1) = 0.123;
  BLOCKCHEM.min_off(1, 1) = 1;
  inp.minzones = "*\n";
  read();
  EXPECT_EQ(BLOCKCHEM.pre(1, 1), 0.123);
  EXPECT_EQ(BLOCKCHEM.min_off(1, 1), 0) << "every block starts without exclusions";
  // The inert solid follows from the fractions listed in zones, none here, so the amount kept in
  // pre does not reduce it.
  EXPECT_DOUBLE_EQ(BLOCKCHEM.pre0(1, chemsys.nmin + 1), 0.7);
}

TEST_F(MinZones, AnUnknownMineralStops) {
  inp.minzones = "1\n1\n'gypsum' 0.1 0\n*\n";
  run.put("chemical.inp", inp.text());
  run.put("thermok.dat", fixture_db());
  soluctl.dbname(1).set("thermok.dat");
  i64 a = 0, b = 0, c = 0;
  static Arr1<i64, MPRI> icon;
  // init is called directly, so the stop is expected from it alone and no mineral is looked up
  // afterwards.
  EXPECT_STOPS(init(area, par1, a, b, c, icon));
  EXPECT_TRUE(co("\n     Mineral gypsum       is not included in the list of minerals for the system\n"));
}

}  // namespace test_init_minzones
