/// init: the frame of chemical.inp (files, title, block order, the database in between, the
/// record rules) and the blocks of its upper part, each with its limits and messages.
#include <gtest/gtest.h>

#include <string>

#include "chemin/chemical_fixture.hpp"
#include "chemin/chemrec.hpp"

namespace test_init {

using chemfix::ChemicalInp;
using chemtest::RunDir;

Arr1<double, mmin> MZ_AREA, MZ_PAR1;
Arr1<i64, MPRI> ICON_W;

// Runs init on a chemical.inp and a database that a test can edit before calling read() or
// stops(). The controls and the database name are set directly, so no solute.inp is needed.
struct Init : ::testing::Test {
  RunDir run{"init"};
  ChemicalInp inp;
  dbfix::Db db = chemfix::database();
  void SetUp() override {
    soluctl.dbname(1).set("thermok.dat");
    chemfix::kernel_controls();
    // Gives runlog.out a first line before init runs, so that a test can tell appending from
    // overwriting.
    run.put("runlog.out", " QUARVENTIS V4.13omp : runlog.out\n");
  }
  void call_init() {
    i64 a = 7, b = 7, c = 7;
    init(MZ_AREA, MZ_PAR1, a, b, c, ICON_W);
    // the one water of the fixture: largest, last-set largest and average count agree
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a);
    EXPECT_EQ(c, a);
  }
  // Writes both files from the current state of inp and db, so edits have to be made before this
  // call.
  void read() {
    run.put("chemical.inp", inp.text());
    run.put("thermok.dat", db.text());
    call_init();
  }
  // The counterpart of read() for faulty input: the same two files, but init has to stop. The
  // listings can be searched afterwards for the message.
  void stops() {
    run.put("chemical.inp", inp.text());
    run.put("thermok.dat", db.text());
    EXPECT_STOPS(call_init());
  }
  bool co(const std::string& s) const { return run.has("chemical.out", s); }
  bool rl(const std::string& s) const { return run.has("runlog.out", s); }
};

TEST_F(Init, ReadsTheUpperPartAroundTheDatabase) {
  read();
  const ChemSys& cs = chemsys;
  EXPECT_EQ(cs.npri, 6);
  EXPECT_EQ(cs.npaq, 6);
  EXPECT_EQ(cs.naqx, 4) << "oh-, co2(aq), cacl+ and, with na+ primary, nacl(aq)";
  EXPECT_EQ(cs.nmin, 1);
  EXPECT_EQ(cs.ngas, 1);
  EXPECT_EQ(cs.nw, 1);
  EXPECT_EQ(cs.nh, 2);
  // Complexes are numbered after the primary species: oh- is the first complex, so its number is 6
  // + 1 = 7. In the same way nacl(aq), the fourth, is species 10.
  EXPECT_EQ(cs.noh, 7);
  EXPECT_EQ(cs.ico2_pri, 4);
  EXPECT_EQ(cs.igas_co2, 1);
  EXPECT_EQ(cs.trflag(1), 1) << "water is not transported";
  EXPECT_EQ(cs.trflag(2), 0);
  EXPECT_EQ(cs.name_aq(10), "nacl(aq)");
  // init leaves the file for the database in the middle of its work and comes back to it, so the
  // unit has to be released at the end and not at the first pause.
  EXPECT_FALSE(fio::is_open(UNIT_CHEM_INP)) << "closed after the last block";
  auto lo = run.lines("chemical.out");
  ASSERT_GE(lo.size(), 8u);
  EXPECT_EQ(lo[0], " QUARVENTIS V4.13omp : chemical.out");
  EXPECT_EQ(lo[1], "");
  EXPECT_EQ(lo[2], " --> start reading chemical input data from chemical.inp");
  EXPECT_EQ(lo[3], "");
  // The title is written in a field of 100 characters: 31 of text and 69 blanks.
  EXPECT_EQ(lo[4], "Calcite and CO2 in a NaCl water" + std::string(69, ' '));
  EXPECT_EQ(lo[5], std::string(80, '-'));
  EXPECT_EQ(lo[6], " DEFINITION OF THE GEOCHEMICAL SYSTEM");
  EXPECT_EQ(lo[7], " PRIMARY AQUEOUS SPECIES");
  EXPECT_EQ(lo[8], " h2o                                     0");
  // Longer pieces are searched for as whole strings with their line breaks, so a missing or extra
  // blank line between them fails too.
  for (const char* s : {"\n   finished reading all primary species\n   total primary species     npri =   6\n"
                        "     aqueous primary species npaq =   6\n     surface primary species npads=   0\n\n",
                        "\n AQUEOUS COMPLEXES will be automatically selected from the thermodynamic database\n\n",
                        "\n     Temporarily stop reading chemical.inp to read thermodynamic database....\n",
                        "     ....back to reading chemical.inp\n",
                        "\n Finished reading upper part of chemical.inp\n SUMMARY OF THERMODYNAMIC DATA FOR THE CHEMICAL SYSTEM\n\n",
                        "\ncalcite               0  0  0  0\n     0.000     0.000     0.000\n   finished reading minerals\n"})
    EXPECT_TRUE(co(s)) << s;
  EXPECT_TRUE(rl(" QUARVENTIS V4.13omp : runlog.out\n\n --> start reading chemical input data from chemical.inp\n\n"))
      << "runlog.out is appended to";
  EXPECT_TRUE(rl("     Temporarily stop reading chemical.inp to read thermodynamic database...."));
}

TEST_F(Init, DatabaseOptionsOutsideTheirRangeAreRefused) {
  // MOPR(17) above 1 would read the grid database and evaluate the empty fit tables
  OPTIONS.MOPR(17) = 2;
  stops();
  EXPECT_TRUE(co("Error: MOPR(17) =  2 selects no thermodynamic database"));
  EXPECT_TRUE(rl("Error: MOPR(17) =  2 selects no thermodynamic database"));
  // Set back before the second fault, since a bad MOPR(17) would stop init again and hide the
  // check of MOPR(21). Being global, both options also have to be zero for later tests.
  OPTIONS.MOPR(17) = 0;
  OPTIONS.MOPR(21) = 5;
  stops();
  EXPECT_TRUE(co("Error: MOPR(21) =  5 selects no Pitzer parameter file"));
  OPTIONS.MOPR(21) = 0;
}

TEST_F(Init, AMissingChemistryInputStops) {
  // Calls init without writing any file first, which read() and stops() would do.
  EXPECT_STOPS(call_init());
  EXPECT_TRUE(rl(" Error: chemical.inp does not exist - stop\n"));
}

TEST_F(Init, FortyFivePrimarySpeciesAreAcceptedTheFortySixthStops) {
  // The list is kept without its terminator, so that the same 45 records can end at the limit or
  // go on to a 46th.
  std::string p = "# primary\n";
  for (int k = 1; k <= 45; ++k) p += "'s" + std::to_string(k) + "' 0\n";
  inp.primary = p + "*\n";
  // The block reader is called directly and not through init, because the invented names s1 to s46
  // are in no database.
  chemfix::open_blocks(run, inp.text());
  {
    // The file is read in sequence: the title has to be consumed first, or the reader of the
    // primary species would start on it.
    chemrec::Rec r;
    chemrec::block_start(chemrec::Block::Title, r);
  }
  read_primary_block();
  EXPECT_EQ(chemsys.npri, 45);
  inp.primary = p + "'s46' 0\n*\n";
  // Opens the longer file from its start, so the title has to be passed again before the reader is
  // called.
  chemfix::open_blocks(run, inp.text());
  chemrec::Rec r;
  chemrec::block_start(chemrec::Block::Title, r);
  EXPECT_STOPS(read_primary_block());
  EXPECT_TRUE(co("\n Error: maximum number of component species\n (MPRI) was exceeded.  Current max=  45\n"));
  EXPECT_TRUE(rl("\n Error: maximum number of component species\n (MPRI) was exceeded.  Current max=  45\n"));
}

TEST_F(Init, ACommentRecordInsideAListIsData) {
  // The first comment record, ahead of the list, is skipped as a heading. Once the list has begun,
  // a record starting with # is parsed as a species and fails.
  inp.primary = "# primary species\n'h2o' 0\n# a comment inside the list\n'h+' 0\n*\n";
  stops();
  EXPECT_TRUE(rl(" error reading primary species in chemical.inp\n"));
  // The last record is echoed in a field of 40 characters: 27 of text and 13 blanks.
  EXPECT_TRUE(co(" error reading primary species\nlast input record starts with: # a comment inside the list" + std::string(13, ' ') + "\n\n"));
}

TEST_F(Init, TheEndOfTheFileInsideAListStops) {
  // Written by hand in place of inp.text(), so that the file breaks off after h+ with no asterisk
  // and no later block.
  run.put("chemical.inp", inp.title + "'h2o' 0\n'h+' 0\n");
  run.put("thermok.dat", db.text());
  EXPECT_STOPS(call_init());
  EXPECT_TRUE(co(" error reading primary species\n"));
  EXPECT_TRUE(co("(the end of chemical.inp came where a record was expected)"));
}

// One faulty block with the messages it has to give. The text in runlog.out names the input file,
// the one in chemical.out does not, so both are stored.
struct ReadErrorCase {
  // A pointer to member, so that the loop can replace the chosen block in a fresh ChemicalInp
  // without a branch for each.
  std::string ChemicalInp::*block;
  const char* text;
  const char* runlog;
  const char* chemout;
  // Whether chemical.out also shows the last record read; false for the aqueous kinetics.
  bool last_record;
};

TEST_F(Init, EveryBlockReportsItsOwnReadError) {
  const ReadErrorCase cases[] = {
      {&ChemicalInp::primary, "'h2o' zero\n*\n", " error reading primary species in chemical.inp\n",
       " error reading primary species\n", true},
      {&ChemicalInp::primary, "'>soh' 2 'goethite' 2.3e-6 1 x\n*\n",
       " error reading surface complexation model parameters in chemical.inp\n",
       " error reading surface complexation model parameters\n", true},
      {&ChemicalInp::aqkin, "two\n*\n", " error reading aqueous kinetics in chemical.inp\n",
       " error reading aqueous kinetics\n", false},
      {&ChemicalInp::complexes, "\n'oh-'\n\n*\n", " error reading secondary species in chemical.inp\n",
       " error reading secondary species\n", true},
      {&ChemicalInp::minerals, "'calcite' 0 0 0 0\n0 zero 0\n*\n", " error reading minerals in chemical.inp\n",
       " error reading minerals\n", true},
      {&ChemicalInp::gases, "'co2(g)' flag\n*\n", " error reading gases in chemical.inp\n", " error reading gases\n", true},
      {&ChemicalInp::surface, "'>so-'\n\n*\n", " error reading surface in chemical.inp\n",
       " error reading surface complexes\n", true},
      {&ChemicalInp::kd, "'na+' 1e-9 0\n*\n", " error reading species with Kd and decay in chemical.inp\n",
       " error reading species with Kd and decay\n", true},
      {&ChemicalInp::exchange, "1 x\n*\n", " error reading exchange cations in chemical.inp\n",
       " error reading exchange cations\n", true},
      {&ChemicalInp::title, "", " error reading title in chemical.inp\n", " error reading title\n", true},
  };
  for (const ReadErrorCase& c : cases) {
    // Starts from correct input again, or the fault of the case before could stop init ahead of
    // the block under test.
    inp = ChemicalInp{};
    // The heading is a comment record that the block reader passes over, so the fault lies in the
    // text after it.
    inp.*(c.block) = std::string("# the block\n") + c.text;
    // A missing title cannot be made by emptying its block alone: the search would go on and take
    // the first data record of a later block as the title.
    if (c.block == &ChemicalInp::title) {
      // a file of comment records only: the title is never found
      inp.title = inp.primary = inp.aqkin = inp.complexes = inp.minerals = inp.gases = inp.surface = inp.kd =
          inp.exchange = "";
      inp.rest = "# only comments\n";
      inp.otherzones = "";
    }
    // runlog.out is appended to, so a message left by an earlier case could satisfy the check of
    // this one.
    run.put("runlog.out", "");
    stops();
    EXPECT_TRUE(rl(c.runlog)) << c.runlog;
    EXPECT_TRUE(co(c.chemout)) << c.chemout;
    // Compares with the flag in both directions, so the line must be absent where the flag is
    // false. This relies on init starting chemical.out afresh, as earlier cases wrote that line.
    EXPECT_EQ(co("last input record starts with: "), c.last_record) << c.chemout;
  }
}

}  // namespace test_init
