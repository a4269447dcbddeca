/// Numbered units: open statuses, existence, rewind, backspace, end-file, append, and the
/// Fortran rule that writing in the middle of a file makes that record the last one.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "common/fileunits.hpp"
#include "common/fmtparse.hpp"
#include "common/fortio.hpp"
#include "support/testutil.hpp"

namespace test_units {

// Drives one unit through sequences of open, read, write and positioning calls, then compares the
// records read back or the bytes left on disk. Files are prepared and inspected outside the
// library, and a unit is closed before its file is inspected, so that everything written has
// arrived. The last tests need no unit: they check how special values and texts are formatted and
// which layouts the parser accepts.
constexpr i64 U = 41;

// Reads the next record, at most 20 characters of it, and folds the status into the text. A blank
// record gives "", which stays distinct from "<END>" and "<ERR>"; loops that look for a blank
// record rely on that.
std::string rec_of(i64 unit) {
  FStr<20> t{};
  t.set("");
  int st = fio::read(unit, "(A20)", {&t});
  return st == fio::IO_OK ? t.trimmed() : (st == fio::IO_END ? "<END>" : "<ERR>");
}

TEST(Units, EveryFileHasAUnitOfItsOwn) {
  const i64 table[] = {UNIT_INCON, UNIT_CO2TAB, UNIT_GENER, UNIT_MESH, UNIT_SAVE, UNIT_TABLE, UNIT_WELLTAB, UNIT_MINC,
                       UNIT_VERS, UNIT_FOFT, UNIT_GOFT, UNIT_COFT, UNIT_LINEQ, UNIT_FIXPT, UNIT_INP, UNIT_OUT, UNIT_GASOBS};
  // Compares each pair once; two files on one number would have the second open disturb the first.
  for (std::size_t a = 0; a < std::size(table); ++a) {
    EXPECT_NE(table[a], fio::STDOUT) << "entry " << a << " is the console";
    for (std::size_t b = a + 1; b < std::size(table); ++b) EXPECT_NE(table[a], table[b]) << "entries " << a << " and " << b;
  }
}

// The steps build on each other: the file made by the New open is what the second New must refuse,
// and its record "one" must still be there afterwards for the Old open to read.
TEST(Units, OpenStatuses) {
  std::string d = testutil::scratch_dir("units");
  std::string f = d + "/F";
  EXPECT_FALSE(fio::exists(f));
  EXPECT_EQ(fio::open(U, f, fio::Status::Old), fio::IO_ERR) << "OLD needs the file";
  EXPECT_FALSE(fio::exists(f)) << "a failed OLD open creates nothing";
  EXPECT_EQ(fio::open(U, f, fio::Status::New), fio::IO_OK);
  fio::write(U, "(A)", {"one"});
  fio::close(U);
  EXPECT_TRUE(fio::exists(f));
  EXPECT_EQ(fio::open(U, f, fio::Status::New), fio::IO_ERR) << "NEW needs no file";
  EXPECT_EQ(fio::open(U, f, fio::Status::Old, fio::Action::Read), fio::IO_OK);
  EXPECT_EQ(rec_of(U), "one");
  EXPECT_EQ(rec_of(U), "<END>");
  fio::close(U);
  // Nothing is written between open and close, so the empty file shows that Replace itself
  // discards the old contents.
  EXPECT_EQ(fio::open(U, f, fio::Status::Replace), fio::IO_OK);
  fio::close(U);
  EXPECT_EQ(testutil::slurp(f), "");
  EXPECT_EQ(fio::open(U, d + "/missing", fio::Status::Unknown, fio::Action::Read), fio::IO_ERR)
      << "reading only never creates a file";
  EXPECT_FALSE(fio::exists(d + "/missing"));
}

TEST(Units, WriteInTheMiddleCutsTheRest) {
  std::string f = testutil::scratch_dir("units") + "/F";
  testutil::spit(f, "a\nb\nc\nd\n");
  ASSERT_EQ(fio::open(U, f, fio::Status::Old), fio::IO_OK);
  // Two reads leave the unit behind "b", so "X" takes the place of "c" and "d" is cut off; "Y"
  // then simply follows.
  EXPECT_EQ(rec_of(U), "a");
  EXPECT_EQ(rec_of(U), "b");
  fio::write(U, "(A)", {"X"});
  fio::write(U, "(A)", {"Y"});
  fio::close(U);
  EXPECT_EQ(testutil::slurp(f), "a\nb\nX\nY\n");
}

TEST(Units, BackspaceThenReplaceTheBlankEndRecord) {
  // The grid set-up reads to the blank end record, steps back over it, writes "+++" and
  // the index list, and ends the file there.
  std::string f = testutil::scratch_dir("units") + "/MESH";
  testutil::spit(f, "ELEME\nA11 1\nA11 2\n\nCONNE\nold tail\n");
  ASSERT_EQ(fio::open(U, f, fio::Status::Old), fio::IO_OK);
  // The assertion also ends the loop: without a blank record rec_of would go on returning "<END>",
  // which is not empty.
  for (;;) {
    std::string r = rec_of(U);
    ASSERT_NE(r, "<END>");
    if (r.empty()) break;
  }
  // The read has already passed the blank record; without the step back "+++" would come after it
  // instead of replacing it.
  fio::backspace(U);
  fio::write(U, "(A)", {"+++  "});
  // The layout has room for 16 integers, but output stops when the list runs out: two fields of
  // five, "    1    2".
  fio::write(U, "(16I5)", {1, 2});
  fio::endfile(U);
  fio::rewind(U);
  EXPECT_EQ(rec_of(U), "ELEME");
  fio::close(U);
  EXPECT_EQ(testutil::slurp(f), "ELEME\nA11 1\nA11 2\n+++  \n    1    2\n");
}

TEST(Units, BackspaceCases) {
  std::string f = testutil::scratch_dir("units") + "/F";
  testutil::spit(f, "r1\nr2\nlast");  // last record without a line end
  ASSERT_EQ(fio::open(U, f, fio::Status::Old), fio::IO_OK);
  fio::backspace(U);  // at the start: nothing happens
  EXPECT_EQ(rec_of(U), "r1");
  fio::backspace(U);
  EXPECT_EQ(rec_of(U), "r1");
  EXPECT_EQ(rec_of(U), "r2");
  EXPECT_EQ(rec_of(U), "last");
  // The last record has no line end, so stepping back must find its start from the end of the file
  // alone.
  fio::backspace(U);
  EXPECT_EQ(rec_of(U), "last");
  EXPECT_EQ(rec_of(U), "<END>");
  fio::backspace(U);  // over the end-of-file condition: the next read is at the end again
  EXPECT_EQ(rec_of(U), "<END>");
  fio::rewind(U);
  EXPECT_EQ(rec_of(U), "r1");
  fio::close(U);
}

TEST(Units, RewindAndRewriteReplacesOldContents) {
  // The restart file is rewound and written again: a shorter new version leaves nothing
  // of the old one behind.
  std::string f = testutil::scratch_dir("units") + "/SAVE";
  ASSERT_EQ(fio::open(U, f, fio::Status::Unknown), fio::IO_OK);
  // Five records of three characters and a line end make 20 bytes, while the new contents take 4;
  // anything left of the old version would show in the comparison.
  for (int j = 0; j < 5; ++j) fio::write(U, "(I3)", {j});
  fio::rewind(U);
  fio::write(U, "(A)", {"new"});
  fio::endfile(U);
  fio::close(U);
  EXPECT_EQ(testutil::slurp(f), "new\n");
}

TEST(Units, AppendAndUnknown) {
  std::string f = testutil::scratch_dir("units") + "/runlog.out";
  ASSERT_EQ(fio::open(U, f, fio::Status::Unknown), fio::IO_OK);
  fio::write(U, "(A)", {"first"});
  fio::close(U);
  // The file exists by now, and Unknown accepts that as it accepted the missing one. Append places
  // the write behind "first".
  ASSERT_EQ(fio::open(U, f, fio::Status::Unknown, fio::Action::ReadWrite, fio::Position::Append), fio::IO_OK);
  fio::write(U, "(A)", {"second"});
  fio::close(U);
  EXPECT_EQ(testutil::slurp(f), "first\nsecond\n");
}

TEST(Units, ShortRecordsAreBlankPaddedAndDosLineEndsDropped) {
  std::string f = testutil::scratch_dir("units") + "/flow.inp";
  testutil::spit(f, "PARAM\r\n 3\r\n");
  ASSERT_EQ(fio::open(U, f, fio::Status::Old, fio::Action::Read), fio::IO_OK);
  FStr<5> kw{};
  FStr<75> rest{};
  ASSERT_EQ(fio::read(U, "(A5,A75)", {&kw, &rest}), fio::IO_OK);
  EXPECT_TRUE(kw == "PARAM");
  // A carriage return left on the record would land in rest and make it non-blank.
  EXPECT_TRUE(rest.blank());
  i64 a = -1, b = -1;
  // The record is " 3": the first field gives 3, and the second lies wholly beyond the end, reads
  // as blanks and gives 0. The presets of -1 show that both were really stored.
  ASSERT_EQ(fio::read(U, "(2I2)", {&a, &b}), fio::IO_OK);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(fio::read(U, "(I5)", {&a}), fio::IO_END);
  fio::close(U);
}

TEST(Units, ReadErrorsNameTheFileAndRecord) {
  std::string f = testutil::scratch_dir("units") + "/flow.inp";
  testutil::spit(f, "title\n 1x\n");
  ASSERT_EQ(fio::open(U, f, fio::Status::Old, fio::Action::Read), fio::IO_OK);
  FStr<5> t{};
  // Uses up record 1, so that the failing read below has to report record 2.
  ASSERT_EQ(fio::read(U, "(A5)", {&t}), fio::IO_OK);
  i64 a;
  EXPECT_EQ(fio::read(U, "(I3)", {&a}), fio::IO_ERR);
  std::string e = fio::last_error();
  EXPECT_NE(e.find("record 2"), std::string::npos) << e;
  EXPECT_NE(e.find("flow.inp"), std::string::npos) << e;
  fio::close(U);
}

TEST(Units, MultiRecordReadsAndReversion) {
  // A list longer than its layout continues on the next records; "/" takes a new record.
  double v[10] = {};
  // Three fields a record spread seven reals as 3, 3 and 1 over the three records. The decimal
  // points in the text override the one implied by F4.1.
  int st = fio::read_text("1.0 2.0 3.0\n4.0 5.0 6.0\n7.0", "(3F4.1)", {fio::In::reals(v, 7)});
  ASSERT_EQ(st, fio::IO_OK);
  for (int j = 0; j < 7; ++j) EXPECT_DOUBLE_EQ(v[j], j + 1.0);
  i64 a = 0, b = 0;
  // The slash leaves the rest of the first record unread, so "junk" does no harm.
  ASSERT_EQ(fio::read_text("   1  junk\n   2", "(I4,/,I4)", {&a, &b}), fio::IO_OK);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  // The slash asks for a second record that is not there, which counts as the end of the input,
  // not as an error.
  EXPECT_EQ(fio::read_text("   1", "(I4,/,I4)", {&a, &b}), fio::IO_END);
}

TEST(Units, StatementsFromManyThreadsStayWhole) {
  std::string f = testutil::scratch_dir("units") + "/threads.txt";
  ASSERT_EQ(fio::open(U, f, fio::Status::Replace), fio::IO_OK);
  std::vector<std::thread> ts;
  for (int t = 0; t < 8; ++t)
    ts.emplace_back([t] {
      // One statement writes two records, so a lock held for less than the whole statement could
      // let another thread's line in between.
      for (int j = 0; j < 200; ++j) fio::write(U, "(' thread',I3,' line',I4,/,' second record')", {t, j});
    });
  for (auto& th : ts) th.join();
  fio::close(U);
  auto ls = testutil::lines(f);
  ASSERT_EQ(ls.size(), 8u * 200u * 2u);
  // Lines are checked in pairs, because a statement's two records must be neighbours whichever
  // thread wrote them.
  for (std::size_t j = 0; j < ls.size(); j += 2) {
    EXPECT_EQ(ls[j].rfind(" thread", 0), 0u);
    EXPECT_EQ(ls[j + 1], " second record");
  }
}

TEST(Fortio, SpecialValuesAndTexts) {
  struct Case { std::string layout; double x; std::string expect; };
  const double inf = HUGE_VAL, nan = std::nan("");
  // The texts of the common Fortran run-time for values without a decimal form.
  std::vector<Case> cases = {
      {"(F8.3)", inf, "Infinity"}, {"(F5.1)", inf, "  Inf"}, {"(F9.3)", -inf, "-Infinity"},
      {"(F4.1)", -inf, "-Inf"}, {"(F2.0)", inf, "**"}, {"(E10.3)", nan, "       NaN"},
      {"(ES12.4)", inf, "    Infinity"},
  };
  // The width picks the text: 8 columns hold "Infinity", 5 only "Inf" with blanks before it, and 2
  // are too few even for that and fill with asterisks. A minus sign needs one column more.
  for (const auto& c : cases) EXPECT_EQ(fio::format(c.layout, {c.x}), c.expect) << c.layout;
  FStr<5> name{};
  name.set("");  // a name never assigned prints as blanks
  // A zero byte in the first place stands for storage that was never assigned; it must come out as
  // a blank.
  name.c[0] = 0;
  EXPECT_EQ(fio::format("('[',A5,']')", {name}), "[     ]");
  // A field wider than its text is filled with blanks on the left, 6 of them for "ab" in A8; a
  // narrower one keeps the leftmost characters.
  EXPECT_EQ(fio::format("('[',A8,']')", {"ab"}), "[      ab]");
  EXPECT_EQ(fio::format("('[',A1,']')", {"ab"}), "[a]");
}

TEST(Fortio, LayoutsAreParsedWhole) {
  struct Case { std::string layout; bool ok; };
  std::vector<Case> cases = {
      {"(1X,131('='))", true}, {"('it''s')", true}, {"(1P,E12.4,0P,F8.3)", true},
      {"(-1PE12.4)", true}, {"(2(I3,:,','))", true}, {"(5HHELLO)", true},
      {"(I5", false}, {"I5)", false}, {"(Q5)", false}, {"('open)", false}, {"(I5))", false},
      {"(0I5)", false}, {"(I3,(1X))", true}, {"(I3,2(' x'))", true},
  };
  // An empty error text marks a valid layout. Refused are missing or surplus parentheses, an open
  // quote, the unknown letter Q and a repeat count of zero.
  for (const auto& c : cases) {
    fio::Prog p = fio::parse_layout(c.layout);
    EXPECT_EQ(p.error.empty(), c.ok) << c.layout << ": " << p.error;
  }
}

}  // namespace test_units
