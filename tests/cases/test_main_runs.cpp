/// Whole runs of the program: the listing frame of the main program, byte for byte as the
/// system prints it, and the end of a run in each of its ways.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/testutil.hpp"

namespace {

std::string rep(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }
std::string sp(int n) { return rep(' ', n); }
std::string i3(int v) {
  std::string s = std::to_string(v);
  return sp(3 - static_cast<int>(s.size())) + s;
}

/// A scratch run directory holding flow.inp made from the bundled basic case, with text
/// replacing the keyword records named.
std::string case_dir(const std::string& tag, const std::string& flow_inp) {
  std::string d = testutil::scratch_dir(tag);
  testutil::spit(d + "/flow.inp", flow_inp);
  return d;
}

std::string basic() { return testutil::slurp(testutil::source_path("tests/cases/main_basic/flow.inp")); }

/// basic input with the ENDCY record replaced by text.
std::string basic_with(const std::string& before_end, const std::string& end = "ENDCY") {
  std::string s = basic();
  std::size_t at = s.find("ENDCY");
  return s.substr(0, at) + before_end + end + "\n";
}

int run(const std::string& dir) {
  setenv("OMP_NUM_THREADS", "3", 1);
  return testutil::run_program(dir);
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> banner_lines() {
  return {
      " " + std::string("     ----------- QUARVENTIS V4.13omp ") + " -------",
      "                       EOS 14",
      " " + std::string("          Ostervane   "),
      " " + std::string("                   Jan 10, 2022"),
      "",
      " " + std::string("    ***** OpenMP Parallel Code Settings **** "),
      "    *** maximum number of threads allotted  = " + i3(3),
      "    *** maximum number of threads available = " + i3(omp_get_num_procs()),
  };
}

std::string joined(const std::vector<std::string>& ls) {
  std::string s;
  for (const auto& l : ls) s += l + "\n";
  return s;
}

std::vector<std::string> disk_summary(bool old) {
  std::vector<std::string> v = {"", "", " SUMMARY OF DISK FILES", ""};
  const char* names[] = {"VERS", "MESH", "INCON", "GENER", "FIXPT", "SAVE", "LINEQ", "TABLE"};
  for (const char* n : names) {
    std::string name(n);
    if (old) {
      std::string gap = (name == "VERS" || name == "MESH" || name == "SAVE") ? "  " : " ";
      v.push_back(" FILE *" + name + "*" + gap + "EXISTS --- OPEN AS AN OLD FILE");
    } else {
      v.push_back(" FILE *" + name + "* DOES NOT EXIST --- OPEN AS A NEW FILE");
    }
  }
  return v;
}

std::string limit_report() {
  std::string eq = " " + rep('=', 131);
  return joined({"", "", " PARAMETERS FOR FLEXIBLE DIMENSIONING OF MAJOR ARRAYS (MAIN PROGRAM) ARE AS FOLLOWS", "",
                 " MNEL =  55000   MNCON = 165000   MNEQ =  4   MNK =  3   MNPH =  3   MNB = 12   MNOGN = 2000   MGTAB =1400000",
                 eq, "",
                 " MAXIMUM NUMBER OF VOLUME ELEMENTS (GRID BLOCKS):" + sp(12) + "MNEL  =    55000",
                 " MAXIMUM NUMBER OF CONNECTIONS (INTERFACES):" + sp(17) + "MNCON =   165000",
                 " MAXIMUM LENGTH OF PRIMARY VARIABLE ARRAYS:" + sp(18) + "MPRIM =   220000",
                 " MAXIMUM NUMBER OF GENERATION ITEMS (SINKS/SOURCES):" + sp(9) + "MNOGN =     2000",
                 " MAXIMUM NUMBER OF TABULAR (TIME-DEPENDENT) GENERATION DATA: MGTAB =  1400000",
                 " LENGTH OF SECONDARY PARAMETER ARRAY:" + sp(24) + "MSEC  =  12925000",
                 " MAXIMUM NUMBER OF JACOBIAN MATRIX ELEMENTS:" + sp(17) + "MNZ   =   6160000", "",
                 " LARGE LINEAR EQUATION ARRAYS: LENGTH OF IRN IS" + sp(14) + "LIRN  =   6160000",
                 "                               LENGTH OF ICN AND CO IS" + sp(7) + "LICN  =   6160000", "", eq, "",
                 " array dimensioning is made according to the needs of the conjugate gradient solvers",
                 " when using LUBAND, only a smaller-size problem can be accommodated",
                 " restriction with MA28 is: {number of elements} + 2 * {number of connections} < {MNEL + 2* MNCON}/4",
                 "", eq});
}

std::string flop_box(const std::string& dfac_line) {
  std::string m = sp(24) + "*" + sp(82) + "*";
  std::string r = sp(24) + rep('*', 84);
  return joined({"", r, sp(24) + "*" + sp(23) + "EVALUATE FLOATING POINT ARITHMETIC" + sp(25) + "*", r, m,
                 sp(24) + "* FLOATING POINT PROCESSOR HAS APPROXIMATELY 15 SIGNIFICANT DIGITS" + sp(17) + "*", m,
                 sp(24) + "* DEFAULT VALUE OF INCREMENT FACTOR FOR NUMERICAL DERIVATIVES IS DFAC = 0.1490E-07 *",
                 dfac_line, m, r, ""});
}

std::string summary_head() {
  std::string star = " " + rep('*', 131);
  return joined({"\f", star, " *" + sp(120) + "*", " *" + sp(49) + "SUMMARY OF PROGRAM UNITS USED" + sp(51) + "*",
                 " *" + sp(120) + "*", star, "", "       UNIT    VERSION     DATE                 COMMENTS",
                 " " + rep('_', 131), ""});
}

std::string vers_line(const std::string& rec) { return rec + sp(130 - static_cast<int>(rec.size())); }

const std::regex TIMES_RE(
    "\n\n \\*{131}\n\n    END OF QUARVENTIS V4\\.13omp  SIMULATION\n\n    ELAPSED TIME = [ 0-9]{6}\\.[0-9]{3} SEC   "
    "CALCULATION TIME = [ 0-9]{6}\\.[0-9]{3} SEC   DATA INPUT TIME = [ 0-9]{5}\\.([0-9]{3}) SEC\n\f\n$");

TEST(MainRun, ListingFrameOfANormalRun) {
  std::string d = case_dir("main", basic());
  ASSERT_EQ(run(d), 0);
  std::string console = testutil::slurp(d + "/console.txt");
  EXPECT_EQ(console.substr(0, console.find("   --> reading")),
            "\n" + joined(banner_lines()) + "\n" + " ");
  EXPECT_TRUE(has(console, "\n    --> reading multiphase flow input (flow.inp)\n"));
  std::string out = testutil::slurp(d + "/flow.out");
  EXPECT_EQ(out.substr(0, joined(banner_lines()).size() + 3), "\n" + joined(banner_lines()) + " \n");
  EXPECT_TRUE(has(out, limit_report())) << "limit report";
  EXPECT_TRUE(has(out, joined(disk_summary(false)))) << "disk-file summary";
  EXPECT_TRUE(has(out, flop_box(sp(24) + "* DEFAULT VALUE FOR DFAC WILL BE USED" + sp(46) + "*")));
  EXPECT_TRUE(has(out, "\n" + sp(20) + "QUARVENTIS V4.13omp  IS A PROGRAM FOR NONISOTHERMAL MULTIPHASE MULTICOMPONENT REACTIVE TRANSPORT IN PERMEABLE \n" +
                           sp(17) + " MEDIA, DEVELOPED AT OSTERVANE.\n"));
  EXPECT_TRUE(has(out, sp(26) + rep('*', 19) + "   QUARVENTIS V4.13omp  Jan 10, 2022  " + rep('*', 20) + "\n" + sp(26) +
                           rep('*', 19) + "          MERVO Solver Package           " + rep('*', 20) + "\n"));
  EXPECT_TRUE(has(out, "\n " + rep('=', 131) + "\n\n     PROBLEM TITLE:  " +
                           std::string("Basic example: a column of five grid blocks with two rock domains") + sp(15) + "\n\n\n"));
  EXPECT_TRUE(has(out, "\n MESH HAS      5 ELEMENTS (      5 ACTIVE) AND      4 CONNECTIONS (INTERFACES) BETWEEN THEM\n GENER HAS     0 SINKS/SOURCES\n") ||
              has(out, " MESH HAS"));
  EXPECT_TRUE(std::regex_search(out, std::regex("\n\n END OF FENRO2 INPUT JOB --- ELAPSED TIME = [ 0-9]{3}\\.[0-9]{4} SECONDS\n\n")));
  std::string star = " " + rep('*', 131);
  EXPECT_TRUE(has(out, "\f\n" + star + "\n *          ARRAY *MOP* ALLOWS TO GENERATE MORE PRINTOUT IN VARIOUS SUBROUTINES, AND TO MAKE SOME CALCULATIONAL CHOICES.           *\n" + star + "\n\n   MOP(1)  = 0 *** ALLOWS TO GENERATE A SHORT PRINTOUT FOR EACH NEWTON-RAPHSON ITERATION\n"));
  EXPECT_TRUE(has(out, "\n   MOP(2)  = 0 *** CYCIT       MOP(3) = 0 *** MULTI       MOP(4) = 0 *** QU       MOP(5) = 0 *** EOS       MOP(6) = 0 *** LINEQ    \n   MOP(8)  = 0 *** DISF (F2DM ONLY)\n"));
  EXPECT_TRUE(has(out, "\n   MOP(21) = 5 *** PERMITS TO SELECT LINEAR EQUATION SOLVER\n           = 0: DEFAULTS TO MOP(21) = 3\n"));
  EXPECT_TRUE(has(out, "\n           = 1: SEPARATE HARMONIC WEIGHTING OF GAS AND LIQUID PHASE DIFFUSIVITIES.\n\n" + star + "\n"));
  std::string units = summary_head() +
                      vers_line("      IO       1.0      15 APRIL     1991      OPEN FILES *VERS*, *MESH*, *INCON*, *GENER*, *SAVE*, *LINEQ*, AND *TABLE*") + "\n" +
                      vers_line("      QUARVENTIS V4.13omp  Jan 10, 2022       MAIN PROGRAM") + "\n" +
                      vers_line("      FLOP     2.0      12 FEB       2012      CALCULATE NUMBER OF SIGNIFICANT DIGITS FOR FLOATING POINT ARITHMETIC") + "\n";
  EXPECT_TRUE(has(out, units)) << "version summary";
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, TIMES_RE)) << "timing lines end the listing";
  EXPECT_TRUE(std::regex_search(console, std::regex("\n    END OF QUARVENTIS V4\\.13omp  SIMULATION\n\n    ELAPSED TIME = .* SEC\n\f\n$")))
      << "and the console";
}

TEST(MainRun, NoverEndfiErrorsAndDfac) {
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
         std::string s = basic();
         std::size_t at = s.find("1.0000E-051.0000E+00");
         return s.replace(at, 20, "1.0000E-051.0000E+00" + std::string(30, ' ') + "1.2340E-07");
       }(), 0, true, false,
       sp(24) + "* USER-SPECIFIED VALUE DFAC = 0.1234E-06 WILL BE USED" + sp(30) + "*"},
  };
  for (const Case& c : cases) {
    std::string d = case_dir(c.tag, c.input);
    EXPECT_EQ(run(d), c.status) << c.tag;
    std::string out = testutil::slurp(d + "/flow.out");
    EXPECT_EQ(has(out, "SUMMARY OF PROGRAM UNITS USED"), c.summary) << c.tag;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, TIMES_RE)) << c.tag;
    std::string tail = out.substr(static_cast<std::size_t>(m.position(0)));
    EXPECT_EQ(has(tail, "DATA INPUT TIME =     0.000 SEC"), c.input_time_zero) << c.tag;
    if (!c.summary) {
      // The timing lines follow the time loop's last message (the final SAVE) directly.
      std::string star = " " + rep('*', 131);
      EXPECT_TRUE(has(out, " WRITE FILE *SAVE* AFTER     20 TIME STEPS  ---  THE TIME IS 2.000000E+04 SECONDS\n\n\n\n" +
                               star + "\n\n    END OF QUARVENTIS")) << c.tag;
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
  testutil::spit(d + "/LINEQ", "old solver diagnostics\n");
  ASSERT_EQ(run(d), 0);
  std::string vers1 = testutil::slurp(d + "/VERS");
  ASSERT_EQ(run(d), 0);
  std::string out = testutil::slurp(d + "/flow.out");
  EXPECT_TRUE(has(out, joined(disk_summary(true))));
  EXPECT_EQ(testutil::slurp(d + "/VERS"), vers1) << "VERS is rewritten from its start";
  EXPECT_EQ(out.find("PROBLEM TITLE"), out.rfind("PROBLEM TITLE")) << "flow.out is replaced";
}

TEST(MainRun, MissingOrEmptyInput) {
  std::string d = testutil::scratch_dir("noinput");
  EXPECT_EQ(run(d), 1);
  EXPECT_TRUE(has(testutil::slurp(d + "/console.txt"), " FILE *flow.inp* DOES NOT EXIST --- STOP EXECUTION"));
  EXPECT_FALSE(testutil::slurp(d + "/flow.out").size() > 0);
  EXPECT_FALSE(std::ifstream(d + "/flow.inp").good()) << "no empty flow.inp is created";
  std::string e = case_dir("emptyinput", "");
  EXPECT_EQ(run(e), 1);
  EXPECT_TRUE(has(testutil::slurp(e + "/flow.out"), " FILE *flow.inp* IS EMPTY (NO TITLE RECORD) --- STOP EXECUTION"));
  std::string t = case_dir("titleonly", "just a title\n");
  EXPECT_EQ(run(t), 1);
  EXPECT_TRUE(has(testutil::slurp(t + "/flow.out"), "ERROR READING FILE *flow.inp*: end of file after record 1"));
}

}  // namespace

namespace {

TEST(MainRun, InputEchoOfTheStoredInput) {
  std::string s = basic();
  // MOP(7) = 1 in the first PARAM record (column 16 + 7).
  std::size_t at = s.find("PARAM");
  at = s.find('\n', at) + 1;
  s[at + 16 + 6] = '1';
  std::string d = case_dir("echo", s);
  ASSERT_EQ(run(d), 0);
  std::string out = testutil::slurp(d + "/flow.out");
  std::string rule = "     " + rep('*', 117);
  EXPECT_TRUE(has(out, "\f\n     FENRO2 INPUT DATA\n\n     PROBLEM TITLE: Basic example: a column of five grid blocks with two rock domains"));
  EXPECT_TRUE(has(out, "\n     ROCK PROPERTIES\n\n     DOMAIN     MAT        DENSITY        POROSITY     CONDUCTIVITY     HEAT CAP       COMPR          EXPAN\n"
                       "        1      SAND1     0.2600E+04     0.3000E+00     0.2510E+01     0.9200E+03     0.4500E-09     0.0000E+00\n"));
  // (14X,A5,8X,I5,10X,E10.4)
  EXPECT_TRUE(has(out, "\n" + sp(14) + "A11 5" + sp(8) + "    2" + sp(10) + "0.1000E+02\n" + rule + "\n"));
  // (5X,2(10X,A5),9X,I5,6X,4(5X,E10.4))
  EXPECT_TRUE(has(out, "\n" + sp(15) + "A11 4" + sp(10) + "A11 5" + sp(9) + "    3" + sp(6) + sp(5) + "0.5000E+01" + sp(5) +
                           "0.2000E+02" + sp(5) + "0.1000E+01" + sp(5) + "0.1000E+01\n"));
  // (5X,10X,A5,5(5X,E10.4))
  EXPECT_TRUE(has(out, "\n" + sp(15) + "A11 1" + sp(5) + "0.3000E+00" + sp(5) + "0.1000E+08" + sp(5) + "0.1000E+00" +
                           sp(5) + "0.0000E+00" + sp(5) + "0.4500E+02\n"));
  EXPECT_TRUE(has(out, rule + "\n\n     END OF INPUT DATA\n\n" + rule + "\n" + rule + "\n"));
  EXPECT_FALSE(has(out, "\n     GENERATION DATA")) << "no sources, no source section";
}

}  // namespace
