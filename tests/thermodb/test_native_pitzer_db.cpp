/// The shipped Pitzer database (examples/chem-data/thermok_pitzer.dat): what the converter
/// writes from pitzer.dat, clean under the linter, read back through the chemistry input with
/// its own basis (hco3-, sio2(aq)), log K from pitzer.dat's formulas, the parameters one to
/// one, and NaCl activities against PHREEQC's with the same file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chemistry/pitzer_fixture.hpp"
#include "tools/llnl2native/native.hpp"

namespace test_native_pitzer_db {

using chemtest::RunDir;

std::string src(const std::string& f) { return testutil::source_path("tools/llnl2native/sources/" + f); }
std::string shipped(const std::string& f) { return testutil::source_path("examples/chem-data/" + f); }

TEST(PitzerDatabase, ShippedFilesAreWhatTheConverterWrites) {
  const std::string dir = testutil::scratch_dir("pitzer-db");
  llnl::generate_pitzer(src("pitzer.dat"), dir + "/thermok_pitzer.dat", dir + "/thermok_pitzer_names.txt");
  fio::flush_all();
  EXPECT_TRUE(testutil::slurp(dir + "/thermok_pitzer.dat") == testutil::slurp(shipped("thermok_pitzer.dat")))
      << "regenerate examples/chem-data (see the converter's README)";
  EXPECT_TRUE(testutil::slurp(dir + "/thermok_pitzer_names.txt") ==
              testutil::slurp(shipped("thermok_pitzer_names.txt")));
}

TEST(PitzerDatabase, ShippedDatabasePassesTheLinter) {
  auto faults = llnl::lint(shipped("thermok_pitzer.dat"), shipped("thermok_pitzer_names.txt"));
  for (const std::string& f : faults) ADD_FAILURE() << f;
  EXPECT_TRUE(faults.empty());
}

TEST(PitzerDatabase, TheLinterChecksThePitzerSection) {
  const std::string dir = testutil::scratch_dir("pitzer-lint");
  std::string t = testutil::slurp(shipped("thermok_pitzer.dat"));
  t.replace(t.find("'na+' 'cl-'\n  alpha"), 11, "'cl-' 'na+'");
  t.replace(t.find("nca combinations: zeta(nca)\n+"), 29, "nca combinations: zeta(nca)\nx");
  testutil::spit(dir + "/bad.dat", t);
  auto faults = llnl::lint(dir + "/bad.dat", shipped("thermok_pitzer_names.txt"));
  auto has = [&](const std::string& s) {
    for (const std::string& f : faults)
      if (f.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("Pitzer entry of the wrong classes for its section: 'cl-' 'na+'"));
  EXPECT_TRUE(has("heading without its separator line"));
}

/// log10 K of pitzer.dat's -analytic A1..A6 at t deg C.
double analytic(const double (&A)[6], double t) {
  const double T = t + 273.15;
  return A[0] + A[1] * T + A[2] / T + A[3] * std::log10(T) + A[4] / (T * T) + A[5] * T * T;
}

struct ShippedPitzer : ::testing::Test {
  RunDir run{"pitzer-db-read"};
  void load(const std::string& primary, const std::string& minerals, const std::string& gases) {
    kfix::controls();
    soluctl.stimax = 7.0;
    kfix::set_flow_state(1);
    OPTIONS.MOPR(21) = 1;
    kfix::Inp inp;
    inp.primary = primary;
    inp.minerals = minerals;
    inp.gases = gases;
    inp.waters.clear();
    kfix::run_init(run, inp, testutil::slurp(shipped("thermok_pitzer.dat")));
  }
  void TearDown() override { OPTIONS.MOPR(21) = 0; }
};

TEST_F(ShippedPitzer, ItsOwnBasisAndLogK) {
  load("'h2o' 0\n'h+' 0\n'na+' 0\n'ca+2' 0\n'cl-' 0\n'hco3-' 0\n'sio2(aq)' 0\n*\n",
       "'calcite' 0 0 0 0\n0.0 0.0 0.0\n'halite' 0 0 0 0\n0.0 0.0 0.0\n'quartz' 0 0 0 0\n0.0 0.0 0.0\n*\n",
       "'co2(g)' 0\n*\n");
  KAqx aqx{}, h{};
  KMin meq{}, kin{}, sw{}, swk{}, hm{}, hk{};
  KGas gas{}, hg{};
  KAds ads{};
  double A, B, C, D;
  assign(25.0, 298.15, 1.0, 1.0, A, B, C, D, aqx, meq, gas, ads, kin, sw, swk, h, hm, hk, hg);
  // CO3-2 out of the basis: the dissociation into hco3- and h+ is HCO3-'s formation
  const double hco3[6] = {107.8975, 0.03252849, -5151.79, -38.92561, 563713.9, 0};
  EXPECT_NEAR(aqx(kfix::aqx("co3-2")), analytic(hco3, 25.0), 1e-10);
  const double calcite[6] = {-67.278, -5.0767e-2, 0, 29.8956, 0, 0};
  EXPECT_NEAR(meq(kfix::mineral("calcite")), analytic(calcite, 25.0) + analytic(hco3, 25.0), 1e-10);
  // quartz: SiO2 + 2 H2O = H4SiO4, log K -3.98 and -delta_h 5.99 kcal, into sio2(aq)
  EXPECT_NEAR(meq(kfix::mineral("quartz")), -3.98, 1e-12);
  EXPECT_EQ(rxtables.ncomp_min(kfix::mineral("quartz")), 1);
  // halite's T^2 term: the reader fits five coefficients to the grid of the full function
  const double halite[6] = {159.605, 8.4294e-2, -3975.6, -66.857, 0, -4.9364e-5};
  EXPECT_NEAR(meq(kfix::mineral("halite")), analytic(halite, 25.0), 0.002);
  const double co2g[6] = {11.74, -2.7311e-2, -4091.3, 0, 5.875e5, 2.307e-5};
  const double co2aq[6] = {464.1965,   0.09344813, -26986.16,
                           -165.75951, 2248628.9,  0};  // CO3-2 + 2 H+ = CO2 + H2O
  EXPECT_NEAR(gas(1), analytic(co2g, 25.0) - analytic(co2aq, 25.0) + analytic(hco3, 25.0), 0.01)
      << "CO2(g) = CO2: into h+ hco3- and water through the aqueous CO2";
  const i64 cop = kfix::aqx("co2(aq)");
  EXPECT_GT(cop, 0);
  EXPECT_EQ(chemprops.iaqgas(1), chemsys.npri + cop);
}

TEST_F(ShippedPitzer, DissolvedGasesUnderTheRunsNames) {
  load("'h2o' 0\n'h+' 0\n'na+' 0\n'cl-' 0\n'h2(aq)' 0\n'o2(aq)' 0\n'ch4(aq)' 0\n'h2s(aq)' 0\n*\n", "*\n",
       "'h2(g)' 0\n'o2(g)' 0\n'ch4(g)' 0\n'h2s(g)' 0\n*\n");
  EXPECT_EQ(chemprops.naqgas, 4) << "h2(aq), o2(aq), ch4(aq), h2s(aq): Drummond's list";
  for (i64 g = 1; g <= 4; ++g) {
    EXPECT_EQ(rxtables.ncomp_gas(g), 1) << chemsys.name_gas(g).str();
    EXPECT_EQ(rxtables.icomp_gas(g, 1), 4 + g) << "each gas dissolves as its own species";
  }
  EXPECT_NE(kfix::aqx("hs-"), 0);
}

TEST_F(ShippedPitzer, SodiumChlorideAgainstPhreeqcWithTheSameFile) {
  load("'h2o' 0\n'h+' 0\n'na+' 0\n'cl-' 0\n*\n", "'halite' 0 0 0 0\n0.0 0.0 0.0\n*\n", "*\n");
  // the parameters one to one: pitzer.dat's Na+ Cl- B0 line
  const PitzPairs& pp = pitzpairs;
  const i64 p = pp.ipair(pzfix::cat("na+"), pzfix::an("cl-"));
  const double b0[6] = {7.534e-2, 9598.4, 35.48, -5.8731e-2, 1.798e-5, -5e5};
  for (i64 k = 1; k <= 6; ++k) EXPECT_EQ(pitzpar.betat0(p, k), b0[k - 1]) << k;
  EXPECT_EQ(pitzpar.cmxt(p, 6), 11121.0);
  // PHREEQC 3 with pitzer.dat (the data README's check table)
  struct Case {
    double m, gamma, phi;
  };
  const Case cases[] = {{0.1, 0.7777, 0.9325}, {0.5, 0.6812, 0.9220}, {1.0, 0.6572, 0.9364},
                        {2.0, 0.6687, 0.9841}, {4.0, 0.7832, 1.1151}, {6.0, 0.9909, 1.2743}};
  for (const Case& c : cases) {
    double gpm, phi;
    pzfix::nacl_activity(c.m, gpm, phi);
    EXPECT_NEAR(gpm, c.gamma, 2e-4) << c.m;
    EXPECT_NEAR(phi, c.phi, 2e-4) << c.m;
  }
  EXPECT_NEAR(PITZWK().aphi, 0.39146, 2e-4) << "the A-phi fit at 25 C";
}

}  // namespace test_native_pitzer_db
