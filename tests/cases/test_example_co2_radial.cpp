/// The bundled example examples/co2-radial as a whole run: CO2 injected at 5 kg/s around one
/// well into brine of 15 % NaCl at about 12 MPa and 45 deg C for a year. What its README says
/// the user sees: a dried-out zone with solid salt at the well and the permeability reduced
/// there, the gas front further out, CO2 in the gas and in the brine adding up to what was
/// injected, pressure and saturations in FOFT and the well's rate in GOFT.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/secpar.hpp"
#include "flow_run.hpp"
#include "support/testutil.hpp"

namespace test_example_co2_radial {

using flowrun::of;
using flowrun::Result;
using flowrun::Sample;

constexpr double YEAR = 3.1558e7, RATE = 5.0;

/// CO2 in the gas and in the aqueous phase [kg].
void co2_by_phase(Sample& s) {
  double gas = 0, aq = 0;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    const double pore = ELEMTAB.PHI(n) * ELEMTAB.EVOL(n);
    gas += pore * par_word(n, 1, IPGAS, PW_SAT) * par_word(n, 1, IPGAS, PW_DEN) *
           par_word(n, 1, IPGAS, pw_mass(3));
    aq += pore * par_word(n, 1, IPLIQ, PW_SAT) * par_word(n, 1, IPLIQ, PW_DEN) *
          par_word(n, 1, IPLIQ, pw_mass(3));
  }
  s.put("co2", {gas, aq});
  for (i64 ip : {IPGAS, IPLIQ, IPSOL}) s.put("sat" + std::to_string(ip), flowrun::phase_words(ip, PW_SAT));
  s.put("kred", flowrun::phase_words(IPSOL, PW_VIS));
  s.put("r", std::vector<double>(ELEMTAB.XC.at(1), ELEMTAB.XC.at(1) + DIMS.NEL));
}

/// The numbers of a balance row of the last balances in flow.out ("GAS PHASE  *", ...).
std::vector<double> balance_row(const std::vector<std::string>& ls, const std::string& label) {
  std::string row;
  for (const std::string& l : ls)
    if (l.find(label + " *") != std::string::npos) row = l;
  std::istringstream in(row.substr(row.rfind('*') + 1));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

TEST(ExampleCo2Radial, OneYearOfInjectionAroundTheWell) {
  const std::string dir = testutil::run_dir("co2-radial");
  Result run =
      flowrun::run("co2-radial", testutil::slurp(testutil::source_path("examples/co2-radial/flow.inp")),
                   co2_by_phase, {.dir = dir});
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  const Sample& s = run.last();
  ASSERT_EQ(s.sumtim, YEAR);
  EXPECT_LT(s.kcyc, 400) << "steps";
  // The print times: 1 day, 30 days, half a year, a year (and the start).
  std::vector<double> printed;
  for (const Sample& p : run.samples) printed.push_back(p.sumtim);
  EXPECT_EQ(printed, (std::vector<double>{0, 8.64e4, 2.592e6, 1.5778e7, YEAR}));
  const i64 nel = static_cast<i64>(s["r"].size());
  ASSERT_EQ(nel, 120);
  // The dried-out zone: from the well no brine is left, solid salt holds part of the pores
  // and cuts the permeability; then brine with gas up to the gas front; then brine alone.
  i64 dry = 0;
  while (dry < nel && of(s["sat2"], dry + 1) == 0) ++dry;
  EXPECT_GE(dry, 10);
  for (i64 n = 1; n <= dry; ++n) {
    EXPECT_GT(of(s["sat3"], n), 0.02) << n;
    EXPECT_LT(of(s["kred"], n), 0.95) << n;
  }
  i64 front = dry;
  while (front < nel && of(s["sat1"], front + 1) > 0) ++front;
  for (i64 n = front + 1; n <= nel; ++n) EXPECT_EQ(of(s["sat1"], n), 0.0) << n;
  for (i64 n = dry + 1; n <= nel; ++n) EXPECT_EQ(of(s["sat3"], n), 0.0) << n;
  EXPECT_GT(of(s["r"], dry), 2.0) << "m: the dried-out radius";
  EXPECT_LT(of(s["r"], dry), 10.0);
  EXPECT_GT(of(s["r"], front), 100.0) << "m: the gas front";
  EXPECT_LT(of(s["r"], front), 197.0) << "m: the gas has not reached the third observed ring";
  // CO2 in the gas and in the brine adds up to what was injected; both printed.
  const double injected = RATE * YEAR;
  EXPECT_NEAR(s["co2"][0] + s["co2"][1], injected, 1e-6 * injected);
  EXPECT_GT(s["co2"][1], 0.1 * injected) << "a good part dissolved";
  const std::vector<std::string> ls = testutil::lines(dir + "/flow.out");
  const std::vector<double> gas = balance_row(ls, "GAS PHASE "), aq = balance_row(ls, "AQUEOUS   ");
  ASSERT_EQ(gas.size(), 4u);  // water, salt, CO2, heat in the phase
  ASSERT_EQ(aq.size(), 4u);
  EXPECT_NEAR(gas[2], s["co2"][0], 1e-7 * s["co2"][0]);
  EXPECT_NEAR(aq[2], s["co2"][1], 1e-7 * s["co2"][1]);
  EXPECT_NEAR(balance_row(ls, "TOTAL     ")[2], injected, 1e-7 * injected);
  // FOFT: a row per step for the three rings (element index, then P, XCO2aq, SG, XNaCl,
  // SS, T), the pressure rising; gas at 10 m and 52 m.
  const std::vector<std::string> foft = testutil::lines(dir + "/FOFT");
  ASSERT_EQ(foft.size(), static_cast<std::size_t>(s.kcyc));
  auto entry = [](const std::string& row, int e, int k) {  // value k (0: the index) of entry e
    const std::size_t at = 23 + static_cast<std::size_t>(e) * 101;
    return std::stod(k == 0 ? row.substr(at + 3, 8)
                            : row.substr(at + 14 + static_cast<std::size_t>(k - 1) * 15, 12));
  };
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(entry(foft.back(), e, 0), (std::vector<double>{44, 65, 81})[static_cast<std::size_t>(e)]);
    EXPECT_GT(entry(foft.back(), e, 1), entry(foft.front(), e, 1) + 3e5) << "Pa: the pressure rose";
  }
  EXPECT_GT(entry(foft.back(), 0, 3), 0.3) << "gas at 10 m";
  EXPECT_GT(entry(foft.back(), 1, 3), 0.2) << "gas at 52 m";
  EXPECT_EQ(entry(foft.back(), 2, 3), 0.0) << "no gas at 197 m";
  // GOFT: the well's rate and enthalpy every step.
  const std::vector<std::string> goft = testutil::lines(dir + "/GOFT");
  ASSERT_EQ(goft.size(), static_cast<std::size_t>(s.kcyc));
  for (const std::string& g : goft) {
    EXPECT_EQ(g.substr(26, 8), "       1");
    EXPECT_EQ(std::stod(g.substr(37, 12)), RATE);
    EXPECT_EQ(std::stod(g.substr(52, 12)), 3.146e5);
  }
}

}  // namespace test_example_co2_radial
