/// The CO2 table reader, the start-up sequence and the lookups on a hand-made table whose
/// cells exercise every interpolation branch along the saturation line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "co2_fixture.hpp"
#include "common/stop.hpp"
#include "props/props.hpp"
#include "props_testutil.hpp"

namespace test_co2table {

// Entries are sampled from each list and both two-dimensional index orders, so a swapped row and
// column or a lost last entry shows up. DTAB(2, 1) keeps the minus sign of the file: it lies at
// saturation point 1 (4.5 MPa, 10 deg C), and the lookups still return positive densities there.
// TCRCO2 and PCRCO2 equal the last saturation point.
TEST(Rco2tab, ReadsEveryList) {
  co2fix::load();
  const Co2Grid& g = CO2GRID;
  EXPECT_EQ(g.TITLE.trimmed(), "hand-made CO2 table for tests");
  ASSERT_EQ(g.NPK, 5);
  ASSERT_EQ(g.NTK, 4);
  EXPECT_EQ(g.PKV(5), 1e7);
  EXPECT_EQ(g.TKV(4), 40.0);
  EXPECT_EQ(g.DTAB(2, 1), -880.0);
  EXPECT_EQ(g.DTAB(5, 3), 700.0);
  EXPECT_DOUBLE_EQ(g.VTAB(4, 2), co2fix::V(4, 2));
  EXPECT_DOUBLE_EQ(g.HTAB(3, 4), co2fix::H(3, 4));
  EXPECT_EQ(g.ISAT, 1);
  EXPECT_EQ(g.NSAT, 3);
  EXPECT_EQ(g.PSATL(3), 7.2e6);
  EXPECT_EQ(g.HGSATL(2), 4.2e5);
  EXPECT_EQ(g.TCRCO2, 30.0);
  EXPECT_EQ(g.PCRCO2, 7.2e6);
}

TEST(Rco2tab, FieldForms) {
  // Any real form in the 12 columns; no decimal point: five implied decimals; blank: zero.
  std::string s = co2fix::text();
  // Replace the temperature list and the first enthalpy row by hand-written fields.
  std::string temps = co2fix::reals(co2fix::T);
  // Each value takes 13 columns, one blank and a field of 12. The first field has no decimal
  // point, so 1000000 is read as 1000000 / 1e5 = 10.0; the others try trailing blanks, a bare
  // point and a D exponent.
  std::string mine = std::string(" ") + "     1000000" + " " + "2.0E1       " + " " +
                     "        30. " + " " + "     4.0D+01" + "\n";
  s.replace(s.find(temps), temps.size(), mine);
  std::string h1 = co2fix::reals({co2fix::H(1, 1), co2fix::H(1, 2), co2fix::H(1, 3), co2fix::H(1, 4)});
  // Offset 13 skips the first value with its separator. The field is blanked, not removed, so the
  // third value stays in its columns and the check on HTAB(1, 3) can show that nothing shifted.
  s.replace(s.find(h1) + 13, 13, std::string(13, ' '));  // the second field blank
  co2fix::load(s);
  EXPECT_DOUBLE_EQ(CO2GRID.TKV(1), 10.0);
  EXPECT_DOUBLE_EQ(CO2GRID.TKV(2), 20.0);
  EXPECT_DOUBLE_EQ(CO2GRID.TKV(3), 30.0);
  EXPECT_DOUBLE_EQ(CO2GRID.TKV(4), 40.0);
  EXPECT_DOUBLE_EQ(CO2GRID.HTAB(1, 1), co2fix::H(1, 1));
  EXPECT_EQ(CO2GRID.HTAB(1, 2), 0.0);
  EXPECT_DOUBLE_EQ(CO2GRID.HTAB(1, 3), co2fix::H(1, 3));
  // CO2GRID is shared by the whole program, so the regular table is put back for the tests that
  // follow.
  co2fix::load();
}

/// Death tests fork without re-running the test, so that parent and child share the paths.
struct FastDeath {
  // The member initialiser runs before the constructor body, so old holds the style in force
  // before "fast" is set; the destructor puts it back on every way out of the test, including a
  // failed ASSERT.
  std::string old = testing::FLAGS_gtest_death_test_style;
  FastDeath() { testing::FLAGS_gtest_death_test_style = "fast"; }
  ~FastDeath() { testing::FLAGS_gtest_death_test_style = old; }
};

// Body of the child process in the death tests: writes the table, sends stdout to the console file
// and runs the reader. Exit code 9 marks a console file that could not be opened, 0 a reader that
// returned instead of stopping.
void read_and_capture(const std::string& body, const std::string& console) {
  std::string path = testutil::scratch_dir("co2bad") + "/CO2TAB";
  testutil::spit(path, body);
  // EXPECT_EXIT matches its pattern against stderr only, so the message on stdout has to go
  // through a file that the parent reads after the child has ended.
  if (!std::freopen(console.c_str(), "w", stdout)) std::_Exit(9);
  fio::open(UNIT_CO2TAB, path, fio::Status::Old, fio::Action::Read);
  RCO2TAB(UNIT_CO2TAB);
  std::_Exit(0);  // not reached: the reader stops the run
}

TEST(Rco2tabDeath, ShortFileStops) {
  FastDeath fast;
  std::string con = testutil::scratch_dir("co2short") + "/console.txt";
  // The child fills its own copy of the process memory, so a half-read table never reaches the
  // parent's CO2GRID. The empty pattern accepts any stderr text; the real check is on the console
  // file.
  EXPECT_EXIT(read_and_capture(co2fix::text(30), con), ::testing::ExitedWithCode(EXIT_FAILED), "");
  auto l = testutil::lines(con);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], " &&&&& ERROR ON FILE *CO2TAB* &&&&& --- STOP");
}

TEST(Rco2tabDeath, CountsBeyondTheCapacityStop) {
  FastDeath fast;
  std::string s = co2fix::text();
  // The second record starts with the two counts in five columns each. Only NPK is raised, to 201,
  // while NTK stays 4, so the message must name NPK.
  s.replace(s.find('\n') + 1, 10, "  201    4");
  std::string con = testutil::scratch_dir("co2big") + "/console.txt";
  EXPECT_EXIT(read_and_capture(s, con), ::testing::ExitedWithCode(EXIT_FAILED), "");
  auto l = testutil::lines(con);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].find("NPK=   201"), std::string::npos) << l[0];
}

TEST(Rco2tabDeath, UnreadableFieldStops) {
  FastDeath fast;
  std::string s = co2fix::text();
  std::string temps = co2fix::reals(co2fix::T);
  // One short record with letters stands in place of the temperature list. This gives the READ
  // ERROR message, which differs from the plain ERROR of a file that ends too early.
  s.replace(s.find(temps), temps.size(), "  abc\n");
  std::string con = testutil::scratch_dir("co2err") + "/console.txt";
  EXPECT_EXIT(read_and_capture(s, con), ::testing::ExitedWithCode(EXIT_FAILED), "");
  auto l = testutil::lines(con);
  // More lines may follow the message, so only the first is compared.
  ASSERT_GE(l.size(), 1u);
  EXPECT_EQ(l[0], " &&&&& READ ERROR ON FILE *CO2TAB* &&&&& --- STOP");
}

/// The fixture text with the record list of values `from` replaced by `to`.
std::string with_list(const std::vector<double>& from, const std::vector<double>& to) {
  // The search covers the whole record with its line end. That matters because the saturation
  // pressures and temperatures are also neighbouring values within the grid lists: 10, 20, 30 also
  // opens the temperatures 10, 20, 30, 40, but no line end follows the 30 there.
  std::string s = co2fix::text();
  const std::string a = co2fix::reals(from);
  s.replace(s.find(a), a.size(), co2fix::reals(to));
  return s;
}

TEST(Rco2tabDeath, TablesTheLookupsCannotUseStop) {
  // Grids that do not ascend and saturation points off the grid, each with its message.
  struct {
    const char* what;
    std::string body, message;
  } cases[] = {
      {"pressures out of order", with_list(co2fix::P, {1e6, 5.7e6, 4.5e6, 7.2e6, 1e7}),
       " &&&&& ERROR ON FILE *CO2TAB* &&&&& --- PKV(  3) = 4.50000E+06 DOES NOT EXCEED PKV(  2) = "
       "5.70000E+06; THE GRID MUST ASCEND --- STOP"},
      {"a temperature twice", with_list(co2fix::T, {10, 20, 20, 40}),
       " &&&&& ERROR ON FILE *CO2TAB* &&&&& --- TKV(  3) = 2.00000E+01 DOES NOT EXCEED TKV(  2) = "
       "2.00000E+01; THE GRID MUST ASCEND --- STOP"},
      {"saturation pressure off the grid", with_list(co2fix::PS, {4.5e6, 5.8e6, 7.2e6}),
       " &&&&& ERROR ON FILE *CO2TAB* &&&&& --- SATURATION POINT  2 (T = 2.00000E+01, P = "
       "5.80000E+06) IS NOT THE GRID POINT (T = 2.00000E+01, P = 5.70000E+06) --- STOP"},
      {"saturation temperature off the grid", with_list(co2fix::TS, {11, 20, 30}),
       " &&&&& ERROR ON FILE *CO2TAB* &&&&& --- SATURATION POINT  1 (T = 1.10000E+01, P = "
       "4.50000E+06) IS NOT THE GRID POINT (T = 1.00000E+01, P = 4.50000E+06) --- STOP"},
  };
  FastDeath fast;
  for (const auto& c : cases) {
    std::string con = testutil::scratch_dir("co2check") + "/console.txt";
    EXPECT_EXIT(read_and_capture(c.body, con), ::testing::ExitedWithCode(EXIT_FAILED), "") << c.what;
    // The whole console is compared, so the run must stop at the first fault and print nothing
    // else.
    EXPECT_EQ(testutil::lines(con), std::vector<std::string>{c.message}) << c.what;
  }
}

TEST(Rco2tabDeath, ValuesThatAreNotNumbersStop) {
  // A field that reads as not a number (or as an overflow) never reaches the lookups.
  FastDeath fast;
  // Each text is exactly 12 columns wide, so the fields after it keep their places. 1.0E+999 is a
  // well-formed number but exceeds the range of a double.
  for (const char* field : {"         NaN", "    1.0E+999", "    Infinity"}) {
    std::string s = co2fix::text();
    const std::string d = co2fix::reals({co2fix::D[2][0], co2fix::D[2][1], co2fix::D[2][2], co2fix::D[2][3]});
    // Offset 14 is the 13 columns of the first value plus the separator of the second. Row D[2]
    // counts from zero and is pressure 3.
    s.replace(s.find(d) + 14, 12, field);  // DTAB(3, 2)
    std::string con = testutil::scratch_dir("co2nan") + "/console.txt";
    EXPECT_EXIT(read_and_capture(s, con), ::testing::ExitedWithCode(EXIT_FAILED), "") << field;
    auto l = testutil::lines(con);
    ASSERT_FALSE(l.empty()) << field;
    // The reader may refuse the field itself or leave it to the table check, so the test accepts
    // both the READ ERROR and the ERROR wording.
    EXPECT_EQ(l[0].substr(0, 7), " &&&&& ") << l[0];
    EXPECT_NE(l[0].find("ON FILE *CO2TAB* &&&&& --- "), std::string::npos) << l[0];
  }
  // Whatever the reader makes of such fields, the check of the table names the value.
  co2fix::load();
  struct {
    double* where;
    const char* message;
  } cases[] = {
      {&CO2GRID.VTAB(3, 2), " &&&&& ERROR ON FILE *CO2TAB* &&&&& --- VTAB(  3,  2) =         NaN IS NOT A FINITE NUMBER --- STOP"},
      {&CO2GRID.TKV(4), " &&&&& ERROR ON FILE *CO2TAB* &&&&& --- TKV(  4) =         NaN IS NOT A FINITE NUMBER --- STOP"},
      {&CO2GRID.HGSATL(3), " &&&&& ERROR ON FILE *CO2TAB* &&&&& --- HGSATL(  3) =         NaN IS NOT A FINITE NUMBER --- STOP"},
  };
  for (const auto& c : cases) {
    std::string con = testutil::scratch_dir("co2nan") + "/console.txt";
    // The NaN is written in the child, on its copy of CO2GRID. The parent's table stays whole, so
    // each case has one bad value and the message can only name that one.
    EXPECT_EXIT(
        {
          if (!std::freopen(con.c_str(), "w", stdout)) std::_Exit(9);
          *c.where = std::nan("");
          co2tab_check(CO2GRID);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILED), "");
    EXPECT_EQ(testutil::lines(con), std::vector<std::string>{c.message});
  }
}

/// Run CO2TAB_INIT in dir (which may hold a CO2TAB) with flow.out on a scratch file.
std::vector<std::string> init_in(const std::string& dir) {
  char old[4096];
  if (!getcwd(old, sizeof old)) return {};
  // Output is redirected before the directory changes and read back after the return. The working
  // directory belongs to the whole process, so it must be restored for later tests; if a step
  // fails, the empty result makes the caller's comparison fail.
  proptest::FlowOut out;
  if (chdir(dir.c_str()) != 0) return {};
  CO2TAB_INIT();
  if (chdir(old) != 0) return {};
  return out.lines();
}

TEST(Co2tabInit, ReadsAndPrintsTheBox) {
  std::string dir = testutil::scratch_dir("co2init");
  testutil::spit(dir + "/CO2TAB", co2fix::text());
  // Earlier tests leave the same critical values in the shared grid. Zeroing them first makes the
  // checks below prove that CO2TAB_INIT has set them.
  CO2GRID.TCRCO2 = CO2GRID.PCRCO2 = 0;
  auto l = init_in(dir);
  std::vector<std::string> want = {
      " FILE *CO2TAB*  EXISTS --- OPEN AS AN OLD FILE",
      "                               *************************************************",
      "                               *     CO2 PROPERTIES READ FROM FILE CO2TAB      *",
      "                               *         NPK=  5;  NTK=  4                     *",
      "                               *  P(1) =  1.00000E+06;  P(  5) =  1.00000E+07  *",
      "                               *  T(1) =  1.00000E+01;  T(  4) =  4.00000E+01  *",
      "                               *************************************************"};
  EXPECT_EQ(l, want);
  EXPECT_EQ(CO2GRID.TCRCO2, 30.0);
  EXPECT_EQ(CO2GRID.PCRCO2, 7.2e6);
  EXPECT_FALSE(fio::is_open(UNIT_CO2TAB)) << "the table's unit is closed again";
}

TEST(Co2tabInitDeath, MissingFileStops) {
  FastDeath fast;
  std::string dir = testutil::scratch_dir("co2none");
  // Opened before the fork, so that the child writes to a file the parent can read afterwards. The
  // chdir in the child leaves the parent's directory alone.
  proptest::FlowOut out;
  EXPECT_EXIT(
      {
        if (chdir(dir.c_str()) != 0) std::_Exit(9);
        CO2TAB_INIT();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(EXIT_FAILED), "");
  auto l = out.lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], " FILE *CO2TAB* DOES NOT EXIST --- STOP EXECUTION");
}

// Options 0 and 2 take the limit passed in; option 1 ignores it and sets 105, even when 300 is
// given.
TEST(Tmaxset, ByOption) {
  testing::internal::CaptureStdout();
  TMAXSET(300.0, 0);
  EXPECT_EQ(TMXEOS, 300.0);
  TMAXSET(300.0, 1);
  EXPECT_EQ(TMXEOS, 105.0);
  TMAXSET(250.0, 2);
  EXPECT_EQ(TMXEOS, 250.0);
  // The unit's buffered text must reach stdout before the capture ends, or the messages would be
  // missing from s.
  fio::flush(fio::STDOUT);
  std::string s = testing::internal::GetCapturedStdout();
  EXPECT_NE(s.find("         Running BRIMA V2.1, maximum T(C) allowed =   300.0"), std::string::npos) << s;
  EXPECT_NE(s.find("        Running BRIMA V2.1, maximum T(C) allowed =   105.0"), std::string::npos) << s;
}

// One lookup: temperature in deg C, pressure in Pa and the density expected in kg/m3.
struct NcgCase {
  const char* what;
  double t, p, d;
};

// At 15 deg C the line lies at 5.1 MPa and splits the cell from 4.5 to 5.7 MPa into two triangles.
// At 5.0 MPa the pressure weight is 0.5 / 1.2, so the vapour side gives 140 - 5 + 60 * 0.41667 =
// 160. At 5.2 MPa the liquid side gives 770 + 60 - 10 * 0.41667 = 825.83.
TEST(Ncg, InterpolationBranches) {
  co2fix::load();
  proptest::reset_flags();
  const NcgCase cases[] = {
      {"grid corner T(1), P(1): inside, cell 1-2", 10.0, 1e6, 20.0},
      {"vapour side, high-P low-T corner on the line", 15.0, 2.75e6, 77.25},
      {"line crosses the cell, vapour side", 15.0, 5.0e6, 160.0},
      {"line crosses the cell, liquid side", 15.0, 5.2e6, 825.0 + 5.0 / 6.0},
      {"cell wholly on the liquid side", 15.0, 6.45e6, 840.0},
      {"supercritical temperature", 35.0, 2.75e6, 61.25},
      {"above the critical pressure", 15.0, 8.6e6, 867.5},
      {"plain vapour cell", 25.0, 2.75e6, 69.25},
      {"saturation point itself (liquid value)", 20.0, 5.7e6, 770.0},
      {"critical corner", 30.0, 7.2e6, 470.0},
      {"top grid corner", 40.0, 1e7, 400.0},
  };
  for (const auto& c : cases) {
    double d = 0, v = 0, h = 0;
    ASSERT_TRUE(NCG(c.t, c.p, d, v, h)) << c.what;
    EXPECT_NEAR(d, c.d, 1e-9 * c.d) << c.what;
  }
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
}

TEST(Ncg, SaturationLineGivesAJumpNotAnAverage) {
  co2fix::load();
  double psl = 5.1e6;  // at 15 deg C between (4.5 MPa, 10 C) and (5.7 MPa, 20 C)
  double dv = 0, dl = 0, v = 0, h = 0;
  // The factor puts the pressure about 0.005 Pa below the line, which changes the vapour density
  // far less than the tolerance. The pressure on the line itself counts as liquid. Averaging
  // across the line would give 495 in place of 165 and 825.
  NCG(15.0, psl * (1 - 1e-9), dv, v, h);
  NCG(15.0, psl, dl, v, h);
  // Vapour: 140 + 0.5 (130 - 140) + 0.5 (190 - 130); liquid: 770 + 0.5 (890 - 770) + 0.5 (880 - 890).
  EXPECT_NEAR(dv, 165.0, 1e-4);
  EXPECT_NEAR(dl, 825.0, 1e-4);
}

TEST(Ncg, EnthalpyAndViscosityInTheGrid) {
  co2fix::load();
  proptest::reset_flags();
  double d, v, h0, h1;
  NCG(25.0, 2.75e6, d, v, h0);  // plain vapour cell, wT = wP = 0.5
  // With both weights at 0.5 the bilinear value is the plain mean of the four corners.
  double hh = (co2fix::H(1, 2) + co2fix::H(2, 2) + co2fix::H(1, 3) + co2fix::H(2, 3)) / 4;
  double vv = (co2fix::V(1, 2) + co2fix::V(2, 2) + co2fix::V(1, 3) + co2fix::V(2, 3)) / 4;
  EXPECT_NEAR(h0, hh - 302192.0, 1e-6);
  EXPECT_NEAR(v, vv, 1e-18);
  OPTIONS.IE(16) = 1;
  NCG(25.0, 2.75e6, d, v, h1);
  EXPECT_NEAR(h1 - h0, 302192.0, 1e-6) << "IE(16) = 1 keeps the table's own reference state";
  proptest::reset_flags();
}

TEST(Ncg, OffTheGridDiluteGas) {
  co2fix::load();
  proptest::reset_flags();
  // CO2 at 41 deg C, 1 MPa: ideal gas with the second virial coefficient B = -105 cm3/mol
  // (Dymond & Smith, virial coefficients of gases) gives 17.56 kg/m3.
  double d = 0, v = 0, h0 = 0, h1 = 0;
  ASSERT_TRUE(NCG(41.0, 1e6, d, v, h0));
  // The ideal gas law alone gives about 16.85 kg/m3 here, 4 percent low, so the 1 percent
  // tolerance demands the real-gas correction.
  EXPECT_NEAR(d, 17.56, 0.01 * 17.56);
  // Below the lowest pressure: 25 deg C, 0.1 MPa: 1.786 kg/m3 and 14.9 micro-Pa s.
  ASSERT_TRUE(NCG(25.0, 1e5, d, v, h0));
  EXPECT_NEAR(d, 1.786, 0.005);
  EXPECT_NEAR(v, 14.9e-6, 0.01 * 14.9e-6);
  OPTIONS.IE(16) = 1;
  ASSERT_TRUE(NCG(25.0, 1e5, d, v, h1));
  EXPECT_NEAR(h1 - h0, 302192.0, 1e-6) << "one reference state for table and fall-back";
  // An analytic density below 1 kg/m3 is returned as it is.
  ASSERT_TRUE(NCG(25.0, 5e4, d, v, h1));
  EXPECT_NEAR(d, 0.5 * 1.786, 0.005);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
  proptest::reset_flags();
}

TEST(Ncg, DenseOffTheGridIsOutOfRange) {
  co2fix::load();
  proptest::reset_flags();
  proptest::FlowOut out;
  // Negative start values that no lookup would return show that a failed call leaves all three
  // outputs untouched.
  double d = -1, v = -2, h = -3;
  EXPECT_FALSE(NCG(15.0, 2e7, d, v, h));  // liquid CO2 above the top pressure
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  EXPECT_EQ(d, -1);
  EXPECT_EQ(v, -2);
  EXPECT_EQ(h, -3);
  STEPSTATE.IERFLG = 0;
  EXPECT_FALSE(NCG(5.0, 8e6, d, v, h));  // below the lowest temperature, liquid
  // NaN compares false with every grid bound, so it must end in a failure and not slip through as
  // a point inside the table.
  EXPECT_FALSE(NCG(std::nan(""), 1e6, d, v, h));
  auto l = out.lines();
  // Three failed calls, one record each.
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], " TEMPERATURE =  1.50000E+01  PRESSURE =  2.00000E+07  OUT OF RANGE IN NCG (DENSE CO2 OFF THE TABLE GRID)");
  proptest::reset_flags();
}

TEST(Visgas, AgainstReferenceViscosities) {
  // Fenghour, Wakeham & Vesovic (1998) at the Span-Wagner density: 25 C 0.1 MPa 14.9 uPa s
  // (published dilute-gas value), 100 C 30 MPa 54.0 uPa s, 50 C 10 MPa 28.4 uPa s (near the
  // pseudo-critical line, where the fit is coarse).
  struct { double t, p, mu, tol; } c[] = {
      {25.0, 1e5, 14.9e-6, 0.01}, {100.0, 3e7, 54.005e-6, 0.01}, {50.0, 1e7, 28.368e-6, 0.07}};
  for (auto x : c) {
    double v = 0;
    VISGAS(x.t, x.p, v);
    EXPECT_LT(proptest::rel(v, x.mu), x.tol) << x.t << " " << x.p;
  }
  // Beyond 300 bar the 200-300 bar band is extrapolated: linear in P at fixed T.
  double v3 = 0, v4 = 0, v5 = 0;
  // The pressures are 300, 400 and 500 bar. On a straight line the two steps of 100 bar change the
  // viscosity equally, whatever the slope.
  VISGAS(60.0, 3e7, v3);
  VISGAS(60.0, 4e7, v4);
  VISGAS(60.0, 5e7, v5);
  EXPECT_NEAR(v5 - v4, v4 - v3, 1e-15);
}

TEST(SaturationLine, Psco2AndCo2sat) {
  co2fix::load();
  double ps = 0;
  // Linear between saturation points: (4.5 + 5.7) / 2 = 5.1 MPa at 15 deg C. Above the critical
  // temperature the critical pressure is held, and at 5 deg C the first segment is continued: 4.5
  // - 0.5 * 1.2 = 3.9 MPa.
  PSCO2(15.0, ps);
  EXPECT_NEAR(ps, 5.1e6, 1e-3);
  PSCO2(30.0, ps);
  EXPECT_EQ(ps, 7.2e6);
  PSCO2(35.0, ps);
  EXPECT_EQ(ps, 7.2e6);
  PSCO2(5.0, ps);
  EXPECT_NEAR(ps, 3.9e6, 1e-3) << "extrapolated below the first grid temperature";
  double dl, vl, hl, dg, vg, hg;
  // Both phases are interpolated along the line between points 1 and 2: liquid (880 + 770) / 2 =
  // 825, vapour (140 + 190) / 2 = 165. Unlike NCG with IE(16) = 0, the enthalpies stay in the
  // table's own reference state.
  CO2SAT(15.0, dl, vl, hl, dg, vg, hg);
  EXPECT_NEAR(dl, 825.0, 1e-9);
  EXPECT_NEAR(dg, 165.0, 1e-9);
  EXPECT_NEAR(vg, 1.65e-5, 1e-15);
  EXPECT_NEAR(hl, (co2fix::H(2, 1) + co2fix::H(3, 2)) / 2, 1e-6) << "no enthalpy shift";
  EXPECT_NEAR(hg, 4.25e5, 1e-6);
  EXPECT_NEAR(vl, (co2fix::V(2, 1) + co2fix::V(3, 2)) / 2, 1e-18);
}

TEST(GridSearch, Brackets) {
  // The returned indices count from 1. A value equal to an inner node belongs to the interval
  // below it, so 4 gives (2, 3); values beyond either end get the first or last interval, so 40
  // gives (4, 5) like 16.
  const double g[] = {1, 2, 4, 8, 16};
  struct { double x; i64 lo, hi; } c[] = {{0.5, 1, 2}, {1, 1, 2}, {2, 1, 2}, {2.5, 2, 3},
                                          {4, 2, 3},   {9, 4, 5}, {16, 4, 5}, {40, 4, 5}};
  for (auto x : c) {
    i64 lo, hi;
    grid_search(g, 5, x.x, lo, hi);
    EXPECT_EQ(lo, x.lo) << x.x;
    EXPECT_EQ(hi, x.hi) << x.x;
  }
}

}  // namespace test_co2table
