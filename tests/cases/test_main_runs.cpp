/// Whole runs of the program: the listing frame of the main program, byte for byte as the
/// system prints it, and the end of a run in each of its ways.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <regex>
#include <string>
#include <vector>

#include "support/testutil.hpp"

namespace test_main_runs {

/// The listing blocks of the basic case as the Fortran run-time library prints them with
/// the layouts of the listing (tests/cases/data/main_listing.txt, made by tools/fmt_oracle.py
/// from layouts typed there, not from the program's constants).
std::string block(const std::string& name) {
  // The listing file is parsed once, on the first call, and the map is shared by later calls. The
  // lambda's own name and text are separate from the parameter. Lines between blocks are skipped,
  // and each kept line gets its newline back, so a non-empty block ends with a newline.
  static const std::map<std::string, std::string> blocks = [] {
    std::map<std::string, std::string> m;
    std::string name, text;
    bool in = false;
    for (const auto& l : testutil::lines(testutil::source_path("tests/cases/data/main_listing.txt"))) {
      // The marker "@block " is 7 characters long, so the name starts at index 7. Inside an open
      // block such a line counts as text, and a block is stored only when its @end is reached.
      if (!in && l.rfind("@block ", 0) == 0) { name = l.substr(7); text.clear(); in = true; }
      else if (in && l == "@end") { m[name] = text; in = false; }
      else if (in) text += l + "\n";
    }
    return m;
  }();
  auto it = blocks.find(name);
  // An unknown name must throw: an empty string in its place would be found in any output and the
  // check would pass.
  if (it == blocks.end()) throw std::runtime_error("no listing block " + name);
  return it->second;
}

/// A block holding the banner, with this machine's processor count for the oracle's 999.
std::string with_procs(std::string text) {
  std::string s = std::to_string(omp_get_num_procs());
  std::string at = "available = 999\n";
  std::size_t p = text.find(at);
  // The count is right-aligned in the three columns of 999, so 16 processors give " 16" and the
  // line keeps its length. A block without this line comes back unchanged.
  if (p != std::string::npos) text.replace(p, at.size(), "available = " + std::string(3 - s.size(), ' ') + s + "\n");
  return text;
}

/// A pattern matching the block with any times in its fixed-point fields (which the
/// oracle printed as zeros).
std::string timed(const std::string& text) {
  // The leading blanks belong to the match because they are part of the field's width, which
  // larger times fill with digits.
  static const std::regex zero(" *0\\.0+");
  std::string r;
  std::size_t at = 0;
  // The text between the fields is literal, but the listing holds characters such as * and ( that
  // have a meaning in a pattern.
  auto escape = [&r](const std::string& t) {
    for (char c : t) {
      if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) r += '\\';
      r += c;
    }
  };
  for (std::sregex_iterator m(text.begin(), text.end(), zero), e; m != e; ++m) {
    escape(text.substr(at, static_cast<std::size_t>(m->position()) - at));
    std::string f = m->str();
    // The position of the point is the width before it. For five blanks and "0.000" it is 6 of 10
    // characters, which gives [ 0-9]{6}\.[0-9]{3}.
    std::size_t point = f.find('.');
    r += "[ 0-9]{" + std::to_string(point) + "}\\.[0-9]{" + std::to_string(f.size() - point - 1) + "}";
    at = static_cast<std::size_t>(m->position() + m->length());
  }
  // The text after the last field has to match too; without it the pattern would stop at the last
  // time.
  escape(text.substr(at));
  return r;
}

/// A scratch run directory holding flow.inp.
std::string case_dir(const std::string& tag, const std::string& flow_inp) {
  std::string d = testutil::run_dir(tag);
  testutil::spit(d + "/flow.inp", flow_inp);
  return d;
}

std::string basic() { return testutil::slurp(testutil::source_path("tests/cases/main_basic/flow.inp")); }

/// basic input with the ENDCY record replaced by text.
std::string basic_with(const std::string& before_end, const std::string& end = "ENDCY") {
  // Everything from the first ENDCY on is dropped. Text given as before_end must bring its own
  // newline, while end gets one here.
  std::string s = basic();
  std::size_t at = s.find("ENDCY");
  return s.substr(0, at) + before_end + end + "\n";
}

int run(const std::string& dir) {
  // The last argument replaces a value already set, so the thread count does not depend on the
  // caller's environment.
  setenv("OMP_NUM_THREADS", "3", 1);
  return testutil::run_program(dir);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(MainRun, ListingFrameOfANormalRun) {
  std::string d = case_dir("main", basic());
  ASSERT_EQ(run(d), 0);
  std::string console = testutil::slurp(d + "/console.txt");
  std::string head = with_procs(block("console_head"));
  // If the console is shorter than the head, substr returns what there is and the comparison fails
  // with both texts shown.
  EXPECT_EQ(console.substr(0, head.size()), head);
  std::string out = testutil::slurp(d + "/flow.out");
  std::string lhead = with_procs(block("listing_head"));
  EXPECT_EQ(out.substr(0, lhead.size()), lhead);
  for (const char* name : {"program", "limits", "disk_new", "title", "flop_default", "mesh", "options", "units"})
    EXPECT_TRUE(has(out, block(name))) << name << ":\n" << block(name);
  EXPECT_TRUE(std::regex_search(out, std::regex(timed(block("input_time")))));
  EXPECT_TRUE(std::regex_search(out, std::regex(timed(block("times")) + "$"))) << "timing lines end the listing";
  EXPECT_TRUE(std::regex_search(console, std::regex(timed(block("console_times")) + "$"))) << "and the console";
  // The order of the frame.
  std::size_t at = 0;
  // Each search starts where the previous block was found. A missing block leaves the position as
  // it was, so the blocks after it are still checked.
  for (const char* name : {"program", "limits", "disk_new", "title", "flop_default", "mesh", "options", "units"}) {
    std::size_t p = out.find(block(name), at);
    EXPECT_NE(p, std::string::npos) << name << " out of order";
    if (p != std::string::npos) at = p;
  }
}

TEST(MainRun, NoverEndfiErrorsAndDfac) {
  // Here summary tells whether the listing has the table of program units, and input_time_zero
  // whether the input time is printed as zero and the options are left out. An empty must_have
  // asks for nothing.
  struct Case {
    std::string tag, input;
    int status;
    bool summary;
    bool input_time_zero;
    std::string must_have;
  };
  const Case cases[] = {
      {"nover", basic_with("NOVER\n"), 0, false, false, ""},
      {"endfi", basic_with("", "ENDFI"), 0, true, true,
       " HAVE READ KEYWORD *ENDFI* IN FILE INPUT --- BYPASS FLOW SIMULATION"},
      {"error", basic_with("MULTI\n    9    4    3    6\n"), 1, true, true, "NK ="},
      {"dfac", [] {
         // The 20 characters found are kept, then 30 blanks are added, so the new number starts 50
         // characters after them: the sixth field of width 10.
         std::string s = basic();
         std::size_t at = s.find("1.0000E-051.0000E+00");
         return s.replace(at, 20, "1.0000E-051.0000E+00" + std::string(30, ' ') + "1.2340E-07");
       }(), 0, true, false, block("flop_user")},
  };
  const std::regex times(timed(block("times")) + "$");
  for (const Case& c : cases) {
    std::string d = case_dir(c.tag, c.input);
    EXPECT_EQ(run(d), c.status) << c.tag;
    std::string out = testutil::slurp(d + "/flow.out");
    EXPECT_EQ(has(out, "SUMMARY OF PROGRAM UNITS USED"), c.summary) << c.tag;
    // The match holds iterators into out, so out has to stay alive and unchanged until the tail is
    // cut from it.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, times)) << c.tag;
    std::string tail = out.substr(static_cast<std::size_t>(m.position(0)));
    EXPECT_EQ(has(tail, "DATA INPUT TIME =     0.000 SEC"), c.input_time_zero) << c.tag;
    if (!c.summary) {
      // The timing lines follow the time loop's last message (the final SAVE) directly.
      EXPECT_TRUE(std::regex_search(out, std::regex(timed(block("save_then_times")) + "$"))) << c.tag;
    }
    if (c.input_time_zero) {
      EXPECT_FALSE(has(out, "ARRAY *MOP*")) << c.tag << ": no option listing";
    }
    if (!c.must_have.empty()) {
      EXPECT_TRUE(has(out, c.must_have)) << c.tag;
    }
  }
}

TEST(MainRun, SecondRunInTheSameDirectory) {
  std::string d = case_dir("again", basic());
  // LINEQ is laid down before the first run, so it is already an old file for both runs.
  testutil::spit(d + "/LINEQ", "old solver diagnostics\n");
  ASSERT_EQ(run(d), 0);
  // VERS is read between the runs because the second one writes to the same path.
  std::string vers1 = testutil::slurp(d + "/VERS");
  ASSERT_EQ(run(d), 0);
  std::string out = testutil::slurp(d + "/flow.out");
  EXPECT_TRUE(has(out, block("disk_old")));
  EXPECT_EQ(testutil::slurp(d + "/VERS"), vers1) << "VERS is rewritten from its start";
  // A listing appended to the old one would hold the title twice, and the first and last positions
  // would differ.
  EXPECT_EQ(out.find("PROBLEM TITLE"), out.rfind("PROBLEM TITLE")) << "flow.out is replaced";
}

TEST(MainRun, MissingOrEmptyInput) {
  // case_dir would write a flow.inp, so this case takes a bare directory. Its message is looked
  // for on the console, those of the empty and the title-only input in flow.out.
  std::string d = testutil::scratch_dir("noinput");
  EXPECT_EQ(run(d), 1);
  EXPECT_TRUE(has(testutil::slurp(d + "/console.txt"), " FILE *flow.inp* DOES NOT EXIST --- STOP EXECUTION"));
  EXPECT_FALSE(testutil::slurp(d + "/flow.out").size() > 0);
  // Opening for reading does not create the file, so the check itself cannot leave one behind.
  EXPECT_FALSE(std::ifstream(d + "/flow.inp").good()) << "no empty flow.inp is created";
  std::string e = case_dir("emptyinput", "");
  EXPECT_EQ(run(e), 1);
  EXPECT_TRUE(has(testutil::slurp(e + "/flow.out"), " FILE *flow.inp* IS EMPTY (NO TITLE RECORD) --- STOP EXECUTION"));
  std::string t = case_dir("titleonly", "just a title\n");
  EXPECT_EQ(run(t), 1);
  EXPECT_TRUE(has(testutil::slurp(t + "/flow.out"), "ERROR READING FILE *flow.inp*: end of file after record 1"));
}

TEST(MainRun, InputEchoOfTheStoredInput) {
  std::string s = basic();
  // MOP(7) = 1 in the first PARAM record (column 16 + 7).
  std::size_t at = s.find("PARAM");
  at = s.find('\n', at) + 1;
  // Column 23 of the record is index 22 from its first character, hence 16 + 6. One character is
  // overwritten, so the other columns stay in place.
  s[at + 16 + 6] = '1';
  std::string d = case_dir("echo", s);
  ASSERT_EQ(run(d), 0);
  std::string out = testutil::slurp(d + "/flow.out");
  // The newline in front makes each block begin at the start of a line.
  for (const char* name : {"echo_head", "echo_rock", "echo_last_element", "echo_last_connection", "echo_first_incon", "echo_end"})
    EXPECT_TRUE(has(out, "\n" + block(name))) << name << ":\n" << block(name);
  EXPECT_FALSE(has(out, "\n     GENERATION DATA")) << "no sources, no source section";
}

}  // namespace test_main_runs
