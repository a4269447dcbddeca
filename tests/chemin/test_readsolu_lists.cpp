/// The second half of READSOLU: time-series blocks in fixed columns or one per record, the
/// species lists by index or by name, the default zones, the zone table with its repetitions,
/// inheritance, CONVP section and end markers, the injection-water sources, prtindex.
#include <gtest/gtest.h>

#include <string>

#include "chemin/solute_fixture.hpp"

namespace test_readsolu_lists {

using chemtest::RunDir;
using solufix::SoluteInp;

struct Lists : ::testing::Test {
  RunDir run{"solulists"};
  SoluteInp inp;
  void SetUp() override { chemtest::set_grid(chemtest::block_names(25)); }
  // The six counts are, in order, blocks, primary species, minerals, individual species, sorption
  // species and exchange species. For species a positive count announces indices, a negative one
  // names up to a blank record, and 0 no list.
  void output(const std::string& counts) { inp.output = "1 " + counts + " 0 0 0\n"; }
  void read() {
    run.put("solute.inp", inp.text());
    READSOLU();
  }
  void stops() {
    run.put("solute.inp", inp.text());
    EXPECT_STOPS(READSOLU());
  }
  std::string out() const { return run.text("solute.out"); }
};

TEST_F(Lists, TimeSeriesBlocksInFixedColumns) {
  // The name A1  1 stands at elements 1 and 4, to show which of the two a lookup returns.
  chemtest::set_grid({"A1  1", "A 1 2", "ZZ  9", "A1  1"});
  output("3 0 0 0 0 0");
  // A positive block count means names packed five columns each: columns 1 to 5, 6 to 10 and 11 to
  // 15.
  inp.lists = "A1  1A 1 2ZZ  9\n";
  read();
  const ChemZones& z = chemzones;
  ASSERT_EQ(z.NWNODE, 3);
  EXPECT_EQ(z.NWNAME(2), "A 1 2") << "blanks inside a name are kept";
  EXPECT_EQ(z.IWNODE(1), 4) << "the last block of a repeated name";
  EXPECT_EQ(z.IWNODE(3), 3);
  EXPECT_NE(out().find(" A1  1 A 1 2 ZZ  9\n"), std::string::npos);
}

TEST_F(Lists, TimeSeriesBlocksOnePerRecord) {
  output("-2 0 0 0 0 0");
  // A negative count means one name per record, taken from the first five columns and ended by a
  // blank record.
  inp.lists = "B0003 (text after column 5)\nB0007\n\n";
  read();
  EXPECT_EQ(chemzones.NWNODE, 2);
  EXPECT_EQ(chemzones.IWNODE(2), 7);
}

TEST_F(Lists, ACommentInsideTheBlockListIsABlockName) {
  output("-2 0 0 0 0 0");
  // The first five columns, "# B00", are looked up as a name, since blocks listed one per record
  // are not screened for comments.
  inp.lists = "B0003\n# B0007\n\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", "\n Error: Grid block  # B00  is not found in the MESH\n"));
}

TEST_F(Lists, MoreThanFortyBlocksInFixedColumnsIsAReadError) {
  // One record holds 40 names at most, so 41 fails as a read error and not as an unknown block.
  output("41 0 0 0 0 0");
  inp.lists = "B0001\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", " error on input\n"));
}

TEST_F(Lists, SpeciesListsByIndexAndByName) {
  output("0 2 -2 0 -1 0");
  // The record "3 1" serves the two primary indices. The minerals and the sorption species follow
  // by name, each list closed by its own blank record; the zero counts between them take no
  // record.
  inp.lists = "3 1\nCalcite\nquartz              comment after column 20\n\nCaCl+\n\n";
  read();
  const ChemZones& z = chemzones;
  EXPECT_EQ(z.NWPRI, 2);
  EXPECT_EQ(z.iwpri(2), 1);
  EXPECT_TRUE(z.name_wpri(1).blank()) << "a list given by indices leaves its first name blank";
  EXPECT_EQ(z.NWMIN, 2);
  EXPECT_EQ(z.name_wmin(2).str(), "quartz              ");
  EXPECT_EQ(z.NWADS, 1);
  EXPECT_EQ(z.name_wads(1).trimmed(), "CaCl+");
  std::string o = out();
  EXPECT_NE(o.find("\n Aqueous components for which to output data: \n    3    1\n"), std::string::npos);
  EXPECT_NE(o.find("\n Minerals for which to output data: \n Calcite             \n quartz              \n"),
            std::string::npos);
  EXPECT_NE(o.find("\n Individual aqueous species for which to output molalities:\n\n Surface complexes"),
            std::string::npos)
      << "a count of 0 prints only the heading";
}

TEST_F(Lists, AZeroPrimaryCountWritesAllSpecies) {
  read();
  EXPECT_NE(out().find(" All species in chemical.inp will be written out\n"), std::string::npos);
  EXPECT_NE(out().find(" All minerals in chemical.inp will be written out\n"), std::string::npos);
}

TEST_F(Lists, NameListsEndAtABlankRecordOnly) {
  output("0 -1 0 0 0 0");
  // The input ends after this name. End of file does not close a name list, so the read fails.
  inp.lists = "ca+2\n";
  inp.defaults = "";
  inp.zones = "";
  stops();
  EXPECT_TRUE(run.has("runlog.out", " error reading solute.inp - see solute.out\n"));
}

// One list that is too long: the counts for output(), the number of name records to generate, or 0
// for a list given by indices, and the message expected.
struct Overflow {
  const char* counts;
  int names;
  const char* message;
};

TEST_F(Lists, ListsLongerThanTheirTablesStop) {
  // The numbers are one above the limits: 45 primary species, 60 minerals, 225 individual species,
  // 45 sorption and 15 exchange species. With names the size of the negative count does not
  // matter; -1 still reads on until the table is full.
  const Overflow cases[] = {
      {"0 -1 0 0 0 0", 46, "number of primary species to print exceeds maximum"},
      {"0 0 -1 0 0 0", 61, "number of minerals to print exceeds maximum"},
      {"0 0 0 -1 0 0", 226, "number of individual species to print exceeds maximum"},
      {"0 0 0 0 -1 0", 46, "number of sorption species to print exceeds maximum"},
      {"0 0 0 0 0 -1", 16, "number of exchange species to print exceeds maximum"},
      // given by indices: above the room of the index lists
      {"0 226 0 0 0 0", 0, "number of primary species to print exceeds maximum"},
      {"0 0 61 0 0 0", 0, "number of minerals to print exceeds maximum"},
      {"0 0 0 226 0 0", 0, "number of individual species to print exceeds maximum"},
      {"0 0 0 0 46 0", 0, "number of sorption species to print exceeds maximum"},
      {"0 0 0 0 0 16", 0, "number of exchange species to print exceeds maximum"},
  };
  for (const Overflow& c : cases) {
    chemtest::clear_chemistry();
    output(c.counts);
    inp.lists.clear();
    for (int k = 1; k <= c.names; ++k) inp.lists += "s" + std::to_string(k) + "\n";
    // Three indices are enough, since the count itself is expected to stop the run.
    if (c.names == 0) inp.lists = "1 2 3\n";
    inp.lists += "\n";
    stops();
    EXPECT_TRUE(run.has("solute.out", std::string(" ") + c.message + "\n")) << c.counts;
    EXPECT_TRUE(run.has("runlog.out", " error reading solute.inp - see solute.out\n")) << c.counts;
  }
}

TEST_F(Lists, ZoneRecordsRepeatAndInherit) {
  // Ten values are read and the words after them ignored; the tenth, 3, is the default IZBOUT.
  inp.defaults = "1 0 1 1 0 0 0 0 0 3 words after the values\n";
  inp.zones = "# zones\nB0002    2   10  2 1 3 1 0 0 0 0 0 4\nB0004    0    0  5 0 2  ! text that is no number ends the values\nEnd01\nB0006 1 1 7 0 0 0 0 0 0 0 0\nEND of the table\nB0008 0 0 9\n";
  // Block 24 is named End01 so that a name merely beginning with "End" can be told from the end
  // marker.
  chemtest::set_grid({"B0001", "B0002", "B0003", "B0004", "B0005", "B0006", "B0007", "B0008", "B0009", "B0010",
                      "B0011", "B0012", "B0013", "B0014", "B0015", "B0016", "B0017", "B0018", "B0019", "B0020",
                      "B0021", "B0022", "B0023", "End01", "B0025"});
  read();
  const ChemZones& z = chemzones;
  EXPECT_EQ(z.IZIW(1), 1);
  EXPECT_EQ(z.IZBOUT(1), 3) << "the default IZBOUT";
  // NSEQ 2 and NADD 10 repeat the record for B0002 at 2 + 10 and 2 + 20.
  for (i64 n : {2, 12, 22}) {
    EXPECT_EQ(z.IZIW(n), 2) << n;
    EXPECT_EQ(z.IZMI(n), 3) << n;
    EXPECT_EQ(z.IZBOUT(n), 4) << n;
  }
  EXPECT_EQ(z.IZIW(4), 5);
  EXPECT_EQ(z.IZMI(4), 2);
  EXPECT_EQ(z.IZGS(4), 1) << "missing values keep those of the zone record before";
  EXPECT_EQ(z.IZBOUT(4), 4) << "IZBOUT is inherited from the first zone record";
  EXPECT_EQ(z.IZIW(24), 5) << "a block named End01 is an ordinary zone record";
  EXPECT_EQ(z.IZIW(6), 7);
  EXPECT_EQ(z.IZIW(7), 7);
  EXPECT_EQ(z.IZBOUT(6), 4) << "eleven values: IZBOUT is the one before";
  EXPECT_EQ(z.IZIW(8), 1) << "nothing after END is read";
  // The echo shows NSEQ and NADD as 0, not the 2 and 10 that were read.
  EXPECT_NE(out().find("\nB0002    0    0    2    1    3    1    0    0    0    0    0    4\n"), std::string::npos);
}

TEST_F(Lists, UnknownZoneBlocksAreWarnings) {
  // A zone record for an unknown block is skipped with a warning in both listings, whereas an
  // unknown time-series block stops the run.
  inp.zones = "NOPE1 0 0 2\nend\n";
  read();
  EXPECT_TRUE(run.has("solute.out", "\n !!! Warning: grid block  NOPE1 is not found in the MESH\n\n"));
  EXPECT_TRUE(run.has("runlog.out", "\n !!! Warning: grid block  NOPE1 in solute.inp zone is not found in the MESH\n\n"));
  EXPECT_EQ(chemzones.IZIW(1), 1);
}

TEST_F(Lists, RepetitionsOutsideTheGridStop) {
  // The last repetition would be element 20 + 2 * 4 = 28, beyond the 25 blocks. The negative step
  // below gives 2 - 5 = -3.
  inp.zones = "B0020    2   4  2 1 3 1 0 0 0 0 0 4\nend\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", "Error: the zone record of grid block B0020"));
  EXPECT_TRUE(run.has("solute.out", "reaches element       28, outside the grid blocks 1 to      25 - stop"));
  EXPECT_TRUE(run.has("solute.out", "  last input record starts withB0020    2   4  2 1 3 1 0 0 0 0 0 4     \n"));
  inp.zones = "B0002    1   -5  2\nend\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", "reaches element       -3"));
  // A step beyond any product that fits: the first repetition is named, nothing overflows.
  inp.zones = "B0002    3   4611686018427387904  2\nend\n";
  // Three times this NADD exceeds the largest 64-bit integer, so the range has to be checked
  // without forming that product; the message quotes NSEQ and NADD.
  stops();
  EXPECT_TRUE(run.has("solute.out", "with NSEQ = 3 and NADD = 4611686018427387904\n"));
  // As many repetitions as blocks cannot stay in the grid (and with NADD 0 would repeat
  // one block that often): NSEQ is named with its range.
  inp.zones = "B0001   25    0  2\nend\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", "grid block B0001 has NSEQ = 25; the repetitions of a record\n"
                                    "        must number 0 to 24 (the grid blocks less one) - stop"));
  inp.zones = "B0001   -1    1  2\nend\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", "has NSEQ = -1;"));
  // 1 + 24 * 1 = 25 is the last block, so 24 is the largest NSEQ that is accepted.
  inp.zones = "B0001   24    1  2\nend\n";
  read();
  EXPECT_EQ(chemzones.IZIW(25), 2) << "24 repetitions reach the last block";
}

TEST_F(Lists, InjectionWatersAreSuppliedByTheLastBlockGivingThem) {
  // B0003 and B0005 both give water 2 as their IZBOUT, and B0009 uses it as its IZBW. The later
  // supplier wins, so the source is element 5.
  inp.zones = "B0003 0 0 1 0 1 1 0 0 0 0 0 2\nB0005 0 0 1 0 1 1 0 0 0 0 0 2\nB0009 0 0 1 2 1 1 0 0 0 0 0 0\nend\n";
  read();
  EXPECT_EQ(chemzones.ibw_src(2), 5);
  EXPECT_EQ(chemzones.ibw_src(1), 0) << "no block uses water 1 as its IZBW";
}

TEST_F(Lists, InjectionWatersOutsideTheirRangeStop) {
  // IZBW is the second zone value. Above 20 and below 0 it stops; 0, used in other records, means
  // no injection water.
  inp.zones = "B0009 0 0 1 21\nend\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", "Error: grid block B0009 has injection water IZBW =      21, outside 1 to 20 - stop"));
  inp.zones = "B0009 0 0 1 -1\nend\n";
  stops();
  EXPECT_TRUE(run.has("solute.out", "IZBW =      -1"));
}

TEST_F(Lists, ABlankNameEndsTheTableUnlessItOpensTheConvpSection) {
  // The first five columns of the second record are blank. That ends the table here, so B0003
  // keeps the default zone and ITCHT its default of 30.
  inp.zones = "B0002 0 0 3\n      text right of column 5\nB0003 0 0 4\nend\n";
  read();
  EXPECT_EQ(chemzones.IZIW(3), 1);
  EXPECT_EQ(soluctl.ITCHT(1), 30);
  chemtest::clear_chemistry();
  OPTIONS.MOPR(10) = 2;
  // With MOPR(10) = 2 the same blank name opens the CONVP section: two records are skipped, four
  // ITCHT values read, one record skipped, and six DTFAC values read. The values may spread over
  // several records. The table ends with the section.
  inp.zones = "B0002 0 0 3\n      text right of column 5\nskip\nskip\n10 20\n30 40\nskip\n1.9 1.4 1.0\n0.9 0.7 0.4\nB0003 0 0 4\n";
  read();
  EXPECT_EQ(chemzones.IZIW(2), 3);
  EXPECT_EQ(chemzones.IZIW(3), 1) << "records after the CONVP section are not read";
  EXPECT_EQ(soluctl.ITCHT(4), 40);
  EXPECT_EQ(soluctl.DTFAC(6), 0.4);
  chemtest::clear_chemistry();
  OPTIONS.MOPR(10) = 2;
  // The section may also open with its name, and directly, without a zone record before it.
  inp.zones = "CONVP\nskip\nskip\n11 22 33 44\nskip\n2 2 2 2 2 2\n";
  read();
  EXPECT_EQ(soluctl.ITCHT(1), 11);
}

TEST_F(Lists, SedimentationVelocityColumn) {
  // This option adds one more value after IZBOUT, in the default record as well as in the zone
  // records. Blocks without a zone record get the default, 2.5e-9.
  OPTIONS.MOPR(11) = 1;
  inp.defaults = "1 0 1 1 0 0 0 0 0 0 2.5e-9\n";
  inp.zones = "B0004 0 0 2 0 1 1 0 0 0 0 0 0 7.0e-9\nend\n";
  read();
  EXPECT_EQ(chemzones.VSED0, 2.5e-9);
  EXPECT_EQ(chemzones.VSED(1), 2.5e-9);
  EXPECT_EQ(chemzones.VSED(4), 7.0e-9);
  EXPECT_NE(out().find("\nB0004    0    0    2    0    1    1    0    0    0    0    0    0 7.000E-09\n"), std::string::npos);
}

TEST_F(Lists, PrintListsBecomeIndicesOfTheChemicalSystem) {
  output("0 -2 -1 -2 0 0");
  // Ca++ is found later as ca+2: names are compared in normalised spelling.
  inp.lists = "Ca++\nh+\n\ncalcite\n\nh+\ncahco3+\n\n";
  read();
  // The chemical system is filled after the read because prtindex, not READSOLU, needs it.
  // Individual species are searched in name_aq, where the complex follows the three primaries at
  // 4.
  chemtest::set_primaries({"h2o", "h+", "ca+2"});
  ChemSys& cs = chemsys;
  cs.naqx = 1;
  cs.name_aqx(1).set("cahco3+");
  for (i64 i = 1; i <= 3; ++i) cs.name_aq(i) = cs.name_pri(i);
  cs.name_aq(4) = cs.name_aqx(1);
  cs.nmin = 1;
  cs.name_min(1).set("calcite");
  // READSOLU has closed the run log, and prtindex reports its stop there.
  run.open_listings();
  prtindex();
  const ChemZones& z = chemzones;
  EXPECT_EQ(z.iwpri(1), 3);
  EXPECT_EQ(z.name_wpri(1), "ca+2") << "stored normalised";
  EXPECT_EQ(z.iwpri(2), 2);
  EXPECT_EQ(z.iwmin(1), 1);
  EXPECT_EQ(z.iwaq(2), 4);
  // The name calcite is still in name_min, but with a count of 0 the search does not reach it, so
  // the lookup stops.
  cs.nmin = 0;
  EXPECT_STOPS(prtindex());
  EXPECT_TRUE(run.has("runlog.out", "\n     species to print, calcite             \n       is not part of the chemical system - stop\n"));
}

}  // namespace test_readsolu_lists
