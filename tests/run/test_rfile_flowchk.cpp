/// The checks of the set-up that the flow equations need before the first step: each bad
/// item is an input error with its message (the simulation is skipped), and a layered
/// deliverability well without its layers is a warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/params.hpp"
#include "run/input_fixture.hpp"

namespace test_rfile_flowchk {

using namespace inputfix;

// Builds small problems from fixed-column records, runs the set-up on them and looks at the error
// count and the listing. The helpers domain, mesh and source write the records, and a case joins
// them into the main input, the MESH file and, where needed, GENER and a wellbore table. Each
// problem is sound apart from the item under test, so the exact error count also shows that no
// other check responds.
std::string domain(const std::string& name, double cwet, double spheat) {
  // Only the conductivity and the specific heat vary; the density stays at 2600, the value the
  // confining-bed message prints.
  return A(name, 5) + I(0, 5) + E(2600.) + E(0.2) + E(1e-13) + E(1e-13) + E(1e-13) + E(cwet) + E(spheat) +
         "\n";
}

/// MESH file: elements (name, volume) of domain ROCK1, then connections (a, b, d1, d2).
std::string mesh(const std::vector<std::pair<std::string, double>>& els,
                 const std::vector<std::tuple<std::string, std::string, double, double>>& cons) {
  std::string s = "ELEME\n";
  // The ten blanks keep the domain name in its columns; without them the name and the volume would
  // be read from the wrong fields.
  for (const auto& [n, v] : els) s += A(n, 5) + std::string(10, ' ') + A("ROCK1", 5) + E(v) + "\n";
  // The blank record closes the element list before CONNE begins. With no connections, CONNE is
  // followed directly by its own closing blank.
  s += "     \nCONNE\n";
  for (const auto& [a, b, d1, d2] : cons)
    s += A(a, 5) + A(b, 5) + std::string(15, ' ') + I(1, 5) + E(d1) + E(d2) + E(1.0) + "\n";
  return s + "     \n";
}

// The source name is the element name with its first letter replaced by S, so A11 1 gives S11 1
// and sources at different elements stay distinct. A nonzero ntabf adds a last field to the
// record; the caller must then append the table itself, abscissas first and values after them.
std::string source(const std::string& el, const std::string& type, int ltab, double gx, double ex = 0,
                   int ntabf = 0) {
  return A(el, 5) + A("S" + el.substr(1), 5) + std::string(12, ' ') + I(ltab, 8) + std::string(5, ' ') +
         A(type, 5) + E(gx) + E(ex) + E(0.) + (ntabf ? I(ntabf, 2) : "") + "\n";
}

// The error count is exact. The message is looked for in the listing even when no errors are
// expected, which is how a warning is tested; an empty message matches any listing.
struct Case {
  const char* name;
  std::string input, meshfile, gener;
  i64 errors;
  const char* message;
  std::string welltable = "";  ///< the file "fwell" when given
};

TEST(FlowChecks, BadItemsAreInputErrorsBeforeTheFirstStep) {
  const auto good = mesh({{"A11 1", 1.0}, {"A11 2", 1.0}}, {{"A11 1", "A11 2", 0.5, 0.5}});
  // BEDS1 has zero conductivity, yet the good problem expects no error: the value matters only
  // once the confining beds are switched on.
  std::string rocks = "ROCKS\n" + domain("ROCK1", 2.5, 920.) + domain("BEDS1", 0.0, 920.) + "\n";
  std::string start = rocks + "START\n";
  auto gener = [](const std::string& items) { return "GENER\n" + items + "     \n"; };
  // Several cases mark the edge of a rule. Zero volume is an error for the first element but
  // accepted for the second, along with the zero-length connection that starts there. The factor
  // table repeats 10, so equal points fail as well as falling ones. A well of 3 layers needs 2
  // more sources after its first and gets one, hence the warning; the well of 2 layers is
  // complete.
  const std::vector<Case> cases = {
      {"a good problem", start + "ENDCY\n", good, "", 0, ""},
      {"first element without volume", start + "ENDCY\n", mesh({{"A11 1", 0.0}, {"A11 2", 1.0}}, {}), "", 1,
       " ***** INPUT ERROR: ACTIVE ELEMENT *A11 1* HAS VOLUME  0.0000E+00; THE BALANCES OF AN ACTIVE ELEMENT "
       "NEED A"
       " POSITIVE VOLUME"},
      {"connection without distance", start + "ENDCY\n",
       mesh({{"A11 1", 1.0}, {"A11 2", 1.0}}, {{"A11 1", "A11 2", 0.0, 0.0}}), "", 1,
       " ***** INPUT ERROR: CONNECTION      1 (A11 1-A11 2) HAS DEL1 + DEL2 =  0.0000E+00; THE FLOW TERMS "
       "NEED A"
       " POSITIVE DISTANCE"},
      {"boundary connection without distance is not used", start + "ENDCY\n",
       mesh({{"A11 1", 1.0}, {"A11 2", 0.0}, {"A11 3", 1.0}}, {{"A11 2", "A11 3", 0.0, 0.0}}), "", 0, ""},
      {"volumetric source", start + "ENDCY\n", good, gener(source("A11 1", "VOL.", 0, 1.0)), 1,
       " ***** INPUT ERROR: SOURCE *S11 1* AT ELEMENT *A11 1* IS OF TYPE *VOL.*, WHICH DEFINES NO SOURCE "
       "TERM IN"
       " THIS PROGRAM"},
      {"time table going back", start + "ENDCY\n", good,
       gener(source("A11 1", "COM1", 3, 0.0) + E(0, 14) + E(100, 14) + E(50, 14) + "\n" + E(1, 14) +
             E(2, 14) + E(3, 14) + "\n"),
       1,
       " ***** INPUT ERROR: TIME TABLE OF SOURCE *S11 1* AT ELEMENT *A11 1*: POINT      3 DOES NOT INCREASE"
       " ( 5.00000E+01 AFTER  1.00000E+02)"},
      {"factor table going back", start + "ENDCY\n", good,
       gener(source("A11 1", "HEAT", 0, 1.0, 0, 2) + E(10, 14) + E(10, 14) + "\n" + E(1, 14) + E(2, 14) +
             "\n"),
       1, "CONDUCTIVITY-FACTOR TABLE OF SOURCE *S11 1* AT ELEMENT *A11 1*: POINT      2 DOES NOT INCREASE"},
      {"deliverability well without its layers", start + "ENDCY\n", good,
       gener(source("A11 1", "DELV", 3, 1e-12, 1e7) + source("A11 2", "DELV", 3, 1e-12, 1e7)), 0,
       " WWWWW WARNING WWWWW: DELIVERABILITY SOURCE *S11 1* AT ELEMENT *A11 1* OPENS A WELL IN    3 LAYERS, "
       "BUT"
       " THE    2 SOURCES AFTER IT ARE NOT ALL\n                      LAYERS OF ONE WELL (DELV, LTAB 0, 1 OR "
       "   3)"
       " --- ITS BOTTOMHOLE PRESSURES GET NO GRAVITY CORRECTION"},
      {"wellbore table of one rate", start + "ENDCY\n", good, gener(source("A11 1", "fwell", 0, 1e-12)), 1,
       " ***** INPUT ERROR: WELLBORE-PRESSURE TABLE FILE *fwell* HAS    1 FLOW RATES AND    2 ENTHALPIES; IT "
       "NEEDS AT"
       " LEAST TWO OF EACH",
       "title\n    1    2\n" + E(1.0) + "\n" + E(1e5) + E(2e5) + "\n" + E(1e6) + E(1e6) + "\n"},
      {"wellbore table with falling enthalpies", start + "ENDCY\n", good,
       gener(source("A11 1", "fwell", 0, 1e-12)), 1,
       " ***** INPUT ERROR: WELLBORE-PRESSURE TABLE FILE *fwell*: ENTHALPY VALUE    2 DOES NOT INCREASE",
       "title\n    2    2\n" + E(1.0) + E(2.0) + "\n" + E(2e5) + E(1e5) + "\n" + E(1e6) + E(1e6) + "\n" +
           E(1e6) + E(1e6) + "\n"},
      {"deliverability well of two layers", start + "ENDCY\n", good,
       gener(source("A11 1", "DELV", 2, 1e-12) + source("A11 2", "DELV", 2, 1e-12, 1e7)), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<std::string, std::string>> files = {{"MESH", c.meshfile}};
    // GENER and fwell are handed over only when the case has text for them, so the other cases run
    // without these files.
    if (!c.gener.empty()) files.push_back({"GENER", c.gener});
    if (!c.welltable.empty()) files.push_back({"fwell", c.welltable});
    run_setup(c.input, files);
    std::string out = file("flow.out");
    EXPECT_EQ(ERRCNT, c.errors) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    // A case without errors must not print one either, so the count and the listing have to agree.
    if (c.errors == 0) EXPECT_EQ(out.find("INPUT ERROR"), std::string::npos) << out;
  }
}

TEST(FlowChecks, ConfiningBedsNeedTheirRockProperties) {
  std::string rocks = "ROCKS\n" + domain("ROCK1", 2.5, 920.) + domain("BEDS1", 0.0, 920.) + "\n";
  // MOP(15) is the fifteenth one-digit option of the first PARAM record (column 31).
  std::string param = "PARAM\n" + std::string(30, ' ') + "1\n\n\n" + E(1e7, 20) + E(0.1, 20) + E(0.0, 20) +
                      E(40.0, 20) + "\n";
  // The last element decides which rock the beds take, so B11 1 of BEDS1 must stay last. Its zero
  // volume raises no error of its own, since A11 1 before it has a positive one.
  std::string m = "ELEME\n" + A("A11 1", 5) + std::string(10, ' ') + A("ROCK1", 5) + E(1.0) + "\n" +
                  A("B11 1", 5) + std::string(10, ' ') + A("BEDS1", 5) + E(0.0) + "\n     \nCONNE\n     \n";
  run_setup(rocks + param + "START\nENDCY\n", {{"MESH", m}});
  // Confirms that the digit reached the intended option: the options start in column 17, so column
  // 31 is number 15. If it landed elsewhere, the beds would not be checked at all.
  EXPECT_EQ(PARAMS.MOP(15), 1);
  // One error covers the whole rock: the message lists all three properties, though only the
  // conductivity is not positive.
  EXPECT_EQ(ERRCNT, 1);
  EXPECT_NE(file("flow.out")
                .find(" ***** INPUT ERROR: THE CONFINING BEDS OF THE HEAT EXCHANGE (MOP(15) > 0) TAKE THE"
                      " ROCK OF THE LAST ELEMENT *B11 1* (DOMAIN BEDS1):\n       CONDUCTIVITY  0.0000E+00,"
                      " DENSITY  2.6000E+03, SPECIFIC HEAT  9.2000E+02 MUST BE POSITIVE"),
            std::string::npos)
      << file("flow.out");
}

}  // namespace test_rfile_flowchk
