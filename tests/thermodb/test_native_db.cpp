/// The shipped native database: what the converter writes from the recorded sources, clean
/// under the linter (which finds real faults), read back by the program's own reader with the
/// published log K of the check table, the automatic selection of a granite-water system, and
/// the conversion rules on a small source of known content.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "thermodb/chem_testenv.hpp"
#include "thermodb/thermodb.hpp"
#include "tools/llnl2native/native.hpp"

namespace test_native_db {

using chemtest::RunDir;

std::string src(const std::string& f) { return testutil::source_path("tools/llnl2native/sources/" + f); }
std::string shipped(const std::string& f) { return testutil::source_path("examples/chem-data/" + f); }

TEST(NativeDatabase, SourcesAreTheRecordedFiles) {
  // A git blob hash covers the length and the bytes of a file, so one changed character or line
  // end in a source fails here, apart from any difference in the generated database.
  EXPECT_EQ(llnl::git_blob_hash(testutil::slurp(src("llnl.dat"))), "37725f06ce0e207c2af3190fcac47097d193648e");
  EXPECT_EQ(llnl::git_blob_hash(testutil::slurp(src("phreeqc.dat"))), "7df0d96df6f4a7d8694909f2bdd257ac22ae8e68");
  EXPECT_EQ(llnl::git_blob_hash(testutil::slurp(src("pitzer.dat"))), "13d586a626c1a6ded83dc8a5519a2b9371e77d4d");
  EXPECT_EQ(llnl::git_blob_hash(testutil::slurp(src("NOTICE.TXT"))), "cba2cf482143a7d7293248d1798c42fb05798c8a");
  EXPECT_EQ(testutil::slurp(shipped("NOTICE.TXT")), testutil::slurp(src("NOTICE.TXT")));
  EXPECT_EQ(llnl::git_blob_hash(""), "e69de29bb2d1d6434b8b29ae775ad8c2e48c5391") << "git's empty blob";
}

TEST(NativeDatabase, ShippedFilesAreWhatTheConverterWrites) {
  std::string dir = testutil::scratch_dir("native-db");
  llnl::generate(src("llnl.dat"), src("phreeqc.dat"), src("pitzer.dat"), dir + "/thermok.dat",
                 dir + "/thermok_names.txt");
  // The files are read back through separate streams, so text still held in the unit buffers has
  // to reach the disk first.
  fio::flush_all();
  std::string made = testutil::slurp(dir + "/thermok.dat");
  // slurp gives an empty string for a missing file, and two empty strings would compare equal
  // below; the size rules that out.
  ASSERT_GT(made.size(), 100000u);
  // The comparison is made inside EXPECT_TRUE so that a mismatch prints the hint and not two whole
  // databases.
  EXPECT_TRUE(made == testutil::slurp(shipped("thermok.dat"))) << "regenerate examples/chem-data (see the converter's README)";
  EXPECT_TRUE(testutil::slurp(dir + "/thermok_names.txt") == testutil::slurp(shipped("thermok_names.txt")));
}

TEST(NativeDatabase, ShippedDatabasePassesTheLinter) {
  auto faults = llnl::lint(shipped("thermok.dat"), shipped("thermok_names.txt"));
  // Each fault becomes a failure of its own, so one run lists them all.
  for (const std::string& f : faults) ADD_FAILURE() << f;
  EXPECT_TRUE(faults.empty());
}

/// The shipped database with one record replaced (first occurrence of from).
std::string corrupted(const std::string& from, const std::string& to) {
  std::string t = testutil::slurp(shipped("thermok.dat"));
  std::size_t p = t.find(from);
  EXPECT_NE(p, std::string::npos) << from;
  // When the text is not found, p is npos and replace throws std::out_of_range, so no case can go
  // on with an unchanged database.
  return t.replace(p, from.size(), to);
}

TEST(NativeDatabase, TheLinterFindsFaults) {
  std::string dir = testutil::scratch_dir("lint");
  std::string map = shipped("thermok_names.txt");
  // Has to match the shipped record character for character, spaces included, because it is
  // searched for as plain text.
  const std::string calcite_a = "'calcite'                  100.08600     36.9000   3     1.0000 'ca+2'     1.0000 'hco3-'    -1.0000 'h+'";
  struct Case {
    std::string from, to, fault;
  };
  // Calcite itself is neutral: +2 - 1 - 1 = 0. With 2 hco3- the sum is +2 - 2 - 1 = -1, a charge
  // fault. With h2o in place of h+ the hydrogen count is 1 - 2 = -1; that change also leaves a
  // charge of +1, so one corruption can break more than one rule.
  const Case cases[] = {
      {calcite_a, "'calcite'                  100.08600     36.9000   3     1.0000 'ca+2'     2.0000 'hco3-'    -1.0000 'h+'",
       "charge not balanced in calcite"},
      {calcite_a, "'calcite'                  100.08600     36.9000   3     1.0000 'ca+2'     1.0000 'hco3-'    -1.0000 'h2o'",
       "element H not balanced in calcite"},
      {"'calcite'                    2.2379     1.8247", "'calcite'                    2.2379\n     1.8247",
       "grid record of calcite is not one line"},
      {"'oh-'                       14.9264", "'oh-'                           nan", "not a finite number: nan"},
      {"'ca+2'  ", "'Ca+2'  ", "name not in lower case: Ca+2"},
      {"'halite'  ", "'calcite' ", "name given twice: calcite"},
      {"'halite'  ", "'halite_with_a_long_name' ", "name longer than 20 characters"},
      {"'null'\n'null'\n", "'null'\n", "the surface section is not just 'null'"},
  };
  for (const Case& c : cases) {
    std::string f = dir + "/bad.dat";
    // Every case starts again from the shipped text and overwrites the same file, so faults do not
    // add up from case to case.
    testutil::spit(f, corrupted(c.from, c.to));
    auto faults = llnl::lint(f, map);
    bool found = false;
    // The expected text may be anywhere in any of the reported faults, since other faults can come
    // with it.
    for (const std::string& x : faults) found = found || x.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << c.fault << "\"; got " << (faults.empty() ? "no fault" : faults[0]);
  }
}

/// log K of the check table (README of the shared data and of the converter), 0.01 .. 300 C.
struct Check {
  const char* name;
  double v[8];
};
// The order matters to the read-back test: the first five are the aqueous species, loaded by
// position, then calcite at 5, co2(g) at 6 and halite at 7. The values of a row follow the
// temperatures of T8.
constexpr Check CHECK[] = {
    {"oh-", {14.9264, 14.0162, 13.0366, 12.2419, 11.6133, 11.2889, 11.1961, 11.2850}},
    {"co2(aq)", {-6.5657, -6.3654, -6.2760, -6.3734, -6.7054, -7.2013, -7.8137, -8.5119}},
    {"co3-2", {10.6099, 10.3530, 10.1409, 10.0693, 10.1818, 10.4714, 10.9020, 11.4477}},
    {"cahco3+", {-1.0779, -1.0737, -1.1696, -1.4005, -1.8371, -2.4068, -3.0851, -3.8534}},
    {"caco3(aq)", {7.5180, 6.9879, 6.4446, 5.9794, 5.4932, 5.0200, 4.5085, 3.9339}},
    {"calcite", {2.2379, 1.8247, 1.3203, 0.7867, 0.1189, -0.5902, -1.3604, -2.1989}},
    {"co2(g)", {-7.6657, -7.8287, -8.0601, -8.3467, -8.7530, -9.2187, -9.7438, -10.3251}},
    {"halite", {1.5040, 1.5630, 1.6063, 1.5900, 1.4675, 1.2362, 0.9050, 0.4836}},
};
constexpr double T8[8] = {0.01, 25, 60, 100, 150, 200, 250, 300};

struct ReadBack : ::testing::Test {
  RunDir run{"readback"};
  void SetUp() override {
    run.open_listings();
    // The RunDir member has already cleared the tables and changed into the scratch directory, so
    // the name set here stays and, having no path, refers to the copy written by the next line.
    soluctl.dbname(1).set("thermok.dat");
    run.put("thermok.dat", testutil::slurp(shipped("thermok.dat")));
  }
};

template <class T>
double logk(const T& table, i64 j, double t) {
  double c[5];
  // The tables count from 1 and hold the five coefficients of species j along the second index;
  // logk_tfun takes them as a plain array from 0.
  for (i64 k = 1; k <= 5; ++k) c[k - 1] = table(j, k);
  return logk_tfun(c, t);
}

TEST_F(ReadBack, LogKOfTheCheckTable) {
  chemtest::set_primaries({"h2o", "h+", "ca+2", "hco3-", "na+", "cl-"});
  ChemSys& cs = chemsys;
  // With the flag set, the five names given here are the complexes to read; the granite-water test
  // leaves it at zero and gets its complexes chosen from the database.
  cs.iaqx_listed = 1;
  cs.naqx = 5;
  for (i64 j = 1; j <= 5; ++j) cs.name_aqx(j).set(CHECK[j - 1].name);
  cs.nmin = 2;
  cs.name_min(1).set("calcite");
  cs.name_min(2).set("halite");
  cs.ngas = 1;
  cs.name_gas(1).set("co2(g)");
  readtherm_hkf();
  for (int k = 0; k < 8; ++k) {
    for (i64 j = 1; j <= 5; ++j)
      EXPECT_NEAR(logk(rxtables.logk_aqx, j, T8[k]), CHECK[j - 1].v[k], 1e-4) << CHECK[j - 1].name << " at " << T8[k];
    EXPECT_NEAR(logk(rxtables.logk_min, 1, T8[k]), CHECK[5].v[k], 1e-4) << "calcite at " << T8[k];
    EXPECT_NEAR(logk(rxtables.logk_min, 2, T8[k]), CHECK[7].v[k], 1e-4) << "halite at " << T8[k];
    EXPECT_NEAR(logk(rxtables.logk_gas, 1, T8[k]), CHECK[6].v[k], 1e-4) << "co2(g) at " << T8[k];
  }
  // components and signs: oh- = h2o - h+, co2(aq) = hco3- + h+ - h2o, calcite = ca+2 + hco3- - h+
  const RxTables& t = rxtables;
  // The second index follows the order of the components in the record, and icomp holds the number
  // of the primary species as set above: 1 is h2o, 2 is h+. The third component of calcite is
  // therefore primary 2 with coefficient -1.
  EXPECT_EQ(t.ncomp_aqx(1), 2);
  EXPECT_EQ(t.icomp_aqx(1, 1), 1);
  EXPECT_EQ(t.stq_aqx(1, 2), -1.0);
  EXPECT_EQ(t.icomp_aqx(2, 3), 1);
  EXPECT_EQ(t.stq_aqx(2, 3), -1.0);
  EXPECT_EQ(t.icomp_min(1, 3), 2);
  EXPECT_EQ(t.stq_min(1, 3), -1.0);
  // properties: HKF radii, standard atomic weights, the Breck diameter, -Vm of phreeqc.dat
  const ChemProps& p = chemprops;
  // The radii are numbered like the primary species: 2 is h+, 3 is ca+2 and 6 is cl-.
  EXPECT_EQ(p.a0_aq(2), 3.08);
  EXPECT_EQ(p.a0_aq(3), 2.87);
  EXPECT_EQ(p.a0_aq(6), 1.81);
  EXPECT_NEAR(p.mw_aq(1), 2 * 1.008 + 15.999, 1e-5);
  EXPECT_NEAR(p.mw_aq(3), 40.078, 1e-5);
  EXPECT_EQ(p.dm_gas(1), 3.3e-10);
  // The record of calcite gives 36.9, and the table holds a thousandth of it.
  EXPECT_DOUBLE_EQ(p.vmol_min(1), 0.0369);
  EXPECT_DOUBLE_EQ(p.vmol_min(2), 0.0271);
  EXPECT_EQ(p.naqgas, 1) << "co2(aq) is a dissolved gas";
  // These lines would list grid values taken up for fitting; with coefficients in the database
  // they must not appear. In the message, n + 7 skips the seven characters of "log(K) " and leaves
  // the species name.
  for (const char* n : {"log(K) oh-", "log(K) co2(aq)", "log(K) calcite", "log(K) co2(g)"})
    EXPECT_FALSE(run.has("runlog.out", n)) << "the coefficient record of " << n + 7 << " is given";
}

TEST_F(ReadBack, ThirteenSpeciesOfAGraniteWaterSelectTheirComplexes) {
  chemtest::set_primaries({"h2o", "h+", "ca+2", "mg+2", "na+", "k+", "fe+2", "al+3", "sio2(aq)", "hco3-", "so4-2",
                           "cl-", "o2(aq)"});
  readtherm_hkf();
  const ChemSys& cs = chemsys;
  // No complex was named, so the number comes wholly from the selection and changes when the
  // database gains or loses a complex these thirteen species can form.
  EXPECT_EQ(cs.naqx, 96);
  auto has = [&](const char* n) {
    for (i64 j = 1; j <= cs.naqx; ++j)
      if (cs.name_aqx(j) == n) return true;
    return false;
  };
  for (const char* n : {"oh-", "fe+3", "feoh+2", "hs-", "h2s(aq)", "ch4(aq)", "h2(aq)", "so2(aq)", "s2o6-2",
                        "al13o4(oh)24+7", "h4(h2sio4)4-4", "nacl(aq)", "co2(aq)"})
    EXPECT_TRUE(has(n)) << n;
  EXPECT_FALSE(has("o2(aq)")) << "a basis species, not a complex";
  // the auxiliary species are expanded: fe+3 = fe+2 + h+ + 1/4 o2(aq) - 1/2 h2o
  for (i64 j = 1; j <= cs.naqx; ++j) {
    // The loop checks nothing if fe+3 is absent; the list of required names above covers that
    // case.
    if (!(cs.name_aqx(j) == "fe+3")) continue;
    // The four components are fe+2, h+, o2(aq) and h2o. o2(aq) stands third in the record and is
    // the last of the thirteen primary species, hence number 13.
    EXPECT_EQ(rxtables.ncomp_aqx(j), 4);
    EXPECT_EQ(rxtables.stq_aqx(j, 3), 0.25);
    EXPECT_EQ(rxtables.icomp_aqx(j, 3), 13);
  }
  // h2s(aq), ch4(aq), h2(aq), so2(aq), co2(aq) are dissolved gases
  EXPECT_EQ(chemprops.naqgas, 6);
}

// ---- the conversion rules on a source of known content ----------------------------------

constexpr const char* MINI_LLNL = R"(# a small source in the layout of llnl.dat
NAMED_EXPRESSIONS
          Log_K_O2
                    log_k -85.9951
                  -analytic 38.0229 7.99407E-3 -2.7655e+4 -1.4506e+1 199838.45
SOLUTION_MASTER_SPECIES
Fe        Fe+2      0         Fe        55.847
SOLUTION_SPECIES
H2O = H2O
          log_k 0
H+ = H+
          -llnl_gamma 9
          log_k 0
e- = e-
          log_k 0
Fe+2 = Fe+2
          -llnl_gamma 6
          log_k 0
SO4-2 = SO4-2
          -llnl_gamma 4
          log_k 0
Hf+4 = Hf+4
          log_k 0
2 H2O = O2 + 4 H+ + 4 e-
          -CO2_llnl_gamma
          log_k -85.9951
          -analytic 38.0229 7.99407E-3 -2.7655e+4 -1.4506e+1 199838.45
 H+ + Fe+2 + 0.25 O2 = Fe+3 + 0.5 H2O
        -llnl_gamma 9
        log_k 8.4899
          -delta_H -97.209 kJ/mol # Calculated enthalpy of reaction Fe+3
 Fe+3 + H2O = FeOH+2 + H+
        -llnl_gamma 5
        log_k -2.19
          -delta_H 0 # Not possible to calculate enthalpy of reaction FeOH+2
 SO4-2 = SO3-2 + 0.5 O2
        -llnl_gamma 4.5
        log_k -46.6244
        -analytic 1.0 0.002 -13000.0 0.0 0.0
#       -Range:  25-150
2 SO3-2 = S2O6-2 + 2 e-
        -llnl_gamma 4
        log_k 41.8289
        -analytic 0.14458E+3 0.61449E-1 0.71877E+4 -0.58657E+2 0.11211E+3
          -add_logk Log_K_O2 0.5
PHASES
Fe(OH)3
       Fe(OH)3 + 3 H+ = Fe+3 + 3 H2O
        log_k 5.6556
          -delta_H -84.0824 kJ/mol # Calculated enthalpy of reaction Fe(OH)3
Hf(g)
        Hf = Hf+4 + 0.0 H2O
        log_k 1.0
END
)";

// Converts the small source afresh for each test, so the expected figures can be worked out by
// hand from the reactions in MINI_LLNL.
struct Mini : ::testing::Test {
  std::string dir = testutil::scratch_dir("mini-llnl");
  llnl::Native db;
  void SetUp() override {
    testutil::spit(dir + "/llnl.dat", MINI_LLNL);
    // The log_k of 5 differs on purpose of the check from the 5.6556 in MINI_LLNL: a log K taken
    // from the volume file would show in the mineral test.
    testutil::spit(dir + "/vm.dat", "PHASES\nFe(OH)3\n\tFe(OH)3 + 3 H+ = Fe+3 + 3 H2O\n\t-log_k 5; -Vm 34.4\nEND\n");
    db = llnl::convert(llnl::read_llnl(dir + "/llnl.dat"), llnl::read_phase_volumes(dir + "/vm.dat", "vm.dat"));
  }
  const llnl::NativeSpecies& sec(const std::string& n) const {
    for (const auto& s : db.secondary)
      if (s.native == n) return s;
    ADD_FAILURE() << n;
    // Keeps the returned reference valid after the failure is recorded; it needs at least one
    // secondary species in db.
    return db.secondary[0];
  }
  // Components go by their spelling in the source, such as H+ and O2, while sec looks up the
  // lower-case native name. An absent component gives 0, just as one with a zero coefficient
  // would.
  static double coef(const llnl::NativeSpecies& s, const std::string& comp) {
    for (const auto& t : s.rx.comps)
      if (t.species == comp) return t.nu;
    return 0.0;
  }
};

constexpr double R = 8.31446261815324, LN10 = 2.302585092994046;
/// log K of the O2 formation at 25 deg C from its analytic fit (A4 on log10 T)
double log_k_o2_25() {
  double T = 298.15;
  // The terms add up to about -85.995, the log_k that the source lists beside this fit.
  return 38.0229 + 7.99407e-3 * T - 2.7655e4 / T - 14.506 * std::log10(T) + 199838.45 / (T * T);
}

TEST_F(Mini, BasisIsTheMasterSpeciesWithO2ForTheElectron) {
  // The source has six identity reactions, of H2O, H+, e-, Fe+2, SO4-2 and Hf+4. o2(aq) takes the
  // third place, that of e-, so the count stays at six.
  ASSERT_EQ(db.primary.size(), 6u);
  EXPECT_EQ(db.primary[2].native, "o2(aq)");
  EXPECT_EQ(db.primary[1].a0, 3.08) << "HKF radius of H+";
  // The size is multiplied by (charge + 1) / 2 and 1.81 times the charge is taken off: 9 - 3.62 =
  // 5.38.
  EXPECT_DOUBLE_EQ(db.primary[3].a0, 6.0 * 3.0 / 2.0 - 1.81 * 2.0) << "from the B-dot size 6 of Fe+2";
  // The source itself says 55.847, so this shows that the weight does not come from there.
  EXPECT_DOUBLE_EQ(db.primary[3].mw, 55.845);
  EXPECT_EQ(db.primary[2].a0, 0.0);
}

TEST_F(Mini, VanTHoffEntriesGiveBAndD) {
  const auto& fe3 = sec("fe+3");
  // The source forms Fe+3 from the basis; turned round, the reactants keep their coefficients and
  // the product 0.5 H2O becomes -0.5.
  EXPECT_EQ(coef(fe3, "H+"), 1.0);
  EXPECT_EQ(coef(fe3, "O2"), 0.25);
  EXPECT_EQ(coef(fe3, "H2O"), -0.5);
  double lk = -8.4899, dh = 97209.0;  // both negated for the dissociation
  // The van 't Hoff line lk + dh / (R ln 10) * (1/298.15 - 1/T) is split into a constant and a 1/T
  // term: about -8.490 + 17.030 = 8.540 for c[1] and -5077.6 for c[3]. At 298.15 K the two
  // enthalpy parts cancel and leave lk.
  EXPECT_NEAR(fe3.rx.lk.c[1], lk + dh / (R * LN10 * 298.15), 1e-12);
  EXPECT_NEAR(fe3.rx.lk.c[3], -dh / (R * LN10), 1e-9);
  EXPECT_NEAR(llnl::logk_at(fe3.rx.lk, 25.0), -8.4899, 1e-12);
}

TEST_F(Mini, ConstantsAreKnownAt25DegreesOnlyAndCancellingTermsGo) {
  const auto& f = sec("feoh+2");
  // The zero enthalpy of feoh+2 in the source means unknown, so the sum counts as constant
  // although fe+3 has a temperature term.
  EXPECT_EQ(f.rx.lk.kind, llnl::LogK::Constant);
  EXPECT_NEAR(f.rx.lk.k25, 2.19 - 8.4899, 1e-12) << "its own log K plus that of fe+3";
  EXPECT_EQ(coef(f, "H+"), 0.0);
  // coef gives 0 both for a missing component and for one left in with a zero, so the count is
  // what proves the removal. H+ is -1 + 1 = 0, and Fe+2, O2 and H2O (1 - 0.5 = 0.5) remain.
  EXPECT_EQ(f.rx.comps.size(), 3u) << "h+ cancels";
  EXPECT_EQ(coef(f, "H2O"), 0.5);
}

TEST_F(Mini, NamedExpressionsAndElectronsExpandIntoTheBasis) {
  const auto& s = sec("s2o6-2");
  // 2 so3-2 - 2 e- with so3-2 = so4-2 - 1/2 o2 and e- = 1/2 h2o - 1/4 o2 - h+
  EXPECT_EQ(coef(s, "SO4-2"), 2.0);
  // Two so3-2 bring -1 and the two electrons taken off bring +0.5.
  EXPECT_EQ(coef(s, "O2"), -0.5);
  EXPECT_EQ(coef(s, "H2O"), -1.0);
  EXPECT_EQ(coef(s, "H+"), 2.0);
  double T = 298.15;
  double own = 0.14458e3 + 0.61449e-1 * T + 0.71877e4 / T - 0.58657e2 * std::log10(T) + 0.11211e3 / (T * T);
  // The source writes so3-2 as a product, so its fit changes sign for the dissociation.
  double so3 = -(1.0 + 0.002 * T - 13000.0 / T);
  // The named expression adds -0.5 and the electrons +0.5 times the log K of O2, so the two
  // cancel. A conversion that dropped just one of them would be off by about 43.
  double expect = -(own + 0.5 * log_k_o2_25()) + 2.0 * so3 - 2.0 * (-0.25 * log_k_o2_25());
  EXPECT_NEAR(llnl::logk_at(s.rx.lk, 25.0), expect, 1e-9);
  // s2o6-2 has no range of its own; the 25-150 stands in a comment line of the source under so3-2,
  // so such lines have to be read too.
  EXPECT_EQ(s.rx.lk.lo, 25.0) << "the range of so3-2 carries over";
  EXPECT_EQ(s.rx.lk.hi, 150.0);
}

TEST_F(Mini, PhasesKeepTheirSignAndNamesAreMadeUnique) {
  ASSERT_EQ(db.minerals.size(), 1u);
  const auto& m = db.minerals[0];
  EXPECT_EQ(m.native, "fe(oh)3");
  // The phase reaction is already a dissolution and is not turned round; only its fe+3 is
  // replaced, which brings in one Fe+2.
  EXPECT_EQ(coef(m, "Fe+2"), 1.0);
  EXPECT_EQ(coef(m, "H+"), -2.0) << "-3 h+ + 1 from fe+3";
  // Adding the dissociation of one fe+3 gives 5.6556 - 8.4899 = -2.8343.
  EXPECT_NEAR(llnl::logk_at(m.rx.lk, 25.0), 5.6556 + 8.4899 * -1.0, 1e-9);
  EXPECT_EQ(m.vm, 34.4);
  ASSERT_EQ(db.gases.size(), 1u);
  // In lower case Hf(g) would become hf(g), the same as hydrogen fluoride, so the element is
  // written out, even in this source without HF(g).
  EXPECT_EQ(db.gases[0].native, "hafnium(g)");
  EXPECT_EQ(sec("so3-2").native, "so3-2");
}

}  // namespace test_native_db
