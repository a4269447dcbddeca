/// The formatted-I/O engine against the texts the Fortran run-time library writes and the
/// values it reads (tests/common/data/*_cases.txt, made by tools/fmt_oracle.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "common/fortio.hpp"
#include "support/testutil.hpp"

namespace test_fortio_oracle {

// Replays recorded cases through the formatted-I/O engine and compares the results as text. The
// loaders scan the line-based case files into vectors of cases; the tests build item lists from
// the kinds "I", "R" and "A", call the engine, and match its output or status against the expected
// lines. Layout-driven and free-form statements have a write test and a read test apiece, and the
// two free-form tests share one case type and one loader. Text items and read items refer to
// storage owned by the caller of the engine, which has to outlive that call.
struct WriteCase {
  std::string layout;
  std::vector<std::string> kinds, values;
  std::string expect;
};

// Scans in two states: directives fill the current case until "@expect", then lines are taken as
// they stand until "@end". An expected line that looks like a directive is therefore still plain
// text.
std::vector<WriteCase> load_writes() {
  std::vector<WriteCase> cases;
  auto ls = testutil::lines(testutil::source_path("tests/common/data/fmt_write_cases.txt"));
  WriteCase c;
  bool in_expect = false;
  std::vector<std::string> exp;
  for (const auto& l : ls) {
    if (in_expect) {
      if (l == "@end") {
        c.expect.clear();
        // The lines are joined without a final line end: "a" and "b" give "a\nb", while no line at
        // all and one empty line both give the empty text.
        for (std::size_t j = 0; j < exp.size(); ++j) c.expect += (j ? "\n" : "") + exp[j];
        cases.push_back(c);
        // Kinds and values are appended to, so without a fresh case the items of this one would
        // run on into the next.
        c = WriteCase{};
        exp.clear();
        in_expect = false;
      } else {
        exp.push_back(l);
      }
      continue;
    }
    if (l.rfind("@layout ", 0) == 0) c.layout = l.substr(8);
    else if (l.rfind("@int ", 0) == 0) { c.kinds.push_back("I"); c.values.push_back(l.substr(5)); }
    else if (l.rfind("@real ", 0) == 0) { c.kinds.push_back("R"); c.values.push_back(l.substr(6)); }
    else if (l.rfind("@text ", 0) == 0) {
      // Cuts the six characters of the prefix and the last character of the line, so that blanks
      // at the end of a text survive: "@text ab |" has 10 characters and gives the three
      // characters "ab ".
      std::string t = l.substr(6, l.size() - 7);
      if (t == "\\f") t = "\f";
      c.kinds.push_back("A");
      c.values.push_back(t);
    } else if (l == "@expect") in_expect = true;
  }
  return cases;
}

/// fio::format with the case's values; texts are kept alive in a store of their own.
std::string run_write(const WriteCase& c) {
  // A deque leaves its elements in place as it grows. A growing vector would move the strings, and
  // a view of a short one, whose characters may lie inside the string object, would dangle.
  std::deque<std::string> texts;
  std::vector<fio::Out> items;
  for (std::size_t j = 0; j < c.kinds.size(); ++j) {
    if (c.kinds[j] == "I") items.emplace_back(static_cast<i64>(std::stoll(c.values[j])));
    else if (c.kinds[j] == "R") items.emplace_back(std::strtod(c.values[j].c_str(), nullptr));
    else { texts.push_back(c.values[j]); items.emplace_back(std::string_view(texts.back())); }
  }
  return fio::format(c.layout, std::span<const fio::Out>(items));
}

TEST(FortioOracle, WritesAsTheFortranLibrary) {
  auto cases = load_writes();
  // An empty or cut-off case file would otherwise let the loop pass with little or nothing
  // compared.
  ASSERT_GT(cases.size(), 1000u);
  int bad = 0;
  for (const auto& c : cases) {
    std::string got = run_write(c);
    if (got != c.expect) {
      std::string vals;
      for (auto& v : c.values) vals += " " + v;
      ADD_FAILURE() << "layout " << c.layout << " values" << vals << "\n  expected [" << c.expect
                    << "]\n  got      [" << got << "]";
      // Gives up at the 41st mismatch, so that one broken descriptor does not flood the report.
      if (++bad > 40) break;
    }
  }
}

struct ReadCase {
  std::string layout, record, kinds;
  std::vector<std::string> expect;
};

std::vector<ReadCase> load_reads() {
  std::vector<ReadCase> cases;
  auto ls = testutil::lines(testutil::source_path("tests/common/data/fmt_read_cases.txt"));
  ReadCase c;
  bool in_expect = false;
  for (const auto& l : ls) {
    if (in_expect) {
      if (l == "@end") { cases.push_back(c); c = ReadCase{}; in_expect = false; }
      else c.expect.push_back(l);
      continue;
    }
    if (l.rfind("@layout ", 0) == 0) c.layout = l.substr(8);
    else if (l.rfind("@record ", 0) == 0) c.record = l.substr(8, l.size() - 9);
    else if (l.rfind("@kinds ", 0) == 0) c.kinds = l.substr(7);
    else if (l == "@expect") in_expect = true;
  }
  return cases;
}

TEST(FortioOracle, ReadsAsTheFortranLibrary) {
  auto cases = load_reads();
  ASSERT_GT(cases.size(), 30u);
  for (const auto& c : cases) {
    // A case has room for 40 integers and 40 reals. Its text items share a5, so only one text per
    // case can be told apart.
    i64 iv[40] = {};
    double rv[40] = {};
    FStr<5> a5{};
    a5.set("");
    std::vector<fio::In> items;
    std::vector<std::string> order;
    int ni = 0, nr = 0;
    // An integer or a real takes one character of kinds and a text takes two: in "IA5R" k visits
    // 0, 1 and 3. order gets one entry per item, for printing the results in the same sequence.
    for (std::size_t k = 0; k < c.kinds.size();) {
      if (c.kinds[k] == 'I') { items.emplace_back(&iv[ni++]); order.push_back("I"); ++k; }
      else if (c.kinds[k] == 'R') { items.emplace_back(&rv[nr++]); order.push_back("R"); ++k; }
      else { items.emplace_back(&a5); order.push_back("A"); k += 2; }
    }
    // The oracle read the record from a file written without trailing blanks.
    std::string rec = c.record;
    while (!rec.empty() && rec.back() == ' ') rec.pop_back();
    int st = fio::read_text(rec, c.layout, std::span<const fio::In>(items));
    std::vector<std::string> got;
    // Every status but IO_OK, the end of the input included, has to match an expected "ERROR".
    if (st != fio::IO_OK) {
      got.push_back("ERROR");
    } else {
      int ii = 0, rr = 0;
      // The second pair of counters retraces ni and nr. Reals are compared as text with 18
      // significant digits, enough to tell two different doubles apart: 2.5 becomes one blank and
      // "2.50000000000000000E+000".
      for (const auto& o : order) {
        if (o == "I") got.push_back(std::to_string(iv[ii++]));
        else if (o == "R") got.push_back(fio::format("(ES25.17E3)", {rv[rr++]}));
        else got.push_back("[" + a5.str() + "]");
      }
    }
    EXPECT_EQ(got, c.expect) << "layout " << c.layout << " record [" << c.record << "]";
  }
}

// Serves both free-form tests: the write test uses values and the joined expect, the read test
// uses record and compares expect_lines one by one.
struct ListCase {
  std::vector<std::string> kinds, values;
  std::string record;
  std::string expect;
  std::vector<std::string> expect_lines;
};

std::vector<ListCase> load_lists(const std::string& file) {
  std::vector<ListCase> cases;
  ListCase c;
  bool in_expect = false;
  for (const auto& l : testutil::lines(testutil::source_path("tests/common/data/" + file))) {
    if (in_expect) {
      if (l == "@end") {
        for (std::size_t j = 0; j < c.expect_lines.size(); ++j) c.expect += (j ? "\n" : "") + c.expect_lines[j];
        cases.push_back(c);
        c = ListCase{};
        in_expect = false;
      } else {
        c.expect_lines.push_back(l);
      }
      continue;
    }
    // Here "@kinds" gives one character to each item, a text included, so "IRA" is three items; in
    // the layout-driven read cases a text takes two.
    if (l.rfind("@int ", 0) == 0) { c.kinds.push_back("I"); c.values.push_back(l.substr(5)); }
    else if (l.rfind("@real ", 0) == 0) { c.kinds.push_back("R"); c.values.push_back(l.substr(6)); }
    else if (l.rfind("@text ", 0) == 0) { c.kinds.push_back("A"); c.values.push_back(l.substr(6, l.size() - 7)); }
    else if (l.rfind("@record ", 0) == 0) c.record = l.substr(8, l.size() - 9);
    else if (l.rfind("@kinds ", 0) == 0) for (char k : l.substr(7)) c.kinds.push_back(std::string(1, k));
    else if (l == "@expect") in_expect = true;
  }
  return cases;
}

TEST(FortioOracle, FreeFormWritesAsTheFortranLibrary) {
  auto cases = load_lists("list_write_cases.txt");
  ASSERT_GT(cases.size(), 5u);
  std::string dir = testutil::scratch_dir("listw");
  for (const auto& c : cases) {
    std::deque<std::string> texts;
    std::vector<fio::Out> items;
    for (std::size_t j = 0; j < c.kinds.size(); ++j) {
      if (c.kinds[j] == "I") items.emplace_back(static_cast<i64>(std::stoll(c.values[j])));
      else if (c.kinds[j] == "R") items.emplace_back(std::strtod(c.values[j].c_str(), nullptr));
      else { texts.push_back(c.values[j]); items.emplace_back(std::string_view(texts.back())); }
    }
    std::string f = dir + "/list.txt";
    // Replace empties the file, so a case finds only its own output although all cases share one
    // file name.
    ASSERT_EQ(fio::open(40, f, fio::Status::Replace), fio::IO_OK);
    fio::write_list(40, std::span<const fio::Out>(items));
    fio::close(40);
    EXPECT_EQ(testutil::slurp(f), c.expect + "\n");
  }
}

TEST(FortioOracle, FreeFormReadsAsTheFortranLibrary) {
  auto cases = load_lists("list_read_cases.txt");
  ASSERT_GT(cases.size(), 5u);
  for (const auto& c : cases) {
    i64 iv[10];
    double rv[10];
    FStr<5> tv[10];
    // The presets make untouched items visible: one that the read does not set keeps -1 or "?" and
    // shows up as such in the comparison.
    for (int j = 0; j < 10; ++j) { iv[j] = -1; rv[j] = -1; tv[j].set("?"); }
    std::vector<fio::In> items;
    int ni = 0, nr = 0, na = 0;
    for (const auto& k : c.kinds) {
      if (k == "I") items.emplace_back(&iv[ni++]);
      else if (k == "R") items.emplace_back(&rv[nr++]);
      else items.emplace_back(&tv[na++]);
    }
    int st = fio::read_list_text(c.record, std::span<const fio::In>(items));
    std::vector<std::string> got;
    if (st != fio::IO_OK) got.push_back("ERROR");
    else {
      // Starts the counters again so that the results are picked up in the order in which the
      // items were handed over.
      ni = nr = na = 0;
      for (const auto& k : c.kinds) {
        if (k == "I") got.push_back(std::to_string(iv[ni++]));
        else if (k == "R") got.push_back(fio::format("(ES25.17E3)", {rv[nr++]}));
        else got.push_back("[" + tv[na++].str() + "]");
      }
    }
    EXPECT_EQ(got, c.expect_lines) << "record [" << c.record << "]";
  }
}

}  // namespace test_fortio_oracle
