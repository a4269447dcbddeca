/// assign and tfun6: log K of the fixture database at temperature, the pressure correction,
/// van 't Hoff enthalpies against a finite difference of log K, the clamp above the
/// database range and its warnings, the mineral windows, the reaction-heat option and empty classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "chemistry/kernel_fixture.hpp"
#include "chemistry/pitzer.hpp"
#include "common/params.hpp"
#include "common/rxtables.hpp"

namespace test_assign {

using namespace kfix;

// The members from A to ads receive the outputs of one assign call, so the next at() overwrites
// them and a test copies whatever it wants to compare later. chemsys, rxtables, pitzpar and
// OPTIONS are global: a test that changes them puts the values back at its end.
struct LogK : ::testing::Test {
  chemtest::RunDir run{"assign"};
  double A = 0, B = 0, C = 0, D = 0;
  KAqx aqx{}, haqx{};
  KMin mineq{}, minkin{}, sw{}, swk{}, hmin{}, hkin{};
  KGas gas{}, hgas{};
  KAds ads{};
  void SetUp() override { load_fixture_system(run); }
  // T is in Celsius, P and Pref in bar; with the defaults P equals Pref, so no pressure correction
  // enters.
  void at(double T, double P = 1.0, double Pref = 1.0) {
    assign(T, T + 273.15, P, Pref, A, B, C, D, aqx, mineq, gas, ads, minkin, sw, swk, haqx, hmin, hkin, hgas);
  }
};

TEST_F(LogK, TheFixtureFitsAtTwentyFiveDegrees) {
  at(25.0);
  for (const char* n : {"oh-", "co2(aq)", "co3-2", "cahco3+", "caco3(aq)"})
    EXPECT_NEAR(aqx(kfix::aqx(n)), oracle(std::string("logk25_") + n), 1e-10) << n;
  EXPECT_NEAR(mineq(mineral("calcite")), oracle("logk25_calcite"), 1e-10);
  EXPECT_NEAR(mineq(mineral("calcite")), 1.8490, 5e-5);
  EXPECT_NEAR(gas(1), -7.8198, 5e-5);
  EXPECT_NEAR(aqx(kfix::aqx("oh-")), 13.9947, 5e-5);
}

TEST_F(LogK, PressureCorrection) {
  RxTables& t = rxtables;
  const i64 m = mineral("calcite");
  at(25.0, 500.0, 500.0);
  const double k0 = mineq(m);
  at(25.0);
  EXPECT_EQ(mineq(m), k0) << "P = Pref: the fitted value";
  // With w1 = -58 the shift is -w1 (P - Pref) / (ln 10 R T) = 58 x 499 / (2.302585 x 83.144 x
  // 298.15) = 0.507, with R in cm3 bar/(mol K).
  t.dv_min(m, 1) = -58.0;
  at(25.0, 500.0, 1.0);
  EXPECT_NEAR(mineq(m) - k0, 0.507, 5e-4);
  EXPECT_NEAR(mineq(m) - k0, oracle("dlogk_w1_m58_499bar"), 2e-6) << "ln 10 taken as 2.302585";
  t.dv_min(m, 1) = 0.0;
  for (i64 k = 2; k <= 5; ++k) t.dv_min(m, k) = 3.0;
  at(25.0, 500.0, 1.0);
  EXPECT_EQ(mineq(m), k0) << "w1 = 0: no correction whatever w2..w5 hold";
  for (i64 k = 2; k <= 5; ++k) t.dv_min(m, k) = 0.0;
}

TEST_F(LogK, EnthalpyIsTheVantHoffDerivative) {
  // Option 2 gives heats for the aqueous complexes and the minerals, 1 for the minerals without
  // the complexes, 0 for neither; the gas heat stays 0 even under 2.
  OPTIONS.MOPR(12) = 2;
  const double T = 60.0, h = 1e-3;
  at(T + h);
  const KAqx up = aqx;
  const KMin upm = mineq;
  at(T - h);
  const KAqx dn = aqx;
  const KMin dnm = mineq;
  at(T);
  // H = ln 10 R T^2 d(log K)/dT in J/mol. At 333.15 K the factor f is about 2.12e6, so a slope of
  // 0.01 per degree means some 21 kJ/mol.
  const double TK = T + 273.15, f = 8.3144 * LN10 * TK * TK;
  for (i64 j = 1; j <= chemsys.naqx; ++j)
    EXPECT_NEAR(haqx(j), f * (up(j) - dn(j)) / (2 * h), 1e-5 * std::fabs(haqx(j)) + 1e-3) << j;
  EXPECT_NEAR(hmin(1), f * (upm(1) - dnm(1)) / (2 * h), 1e-5 * std::fabs(hmin(1)));
  EXPECT_EQ(hgas(1), 0.0);
  OPTIONS.MOPR(12) = 1;
  at(T);
  EXPECT_EQ(haqx(1), 0.0);
  EXPECT_NE(hmin(1), 0.0);
  OPTIONS.MOPR(12) = 0;
  at(T);
  EXPECT_EQ(hmin(1), 0.0);
}

TEST_F(LogK, AboveTheDatabaseRangeLogKIsClampedTheRestIsNot) {
  ChemSys& s = chemsys;
  // Above sst1 the factor is sswin exp(-4.61 (T - sst1) / (sst2 - sst1)): 2.5 widths at 350 C, one
  // width at 200 C, which leaves about 0.01.
  s.sswin(1) = 1.0, s.sst1(1) = 100.0, s.sst2(1) = 200.0;
  OPTIONS.MOPR(12) = 1;
  at(rxtables.tdbmax);
  const KMin k300 = mineq, h300 = hmin;
  const double A300 = A;
  at(350.0);
  EXPECT_EQ(mineq(1), k300(1));
  EXPECT_EQ(hmin(1), h300(1));
  double A350, B350, C350, D350;
  // Reference values at the true 350 C, to show that A is not taken at tdbmax as log K is.
  hkfpar(350.0, 623.15, A350, B350, C350, D350);
  EXPECT_EQ(A, A350);
  EXPECT_NE(A, A300);
  EXPECT_DOUBLE_EQ(sw(1), std::exp(-4.61 * 2.5)) << "the window keeps fading above sst2";
  at(200.0);
  EXPECT_DOUBLE_EQ(sw(1), std::exp(-4.61));
  at(100.0);
  EXPECT_EQ(sw(1), 1.0) << "not above sst1";
  // sst2 still holds 200, so reading sst1 = 0 as a real start would give exp(-4.61) again at 200
  // C; the 1.0 below tells the two apart.
  s.sst1(1) = 0.0;
  at(200.0);
  EXPECT_EQ(sw(1), 1.0) << "sst1 = 0: no fading";
  s.sswin(1) = s.sst2(1) = 0.0;
  OPTIONS.MOPR(12) = 0;
}

/// The lines of text (a file's records) that contain piece.
std::vector<std::string> with(const std::vector<std::string>& lines, const std::string& piece) {
  // File order is kept; the comparison of warned[k] with names[k] relies on it.
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.find(piece) != std::string::npos) out.push_back(l);
  return out;
}

TEST_F(LogK, OutsideTheDatabaseRangeEveryReactionIsWarnedOncePerSide) {
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  // A warning stays spent until this reset, so one raised by an earlier test in the same process
  // would be missing here.
  clear_logk_range_warnings();
  at(t.tdbmax);
  at(t.tdbmin);
  EXPECT_TRUE(with(run.lines("runlog.out"), "log K asked for").empty()) << "the ends of the range are inside it";
  at(t.tdbmax + 50.0);
  at(t.tdbmax + 100.0);
  at(25.0);
  at(t.tdbmin - 5.0);
  at(t.tdbmin - 10.0);
  // Filled in the order in which assign reports: aqueous complexes (after the npri primary species
  // in name_aq), minerals, gases, sorbed complexes.
  std::vector<std::string> names;
  for (i64 j = 1; j <= s.naqx; ++j) names.push_back(s.name_aq(s.npri + j).trimmed());
  for (i64 m = 1; m <= s.nmequ + s.nmkin; ++m) names.push_back(s.name_min(m).trimmed());
  for (i64 g = 1; g <= s.ngas; ++g) names.push_back(s.name_gas(g).trimmed());
  for (i64 a = 1; a <= s.nads; ++a) names.push_back(s.name_ads(a).trimmed());
  ASSERT_GE(names.size(), 7u);
  for (const char* file : {"runlog.out", "chemical.out"}) {
    const std::vector<std::string> lines = run.lines(file);
    for (const char* side : {"above", "below"}) {
      const std::vector<std::string> warned = with(lines, std::string("log K asked for ") + side);
      // Has to end the test on a mismatch, because the loop below indexes warned up to
      // names.size().
      ASSERT_EQ(warned.size(), names.size()) << file << " " << side << ": once per reaction";
      // Column 0 of a record is blank; then comes the name, padded or cut to 20 characters, and a
      // space: the 21 characters compared.
      for (std::size_t k = 0; k < names.size(); ++k)
        EXPECT_EQ(warned[k].substr(1, 21), (names[k] + std::string(20, ' ')).substr(0, 20) + " ") << k;
    }
  }
  char range[96];
  std::snprintf(range, sizeof range, "the thermodynamic database (%8.3f to%8.3f C); taken at%8.3f C",
                t.tdbmin, t.tdbmax, t.tdbmax);
  const std::vector<std::string> above = with(run.lines("runlog.out"), "log K asked for above");
  EXPECT_EQ(above[0], " " + (names[0] + std::string(20, ' ')).substr(0, 20) +
                          " log K asked for above the temperature range of " + range);
  clear_logk_range_warnings();
}

TEST_F(LogK, ThreadsOutsideTheRangeWarnOnceAndTogether) {
  const RxTables& t = rxtables;
  clear_logk_range_warnings();
  const i64 n = chemsys.naqx + chemsys.nmequ + chemsys.nmkin + chemsys.ngas + chemsys.nads;
#pragma omp parallel num_threads(4)
  {
    // Outputs local to each thread; the fixture's members would be shared and written by all four
    // at once.
    double a = 0, b = 0, c = 0, d = 0;
    KAqx x{}, hx{};
    KMin me{}, mk{}, w{}, wk{}, hm{}, hk{};
    KGas g{}, hg{};
    KAds ad{};
    for (int k = 0; k < 20; ++k) {
      const double T = t.tdbmax + 1.0 + k;
      assign(T, T + 273.15, 1.0, 1.0, a, b, c, d, x, me, g, ad, mk, w, wk, hx, hm, hk, hg);
    }
  }
  const std::vector<std::string> lines = run.lines("runlog.out");
  std::size_t first = lines.size(), count = 0;
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (lines[k].find("log K asked for above") != std::string::npos) {
      first = std::min(first, k);
      ++count;
    }
  ASSERT_EQ(count, static_cast<std::size_t>(n));
  // The count is n, so if another line stood among the warnings, the span of n lines from the
  // first would include it and fail.
  for (std::size_t k = first; k < first + count; ++k)
    EXPECT_NE(lines[k].find("log K asked for above"), std::string::npos) << "the lines of one call, together";
  clear_logk_range_warnings();
}

TEST_F(LogK, EmptyClassesAreLeftAlone) {
  ChemSys& s = chemsys;
  const i64 ngas = s.ngas;
  s.ngas = 0;
  gas(1) = hgas(1) = 123.0;
  at(25.0);
  EXPECT_EQ(gas(1), 123.0);
  EXPECT_EQ(hgas(1), 123.0);
  s.ngas = ngas;
}

TEST_F(LogK, ThePitzerParametersFollowTheTrueTemperature) {
  // A-phi = a ln T + b + ... of pitzpar, evaluated into the thread's PITZWK only under MOPR(21)
  for (i64 k = 1; k <= MPITZC; ++k) pitzpar.aphi_coef(k) = 0.0;
  pitzpar.aphi_coef(3) = 0.001;  // c T
  // A marker the coefficients cannot produce, as they give 0.001 T; it survives when the
  // evaluation is skipped.
  PITZWK().aphi = -1.0;
  at(25.0);
  EXPECT_EQ(PITZWK().aphi, -1.0) << "no Pitzer option: PITZWK untouched";
  OPTIONS.MOPR(21) = 1;
  at(400.0);
  EXPECT_NEAR(PITZWK().aphi, 0.001 * 673.15, 1e-12) << "above tdbmax the Pitzer parameters take the true T";
  OPTIONS.MOPR(21) = 0;
  pitzpar.aphi_coef(3) = 0.0;
}

TEST(Tfun6, SixTerms) {
  const double c[6] = {2.0, -3.0, 0.01, 400.0, -5000.0, 1e-6};
  const double T = 350.0;
  // T^2 is not among the arguments, so the sixth term has to form it from T. The sum is 11.716 - 3
  // + 3.5 + 1.143 - 0.041 + 0.1225 = 13.44.
  const i64 n = 6;
  EXPECT_DOUBLE_EQ(tfun6(c, T, std::log(T), 1 / T, 1 / (T * T), n),
                   2 * std::log(T) - 3 + 0.01 * T + 400 / T - 5000 / (T * T) + 1e-6 * T * T);
}

}  // namespace test_assign
