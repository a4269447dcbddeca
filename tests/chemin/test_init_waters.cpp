/// The waters of chemical.inp: their records, conversions, limits and messages, the
/// speciation's stops, the injection totals, and the copy of an initial water into its grid
/// blocks (by zone number and by rock name, with the liquid of each block).
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kernel_fixture.hpp"
#include "common/chemprops.hpp"

namespace test_init_waters {

using namespace kfix;

// Feeds init with water compositions and checks the speciated result or the stop. A test fills
// inp.waters, and where needed the zone numbers, liquid properties or limits, before it calls
// read() for input that must pass or stops() for input that must fail. Both write the input files
// and run the whole initialization. The solution then lies in BLOCKCHEM for initial waters and in
// chemzones for injection waters, while messages are looked up in the listings.
struct Waters : ::testing::Test {
  chemtest::RunDir run{"waters"};
  Inp inp;
  void SetUp() override {
    controls(300, 1e-10, 1e-12);
    set_flow_state(5, 25.0, 2);  // blocks 1, 2 in ROCK1; 3, 4, 5 in ROCK2
  }
  InitCounts read() { return run_init(run, inp, fixture_db()); }
  // Writes the files and calls init itself, with the unchanged fixture database; a test that needs
  // another database has to repeat these steps.
  void stops() {
    run.put("chemical.inp", inp.text());
    run.put("thermok.dat", fixture_db());
    // Emptied before each run, so that a message left by an earlier stop in the same test cannot
    // satisfy a later check.
    run.put("runlog.out", "");
    soluctl.dbname(1).set("thermok.dat");
    static Arr1<double, mmin> area, par1;
    static Arr1<i64, MPRI> icon;
    i64 a = 0, b = 0, c = 0;
    EXPECT_STOPS(init(area, par1, a, b, c, icon));
  }
  bool co(const std::string& s) const { return run.has("chemical.out", s); }
  bool rl(const std::string& s) const { return run.has("runlog.out", s); }
  // The rows come in the order h2o, h+, ca+2, hco3-, na+, cl-. Tests replace single rows by index,
  // 0 to 5, so a change of this order would spoil their cases. By default h+ has code 4 and is
  // solved from the charge balance.
  static std::vector<std::string> simple(const std::string& h = row("h+", 4, 1e-7, 1e-7)) {
    return fixture_rows(h, row("ca+2", 1, 1e-4, 1e-4), row("hco3-", 1, 2e-4, 2e-4), 1e-3, 1e-3);
  }
};

TEST_F(Waters, PHAndMilligramsPerLitreAreConverted) {
  // Code 0 reads the value of h+ as a pH and that of other species as mg/L. The conversion also
  // changes the code: h+ becomes 3, a fixed activity, and na+ becomes 1, a total.
  std::vector<std::string> r = simple(row("h+", 0, 7.0, 7.0));
  r[4] = row("na+", 0, 22.99, 22.99);  // mg/L: 1e-3 mol/kg with the molecular weight 22.99
  inp.waters = {water(1, 25.0, 1.0, r)};
  static Arr1<double, mmin> area, par1;
  static Arr1<i64, MPRI> icon;
  run.put("chemical.inp", inp.text());
  run.put("thermok.dat", fixture_db());
  soluctl.dbname(1).set("thermok.dat");
  i64 a = 0, b = 0, c = 0;
  // init is called directly because the converted codes come back through its icon argument.
  init(area, par1, a, b, c, icon);
  EXPECT_EQ(icon(pri("h+")), 3) << "pH: the activity 1e-7";
  EXPECT_EQ(icon(pri("na+")), 1);
  EXPECT_NEAR(BLOCKCHEM.pH(1), 7.0, 1e-10);
  // 22.99 mg/L is 0.02299 g/L, and divided by 22.99 g/mol this gives 1e-3.
  EXPECT_NEAR(BLOCKCHEM.ctot(1, pri("na+")), 22.99 * 0.001 / chemprops.mw_aq(pri("na+")), 1e-9)
      << "the total per litre of liquid over Xh2o";
  EXPECT_TRUE(co("h+              0     7.0000E+00     7.0000E+00                        0.000E+00\n"))
      << "the values as read";
  EXPECT_TRUE(
      co(" Initial Water Type =   1\n water temperature (C)=   25.000\n water pressure (bar) =    1.000\n"
         "          icon        guess            ctot         fix   log(Q/K)\n"));
  EXPECT_TRUE(co("\n      Number of initial waters:      1\n      Number of injection waters:   0\n\n"));
  EXPECT_TRUE(co("\n\n  --> Finished reading chemical.inp file\n\n"));
}

TEST_F(Waters, TwentyInjectionWatersAreAcceptedTwentyOneStop) {
  inp.niwat = 1;
  inp.nbwat = 20;
  // One initial water and twenty injection waters, in that order in the list.
  inp.waters.assign(21, water(1, 25.0, 1.0, simple()));
  InitCounts n = read();
  EXPECT_EQ(chemsys.nbwat, 20);
  EXPECT_GT(n.itch_max, 0);
  // Equal waters take equally many iterations, so the average must match the maximum.
  EXPECT_EQ(n.avitch, n.itch_max) << "21 equal waters";
  inp.nbwat = 21;
  // The list grows together with nbwat, so the count over the limit is the only fault in the
  // input.
  inp.waters.push_back(water(1, 25.0, 1.0, simple()));
  stops();
  const std::string expected = testutil::slurp(testutil::source_path("tests/chemistry/data/mbound.txt"));
  EXPECT_TRUE(co(expected)) << expected;
  EXPECT_TRUE(rl(expected));
}

TEST_F(Waters, InjectionTotalsAreTheComputedOnesWhereNoTotalWasGiven) {
  inp.niwat = 1, inp.nbwat = 1;
  // The first water is the initial one and the second the injection one. Both carry number 1, as
  // the two kinds are numbered separately.
  inp.waters = {water(1, 25.0, 1.0, simple()), water(1, 25.0, 1.0, simple())};
  read();
  for (i64 i = 1; i <= chemsys.npri; ++i) {
    if (i == pri("h+")) {
      // The 1e-7 given for h+ is no total, because code 4 leaves the total to the charge balance;
      // storing it would give the injected water the wrong acidity.
      EXPECT_NE(chemzones.ctot_inj(1, i), 1e-7) << "charge balance: the solved total";
      // Both waters have the same composition, so the solved total of the initial water in block 1
      // serves as the reference.
      EXPECT_NEAR(chemzones.ctot_inj(1, i), BLOCKCHEM.ut(1, i), 1e-15);
    } else if (i == pri("h2o")) {
      EXPECT_EQ(chemzones.ctot_inj(1, i), H2O_MOL_PER_KG);
    } else {
      EXPECT_EQ(chemzones.ctot_inj(1, i), i == pri("ca+2") ? 1e-4 : (i == pri("hco3-") ? 2e-4 : 1e-3));
    }
  }
}

TEST_F(Waters, NoWatersLeaveTheCountsAtZero) {
  InitCounts n = read();
  // The average over no waters has to come out as 0 as well.
  EXPECT_EQ(n.itch_max + n.itch_last + n.avitch, 0);
  EXPECT_EQ(chemsys.niwat + chemsys.nbwat, 0);
}

TEST_F(Waters, PressureOfNoneIsTheSaturationPressure) {
  inp.waters = {water(1, 150.0, 0.0, simple())};
  read();
  // IFC-67 saturation pressure of water at 150 deg C: 4.760 bar
  EXPECT_TRUE(co(" water temperature (C)=  150.000\n water pressure (bar) =    4.760\n"));
  // At 25 deg C water saturates at about 0.03 bar, yet a given pressure of 0 becomes 1 bar here.
  inp.waters = {water(1, 25.0, 0.0, simple())};
  read();
  EXPECT_TRUE(co(" water pressure (bar) =    1.000\n"));
}

TEST_F(Waters, AnInitialWaterFillsItsBlocksWithTheirLiquid) {
  inp.waters = {water(1, 25.0, 1.0, simple())};
  for (i64 n = 1; n <= 5; ++n) chemzones.IZIW(n) = n <= 2 ? 1 : 0;
  // Block 2 gets a salty liquid of 1100 kg/m3. Its water content is 1.1 x (1 - 0.02 - 0.01) =
  // 1.067 kg per litre.
  par_word(2, 1, IPLIQ, PW_DEN) = 1100.0;
  par_word(2, 1, IPLIQ, pw_mass(2)) = 0.02;  // NaCl, counted with liquid present
  par_word(2, 1, IPLIQ, pw_mass(3)) = 0.01;  // CO2
  par_word(1, 1, IPLIQ, PW_DEN) = 2500.0;    // not a liquid density: 1000
  read();
  const BlockChem& b = BLOCKCHEM;
  const i64 ca = pri("ca+2");
  // The same molality gives totals per litre in the ratio of the water contents. Block 1 counts as
  // 1 kg of water per litre, since its density is replaced by 1000, so 1e-4 mol/kg is about 1e-4
  // mol/L there and 1.067e-4 in block 2.
  EXPECT_NEAR(b.ut(1, ca), b.ut(2, ca) / (1.1 * 0.97), 1e-18);
  // The old total starts equal to the new one, so that the initial state contains no change over a
  // step.
  EXPECT_EQ(b.ut(1, ca), b.utold(1, ca));
  EXPECT_NEAR(b.ctot(1, ca), 1e-4, 1e-10) << "the total molality";
  EXPECT_EQ(b.c(1, pri("h2o")), H2O_MOL_PER_KG);
  EXPECT_EQ(b.icon_blk(1, pri("h+")), 4);
  EXPECT_EQ(b.c(3, ca), 0.0) << "block 3 takes no water";
  EXPECT_EQ(b.cprev(1, ca), b.c(1, ca));
  // The secondary species follow the primaries in the same array, and they need a previous value
  // too.
  EXPECT_EQ(b.cprev(1, chemsys.npri + 1), b.c(1, chemsys.npri + 1));
  EXPECT_NEAR(b.aw(1), 1.0, 1e-4);
  // NaCl alone contributes 0.5 x (1e-3 + 1e-3) = 1e-3; calcium and bicarbonate bring the sum above
  // it.
  EXPECT_GT(b.ionstr(1), 1e-3);
}

TEST_F(Waters, AnInitialWaterGivenWithARockName) {
  // As with the mineral zones, a negative number announces a rock name, but here the echo prints
  // it with its sign.
  inp.waters = {water(-1, 25.0, 1.0, simple(), "ROCK2")};
  for (i64 n = 1; n <= 5; ++n) chemzones.IZIW(n) = 0;
  chemzones.IZIW(1) = 1;  // before the first block of ROCK2
  // A block inside the rock that already has the number is filled like its neighbours.
  chemzones.IZIW(5) = 1;
  read();
  EXPECT_TRUE(co(" Initial Water Type and Rock Name=  -1  ROCK2\n"));
  const i64 ca = pri("ca+2");
  for (i64 n = 3; n <= 5; ++n) {
    EXPECT_EQ(chemzones.IZIW(n), 1) << n;
    EXPECT_GT(BLOCKCHEM.c(n, ca), 0.0) << n;
  }
  EXPECT_EQ(BLOCKCHEM.c(1, ca), 0.0) << "its zone number came before the rock did";
  EXPECT_EQ(BLOCKCHEM.c(2, ca), 0.0);
}

// One faulty composition: a full set of rows, and the part of the message that identifies the
// fault.
struct FaultCase {
  const char* what;
  std::vector<std::string> rows;
  const char* message;  // in chemical.out
};

TEST_F(Waters, CompositionFaultsStopWithTheirMessage) {
  // Returns the valid composition with row k replaced, so that each case built with it has a
  // single fault.
  auto with = [](int k, const std::string& r) {
    std::vector<std::string> v = simple();
    v[k] = r;
    return v;
  };
  std::vector<std::string> missing = simple();
  missing.pop_back();
  std::vector<std::string> twice = simple();
  // na+ now stands twice and cl- is gone. The number of rows is still six, so counting rows would
  // not reveal it.
  twice[5] = twice[4];
  const FaultCase cases[] = {
      {"a species missing", missing, " error in number of primary species in zone="},
      {"a species twice, another missing", twice, " error in number of primary species in zone="},
      {"not a primary species", with(4, row("k+", 1, 1e-3, 1e-3)),
       " water composition: k+                   is not a primary species of the chemical system"},
      {"no such fixing phase", with(2, row("ca+2", 2, 1e-4, 1e-4, "gypsum", 0.0)),
       " water composition: ca+2                icon=2 cannot find mineral or gas specified to fix this "
       "species"},
      {"a phase without the species", with(4, row("na+", 2, 1e-3, 1e-3, "calcite", 0.0)),
       " water composition: na+                 fixed by calcite              the mineral or gas specified "
       "does not "
       "contain na+"},
      {"a constraint code outside 0..5", with(4, row("na+", 7, 1e-3, 1e-3)),
       " water composition: na+                  icon must be 0 to 5; it is"},
      {"a guess of 0", with(4, row("na+", 1, 0.0, 1e-3)),
       " water composition: na+                  the guess of a primary species must be above 0; it is"},
      {"the water total 0", with(0, row("h2o", 1, 1.0, 0.0)),
       " water composition: ca+2                 icon=1: the total given for h2o is 0"},
  };
  for (const FaultCase& c : cases) {
    // Each case replaces the whole list of waters, so no fault carries over to the next one. The
    // zero total for h2o is reported at ca+2, the first row after it with code 1, as h+ has code
    // 4.
    inp.waters = {water(1, 25.0, 1.0, c.rows)};
    stops();
    EXPECT_TRUE(co(c.message)) << c.what << "\n" << run.text("chemical.out");
  }
}

TEST_F(Waters, AMolecularWeightIsNeededForMilligrams) {
  std::string db = fixture_db();
  // The replacement has the same eight characters, so the columns of the record stay in place. The
  // value 999.999 is taken as no molecular weight, and 35 mg/L of cl- then cannot be turned into
  // moles.
  db.replace(db.find("35.45300"), 8, "999.9990");  // cl- without molecular weight
  inp.waters = {water(1, 25.0, 1.0, [] {
    std::vector<std::string> v = simple();
    v[5] = row("cl-", 0, 35.0, 35.0);
    return v;
  }())};
  // stops() would write the unchanged database, so the files are written here.
  run.put("chemical.inp", inp.text());
  run.put("thermok.dat", db);
  soluctl.dbname(1).set("thermok.dat");
  static Arr1<double, mmin> area, par1;
  static Arr1<i64, MPRI> icon;
  i64 a = 0, b = 0, c = 0;
  EXPECT_STOPS(init(area, par1, a, b, c, icon));
  EXPECT_TRUE(
      co(" water composition: cl-                  icon=0 (mg/L) needs a molecular weight; the database "
         "gives none"));
}

TEST_F(Waters, ASpeciationThatDoesNotConvergeStops) {
  // Set after SetUp has called controls(), which would otherwise overwrite it. Two iterations are
  // too few for a water whose calcium and carbon are fixed by calcite and by co2(g).
  soluctl.MXITCH = 2;
  inp.waters = {water(1, 25.0, 1.0,
                      fixture_rows(row("h+", 4, 1e-8, 1e-8), row("ca+2", 2, 5e-4, 5e-4, "calcite", 0.0),
                                   row("hco3-", 2, 1e-3, 1e-3, "co2(g)", -3.5)))};
  stops();
  const char* text =
      "\n  ERROR (convergence problem in initialization of water composition)\n     Please adjust "
      "convergence criteria "
      "regarding chemical iteration\n   and initial guess of concentration of primary species\n";
  EXPECT_TRUE(co(text));
  EXPECT_TRUE(rl(text));
  EXPECT_TRUE(run.has("chdump.out", "  INITIAL WATER NUMBER:    1\n"))
      << "the dump is written before the check";
}

TEST_F(Waters, IonicStrengthAboveStimaxStops) {
  soluctl.stimax = 2.0;
  // The limit is kept a second time as its logarithm, and both have to be changed together.
  soluctl.logstimax = std::log10(2.0);
  // 3 mol/kg of NaCl has an ionic strength near 0.5 x (3 + 3) = 3, above the limit of 2.
  inp.waters = {water(1, 25.0, 1.0,
                      fixture_rows(row("h+", 4, 1e-7, 1e-7), row("ca+2", 1, 1e-4, 1e-4),
                                   row("hco3-", 1, 2e-4, 2e-4), 3.0, 3.0))};
  stops();
  EXPECT_TRUE(rl("  Maximum ionic strength (stimax) exceeded\n"));
}

}  // namespace test_init_waters
