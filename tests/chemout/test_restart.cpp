/// The chemical restart files: savechem against the gfortran rendering of its layouts, the
/// write-read-write round trip, the record groups of other systems, what the reader
/// rebuilds, and the faults of a missing, short or unreadable inchem.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chemout/chemout.hpp"
#include "chemout_fixture.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/elemcopy.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/rxtables.hpp"
#include "common/stepstate.hpp"
#include "support/testutil.hpp"

namespace test_restart {

// Nine significant digits, one more than the file keeps: the time reads back as 1.2345679e5, so
// the round trip also shows the rounding of the written record.
constexpr double SAVE_TIME = 1.23456789e5;

// The tests work on the global chemistry state through save and restore, which share one unit and
// close it again after use. save writes savechem by default and restore reads inchem, so a round
// trip renames the file in between.
class ChemRestart : public cofix::OutputDir {
 protected:
  // SUMTIM is set before each write, so the second save of a round trip does not depend on what
  // the read left there.
  void save(const std::string& name = "savechem") {
    STEPSTATE.SUMTIM = SAVE_TIME;
    fio::open(UNIT_CHEMRST, name, fio::Status::Replace);
    WRITE_RESTART();
    fio::close(UNIT_CHEMRST);
  }
  // The file is opened as an existing one, so a test has to put inchem in place first.
  void restore(const std::string& name = "inchem") {
    fio::open(UNIT_CHEMRST, name, fio::Status::Old, fio::Action::Read);
    READ_RESTART();
    fio::close(UNIT_CHEMRST);
  }
  /// Every value the file holds, for blocks 1..nel, overwritten with v.
  void overwrite_state(double v) {
    BlockChem& b = BLOCKCHEM;
    const ChemSys& s = chemsys;
    for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
      for (i64 k = 1; k <= s.npri + s.naqx; ++k) b.c(n, k) = v;
      // utold is overwritten along with ut, so their equality after a read has to come from the
      // reader.
      for (i64 k = 1; k <= s.npri; ++k) b.ut(n, k) = b.utold(n, k) = b.ctot(n, k) = b.dryres(n, k) = v;
      for (i64 m = 1; m <= s.nmin; ++m) b.pre(n, m) = b.pre0(n, m) = v;
      // pre0 has one column more than pre, and the file carries it: with nmin = 5 it holds 6
      // values per block.
      b.pre0(n, s.nmin + 1) = v;
      for (i64 g = 1; g <= s.ngas; ++g) b.pgas(n, g) = v;
      for (i64 x = 1; x <= s.nxsite; ++x) {
        b.cec(n, x) = v;
        for (i64 e = 1; e <= s.nexc; ++e) b.xexc(n, x, e) = v;
      }
      b.pH(n) = b.aw(n) = b.co2trap(n) = b.phit0(n) = v;
      for (i64 k = 1; k <= s.nmkin; ++k) b.ngrain(n, k) = v;
      for (i64 d = 1; d <= 3; ++d) b.permt0(n, d) = v;
    }
  }
  /// The number of values on each record of the file after the heading text.
  std::vector<std::size_t> values_after(const std::string& heading) {
    std::vector<std::size_t> counts;
    const std::vector<std::string> ls = lines("savechem");
    // The file's heading lines begin with one blank more than the text passed in. A heading that
    // is not found leaves at past the end, and the result is empty.
    std::size_t at = 0;
    while (at < ls.size() && ls[at] != " " + heading) ++at;
    // Headings contain a colon and value records do not, so the next colon ends the group.
    for (++at; at < ls.size() && ls[at].find(':') == std::string::npos; ++at) {
      // Each value is printed with one decimal point, so counting points counts values even where
      // fields touch.
      std::size_t n = 0;
      for (std::size_t p = 0; p < ls[at].size(); ++p)
        if (ls[at][p] == '.') ++n;
      counts.push_back(n);
    }
    return counts;
  }
};

TEST_F(ChemRestart, SavechemMatchesTheLayout) {
  save();
  EXPECT_EQ(text("savechem"), cofix::cases().at("restart").file.at("restart"));
}

TEST_F(ChemRestart, WriteReadWriteIsIdentical) {
  save();
  std::rename((dir_ + "/savechem").c_str(), (dir_ + "/inchem").c_str());
  // A value that the reader fails to restore stays -7 and makes the second save differ from
  // inchem.
  overwrite_state(-7.0);
  restore();
  save("again");
  EXPECT_EQ(text("again"), text("inchem"));
  const BlockChem& b = BLOCKCHEM;
  const ChemSys& s = chemsys;
  EXPECT_EQ(b.c(3, 6), 1e-120) << "a three-digit exponent reads back";
  EXPECT_EQ(FLOWCHEM.TIMETOT, 1.2345679e5) << "the time to the written precision";
  for (i64 n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    for (i64 k = 1; k <= s.npri; ++k) {
      EXPECT_EQ(b.utold(n, k), b.ut(n, k));
      EXPECT_EQ(b.dryresold(n, k), b.dryres(n, k));
    }
    // ctot from the speciation: oh- = h2o - h+, cahco3+ = ca+2 + hco3-; water 55.50929781.
    EXPECT_EQ(b.ctot(n, 1), 55.50929781);
    // Secondary species follow the 7 primaries in c, so column 8 is oh- and column 9 is cahco3+.
    // oh- takes up one h+ with a negative sign and is subtracted, while cahco3+ adds once to both
    // ca+2 and hco3-. Sums may differ in the last bits, hence the comparison with a tolerance;
    // species 4 is in neither complex and must match exactly.
    EXPECT_DOUBLE_EQ(b.ctot(n, 2), b.c(n, 2) - b.c(n, 8));
    EXPECT_DOUBLE_EQ(b.ctot(n, 3), b.c(n, 3) + b.c(n, 9));
    EXPECT_DOUBLE_EQ(b.ctot(n, 5), b.c(n, 5) + b.c(n, 9));
    EXPECT_EQ(b.ctot(n, 4), b.c(n, 4));
    EXPECT_EQ(PHISTART(n), b.phit0(n)) << "porosity changes stay relative to the first run";
    // The two arrays have opposite index orders: direction first in PERMSTART, block first in
    // permt0.
    for (i64 d = 1; d <= 3; ++d) EXPECT_EQ(PERMSTART(d, n), b.permt0(n, d));
  }
}

TEST_F(ChemRestart, ValuesPerRecord) {
  // 2 blocks, 14 primary species, 4 exchange sites of 1 species: 6 + 6 + 2 primary values
  // per block, the CEC of all blocks straight on: 6 + 2.
  ChemSys& s = chemsys;
  FLOWCHEM.nel = 2;
  s.npri = 14;
  s.npaq = 14;
  s.naqx = 0;
  s.nxsite = 4;
  s.nexc = 1;
  s.nmin = 5;
  for (i64 k = 1; k <= 14; ++k) BLOCKCHEM.c(1, k) = BLOCKCHEM.c(2, k) = 1e-3 * static_cast<double>(k);
  save();
  using V = std::vector<std::size_t>;
  EXPECT_EQ(values_after("    Concentration of primary species mol/kgw :"), (V{6, 6, 2, 6, 6, 2}));
  EXPECT_EQ(values_after("   CEC of ion exchange :"), (V{6, 2}));
  // One exchanged species on 4 sites gives 4 values, and each block starts a new record.
  EXPECT_EQ(values_after("    Exchange amount :"), (V{4, 4}));
  // Six values at four to a record give 4 + 2, once for each of the two blocks.
  EXPECT_EQ(values_after("    Initial mineral amount mol/dm^3 :"), (V{4, 2, 4, 2})) << "nmin + 1 values";
  EXPECT_EQ(values_after(" Initial permeability permt0: "), (V{3, 3}));
  EXPECT_EQ(values_after("    pH :"), (V{1, 1}));
}

TEST_F(ChemRestart, GroupsOfAbsentSpeciesAreLeftOut) {
  ChemSys& s = chemsys;
  // nxsite is not cleared, yet the expected list has neither a CEC nor an exchange heading.
  s.naqx = s.nmin = s.nmequ = s.nmkin = s.ngas = s.nexc = 0;
  save();
  std::vector<std::string> headings;
  for (const std::string& l : lines("savechem"))
    if (l.find(':') != std::string::npos) headings.push_back(l);
  const std::vector<std::string> want = {"    Geochemical state variables at restart time (s):",
                                         "     Concentration of primary species mol/kgw :",
                                         "     pH :",
                                         "     Water Activity :",
                                         "   Residual Solute after Dryout moles/dm^3 :",
                                         "  UT   Concentration of primary species mol/L :",
                                         "   CO2 trapped in the solid phase :",
                                         "  Initial porosity phit0 : ",
                                         "  Initial permeability permt0: "};
  // Comparing the whole list checks the order of the groups as well as which ones are present.
  EXPECT_EQ(headings, want);
  // The smaller file reads back into the same system.
  std::rename((dir_ + "/savechem").c_str(), (dir_ + "/inchem").c_str());
  restore();
  save("again");
  EXPECT_EQ(text("again"), text("inchem"));
}

TEST_F(ChemRestart, DifferingTimeOnlyWarns) {
  save();
  std::rename((dir_ + "/savechem").c_str(), (dir_ + "/inchem").c_str());
  STEPSTATE.TZERO = 100.0;
  EXPECT_EQ(in_child([this] { restore(); }), 0);
  const std::string console = text("console.txt");
  EXPECT_NE(console.find("   --> reading reactive transport restart file (inchem)"), std::string::npos);
  EXPECT_NE(console.find(" Restart time in inchem file is not the same as\n starting time in INCON\n"),
            std::string::npos)
      << console;
  EXPECT_NE(console.find("Continuing Simulation (Check Inputs!)"), std::string::npos);
  // This is the time as the file holds it, 123456.79, not SAVE_TIME's 123456.789.
  STEPSTATE.TZERO = 1.2345679e5;
  EXPECT_EQ(in_child([this] { restore(); }), 0);
  EXPECT_EQ(text("console.txt").find("not the"), std::string::npos) << "the same time: no warning";
}

TEST_F(ChemRestart, ShortOrUnreadableFileStopsNamingGroupAndBlock) {
  save();
  const std::vector<std::string> ls = lines("savechem");
  struct Cut {
    std::string what;
    std::function<std::string()> file;
    std::string message;
  };
  // Keeps the first upto records, or all if there are fewer. Thirteen records end with the pH of
  // block 1, so block 2 is the first one missing; dropping the last two records removes the
  // permeabilities of blocks 3 and 4, so block 3 is named.
  auto join = [](const std::vector<std::string>& v, std::size_t upto) {
    std::string t;
    for (std::size_t k = 0; k < upto && k < v.size(); ++k) t += v[k] + "\n";
    return t;
  };
  // Records: title, time, heading, 4 blocks of 2 records (7 primaries), the pH heading
  // (record 11), the pH of block 1 (record 12) ...
  const std::vector<Cut> cuts = {
      {"empty", [] { return std::string(); }, "the time of the save"},
      {"ends in the pH group", [&] { return join(ls, 13); }, "pH of grid block      2"},
      {"a record cut in its last field",
       [&] {
         std::vector<std::string> v = ls;
         // Index 4 is the second record of block 1, which holds its seventh primary value. Losing
         // three characters must count as an error, not read as a shorter number.
         v[4].resize(v[4].size() - 3);
         return join(v, v.size());
       },
       "Concentration of primary species mol/kgw of grid block      1"},
      {"a field that is no number",
       [&] {
         std::vector<std::string> v = ls;
         // Counting from 0, the title, time and heading are 0 to 2, the eight concentration
         // records 3 to 10, the pH heading 11 and the pH of block 1 is 12.
         v[12] = "   7.x00000";
         return join(v, v.size());
       },
       "pH of grid block      1"},
      {"ends before the permeabilities", [&] { return join(ls, ls.size() - 2); },
       "Initial permeability permt0 of grid block      3"}};
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.what);
    testutil::spit(dir_ + "/inchem", c.file());
    // The reader ends the process with status 1 here, so it runs in a child and the loop can go on
    // to the next case.
    EXPECT_EQ(in_child([this] { restore(); }), 1);
    const std::string console = text("console.txt");
    EXPECT_NE(console.find(" Error reading the chemical restart file inchem: " + c.message),
              std::string::npos)
        << console;
    EXPECT_NE(console.find(" STOP EXECUTION"), std::string::npos);
  }
}

}  // namespace test_restart
