/// The problem blocks of flow.inp, the auxiliary files they are copied to, and the set-up
/// that builds the element, connection, source and initial-state tables from those files.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/gridlists.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/stepstate.hpp"
#include "run/input_fixture.hpp"
#include "run/inputstate.hpp"
#include "run/rfile.hpp"
#include "run/wrifi.hpp"
#include "support/testutil.hpp"

namespace test_setup {

using namespace inputfix;

// Each record fills fixed columns: A() takes a width, I() takes a width, and E() is used here at
// its default width. The order of the records sets the domain numbers the tests rely on: SAND1 is
// 1, CLAY1 is 2, feed1 is 3, perm1 is 4. The 1 in CLAY1's second field goes with the extra record
// below its own line, so the two must change together. The blank line at the end closes the block.
std::string rocks() {
  return "ROCKS\n" + A("SAND1", 5) + I(0, 5) + E(2600.) + E(0.3) + E(1e-12) + E(2e-12) + E(3e-13) + E(2.5) + E(920.) + "\n" +
         A("CLAY1", 5) + I(1, 5) + E(2700.) + E(0.1) + E(1e-17) + E(1e-17) + E(1e-18) + E(1.5) + E(1000.) + "\n" +
         E(1e-9) + E(0.) + E(0.) + E(0.5) + "\n" +
         A("feed1", 5) + I(0, 5) + E(2600.) + E(0.2) + E(1e-13) + E(1e-13) + E(1e-13) + E(2.) + E(900.) + "\n" +
         A("perm1", 5) + I(0, 5) + E(2600.) + E(0.2) + E(1e-13) + E(1e-13) + E(1e-13) + E(2.) + E(900.) + "\n\n";
}

/// Element record of flow.inp: letters+number, NSEQ, NADD, domain (name or number), volume, z.
std::string elem(const std::string& name, int nseq, int nadd, const std::string& mat, double vol, double z = 0,
                 double pmx = 0) {
  // The domain takes five columns either way: a name fills them, while a text of one or two
  // characters is set behind three blanks as a number. So " 4" becomes "    4" and means the
  // fourth domain. With the four leading fields taking 20 columns and six numbers of ten
  // following, z sits at offset 70.
  return A(name, 5) + I(nseq, 5) + I(nadd, 5) + (mat.size() <= 2 ? std::string(3, ' ') + A(mat, 2) : A(mat, 5)) +
         E(vol) + E(0.) + E(pmx) + E(0.) + E(0.) + E(z) + "\n";
}

// Connection record of flow.inp. nseq is the count of further connections generated from this one,
// and n1 and n2 are the steps of the two name numbers. For example, A11 0 to A11 1 with 3, 1, 1
// stands for four connections, the last being A11 3 to A11 4.
std::string conn(const std::string& a, const std::string& b, int nseq, int n1, int n2, int isox, double d1,
                 double d2, double area, double beta = 0) {
  return A(a, 5) + A(b, 5) + I(nseq, 5) + I(n1, 5) + I(n2, 5) + I(isox, 5) + E(d1) + E(d2) + E(area) + E(beta) + "\n";
}

// Source record of flow.inp. nseq further sources are generated, with the element number stepping
// by nadd and the source number by nads. When ltab asks for tables, the caller must append them
// right behind this record. A zero ntabf leaves its two columns off the line.
std::string gener(const std::string& el, const std::string& src, int nseq, int nadd, int nads, int ltab,
                  const std::string& type, double gx, double ex = 0, double hx = 0, int ntabf = 0) {
  return A(el, 5) + A(src, 5) + I(nseq, 5) + I(nadd, 5) + I(nads, 5) + I(ltab, 5) + "     " + A(type, 5) + E(gx) +
         E(ex) + E(hx) + (ntabf ? I(ntabf, 2) : "") + "\n";
}

// Writes table values four to a line, 14 columns each.
std::string list4(std::initializer_list<double> v) {
  std::string s;
  int k = 0;
  for (double x : v) {
    s += E(x, 14);
    if (++k % 4 == 0) s += "\n";
  }
  // Closes a line that is not full. Three values give one line ended here; four have been ended in
  // the loop already, and a second line end would put a blank record into the table.
  if (k % 4) s += "\n";
  return s;
}

// One record of four primary variables in 20-column fields, used for the defaults in PARAM and for
// the states in INCON.
std::string vars(double p, double x2, double x3, double t) { return E(p, 20) + E(x2, 20) + E(x3, 20) + E(t, 20) + "\n"; }

/// A mesh of a row A11 0 .. A11 4 (SAND1), one CLAY1 block B11 1, a feed1/perm1 pair.
std::string mesh_blocks() {
  // The count 4 makes five elements of this record, so the table order is A11 0 to A11 4 as 1 to
  // 5, then B11 1 as 6, F11 1 as 7 and P11 1 as 8. The expected indices in the tests follow from
  // it.
  std::string first = elem("A11 0", 4, 1, "SAND1", 10.0);
  // Overwrites the ten columns of z with a hand-written number that uses the whole field, so the
  // test can tell a copy of the text from a number that was read and formatted again with fewer
  // digits.
  first.replace(70, 10, "-1.2345679");
  return "ELEME\n" + first + elem("B11 1", 0, 0, "CLAY1", 20.0) +
         elem("F11 1", 0, 0, "feed1", 1.0) + elem("P11 1", 0, 0, " 4", 1.0) + "\n" + "CONNE\n" +
         conn("A11 0", "A11 1", 3, 1, 1, 1, 0.5, 0.5, 2.0) + conn("A11 4", "B11 1", 0, 0, 0, 3, 0.5, 1.0, 2.0, -1.0) +
         conn("P11 1", "F11 1", 0, 0, 0, 2, 0.5, 0.5, 1.0) + "\n";
}

// Five records that become six sources. INJ 1 is generated once more with steps 2 and 1, giving
// INJ 2 in A11 3, and its three lists hold the times, rates and enthalpies of three points. The
// DELV record has a 4 in the same column as INJ 1's 3, yet no table follows it.
std::string sources() {
  return "GENER\n" + gener("A11 1", "INJ 1", 1, 2, 1, 3, "COM3A", 0.0) + list4({0.0, 100.0, 200.0}) +
         list4({0.1, 0.2, 0.3}) + list4({1e5, 2e5, 3e5}) + gener("A11 4", "HOT 1", 0, 0, 0, 0, "HEAT", 1000.0) +
         gener("B11 1", "WAT 1", 0, 0, 0, 0, "WATR", -0.5) + gener("B11 1", "SAL 1", 0, 0, 0, 0, "NACL", 1e-3) +
         gener("B11 1", "DLV 1", 0, 0, 0, 4, "DELV", 1e-12, 5e6, 10.0) + "\n";
}

// Initial states by name: A11 2 gets a porosity and its own state, while XXX 9 is in no mesh and
// must be skipped with a message. The record after "+++" restarts the counters: cycle 17,
// iteration total 123, three domains, and 5000 as the last number, which the test expects in
// TZERO.
std::string incon_block() {
  return "INCON\n" + A("A11 2", 5) + I(0, 5) + I(0, 5) + E(0.25, 15) + "\n" + vars(2e5, 0.01, 10.2, 30.) +
         A("XXX 9", 5) + "\n" + vars(1, 1, 1, 1) + "+++  \n" + I(17, 6) + I(123, 6) + I(3, 3) + E(0.0, 15) +
         E(5000.0, 15) + "\n";
}

// The full problem. PARAM has three blank records before the line of default primary variables.
// START makes the set-up match the INCON states by element name; without it they are taken by
// position.
std::string base_input() {
  return rocks() + "PARAM\n\n\n\n" + vars(1e5, 0.0, 0.0, 20.0) + mesh_blocks() + sources() + "START\n" + incon_block() +
         "ENDCY\n";
}

// Copies of the global tables. The next run_setup() refills those tables, so two runs can be
// compared only through copies taken in between.
struct Snapshot {
  i64 nel, nela, ncon, nogn, kcyc, iterc;
  std::vector<std::string> names, conns, srcs;
  std::vector<double> evol, x, phi, perm1, tt;
  std::vector<i64> emat, nex, itypg;
  double tzero;
};

Snapshot snapshot() {
  // The values follow the member order of Snapshot: six counts, eleven empty vectors, then TZERO.
  // A member added in the middle needs its value at the same place here.
  Snapshot s{DIMS.NEL, DIMS.NELA, DIMS.NCON, DIMS.NOGN, STEPSTATE.KCYC, STEPSTATE.ITERC, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, STEPSTATE.TZERO};
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    s.names.push_back(ELEMTAB.ELEM(n).str());
    s.evol.push_back(ELEMTAB.EVOL(n));
    s.emat.push_back(ELEMTAB.EMAT(n));
    s.phi.push_back(ELEMTAB.PHI(n));
    s.perm1.push_back(ELEMTAB.PERM(1, n));
    // PRIMVAR.X is one flat array with NK1 variables per element. With NK1 = 4, element 3 starts
    // at index 2 * 4 + 1 = 9.
    for (i64 k = 1; k <= DIMS.NK1; ++k) s.x.push_back(PRIMVAR.X((n - 1) * DIMS.NK1 + k));
  }
  for (i64 i = 1; i <= DIMS.NCON; ++i) {
    s.conns.push_back(CONNTAB.ELEM1(i).str() + CONNTAB.ELEM2(i).str() + std::to_string(CONNTAB.ISOX(i)));
    // nex takes both ends of each connection in turn and, further down, the elements of the
    // sources, so one comparison covers the indices that come from both MESH and GENER.
    s.nex.push_back(CONNTAB.NEX1(i));
    s.nex.push_back(CONNTAB.NEX2(i));
  }
  for (i64 n = 1; n <= DIMS.NOGN; ++n) {
    s.srcs.push_back(GENTAB.ELEG(n).str() + GENTAB.SOURCE(n).str() + GENTAB.GTYPE(n).str());
    s.itypg.push_back(GENTAB.ITYPG(n));
    s.nex.push_back(GENTAB.NEXG(n));
  }
  // The six entries are the three points of INJ 1 and the three of its generated copy. Adding
  // time, rate and enthalpy packs the tables into one vector, which is enough for comparing two
  // runs.
  for (i64 k = 1; k <= 6; ++k) s.tt.push_back(GENTAB.TIMTAB(k) + GENTAB.RATTAB(k) + GENTAB.ENTTAB(k));
  return s;
}

// The first run has to look up names and write index lists; the second finds these lists and must
// end with equal tables.
TEST(Setup, TablesFromTheCopiedFilesAndAgainFromTheCompletedFiles) {
  std::string dir = run_setup(base_input());
  // Stops the test here on an error, since the checks below read table entries that a failed
  // set-up may not have filled.
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  EXPECT_EQ(DIMS.NEL, 8);
  EXPECT_EQ(DIMS.NELA, 8);
  EXPECT_TRUE(ELEMTAB.ELEM(5) == "A11 4");
  EXPECT_EQ(ELEMTAB.EMAT(6), 2);
  EXPECT_EQ(ELEMTAB.EMAT(8), 4) << "a domain given by number";
  EXPECT_DOUBLE_EQ(ELEMTAB.ZC(1), -1.2345679) << "copied with all the digits of the input field";
  EXPECT_EQ(DIMS.NCON, 6);
  // Connection 4 is the last one generated from the first record: three steps from A11 0 and A11 1
  // lead to A11 3 and A11 4, which are elements 4 and 5.
  EXPECT_EQ(CONNTAB.NEX1(4), 4);
  EXPECT_EQ(CONNTAB.NEX2(4), 5);
  // The record itself gives 2 as the direction. The set-up replaces it by 10 because the two ends
  // lie in perm1 and feed1.
  EXPECT_EQ(CONNTAB.ISOX(6), 10) << "a perm1-feed1 connection";
  // Sources: five records, the first generated twice.
  ASSERT_EQ(DIMS.NOGN, 6);
  EXPECT_TRUE(GENTAB.ELEG(2) == "A11 3");
  EXPECT_TRUE(GENTAB.SOURCE(2) == "INJ 2");
  EXPECT_EQ(GENTAB.ITYPG(1), 3);
  EXPECT_EQ(GENTAB.ITYPG(3), 4) << "HEAT";
  EXPECT_EQ(GENTAB.ITYPG(4), 1) << "WATR is water, component 1";
  EXPECT_EQ(GENTAB.ITYPG(5), 2) << "NACL is salt, component 2";
  EXPECT_EQ(GENTAB.ITYPG(6), 5) << "DELV";
  // For DELV the first number of the record goes to GPI and the second to PWB, unlike a source
  // whose first number is a rate.
  EXPECT_DOUBLE_EQ(GENTAB.GPI(6), 1e-12);
  EXPECT_DOUBLE_EQ(GENTAB.PWB(6), 5e6);
  EXPECT_EQ(GENTAB.LTAB(3), 1) << "LTAB 0 is written as 1";
  // GTOFF is the number of table entries before the source's own. The first source uses three, so
  // point 2 of the second source is entry 3 + 2 = 5, with time 100, and its point 3 is entry 6.
  EXPECT_EQ(GENTAB.GTOFF(2), 3);
  EXPECT_DOUBLE_EQ(GENTAB.TIMTAB(5), 100.0) << "each generated source has its own copy of the table";
  EXPECT_DOUBLE_EQ(GENTAB.ENTTAB(6), 3e5);
  EXPECT_EQ(GENTAB.NEXG(2), 4);
  // Initial state by name: defaults from DEP, one element from INCON, the restart record.
  EXPECT_DOUBLE_EQ(PRIMVAR.X(1), 1e5);
  // Element 3 is A11 2, the one named in the INCON block; its pressure replaces the default of 1e5
  // seen at element 1.
  EXPECT_DOUBLE_EQ(PRIMVAR.X(2 * 4 + 1), 2e5);
  EXPECT_DOUBLE_EQ(ELEMTAB.PHI(3), 0.25);
  EXPECT_DOUBLE_EQ(ELEMTAB.PERM(2, 3), 2e-12) << "blank permeabilities keep the domain's";
  EXPECT_DOUBLE_EQ(ELEMTAB.PHI(6), 0.1);
  EXPECT_EQ(STEPSTATE.KCYC, 17);
  EXPECT_EQ(STEPSTATE.ITERC, 123);
  EXPECT_DOUBLE_EQ(STEPSTATE.TZERO, 5000.0);
  std::string out = file("flow.out");
  EXPECT_NE(out.find(" WILL IGNORE INITIAL CONDITION AT UNKNOWN ELEMENT   XXX 9"), std::string::npos);
  EXPECT_NE(out.find("number of domains read from file *INCON* is  3"), std::string::npos);
  // Must be taken before the second run, which fills the same global tables again.
  Snapshot first = snapshot();
  std::string mesh = file("MESH");
  // Two indices per connection. The first four pairs are the row, 5 6 is A11 4 to B11 1, and 8 7
  // is P11 1 to F11 1, whose ends are listed in the order of the record and not sorted.
  EXPECT_NE(mesh.find("\n+++  \n    1    2    2    3    3    4    4    5    5    6    8    7\n"), std::string::npos) << mesh;
  EXPECT_NE(file("GENER").find("\n+++  \n    2    4    5    6    6    6\n"), std::string::npos) << file("GENER");

  // Second run in the same directory without the blocks: the completed files give the
  // same tables through their index lists, without lookups.
  run_setup(rocks() + "PARAM\n\n\n\n" + vars(1e5, 0.0, 0.0, 20.0) + "START\nENDCY\n", {}, dir);
  ASSERT_EQ(ERRCNT, 0);
  Snapshot second = snapshot();
  EXPECT_EQ(second.names, first.names);
  EXPECT_EQ(second.evol, first.evol);
  EXPECT_EQ(second.emat, first.emat);
  EXPECT_EQ(second.conns, first.conns);
  EXPECT_EQ(second.nex, first.nex);
  EXPECT_EQ(second.srcs, first.srcs);
  EXPECT_EQ(second.itypg, first.itypg);
  EXPECT_EQ(second.tt, first.tt);
  EXPECT_EQ(second.x, first.x);
  // This run reads completed files and generates no connections from a CONNE block, so the count
  // by direction must be missing from its output.
  EXPECT_EQ(file("flow.out").find("The numbers of connections"), std::string::npos) << "no direction counts";
}

/// The part of a completed file up to its "+++  " record, and the index list after it.
std::pair<std::string, std::string> split_at_list(const std::string& text) {
  // The search text is seven characters long, counting both line ends. Cutting at k + 7 keeps the
  // marker with the records, so the first part alone is a file whose list is missing.
  std::size_t k = text.find("\n+++  \n");
  EXPECT_NE(k, std::string::npos) << text;
  return {text.substr(0, k + 7), text.substr(k + 7)};
}

/// The list text with field k (width w, from 0, within its first record) replaced.
std::string with_field(std::string list, std::size_t k, int w, const std::string& field) {
  // The field must be exactly w characters wide, or the fields behind it shift. Field 2 of width 5
  // covers characters 10 to 14. Line ends are not counted, hence the limit to the first record.
  return list.replace(k * static_cast<std::size_t>(w), static_cast<std::size_t>(w), field);
}

TEST(Setup, IndexListsThatDoNotFitAreReplacedByLookups) {
  // A completed file is read next time through its index list. A list that does not fit
  // the records (an index past NEL, a stale list of an edited file, 0 for a known element,
  // a list cut short or not readable) is ignored with a warning: the names are looked up,
  // giving the tables of the first run, and the list is written anew.
  std::string fix = "FIXPT\n" + A("A11 2", 5) + std::string(20, ' ') + I(3, 5) + " " + E(2.5e5) + "\n" +
                    list4({0, 10, 20}) + list4({1e5, 2e5, 3e5}) + "     \n";
  // One connection names an element that does not exist: its 0 in the list fits.
  std::string mesh = mesh_blocks();
  // Cuts the blank line that closes CONNE, adds a seventh connection and closes the block again.
  // Without the cut the new record would stand behind the end of the block.
  mesh = mesh.substr(0, mesh.size() - 1) + conn("A11 1", "Q11 1", 0, 0, 0, 1, 1, 1, 1) + "\n";
  std::string params = rocks() + "PARAM\n\n\n\n" + vars(1e5, 0.0, 0.0, 20.0);
  std::string dir = run_setup(params + mesh + sources() + "START\n" + incon_block() + "ENDCY\n", {{"FIXPT", fix}});
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  Snapshot first = snapshot();
  // Kept as a copy, as each later run fills FIXTAB anew. A11 2 is element 3.
  const i64 ifix = FIXTAB.IFIX(1);
  ASSERT_EQ(ifix, 3);
  // The three files as the first run completed them, index lists included. They are both the
  // starting point of each case and the text that the rewritten files must match.
  const std::map<std::string, std::string> done = {{"MESH", file("MESH")}, {"GENER", file("GENER")}, {"FIXPT", file("FIXPT")}};
  const std::string again = params + "START\nENDCY\n";
  const std::string warning = " WWWWW WARNING WWWWW: THE INDEX LIST OF FILE *";
  // Starts from the untouched files each time and swaps in the edited one, so the damage of one
  // case cannot reach the next. The input has no mesh or source blocks, which leaves the tables to
  // come from these files.
  auto second_run = [&](const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::pair<std::string, std::string>> all(done.begin(), done.end());
    for (auto& f : files)
      for (auto& a : all)
        if (a.first == f.first) a.second = f.second;
    run_setup(again, all, dir);
    EXPECT_EQ(ERRCNT, 0) << file("flow.out");
  };
  // The control run: with nothing edited there must be no warning, so the warnings further down
  // come from the edits.
  second_run({});
  EXPECT_EQ(file("flow.out").find(warning), std::string::npos) << "the lists as written fit";
  EXPECT_EQ(snapshot().nex, first.nex);

  auto [mesh_head, mesh_list] = split_at_list(done.at("MESH"));
  auto [gener_head, gener_list] = split_at_list(done.at("GENER"));
  auto [fix_head, fix_list] = split_at_list(done.at("FIXPT"));
  // Connection 7 owns fields 12 and 13, counted from 0, and its second end starts at 13 * 5 = 65.
  // An index of 0 is valid here because Q11 1 really is unknown, whereas the same 0 for a known
  // element is one of the bad cases below.
  EXPECT_EQ(mesh_list.substr(65, 5), "    0") << "the unknown element of connection 7, read back without a warning";
  // One damaged file: which file, its whole new text, and the part of the warning that names the
  // first entry at fault.
  struct Case {
    std::string name, file, text, message;
  };
  const std::string fits = " THE LIST IS IGNORED; THE ELEMENT NAMES ARE LOOKED UP AND THE LIST IS WRITTEN ANEW";
  // The stale list puts 1 and 2 in place of 2 and 3 for connection 2. Both are valid element
  // numbers, so a range check would pass them; the mismatch shows only when the name of the
  // element is compared. Field 5 is the second end of connection 3, where A11 3 should give 4.
  // Fields are five columns wide in MESH and GENER but six in FIXPT.
  const std::vector<Case> cases = {
      {"index past NEL", "MESH", mesh_head + with_field(mesh_list, 0, 5, " 9999"),
       "FILE *MESH* DOES NOT FIT ITS RECORDS: CONNECTION      1 NAMES ELEMENT *A11 0*, BUT THE LIST GIVES      9999"},
      {"stale list", "MESH", mesh_head + with_field(with_field(mesh_list, 2, 5, "    1"), 3, 5, "    2"),
       "CONNECTION      2 NAMES ELEMENT *A11 1*, BUT THE LIST GIVES         1"},
      {"0 for a known element", "MESH", mesh_head + with_field(mesh_list, 5, 5, "    0"),
       "CONNECTION      3 NAMES ELEMENT *A11 3*, BUT THE LIST GIVES         0"},
      {"negative index", "MESH", mesh_head + with_field(mesh_list, 0, 5, "   -1"),
       "CONNECTION      1 NAMES ELEMENT *A11 0*, BUT THE LIST GIVES        -1"},
      {"list cut short", "MESH", mesh_head, "FILE *MESH* CANNOT BE READ: "},
      {"list not readable", "MESH", mesh_head + "  abc\n", "FILE *MESH* CANNOT BE READ: "},
      {"source index past NEL", "GENER", gener_head + with_field(gener_list, 0, 5, " 9999"),
       "FILE *GENER* DOES NOT FIT ITS RECORDS: SOURCE      1 NAMES ELEMENT *A11 1*, BUT THE LIST GIVES      9999"},
      {"stale prescribed-state index", "FIXPT", fix_head + with_field(fix_list, 0, 6, "     5"),
       "FILE *FIXPT* DOES NOT FIT ITS RECORDS: ENTRY      1 NAMES ELEMENT *A11 2*, BUT THE LIST GIVES         5"},
  };
  for (const Case& c : cases) {
    second_run({{c.file, c.text}});
    std::string out = file("flow.out");
    EXPECT_NE(out.find(warning), std::string::npos) << c.name << "\n" << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.name << "\n" << out;
    EXPECT_NE(out.find(fits), std::string::npos) << c.name;
    Snapshot now = snapshot();
    // Equal indices show that the lookup by name replaced the whole list, not merely the entry at
    // fault.
    EXPECT_EQ(now.nex, first.nex) << c.name;
    EXPECT_EQ(now.conns, first.conns) << c.name;
    EXPECT_EQ(FIXTAB.IFIX(1), ifix) << c.name;
    // The comparison covers the complete file, so the records must survive unchanged as well as
    // the list.
    EXPECT_EQ(file(c.file), done.at(c.file)) << c.name << ": the list is written anew";
  }
}

// Changes the state after a set-up, writes it with WRIFI() and reads the result back as the INCON
// file of a new run.
TEST(Setup, SaveReadsBackAsIncon) {
  struct Case { i64 mopr5, iterc, kcyc; };
  // The first case has counters of seven digits, which do not fit the six-column fields used in
  // incon_block(), so SAVE must carry the wide form of the restart record. The second has small
  // counters and MOPR(5) = 2, which leaves porosities and permeabilities out.
  for (Case c : {Case{0, 9999999, 1234567}, Case{2, 4, 3}}) {
    std::string dir = run_setup(base_input());
    ASSERT_EQ(ERRCNT, 0);
    // These values are set after run_setup() because the set-up fills the counters and the state
    // from the input and would overwrite them.
    OPTIONS.MOPR(5) = c.mopr5;
    STEPSTATE.KCYC = c.kcyc;
    STEPSTATE.ITERC = c.iterc;
    // Comes back as TZERO: the time reached here is the start time of the run that reads the file.
    STEPSTATE.SUMTIM = 7.5e6;
    PARAMS.TSTART = 0;
    for (i64 n = 1; n <= DIMS.NEL; ++n) {
      // Each element gets its own porosity and pressure, so records that are swapped or shifted
      // show up. The thirds have no short decimal form and test how many digits SAVE keeps.
      ELEMTAB.PHI(n) = 0.3 + 0.001 * n;
      PRIMVAR.X((n - 1) * 4 + 1) = 1e5 + 1.0 / 3.0 * n;
    }
    Snapshot before = snapshot();
    // WRIFI() takes no arguments; units 7 and 34 must be open before the call.
    fio::open(7, dir + "/SAVE", fio::Status::Replace);
    fio::open(34, dir + "/save.out", fio::Status::Replace);
    WRIFI();
    // Closing comes before the file is read back, so that buffered output has reached it.
    fio::close(7);
    fio::close(34);
    std::string save = testutil::slurp(dir + "/SAVE");
    testutil::spit(dir + "/INCON", save);
    // Read back by position (no START, no INCON block).
    run_setup(rocks() + "PARAM\n\n\n\n" + vars(1e5, 0.0, 0.0, 20.0) + "ENDCY\n", {}, dir);
    ASSERT_EQ(ERRCNT, 0) << file("flow.out");
    EXPECT_EQ(STEPSTATE.KCYC, c.kcyc);
    EXPECT_EQ(STEPSTATE.ITERC, c.iterc);
    EXPECT_DOUBLE_EQ(STEPSTATE.TZERO, 7.5e6);
    Snapshot after = snapshot();
    // The bound is relative to the value. A variable that is zero leaves just the 1e-300, so it
    // has to come back as zero for all practical purposes.
    for (std::size_t j = 0; j < before.x.size(); ++j) EXPECT_NEAR(after.x[j], before.x[j], 1e-12 * std::fabs(before.x[j]) + 1e-300);
    // The porosity of element 1 was set to 0.301 before saving, so finding SAND1's 0.3 proves that
    // the changed value was not written. The permeability is that of CLAY1 at element 6.
    if (c.mopr5 == 2) {
      // Written without porosities and permeabilities: the domain values stand.
      EXPECT_DOUBLE_EQ(ELEMTAB.PHI(1), 0.3);
      EXPECT_DOUBLE_EQ(ELEMTAB.PERM(1, 6), 1e-17);
    } else {
      // Element 2 was given 0.3 + 0.001 * 2 = 0.302, which differs from the domain's 0.3.
      EXPECT_NEAR(ELEMTAB.PHI(2), 0.302, 1e-12);
      EXPECT_NE(save.find("+++  WIDE"), std::string::npos);
    }
  }
}

// Without START the records are matched by their place. The fourth is called Z11 3 where the mesh
// has A11 3.
TEST(Setup, InconByPositionWarnsWhenNamesDoNotMatch) {
  std::string incon = "INCON\n";
  for (const char* nm : {"A11 0", "A11 1", "A11 2", "Z11 3", "A11 4", "B11 1", "F11 1", "P11 1"})
    incon += A(nm, 5) + std::string(10, ' ') + E(0.2, 15) + "\n" + vars(1e5, 0, 0, 20);
  incon += "\n";
  run_setup(rocks() + mesh_blocks() + "ENDCY\n", {{"INCON", incon}});
  EXPECT_EQ(ERRCNT, 0);
  std::string out = file("flow.out");
  EXPECT_NE(out.find("ITS ELEMENT      4 IS *Z11 3* WHERE THE MESH HAS *A11 3*"), std::string::npos) << out;
  // The mismatch is a warning, not an error: the state is still used, as 0.2 and not SAND1's 0.3
  // stands in element 4.
  EXPECT_DOUBLE_EQ(ELEMTAB.PHI(4), 0.2);
}

// Runs one faulty input per case and checks the error count together with the message.
TEST(Setup, ErrorsOfTheSetUp) {
  struct Case {
    std::string name, input;
    std::vector<std::pair<std::string, std::string>> files;
    // The exact value of ERRCNT. A 0 with a message means the item is dropped and the set-up goes
    // on; a 1 means the fault counts as an error.
    i64 errors;
    std::string message;
  };
  std::string start = rocks() + "START\n";
  // The record itself counts, so 1999 further sources make 2000, the largest number allowed, and
  // 2000 further ones make 2001. With both steps 0 they all lie in the same element.
  std::string many_sources = "GENER\n" + gener("A11 1", "S11 1", 1999, 0, 0, 0, "COM1", 1.0) + "\n";
  std::string too_many_sources = "GENER\n" + gener("A11 1", "S11 1", 2000, 0, 0, 0, "COM1", 1.0) + "\n";
  // Initial porosities outside 0..1, by position and, after START, by name.
  std::string incon_position = "INCON\n", incon_name = "INCON\n";
  // The bad value sits in the third record, so the message has to name A11 2 and not the first
  // element.
  for (const char* nm : {"A11 0", "A11 1", "A11 2", "A11 3", "A11 4", "B11 1", "F11 1", "P11 1"})
    incon_position += A(nm, 5) + std::string(10, ' ') + E(std::string(nm) == "A11 2" ? -0.1 : 0.2, 15) + "\n" +
                      vars(1e5, 0, 0, 20);
  incon_position += "\n";
  incon_name += A("A11 1", 5) + std::string(10, ' ') + E(1.5, 15) + "\n" + vars(1e5, 0, 0, 20) + "\n";
  // The same fault can weigh differently by place: an unknown domain in the ELEME block costs that
  // element alone, but in a MESH file it is an error. The duplicate comes from a step of 0, which
  // repeats A11 1. A1198 with two more steps gives 98, 99 and then 100, too long for two columns.
  // COM4 fails as NK is 3, and "heat" is unknown because the type words are in capitals, while
  // "fwell" names a table file. The two-line pairs at a limit check that its last valid value
  // still passes.
  const std::vector<Case> cases = {
      {"negative porosity in INCON", rocks() + mesh_blocks() + "ENDCY\n", {{"INCON", incon_position}}, 1,
       "FILE *INCON* GIVES ELEMENT *A11 2* THE POROSITY -1.0000E-01; A POROSITY LIES BETWEEN 0 AND 1"},
      {"porosity above 1 in INCON", start + mesh_blocks() + "ENDCY\n", {{"INCON", incon_name}}, 1,
       "FILE *INCON* GIVES ELEMENT *A11 1* THE POROSITY  1.5000E+00; A POROSITY LIES BETWEEN 0 AND 1"},
      {"unknown domain", start + "ELEME\n" + elem("A11 1", 0, 0, "LIMES", 1.0) + "\nENDCY\n", {}, 0,
       " REFERENCE TO UNKNOWN MATERIAL LIMES AT ELEMENT A11 1 --- WILL IGNORE ELEMENT"},
      {"unknown domain in MESH", start + "ENDCY\n",
       {{"MESH", "ELEME\nA11 1          LIMES1.0000E+00\n     \nCONNE\n     \n"}}, 1,
       " REFERENCE TO UNKNOWN MATERIAL LIMES AT ELEMENT *A11 1* --- WILL IGNORE ELEMENT"},
      {"domain number", start + "ENDCY\n", {{"MESH", "ELEME\nA11 1              91.0000E+00\n     \nCONNE\n     \n"}}, 1,
       "NAMES DOMAIN NUMBER   9, BUT ONLY   4 DOMAINS ARE DEFINED"},
      {"duplicate element", start + "ELEME\n" + elem("A11 1", 1, 0, "SAND1", 1.0) + "\nENDCY\n", {}, 1,
       "ELEMENT NAME *A11 1* IS GIVEN TWICE (ELEMENTS      1 AND      2)"},
      {"number above 99", start + "ELEME\n" + elem("A1198", 2, 1, "SAND1", 1.0) + "\nENDCY\n", {}, 1,
       "GENERATED NUMBER     100 OF NAME A11 DOES NOT FIT ITS TWO COLUMNS (0 TO 99) --- ITEM NOT WRITTEN"},
      {"connection to a missing element",
       start + mesh_blocks().substr(0, mesh_blocks().size() - 1) + conn("A11 1", "Q11 1", 0, 0, 0, 1, 1, 1, 1) + "\n" +
           "ENDCY\n",
       {}, 0, " connections make reference to unknown elements and will be ignored"},
      {"source in a missing element", start + mesh_blocks() + "GENER\n" + gener("Q11 1", "S11 1", 0, 0, 0, 0, "COM1", 1) + "\nENDCY\n",
       {}, 0, " REFERENCE TO UNKNOWN ELEMENT *Q11 1* AT SOURCE #      1 --- WILL IGNORE SOURCE"},
      {"unknown type word", start + mesh_blocks() + "GENER\n" + gener("A11 1", "S11 1", 0, 0, 0, 0, "heat", 1) + "\nENDCY\n",
       {}, 0, " IGNORE UNKNOWN GENERATION OPTION *heat * AT ELEMENT *A11 1* SOURCE *S11 1*"},
      {"component beyond NK", start + mesh_blocks() + "GENER\n" + gener("A11 1", "S11 1", 0, 0, 0, 0, "COM4", 1) + "\nENDCY\n",
       {}, 1, "NAMES MASS COMPONENT COM4, BUT THE PROBLEM HAS ONLY NK = 3 COMPONENTS"},
      {"2000 sources", start + mesh_blocks() + many_sources + "ENDCY\n", {}, 0, "WRITE FILE *GENER*"},
      {"2001 sources", start + mesh_blocks() + too_many_sources + "ENDCY\n", {}, 1,
       " EXCEEDS ALLOWABLE MAXIMUM OF   2000\n INCREASE PARAMETER *MNOGN* IN MAIN PROGRAM, AND RECOMPILE\n\n ----------------- SKIP FLOW SIMULATION -----------------"},
      {"missing wellbore table", start + mesh_blocks() + "GENER\n" + gener("A11 1", "W11 1", 0, 0, 0, 0, "fwell", 1) + "\nENDCY\n",
       {}, 0, " Invalid F-type GENER item;  file *fwell* is not available"},
      {"malformed wellbore table", start + mesh_blocks() + "GENER\n" + gener("A11 1", "W11 1", 0, 0, 0, 0, "fwell", 1) + "\nENDCY\n",
       {{"fwell", "title\n    2    2\n1.0E-01 x\n"}}, 1,
       "WELLBORE-PRESSURE TABLE FILE *fwell* OF SOURCE *W11 1* AT ELEMENT *A11 1* CANNOT BE READ:"},
      {"zone width", start + "POISE\n0 0 10 0 0\n\n" + "ELEME\n" + elem("A11 1", 0, 0, "SAND1", 1.0) + "\nENDCY\n", {}, 1,
       "ZONE LINE 1 OF BLOCK *POISE* HAS WIDTH  0.0000E+00; IT MUST BE POSITIVE"},
      {"prescribed state of one point", start + mesh_blocks() + "ENDCY\n", {{"FIXPT", "FIXPT\n" + A("A11 1", 5) + std::string(20, ' ') + I(1, 5) + " " + E(0.0) + "\n     \n"}}, 1,
       "HAS LFIX =     1; IT NEEDS A TABLE OF AT LEAST TWO POINTS"},
      {"INCON without START", rocks() + mesh_blocks() + "ENDCY\n", {}, 1,
       " IMPROPER FORMAT ON FILE INCON --- IDENTIFIER \"     \"\n\n ----------------- SKIP FLOW SIMULATION -----------------"},
  };
  for (const Case& c : cases) {
    run_setup(c.input, c.files);
    // A failed check does not stop the loop, so each case is reported under its own name.
    EXPECT_EQ(ERRCNT, c.errors) << c.name;
    EXPECT_NE(file("flow.out").find(c.message), std::string::npos) << c.name << "\n" << file("flow.out");
  }
}

// Two generating records are needed because the count has five columns and ends at 99999. They
// give 99999 + 1 = 100000 and 64999 + 1 = 65000 connections, 165000 together. Steps of 0 repeat
// the same pair of elements, so two elements are enough.
TEST(Setup, ConnectionCapacityIsExact) {
  // 165000 connections fit; one more is the overrun.
  for (int extra : {0, 1}) {
    std::string s = rocks() + "START\nELEME\n" + elem("A11 1", 1, 1, "SAND1", 1.0) + "\nCONNE\n" +
                    conn("A11 1", "A11 2", 99999, 0, 0, 1, 1, 1, 1) +
                    conn("A11 2", "A11 1", 64999 + extra, 0, 0, 1, 1, 1, 1) + "\nENDCY\n";
    run_setup(s);
    // extra is also the expected count: no error at the limit, one error with a single connection
    // more.
    EXPECT_EQ(ERRCNT, extra);
    if (!extra) {
      EXPECT_EQ(DIMS.NCON, 165000);
    }
  }
}

// The FIXPT entry has three times and three first values, while the second value is a single
// number on the entry's own line.
TEST(Setup, FixedStatesWithConstantSecondValue) {
  std::string fix = "FIXPT\n" + A("A11 2", 5) + std::string(20, ' ') + I(3, 5) + " " + E(2.5e5) + "\n" +
                    list4({0, 10, 20}) + list4({1e5, 2e5, 3e5}) + "     \n";
  run_setup(rocks() + mesh_blocks() + "START\nENDCY\n", {{"FIXPT", fix}});
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  EXPECT_EQ(FIXTAB.NFIX, 1);
  EXPECT_EQ(FIXTAB.IFIX(1), 3);
  EXPECT_DOUBLE_EQ(FIXTAB.FIXV1(3), 3e5);
  // The one number is spread over all three points of the table.
  for (i64 k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(FIXTAB.FIXV2(k), 2.5e5);
  EXPECT_NE(file("FIXPT").find("+++  \n     3\n"), std::string::npos) << file("FIXPT");
}

// H11 1 is element 1 and the 13 neighbours are elements 2 to 14. The second end of the connections
// steps by 0, so all 13 meet at the hub.
TEST(Setup, ConnectionListsDirectionsAndOutputOrder) {
  // A hub element with 13 neighbours: 12 slots and one overflow entry.
  std::string el = "ELEME\n" + elem("H11 1", 0, 0, "SAND1", 1.0) + elem("N11 1", 12, 1, "SAND1", 1.0, 2.0) + "\n";
  std::string cn = "CONNE\n" + conn("N11 1", "H11 1", 12, 1, 0, 3, 1, 1, 4.0) + "\n";
  std::string param = "PARAM\n" + I(0, 2) + I(4, 2) + "\n\n\n" + vars(1e5, 0, 0, 20);
  run_setup(rocks() + param + el + cn + "OUTPT\n 1 7 1 2\nSTART\nENDCY\n");
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  EXPECT_EQ(GRIDLISTS.NCSLOT(1), 12);
  EXPECT_EQ(GRIDLISTS.NCXTRA(1), 1);
  // KCXTRA is the offset before the element's first overflow entry. Twelve connections fill the
  // slots, which leaves connection 13 for the overflow list.
  EXPECT_EQ(GRIDLISTS.ICXTRA(GRIDLISTS.KCXTRA(1) + 1), 13);
  EXPECT_EQ(GRIDLISTS.NCSLOT(2), 1);
  // The neighbour lies at z = 2 and the hub at z = 0, so the unit vector from second to first is
  // +1 in z and its half is 0.5.
  EXPECT_DOUBLE_EQ(GRIDLISTS.CDIR(3, 1), 0.5) << "half a unit vector from the second centre to the first";
  // The same 0.5 divided by the area of 4.
  EXPECT_DOUBLE_EQ(GRIDLISTS.CDIRA(3, 1), 0.125);
  EXPECT_EQ(GRIDLISTS.IORDER(1), 1);
  EXPECT_EQ(GRIDLISTS.IORDER(2), 2);
  // The order counts 7 * 1 * 2 = 14 positions, one for each element. Position 8 opens the second
  // layer, behind the seven of the first.
  EXPECT_EQ(GRIDLISTS.IORDER(8), 1 + 0 + 7 * 1);
  // An order that does not cover the mesh is refused.
  run_setup(rocks() + param + el + cn + "OUTPT\n 1 5 1 2\nSTART\nENDCY\n");
  // Here the order counts 5 * 1 * 2 = 10 positions for 14 elements.
  EXPECT_EQ(ERRCNT, 1);
  EXPECT_NE(file("flow.out").find("COVERS NXP*NYP*NZP =      10 POSITIONS, BUT THE MESH HAS NEL =     14 ELEMENTS"),
            std::string::npos);
}

// Covers three steps that rework the mesh after reading: the cut between active and inactive
// elements, the length scale, and the zone weights on the permeability.
TEST(Setup, ActiveElementsScaleAndZoneWeights) {
  std::string el = "ELEME\n" + elem("A11 1", 1, 1, "SAND1", 1.0) + elem("A11 3", 0, 0, "SAND1", 0.0) +
                   elem("A11 4", 0, 0, "SAND1", 1.0) + "\n";
  // The 2.0 in the last ten columns of the second PARAM record is the length scale.
  std::string param = "PARAM\n\n" + E(0) + E(0) + E(0) + E(0) + "     " + "     " + E(0) + E(0) + E(2.0) + "\n\n" +
                      vars(1e5, 0, 0, 20);
  run_setup(rocks() + param + el + "CONNE\n" + conn("A11 1", "A11 2", 0, 0, 0, 1, 1, 1, 1) + "\nSTART\nENDCY\n");
  ASSERT_EQ(ERRCNT, 0);
  EXPECT_EQ(DIMS.NEL, 4);
  // The active part ends before the first element without volume. A11 4 has a volume of 1 but
  // stands behind it, so it is not counted either.
  EXPECT_EQ(DIMS.NELA, 2) << "the third element has volume 0";
  // Lengths are doubled, so the volume grows by 2 cubed to 8, the area by 2 squared to 4 and the
  // distance to 2.
  EXPECT_DOUBLE_EQ(ELEMTAB.EVOL(1), 8.0);
  EXPECT_DOUBLE_EQ(CONNTAB.AREA(1), 4.0);
  EXPECT_DOUBLE_EQ(CONNTAB.DEL1(1), 2.0);
  // Zone line along x at y = 0 with width 10: an element at y = 2.5 has d = 0.25.
  std::string zel = "ELEME\n" + A("A11 1", 5) + I(0, 5) + I(0, 5) + A("SAND1", 5) + E(1.0) + E(0) + E(0) + E(0) + E(2.5) +
                    E(0) + I(1, 10) + "\n\n";
  run_setup(rocks() + "POISE\n0 0 10 0 10\n\n" + zel + "START\nENDCY\n");
  ASSERT_EQ(ERRCNT, 0) << file("flow.out");
  // With d = 2.5 / 10 = 0.25 the weight 6 d (1 - d) is 1.125. It multiplies the domain's
  // permeability, as the next check shows.
  EXPECT_NEAR(ELEMTAB.PZWT(1), 6 * 0.25 * 0.75, 1e-15);
  EXPECT_NEAR(ELEMTAB.PERM(1, 1), 1e-12 * 1.125, 1e-27);
}

// Each result is the seed of the next call, so the whole sequence depends on the start value 0.5.
// The call gets the computed number, not the expected one, and a deviation in one step carries on
// into the following ones.
TEST(Setup, PermeabilityModifierSequence) {
  double s = 0.5;
  const double expect[] = {0.006871255029307124, 0.8258444208866397, 0.9569194975719978};
  for (double e : expect) {
    s = pmin_random(s);
    EXPECT_DOUBLE_EQ(s, e);
  }
}

}  // namespace test_setup
