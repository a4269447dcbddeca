/// The native database reader: every species of the run found, its properties and reaction
/// stored, log K from the given coefficients or fitted from the grid, complexes selected
/// automatically or by the list, comment records and terminators, and every stop with its
/// messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "thermodb/chem_testenv.hpp"
#include "thermodb/dbfixture.hpp"
#include "thermodb/thermodb.hpp"

namespace test_readtherm_hkf {

using chemtest::RunDir;

/// The five coefficients of row j of a log K table (a row is not contiguous).
template <class T>
std::vector<double> row(const T& l, i64 j) {
  // logk_tfun takes a pointer to consecutive values, which a row of the table is not; the vector
  // also lets two rows be compared with one ==.
  std::vector<double> v;
  for (i64 k = 1; k <= 5; ++k) v.push_back(l(j, k));
  return v;
}

// db holds the sections of a small database as strings. A test edits them, names the minerals,
// gases or complexes of the run, and then calls read(), or write() followed by EXPECT_STOPS when
// the reader is expected to stop. Edits made after write() do not reach the file.
struct Reader : ::testing::Test {
  RunDir run{"readtherm"};
  dbfix::Db db;
  void SetUp() override {
    run.open_listings();
    // The order fixes the component numbers used in the tests: h2o 1, h+ 2, ca+2 3, hco3- 4, cl-
    // 5. na+ is left out on purpose, so that nacl(aq) in the database has a component the run
    // lacks.
    chemtest::set_primaries({"h2o", "h+", "ca+2", "hco3-", "cl-"});
    soluctl.dbname(1).set("thermok.dat");
  }
  // The count starts again at zero, so a second call in the same test replaces the list. The order
  // given here is the run's numbering, whatever the order in the database.
  void minerals(std::initializer_list<const char*> names) {
    chemsys.nmin = 0;
    for (const char* n : names) chemsys.name_min(++chemsys.nmin).set(n);
  }
  void gases(std::initializer_list<const char*> names) {
    chemsys.ngas = 0;
    for (const char* n : names) chemsys.name_gas(++chemsys.ngas).set(n);
  }
  // The flag switches the reader from automatic selection to this list. It stays set until a test
  // clears it.
  void listed(std::initializer_list<const char*> names) {
    chemsys.naqx = 0;
    chemsys.iaqx_listed = 1;
    for (const char* n : names) chemsys.name_aqx(++chemsys.naqx).set(n);
  }
  void write() const { run.put("thermok.dat", db.text()); }
  void read() {
    write();
    readtherm_hkf();
  }
  // Searches the primary species and then the complexes, which share one numbering: complex i has
  // the number npri + i. Returns 0 when the name is not there.
  i64 aq(const char* name) const {
    for (i64 i = 1; i <= chemsys.npri + chemsys.naqx; ++i)
      if (chemsys.name_aq(i) == name) return i;
    return 0;
  }
};

TEST_F(Reader, ReadsTheSystemAndSelectsTheComplexesOfItsComponents) {
  minerals({"calcite"});
  gases({"co2(g)"});
  read();
  const ChemSys& cs = chemsys;
  const ChemProps& p = chemprops;
  // The range comes from the temperature record of the database, not from the run's input.
  EXPECT_EQ(rxtables.tdbmin, 0.01);
  EXPECT_EQ(rxtables.tdbmax, 300.0);
  EXPECT_EQ(rxtables.nfit, 5);
  // primary species: a0, z, mw and the derived ion tables
  EXPECT_EQ(p.z_aq(3), 2.0);
  EXPECT_EQ(p.a0_aq(3), 2.87);
  EXPECT_EQ(p.mw_aq(3), 40.078);
  // This is the square of the charge, 2 x 2 for ca+2.
  EXPECT_EQ(p.zz_aq(3), 4.0);
  EXPECT_DOUBLE_EQ(p.zfac_aq(3), 0.19);
  // The Born coefficient, 166027 z^2 / a0: for ca+2 this is 664108 / 2.87, about 231396.5.
  EXPECT_DOUBLE_EQ(p.omega_aq(3), 166027.0 * 4.0 / 2.87);
  // The effective radius is 2 (a0 + c |z|) / (|z| + 1), with c = 1.81 for a cation and 1.91 for an
  // anion. ca+2 gives 2 x 6.49 / 3, about 4.327, and hco3- gives 2 x 4.01 / 2 = 4.01.
  EXPECT_DOUBLE_EQ(p.re_aq(3), 2.0 * (2.87 + 1.81 * 2.0) / 3.0);
  EXPECT_DOUBLE_EQ(p.re_aq(4), 2.0 * (2.10 + 1.91) / 2.0);
  // Water has a0 = 0, which the formula would divide by.
  EXPECT_EQ(p.omega_aq(1), 0.0) << "a0 = 0 gives omega 0";
  // automatic selection: the complexes of the run's components, in database order
  ASSERT_EQ(cs.naqx, 3) << "nacl(aq) needs na+, which the run lacks";
  EXPECT_EQ(cs.name_aqx(1), "oh-");
  EXPECT_EQ(cs.name_aqx(2), "co2(aq)");
  EXPECT_EQ(cs.name_aqx(3), "cacl+");
  // cl- is the last of the five primary species, so the first complex follows as number 6.
  EXPECT_EQ(cs.name_aq(5), "cl-");
  EXPECT_EQ(cs.name_aq(6), "oh-");
  const RxTables& t = rxtables;
  // Components keep the order of the record and are stored as numbers of the run's primary
  // species. For co2(aq) the first is hco3- (4) and the third is h2o (1), whose coefficient is
  // negative because it stands on the other side of the reaction.
  EXPECT_EQ(t.ncomp_aqx(2), 3);
  EXPECT_EQ(t.icomp_aqx(2, 1), 4);
  EXPECT_EQ(t.stq_aqx(2, 3), -1.0);
  EXPECT_EQ(t.icomp_aqx(2, 3), 1);
  // given coefficients are taken as they stand; zero coefficients are fitted from the grid
  EXPECT_EQ(t.logk_aqx(1, 1), -12.1619826712187);
  EXPECT_EQ(t.logk_aqx(1, 4), 1990.1);
  EXPECT_EQ(t.logk_aqx(1, 6), 0.0);
  // Five coefficients are fitted to eight grid values, so the curve passes near the value at 25 C
  // and need not meet it; hence the wide tolerance.
  EXPECT_NEAR(logk_tfun(row(t.logk_aqx, 2).data(), 25.0), -6.3654, 0.02);
  EXPECT_EQ(t.logk_aqx(3, 2), 0.6738) << "a single grid value is the constant";
  // the dissolved-gas list holds co2(aq)
  ASSERT_EQ(p.naqgas, 1);
  EXPECT_EQ(p.iaqgas(1), aq("co2(aq)"));
  // mineral and gas
  EXPECT_EQ(t.ncomp_min(1), 3);
  // The record gives 36.9, and the reader stores a thousandth of it.
  EXPECT_DOUBLE_EQ(p.vmol_min(1), 0.0369);
  EXPECT_EQ(p.mw_gas(1), 44.009);
  EXPECT_EQ(p.dm_gas(1), 3.3e-10);
  EXPECT_EQ(t.stq_gas(1, 3), -1.0);
  std::string log = run.text("runlog.out");
  EXPECT_NE(log.find(" --- List of all possible aqueous complexes --- \n"), std::string::npos);
  EXPECT_NE(log.find("          cacl+               \n"), std::string::npos);
  EXPECT_EQ(log.find("nacl(aq)"), std::string::npos) << "a species passed over is not a candidate";
  EXPECT_EQ(log.find("log(K) oh-"), std::string::npos) << "given coefficients bypass the fit";
  EXPECT_NE(log.find("log(K) co2(aq)"), std::string::npos);
  EXPECT_NE(log.find("      calcite               3.69000E-02\n"), std::string::npos);
  EXPECT_NE(log.find("   --> Finished reading thermodynamic database"), std::string::npos);
  EXPECT_TRUE(run.has("chemical.out", "   --> Start reading thermodynamic database: thermok.dat"));
}

TEST_F(Reader, EndTerminatorsAndCommentRecordsReadTheSame) {
  // This first read is the reference: the same system is read again with another terminator and
  // with comments, and must give identical coefficients.
  read();
  std::vector<std::vector<double>> before;
  for (i64 j = 1; j <= chemsys.naqx; ++j) before.push_back(row(rxtables.logk_aqx, j));
  i64 naqx = chemsys.naqx;
  // Clearing drops the species and the database name too, so the fixture's setup has to be
  // repeated before the second read.
  chemtest::clear_chemistry();
  chemtest::set_primaries({"h2o", "h+", "ca+2", "hco3-", "cl-"});
  soluctl.dbname(1).set("thermok.dat");
  db.terminator = "'end'";
  // Both comment signs and an empty line come before the first complex, and one more comment comes
  // after the last, right before the terminator.
  db.secondary = "* a comment\n#another\n\n" + db.secondary + "#\n";
  read();
  ASSERT_EQ(chemsys.naqx, naqx);
  // Exact equality is right here: the same grid values go through the same fit.
  for (i64 j = 1; j <= naqx; ++j) EXPECT_EQ(row(rxtables.logk_aqx, j), before[static_cast<std::size_t>(j - 1)]);
}

TEST_F(Reader, ACommentInThePrimarySectionIsAReadError) {
  // Unlike the section of the complexes, this one does not skip comment lines. The line is taken
  // for a species record and fails, and the message names the last record that was read, the h2o
  // put in front of it.
  db.primary = "'h2o' 0 0 18.015 0 0\n# a comment\n" + db.primary;
  write();
  EXPECT_STOPS(readtherm_hkf());
  auto ls = run.lines("runlog.out");
  ASSERT_GE(ls.size(), 3u);
  EXPECT_EQ(ls[ls.size() - 3], " Error reading primary species in database: stop");
  // The 11 characters of the comment and 29 blanks make a field of 40, so the message shows the
  // start of the record at a fixed width.
  EXPECT_EQ(ls[ls.size() - 2], "  Input record starting with:      # a comment" + std::string(29, ' '));
  EXPECT_EQ(ls[ls.size() - 1], "  Current or previous record name: h2o                 ");
}

TEST_F(Reader, ACommentInTheCoefficientRecordIsCutOff) {
  // record c: the values after "!" are not coefficients, so the grid is fitted
  db.secondary = "'oh-' 17.007 1.40 -1.0 2 1.0 'h2o' -1.0 'h+'\n"
                 "'oh-' 14.9264 14.0162 13.0366 12.2419 11.6133 11.2889 11.1961 11.2850\n"
                 "'oh-' 0 0 0 0 0 ! -12.16 67.506 0.030619 1990.1 31.033\n";
  // The end-of-header record is recognised although more text follows on it, and a "!" later in a
  // line does not end the header.
  db.header = "first line ! with a note\n!end-of-header comment\ncoefficients 5\n";
  read();
  ASSERT_EQ(chemsys.naqx, 1);
  EXPECT_TRUE(run.has("runlog.out", "log(K) oh-")) << "fitted, not taken from the comment";
  // 14.0162 is the second value of the grid, the one at 25 C.
  EXPECT_NEAR(logk_tfun(row(rxtables.logk_aqx, 1).data(), 25.0), 14.0162, 1e-3);
}

TEST_F(Reader, TwoMissingPrimarySpeciesAreBothReported) {
  // The search goes on after the first species that is missing, so one run names them both before
  // it stops.
  chemtest::set_primaries({"h2o", "h+", "ca+2", "hco3-", "cl-", "mg+2", "so4-2"});
  write();
  EXPECT_STOPS(readtherm_hkf());
  auto ls = run.lines("runlog.out");
  ASSERT_GE(ls.size(), 3u);
  EXPECT_EQ(ls[ls.size() - 3], " Error: The primary species:    mg+2                    is not found in the thermo database");
  EXPECT_EQ(ls[ls.size() - 2], " Error: The primary species:    so4-2                   is not found in the thermo database");
  EXPECT_EQ(ls[ls.size() - 1], " Execution aborted - stop   ");
}

TEST_F(Reader, AListedComplexWithAComponentOutsideTheRunIsNotFound) {
  // nacl(aq) does have a record, but a complex with a component outside the run is passed over
  // before the list is checked. The "not found" message therefore also covers this case.
  listed({"cacl+", "nacl(aq)"});
  write();
  EXPECT_STOPS(readtherm_hkf());
  auto ls = run.lines("runlog.out");
  ASSERT_GE(ls.size(), 2u);
  EXPECT_EQ(ls[ls.size() - 2], "");
  EXPECT_EQ(ls[ls.size() - 1],
            " Error: The defined secondary species:    nacl(aq)                           is not found in the database");
}

TEST_F(Reader, ListedComplexesAreTakenInTheirListOrder) {
  // The database has oh- first. With a list the numbers follow the list, so cacl+ becomes 1 and
  // oh- becomes 2, and 67.506 is the second coefficient of oh-.
  listed({"cacl+", "oh-"});
  read();
  EXPECT_EQ(chemsys.naqx, 2);
  EXPECT_EQ(rxtables.ncomp_aqx(1), 2);
  EXPECT_EQ(rxtables.icomp_aqx(1, 1), 3);  // ca+2
  EXPECT_EQ(rxtables.logk_aqx(2, 2), 67.506);
  std::string log = run.text("runlog.out");
  EXPECT_NE(log.find(" --- Aqueous complexes selected -------------- \n          cacl+               \n          oh-"),
            std::string::npos);
  EXPECT_NE(log.find("log(K) co2(aq)"), std::string::npos) << "every candidate is checked and fitted";
}

/// n complexes of the run's components with their own names.
std::string many_complexes(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) {
    // The first coefficient is not zero, so the record is taken as given and no fit is run for
    // these complexes. Their one component is ca+2, which the run has, so the automatic selection
    // takes them in.
    std::string name = "cx" + std::to_string(k) + "+";
    s += dbfix::reaction("'" + name + "' 50 3 1.0 1 1.0 'ca+2'", name, dbfix::flat(1.0), "1 0 0 0 0 0 0 0 0 0");
  }
  return s;
}

TEST_F(Reader, TwoHundredTwentyFiveAutomaticComplexesAreAccepted) {
  db.secondary = many_complexes(225);
  read();
  // The last complex sits at 5 + 225 = 230 in the common numbering.
  EXPECT_EQ(chemsys.naqx, 225);
  EXPECT_EQ(chemsys.name_aq(chemsys.npri + 225), "cx225+");
}

TEST_F(Reader, TheTwoHundredTwentySixthAutomaticComplexStops) {
  // One more than the limit tested above. The two tests together pin the limit at exactly 225.
  db.secondary = many_complexes(226);
  write();
  EXPECT_STOPS(readtherm_hkf());
  auto ls = run.lines("runlog.out");
  ASSERT_GE(ls.size(), 2u);
  EXPECT_EQ(ls[ls.size() - 2], "   Too many derived aq. species in THERMOK.DAT");
  EXPECT_EQ(ls[ls.size() - 1].substr(0, 22), "   Maximum allowed is:");
  // The number is parsed rather than compared as text, so the width of its field does not matter.
  EXPECT_EQ(std::stoi(ls[ls.size() - 1].substr(22)), 225);
  EXPECT_TRUE(run.has("chemical.out", " Too many derived aq. species in THERMOK.DAT\n"));
}

TEST_F(Reader, ACoefficientCountOfSixIsRefused) {
  db.header = "h\n!end-of-header\ncoefficients 6\n";
  write();
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", " Error reading number of coefficients in database: stop\n"));
}

TEST_F(Reader, ACoefficientCountOfThreeReadsThreeCoefficientsThenThePressureTerms) {
  // The count splits the third record: 1.5, 2.5 and 3.5 are log K coefficients, and the five
  // values after them, 7 to 11, are pressure terms. With a wrong count 7 would land in logk_aqx(1,
  // 4), which must stay zero.
  db.header = "h\n!end-of-header\ncoefficients 3\n";
  db.secondary = "'oh-' 17.007 1.40 -1.0 2 1.0 'h2o' -1.0 'h+'\n'oh-' " + dbfix::flat(14.0) +
                 "\n'oh-' 1.5 2.5 3.5  7 8 9 10 11\n";
  read();
  EXPECT_EQ(rxtables.nfit, 3);
  EXPECT_EQ(rxtables.logk_aqx(1, 3), 3.5);
  EXPECT_EQ(rxtables.logk_aqx(1, 4), 0.0);
  EXPECT_EQ(rxtables.dv_aqx(1, 1), 7.0);
  EXPECT_EQ(rxtables.dv_aqx(1, 5), 11.0);
}

TEST_F(Reader, WithoutACountRecordTheTemperaturesComeFirst) {
  // The count record is optional. The reader has to see that the record after the header already
  // holds the temperatures, and then falls back on five coefficients.
  db.header = "h\n!end-of-header\n";
  read();
  EXPECT_EQ(rxtables.nfit, 5);
  EXPECT_EQ(chemsys.naqx, 3);
}

TEST_F(Reader, TooManyTemperaturesAndAMissingHeaderEndStop) {
  // The values rise from 0 to 180 in steps of 5, so the number of points is the one thing wrong
  // with the record.
  std::string t37 = "37";
  for (int k = 0; k < 37; ++k) t37 += " " + std::to_string(k * 5);
  db.temps = t37 + "\n";
  write();
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", "   Too many temperature points in database!\n"));
  EXPECT_TRUE(run.has("chemical.out", "   Too many temperature points in database!\n"));
  db.temps = std::string(dbfix::GRID8) + "\n";
  db.header = "no end of the header\n";
  // This text goes to the file directly, with no database sections behind it, so the search for
  // the header's end runs to the end of the file.
  run.put("thermok.dat", "no end of the header\n");
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", " Cannot find end-of-header record in thermo database\n"));
}

TEST_F(Reader, TemperaturesOutOfOrderStop) {
  // The count of three is right and the fault is the order, 60 after 100. It is reported with the
  // same message as a record that does not read.
  db.temps = "3 25 100 60\n";
  write();
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", " Error reading temperature data in database: stop\n"));
}

TEST_F(Reader, ThermalRecordsOfAMineralWithANegativeVolume) {
  // The sign of the molar volume is a flag: a negative one announces two more records after the
  // coefficients, for heat capacity and thermal conductivity, and its absolute value is the
  // volume. portlandite has a positive volume and no such records; looking for them there would
  // swallow the next mineral.
  db.minerals = "'calcite' 100.09 -36.9 3 1.0 'ca+2' 1.0 'hco3-' -1.0 'h+'\n"
                "'calcite' 2.2379 1.8247 1.3203 0.7867 0.1189 -0.5902 -1.3604 -2.1989\n"
                "'calcite' 26.2565757869068 -149.78 -0.04837 4897.4 76.464 0 0 0 0 0\n"
                "'calcite' 2 104.5 0.0219 -2.59e6 0\n'calcite' 0.25 1.5e-4\n"
                "'portlandite' 74.09 33.06 3 1.0 'ca+2' 2.0 'h2o' -2.0 'h+'\n'portlandite' " +
                dbfix::flat(22.5) + "\n'portlandite' 0 0 0 0 0 0 0 0 0 0\n";
  // The reverse of the database order, so calcite is mineral 2 and its thermal data must follow it
  // to row 2.
  minerals({"portlandite", "calcite"});
  read();
  const ChemProps& p = chemprops;
  EXPECT_DOUBLE_EQ(p.vmol_min(2), 0.0369);
  // The leading 2 of the heat capacity record is not stored as a coefficient; the first one is
  // 104.5.
  EXPECT_EQ(p.cp_min_coef(2, 1), 104.5);
  EXPECT_EQ(p.cp_min_coef(2, 3), -2.59e6);
  EXPECT_EQ(p.kth_min_coef(2, 2), 1.5e-4);
  EXPECT_EQ(p.cp_min_coef(1, 1), 0.0);
  EXPECT_EQ(p.kth_min_coef(1, 1), 0.0);
  // The second coefficient is the constant term of the log K function, so a grid of equal values
  // ends up there.
  EXPECT_EQ(rxtables.logk_min(1, 2), 22.5);
}

TEST_F(Reader, AZeroMolarVolumeIsReportedAndStopsAfterTheWholeFile) {
  // The fault is noted while the mineral is read and the stop is put off to the end, so the
  // "Finished reading" line still appears in the listing.
  db.minerals = "'calcite' 100.09 0.0 3 1.0 'ca+2' 1.0 'hco3-' -1.0 'h+'\n'calcite' " + dbfix::flat(1.8) +
                "\n'calcite' 0 0 0 0 0 0 0 0 0 0\n";
  minerals({"calcite"});
  write();
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", " zero molar volume for mineral calcite             check the database\n"));
  EXPECT_TRUE(run.has("runlog.out", "   --> Finished reading thermodynamic database\n"));
  EXPECT_TRUE(run.has("chemical.out", " zero molar volume for mineral calcite             \n"));
}

TEST_F(Reader, MineralFaultsStop) {
  minerals({"calcite"});
  chemtest::set_primaries({"h2o", "h+", "ca+2", "cl-", "hco3-"});
  // co3-2 is not a component of the run. A complex like this would be passed over, but a mineral
  // that the run asks for must be usable, so the reader stops.
  db.minerals = "'calcite' 100.09 36.9 3 1.0 'ca+2' 1.0 'co3-2' -1.0 'h+'\n'calcite' " + dbfix::flat(1.8) +
                "\n'calcite' 0 0 0 0 0 0 0 0 0 0\n";
  write();
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", "   Mineral:calcite               Components missing:co3-2               STOP\n"));
  // The two listings word this differently, "Components" in runlog.out and "Component" in
  // chemical.out, and both texts are checked as they are.
  EXPECT_TRUE(run.has("chemical.out", "   Mineral:calcite               Component missing:co3-2               STOP\n"));
  // calcite leaves the run here, so its missing component no longer matters and the reader gets as
  // far as finding that dolomite has no record.
  minerals({"dolomite"});
  write();
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", "  Mineral:dolomite            \n  Not found in database - stop\n"));
}

TEST_F(Reader, AGasMissingFromTheDatabaseStops) {
  minerals({"calcite"});
  gases({"ch4(g)"});
  write();
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", "  Gas:ch4(g)              \n  Not found in database - stop\n"));
  EXPECT_TRUE(run.has("chemical.out", "  Gas:ch4(g)              \n  Not found in database - stop\n"));
}

TEST_F(Reader, SurfaceComplexesAreSelectedForTheSurfaceSpecies) {
  chemtest::set_primaries({"h2o", "h+", "ca+2", "hco3-", "cl-", ">soh"}, 1);
  // The surface species is looked up among the primary species, so it needs a record there as
  // well.
  db.primary += "'>soh' 0 0 17.007 0 0\n";
  db.surface = dbfix::reaction("'>so-' -1.0 2 1.0 '>soh' -1.0 'h+'", ">so-", dbfix::flat(-8.9), dbfix::NO_COEFS) +
               dbfix::reaction("'>socl' 0.0 3 1.0 '>soh' 1.0 'cl-' 1.0 'h+'", ">socl", dbfix::flat(2.0),
                               dbfix::NO_COEFS) +
               dbfix::reaction("'>sona' 0.0 2 1.0 '>soh' 1.0 'na+'", ">sona", dbfix::flat(0.5), dbfix::NO_COEFS);
  read();
  // Two of the three are taken: >sona needs na+, which the run lacks.
  ASSERT_EQ(chemsys.nads, 2);
  EXPECT_EQ(chemsys.name_ads(2), ">socl");
  EXPECT_EQ(chemprops.z_ads(1), -1.0);
  EXPECT_EQ(chemprops.zaq_ads(1), -1.0) << "-1 x z(h+): the surface species itself is not aqueous";
  // cl- and h+ cancel: 1 x (-1) + 1 x (+1) = 0.
  EXPECT_EQ(chemprops.zaq_ads(2), 0.0);
  EXPECT_EQ(rxtables.logk_ads(2, 2), 2.0);
  EXPECT_TRUE(run.has("runlog.out", " --- List of all possible surface complexes --- \n          >so-"));
}

TEST_F(Reader, APitzerSectionNeedsThePitzerOption) {
  db.tail = "some records\nStartPitzerParams\n-B0\n";
  write();
  OPTIONS.MOPR(21) = 1;
  // Called outside EXPECT_STOPS because with the option set the reader is to return when it meets
  // the Pitzer keyword.
  readtherm_hkf();
  EXPECT_EQ(chemsys.naqx, 3) << "with the option the reader returns normally";
  chemtest::clear_chemistry();
  // The file stays as written. The stop below needs MOPR(21) back at zero, which is left to
  // clear_chemistry().
  chemtest::set_primaries({"h2o", "h+", "ca+2", "hco3-", "cl-"});
  soluctl.dbname(1).set("thermok.dat");
  EXPECT_STOPS(readtherm_hkf());
  std::string log = run.text("runlog.out");
  EXPECT_NE(log.find("\n\n  The thermodynamic database contains Pitzer ion interaction\n  coefficients but the Pitzer option "
                     "is not enabled.\n  MOPR(21) should be > 0.  Run stopped.\n\n"),
            std::string::npos);
  EXPECT_NE(log.find(" --- List of all possible aqueous complexes --- "), std::string::npos)
      << "the sections before it were read";
}

TEST_F(Reader, AMissingFileStops) {
  soluctl.dbname(1).set("nofile.dat");
  EXPECT_STOPS(readtherm_hkf());
  EXPECT_TRUE(run.has("runlog.out", " Error in opening database file: nofile.dat          stop\n"));
}

// A second entry of a species that the run uses would replace the first one silently
// (a repeated primary record used to keep the later values): the reader stops and names it.
// Entries the run does not use may repeat.
TEST_F(Reader, ASpeciesOfTheRunDefinedTwiceStopsNamingIt) {
  // Kept because db is changed for the first case, while the later ones build their files from the
  // unchanged sections.
  const dbfix::Db base = db;
  chemtest::set_primaries({"h2o", "h+", "co2(aq)", "hco3-", "cl-", "ca+2"});
  // The two entries differ in case and stand at opposite ends of the section, so the reader must
  // compare normalised names and look beyond neighbouring records.
  db.primary = "'CO2(aq)' 0 0 44.009 0 0\n" + db.primary + "'co2(aq)' 0 0 44.01 0 0\n";
  // co2(aq) is a primary species in this run, so its record as a complex is taken out along with
  // the rest of the section.
  db.secondary = "";
  write();
  EXPECT_STOPS(readtherm_hkf());
  const std::string twice = "Error: the thermodynamic database thermok.dat defines the ";
  EXPECT_TRUE(run.has("runlog.out", twice + "primary species co2(aq)              twice\n"));
  EXPECT_TRUE(run.has("chemical.out", "       (a second entry would silently replace the first) - stop\n"));
  chemtest::set_primaries({"h2o", "h+", "ca+2", "hco3-", "cl-"});
  const std::string calcite = base.minerals, co2g = base.gases;
  // oh- is the first complex of the section, so the text before co2(aq) is its complete entry.
  const std::string oh = base.secondary.substr(0, base.secondary.find("'co2(aq)'"));
  struct Twice {
    std::string dbtext, expect;
    bool listed;
  };
  // The files are put together by hand, with a 'null' closing each of the five sections. Sections
  // not needed for a case are left empty, so the stop for the repeated entry has to come before
  // the reader misses calcite or co2(g) there. The oh- file is used twice, for automatic selection
  // and for a list.
  const Twice cases[] = {
      {base.header + base.temps + base.primary + "'null'\n" + base.secondary + oh + "'null'\n'null'\n'null'\n'null'\n",
       "aqueous complex oh-                  twice", false},
      {base.header + base.temps + base.primary + "'null'\n" + base.secondary + oh + "'null'\n'null'\n'null'\n'null'\n",
       "aqueous complex oh-                  twice", true},
      {base.header + base.temps + base.primary + "'null'\n'null'\n" + calcite + calcite + "'null'\n'null'\n'null'\n",
       "mineral calcite              twice", false},
      {base.header + base.temps + base.primary + "'null'\n'null'\n" + calcite + "'null'\n" + co2g + co2g +
           "'null'\n'null'\n",
       "gas co2(g)               twice", false},
  };
  for (const Twice& c : cases) {
    minerals({"calcite"});
    gases({"co2(g)"});
    // The other branch must clear both the list and its flag, since the case before may have set
    // them and a stopped read leaves its state behind.
    if (c.listed)
      listed({"oh-"});
    else
      chemsys.naqx = 0, chemsys.iaqx_listed = 0;
    run.put("thermok.dat", c.dbtext);
    EXPECT_STOPS(readtherm_hkf());
    EXPECT_TRUE(run.has("runlog.out", twice + c.expect)) << c.expect;
  }
  // A species outside the run may be given twice.
  minerals({"calcite"});
  gases({"co2(g)"});
  chemsys.naqx = 0, chemsys.iaqx_listed = 0;
  // Starts again from the unchanged database, so the repeated na+ and halite are the one thing
  // under test; the run uses neither.
  db = base;
  db.primary += "'na+' 1.91 1.0 22.99 0 0\n'na+' 1.91 1.0 22.99 0 0\n";
  db.minerals += dbfix::reaction("'halite' 58.44 27.0 2 1.0 'na+' 1.0 'cl-'", "halite", dbfix::flat(1.5), dbfix::NO_COEFS);
  db.minerals += dbfix::reaction("'halite' 58.44 27.0 2 1.0 'na+' 1.0 'cl-'", "halite", dbfix::flat(1.5), dbfix::NO_COEFS);
  read();
  // calcite comes out with its own data, so the repeated entries neither stopped the reader nor
  // disturbed the mineral in use.
  EXPECT_EQ(chemprops.mw_min(1), 100.09);
}

}  // namespace test_readtherm_hkf
