/// readtherm_xpt: the grid twin of the kernel's fixture database read through the chemistry
/// input (counts, grids, Debye-Hueckel blocks, fixed-column records, designations, slabs,
/// the automatic and the listed selection) and the faults of such a file, each with its
/// message.
#include <gtest/gtest.h>

#include <string>

#include "chemistry/kernel_fixture.hpp"
#include "common/ptgrid.hpp"

namespace test_readtherm_xpt {

using chemtest::RunDir;

std::string twin() {
  return testutil::slurp(testutil::source_path("tests/chemistry/data/ptgrid_fixture.dat"));
}
/// The twin with the first occurrence of from replaced.
std::string twin_with(const std::string& from, const std::string& to) {
  // The file is read afresh on each call, so an edit made for one test or case does not carry over
  // to the next.
  std::string t = twin();
  const std::size_t p = t.find(from);
  // A non-fatal check, because a gtest ASSERT cannot be used in a function that returns a value.
  // If the pattern is missing, the failure prints it and the unchanged twin is returned, so
  // replace is not called with npos.
  EXPECT_NE(p, std::string::npos) << from;
  return p == std::string::npos ? t : t.replace(p, from.size(), to);
}

// Each test gets its own run directory and input. A test changes inp or the database text first
// and then calls load or stops, since the run is made from both at that moment. The results are
// then read from the global tables (ptgrid, rxtables, chemsys, chemprops) and from the two logs.
struct GridDb : ::testing::Test {
  RunDir run{"xpt"};
  kfix::Inp inp;
  void SetUp() override {
    kfix::controls();
    kfix::set_flow_state(1);
    OPTIONS.MOPR(17) = 1;
    inp.waters = {
        kfix::water(1, 25.0, 1.0,
                    kfix::fixture_rows(kfix::row("h+", 4, 1e-7, 1e-7), kfix::row("ca+2", 1, 1e-12, 1e-12),
                                       kfix::row("hco3-", 1, 1e-12, 1e-12)))};
  }
  // OPTIONS is global, so the option is put back to 0; otherwise later tests in the same program
  // would start with it at 1.
  void TearDown() override { OPTIONS.MOPR(17) = 0; }
  void load(const std::string& db) { kfix::run_init(run, inp, db); }
  void stops(const std::string& db) { EXPECT_STOPS(load(db)); }
  // Looks for s as a piece of the text, so a test may give only the start of a message.
  bool rl(const std::string& s) const { return run.has("runlog.out", s); }
  bool co(const std::string& s) const { return run.has("chemical.out", s); }
};

TEST_F(GridDb, TheTwinOfTheFixture) {
  load(twin());
  const PtGrid& g = ptgrid;
  EXPECT_EQ(g.ntemp, 4);
  EXPECT_EQ(g.npress, 3);
  EXPECT_EQ(g.ntempLV, 3);
  // Indices count from 1: the fourth of the temperatures 25, 60, 100 and 150 is 150.
  EXPECT_EQ(g.ptgrid_t(4), 150.0);
  EXPECT_EQ(g.ptgrid_p(2), 100.0);
  EXPECT_EQ(g.ptgrid_tlv(2), 100.0);
  EXPECT_EQ(rxtables.tdbmin, 25.0);
  EXPECT_EQ(rxtables.tdbmax, 150.0);
  // The limits are stored as lowest and highest pressure, then lowest and highest temperature.
  EXPECT_EQ(g.ptgrid_lim(1), 1.0);
  EXPECT_EQ(g.ptgrid_lim(2), 300.0);
  EXPECT_EQ(g.ptgrid_lim(3), 25.0);
  EXPECT_EQ(g.ptgrid_lim(4), 150.0);
  // In the grid tables the first index is the temperature and the second the pressure, so (1, 3)
  // is 25 C at the third pressure. Values off the diagonal would show swapped indices.
  EXPECT_NEAR(g.binacl_ptgrid(1, 1), 2.4597, 5e-5) << "raw BINACL at 25 C";
  EXPECT_NEAR(g.bil_ptgrid(1, 3), -9.72115, 5e-6) << "raw BIL at 25 C";
  EXPECT_NEAR(g.agamma_ptgrid(2, 2), 0.5441412007, 1e-9) << "60 C, 100 bar: the temperature runs fastest";
  // primary species from their fixed columns: F3.2 without a decimal point
  const ChemProps& p = chemprops;
  // The record of h+ holds the digits 308; with two implied decimals they read as 3.08.
  EXPECT_EQ(p.a0_aq(kfix::pri("h+")), 3.08);
  EXPECT_EQ(p.z_aq(kfix::pri("cl-")), -1.0);
  EXPECT_EQ(p.mw_aq(kfix::pri("ca+2")), 40.078);
  // The radius is derived from a0 and not read from the file: 2 * (3.08 + 1.81) / 2 = 4.89.
  EXPECT_EQ(p.re_aq(kfix::pri("h+")), 2.0 * (3.08 + 1.81) / 2.0);
  // the selection: hso4- (so4-2 is no primary species of the run) is passed over, and oh-,
  // whose block follows its one-line values directly, is still read
  EXPECT_EQ(chemsys.naqx, 5);
  // A position of 0 means that the species is not among the selected complexes.
  EXPECT_EQ(kfix::aqx("hso4-"), 0);
  const i64 oh = kfix::aqx("oh-");
  // Fatal, because oh is used as an index in the checks below. Properties in chemprops are
  // numbered with the primary species first, so a complex sits at npri + oh there but at oh in the
  // reaction tables.
  ASSERT_EQ(oh, 1);
  EXPECT_EQ(p.z_aq(chemsys.npri + oh), -1.0);
  EXPECT_EQ(p.a0_aq(chemsys.npri + oh), 1.40);
  EXPECT_EQ(p.mw_aq(chemsys.npri + oh), 0.0);
  EXPECT_EQ(rxtables.ncomp_aqx(oh), 2);
  EXPECT_EQ(rxtables.icomp_aqx(oh, 2), kfix::pri("h+"));
  // oh- is one component with coefficient 1 less one h+, so its second component carries -1.
  EXPECT_EQ(rxtables.stq_aqx(oh, 2), -1.0);
  EXPECT_NEAR(g.logk_ptgrid_aqx(1, 3, oh), 13.9947, 5e-5);
  EXPECT_EQ(p.naqgas, 1);
  EXPECT_EQ(p.iaqgas(1), chemsys.npri + kfix::aqx("co2(aq)"));
  // designations: co2(g) along the liquid-vapour line, in column 1 of its slab only
  EXPECT_EQ(g.lv_gas(1), 1);
  EXPECT_EQ(g.lv_aqx(oh), 0);
  EXPECT_EQ(g.lv_min(1), 0);
  EXPECT_NEAR(g.logk_ptgrid_gas(1, 1, 1), -7.8198, 5e-5);
  // The third and last of the ntempLV temperatures is filled; the loop then covers the other 9 of
  // the 12 cells: row 4 of column 1 and the whole of columns 2 and 3, which must stay 0.
  EXPECT_NE(g.logk_ptgrid_gas(3, 1, 1), 0.0);
  for (i64 i = 1; i <= 4; ++i)
    for (i64 j = 1; j <= 3; ++j)
      if (j > 1 || i > 3) EXPECT_EQ(g.logk_ptgrid_gas(i, j, 1), 0.0) << i << " " << j;
  // The file gives 36.934 and the table holds a thousandth of it, 0.036934.
  EXPECT_EQ(chemprops.vmol_min(1), 36.934 * 0.001);
  EXPECT_EQ(chemprops.mw_gas(1), 44.009);
  EXPECT_EQ(chemprops.dm_gas(1), 3.3e-10);
  EXPECT_TRUE(rl("   --> Start reading thermodynamic database: thermok.dat"));
  EXPECT_TRUE(rl("   --> Finished reading thermodynamic database"));
  EXPECT_TRUE(rl(" --- List of all possible aqueous complexes --- \n          oh-     "));
}

TEST_F(GridDb, ListedSpeciesTakeTheirOwnBlocks) {
  // The list puts co3-2 before oh-, whereas the automatic selection gives oh- position 1. The two
  // log K values, 10.3289 and 13.9947, would be exchanged if blocks were assigned by position and
  // not by name.
  inp.complexes = "'co3-2'\n'oh-'\n*\n";
  load(twin());
  EXPECT_EQ(chemsys.naqx, 2);
  EXPECT_EQ(kfix::aqx("co3-2"), 1);
  EXPECT_NEAR(ptgrid.logk_ptgrid_aqx(1, 1, 1), 10.3289, 5e-5);
  EXPECT_NEAR(ptgrid.logk_ptgrid_aqx(1, 1, 2), 13.9947, 5e-5);
  EXPECT_TRUE(rl(" --- Aqueous complexes selected -------------- "));
}

TEST_F(GridDb, AGasRecordWithBlankDiameterAndAnExtraRecord) {
  // column 68 "6": one more record after the stoichiometry; blank columns 23-67: 3e-10 m
  std::string head =
      std::string("co2(g)") + std::string(61, ' ') + "6" + std::string(12, ' ') + "GAS P-T:  L-V";
  // The rebuilt header keeps its columns: 6 characters of name and 61 blanks put the 6 in column
  // 68, and 12 more blanks let GAS start in column 81.
  std::string db = twin_with(
      "co2(g)                                                                          GAS P-T:  L-V", head);
  // Cutting the rest of the line removes the diameter, which leaves its columns blank. The
  // stoichiometry is then searched from p onwards, so that the record found lies in the block of
  // this gas.
  const std::size_t p = db.find("mw (g/mol)     44.009   3.3000E-10");
  db.replace(p, db.find('\n', p) - p, "mw (g/mol)     44.009");
  const std::size_t s = db.find("  3   1.00   2   1.00   4  -1.00   1", p);
  db.insert(db.find('\n', s) + 1, "(the extra record)\n");
  load(db);
  EXPECT_EQ(chemprops.dm_gas(1), 3e-10);
  EXPECT_NEAR(ptgrid.logk_ptgrid_gas(1, 1, 1), -7.8198, 5e-5);
}

TEST_F(GridDb, AMineralWithoutMolarVolumeTakesItFromItsDensity) {
  load(twin_with("mw (g/mol)    100.087  molar volume   36.934  density      2.710",
                 "mw (g/mol)    100.000  molar volume    0.000  density      2.500"));
  // 100 / 2.5 gives 40, and the factor 0.001 makes it 0.04. The tolerance allows for rounding in
  // the division.
  EXPECT_NEAR(chemprops.vmol_min(1), 0.04, 1e-15);
}

TEST_F(GridDb, AMineralWithoutMolarVolumeNorDensityIsReportedAfterTheWholeFile) {
  stops(twin_with("mw (g/mol)    100.087  molar volume   36.934  density      2.710",
                  "mw (g/mol)    100.000  molar volume    0.000  density      0.000"));
  const std::string log = run.text("runlog.out");
  const std::size_t zero = log.find(" zero molar volume for mineral calcite");
  ASSERT_NE(zero, std::string::npos);
  // The search starts at the mineral's message, so the advice to check the database has to come
  // after it.
  EXPECT_NE(log.find("\n check the database\n", zero), std::string::npos);
  EXPECT_LT(zero, log.find("   --> Finished reading thermodynamic database")) << "reported, then the stop";
  EXPECT_TRUE(co(" zero molar volume for mineral calcite"));
}

TEST_F(GridDb, FaultsOfTheFile) {
  struct Case {
    std::string from, to, runlog;
  };
  // Each from text must be long enough for its first occurrence to be the intended one: the P-T
  // pattern takes in the following charge line to reach the block of oh-. Among the values, 37 is
  // one above the limit of 36, and component 9 lies beyond the 7 primary species of the twin.
  const Case cases[] = {
      {"ntemp=   4", "ntemp=   37",
       "  Too many temperature points in database!\n   Maximum allowed is:                    36"},
      {"npress=  3", "npress= 38", "  Too many pressure points in database!"},
      {"ntemp=   4", "ntemp=   1",
       "  The grid database needs at least two temperatures and two pressures, found:"},
      {"ntempLV= 3", "ntempLV= 37", "  The liquid-vapour line needs 1 to 36 temperatures, found:"},
      {"npress=  3", "no pressure count", " Not all file headers found (nprim, ntemp, npress): stop"},
      {"Debye-H B-gamma", "Debye-H b-gamma", " Cannot find B-gamma records in file: stop"},
      {"HKF-ext BIL", "HKF-ext B1L", " Cannot find BIL records in file: stop"},
      {"temperatures 25 60 100 150", "temperatures 25 60 x 150",
       " Error reading header with temperatures: stop"},
      {"  2   1.00   1  -1.00   2", "  2   1.00   9  -1.00   2",
       " Error: a component number outside the primary species of the database in: oh-"},
      {"P-T:  All\ncharge: -1.0  ion size a0:  1.40", "P-T:  Any\ncharge: -1.0  ion size a0:  1.40",
       " No P-T:All or L-V designation given for:\n oh-"},
      {"h+                   1      308", "hplus                1      308",
       " Error: The primary species:    h+                      is not found in the thermo database\n Execution aborted - stop   "},
      {"charge: -1.0  ion size a0:  1.40", "charge: -1.x  ion size a0:  1.40",
       " Error reading secondary species: stop\n  Input record starting with:      charge: -1.x"},
      {"co2(g)                ", "co2(x)                ",
       "  Gas:co2(g)              \n  Not found in database - stop"},
      {"calcite     ", "calcitex    ", "  Mineral:calcite             \n  Not found in database - stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // A directory of its own for each case, so that a message left by an earlier case cannot
    // satisfy the check.
    RunDir r{"xpt-fault"};
    // Flow state and option are set again as in SetUp, so that a case does not depend on what the
    // stopped run before it left behind.
    kfix::set_flow_state(1);
    OPTIONS.MOPR(17) = 1;
    EXPECT_STOPS(kfix::run_init(r, inp, twin_with(c.from, c.to)));
    EXPECT_TRUE(r.has("runlog.out", c.runlog)) << r.text("runlog.out");
  }
}

TEST_F(GridDb, APrimarySpeciesListNeedsItsChargeHeader) {
  std::string db = twin();
  // The new word has the same 6 letters, so fixed columns do not shift, and it does not contain
  // the old one, so searching again from p moves on and the loop ends. All occurrences go, so no
  // later record can pass for the header.
  for (std::size_t p = db.find("charge"); p != std::string::npos; p = db.find("charge", p))
    db.replace(p, 6, "valenc");
  stops(db);
  EXPECT_TRUE(rl(" Cannot find header with 'charge' at top of primary species list: stop"));
}

TEST_F(GridDb, SeventyPrimaryRecordsAreTheLimit) {
  std::string extra;
  for (int k = 1; k <= 63; ++k) {
    // A record takes 20 + 2 + 6 + 3 + 8 + 7 characters and the line end, 47 in all, which fits
    // with its terminating zero. The widths follow those of the so4-2 record below.
    char rec[64];
    std::snprintf(rec, sizeof rec, "%-20s%2d      %3d        %7.4f\n",
                  ("x" + std::to_string(k) + "+").c_str(), 1, 300, 10.0);
    extra += rec;
  }
  const std::string so4 = "so4-2               -2      315        96.0630\n";
  // Exactly 70 records must load without a stop; the run below adds x64+ as the 71st and must
  // stop.
  load(twin_with(so4, so4 + extra));  // 7 + 63 = 70 records
  RunDir r{"xpt-71"};
  kfix::set_flow_state(1);
  OPTIONS.MOPR(17) = 1;
  EXPECT_STOPS(kfix::run_init(
      r, inp, twin_with(so4, so4 + extra + "x64+                 1      300        10.0000\n")));
  EXPECT_TRUE(r.has("runlog.out", "  Too many primary species in the database\n   Maximum allowed is:"));
  EXPECT_TRUE(r.has("chemical.out", " Too many primary species in the database\n Maximum allowed is:"));
}

TEST_F(GridDb, SurfaceComplexesNeedTheNativeDatabase) {
  // Only the input changes here: the surface species >soh joins the primary species while the
  // database stays the plain twin, so the stop comes from asking for surface complexes.
  inp.primary = "'h2o' 0\n'h+' 0\n'ca+2' 0\n'hco3-' 0\n'na+' 0\n'cl-' 0\n'>soh' 2 'surface1' 2.3e-6 2\n*\n";
  stops(twin());
  EXPECT_TRUE(rl("Error: the pressure-temperature grid database holds no surface complexes"));
}

}  // namespace test_readtherm_xpt
