/// The bundled example examples/chem-column as a whole run, shortened to its first 30 days:
/// water under 1 bar CO2 fed into a 10 m granite column with calcite. What its README says the
/// user sees: the acid water (pH about 4.8) behind a calcite-dissolution front, calcite
/// water (pH about 6.1) ahead of it, the pH changing between two blocks while the calcite
/// front is smeared over about five, the front where a mass balance of the acid against the
/// calcite puts it, and a component balance in mbalance.out that closes.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "chemout/tecplot_reader.hpp"
#include "flow_run.hpp"
#include "support/testutil.hpp"

namespace test_example_chem_column {

constexpr double DAYS = 30, T_END = DAYS * 86400.0;
constexpr double RATE = 1.157e-2;     ///< kg/s of water into the first block, over 1 m2
constexpr double POROSITY = 0.2;
constexpr double VMOL_CAL = 3.6934e-5;  ///< m3/mol, molar volume of calcite
constexpr double CA_INJ = 5.0e-4;     ///< mol/L of calcium in the injection water
/// Calcite the acid water dissolves [mol/L], worked by hand: CaCO3 + CO2 + H2O = Ca+2 +
/// 2 HCO3- (log K -4.50 at 25 C) in a closed system from 0.0339 mol/L CO2(aq) (1 bar), with
/// Davies activity coefficients at an ionic strength of 0.025 (0.546 and 0.86).
constexpr double DCA_HAND = 7.5e-3;

std::string example(const std::string& f) {
  return testutil::slurp(testutil::source_path("examples/chem-column/" + f));
}

/// The value of variable name in record n (0-based) of zone z.
double value(const tecplot::File& t, std::size_t z, std::size_t n, const std::string& name) {
  for (std::size_t v = 0; v < t.variables.size(); ++v)
    if (t.variables[v] == name) return t.zones.at(z).records.at(n).at(v);
  ADD_FAILURE() << "no variable " << name;
  return 0;
}

/// The relative errors [%] of the component rows of an mbalance.out (the last table).
std::vector<std::pair<std::string, double>> balance_errors(const std::string& path) {
  const std::vector<std::string> ls = testutil::lines(path);
  std::size_t at = ls.size();
  for (std::size_t k = 0; k < ls.size(); ++k)
    if (ls[k].find("Input+Initial") != std::string::npos) at = k + 2;
  std::vector<std::pair<std::string, double>> rows;
  for (; at < ls.size() && ls[at].find("-----") == std::string::npos; ++at) {
    std::istringstream in(ls[at].substr(11));
    double v[4] = {};
    in >> v[0] >> v[1] >> v[2] >> v[3];
    rows.emplace_back(ls[at], v[3]);
  }
  return rows;
}

TEST(ExampleChemColumn, CalciteFrontMovesAsTheAcidBalanceSays) {
  std::string inp = example("flow.inp");
  const std::string timax = "0.0000E+007.7760E+06";
  ASSERT_NE(inp.find(timax), std::string::npos);
  inp.replace(inp.find(timax), timax.size(), "0.0000E+002.5920E+06");
  const std::string dir = testutil::run_dir("chem-column");
  flowrun::Options o;
  o.dir = dir;
  o.files = {{"solute.inp", example("solute.inp")},
             {"chemical.inp", example("chemical.inp")},
             {"thermok.dat", example("thermok.dat")}};
  const flowrun::Result run = flowrun::run("chem-column", inp, {}, o);
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  const tecplot::File aq = tecplot::load(run.file("aqconc.tec")), mi = tecplot::load(run.file("minerals.tec"));
  ASSERT_EQ(aq.error, "");
  ASSERT_EQ(mi.error, "");
  ASSERT_EQ(aq.zones.size(), 3u) << "the start, 10 and 30 days";
  ASSERT_EQ(aq.zones.back().time, T_END);
  const std::size_t last = mi.zones.size() - 1, nel = mi.zones[last].records.size();
  ASSERT_EQ(nel, 50u);
  // Behind the front the injected acid water, ahead of it the water of calcite.
  EXPECT_NEAR(value(aq, last, 0, "pH"), 4.83, 0.05);
  EXPECT_NEAR(value(aq, last, nel - 1, "pH"), 6.07, 0.05);
  const double cal0 = value(mi, 0, 0, "calcite");
  EXPECT_NEAR(cal0, 0.8 * 0.005, 1e-12) << "volume fraction of the medium";
  // The front: where the calcite left is half of what was there, between block centres.
  double front = -1;
  for (std::size_t n = 0; n + 1 < nel && front < 0; ++n) {
    const double a = value(mi, last, n, "calcite"), b = value(mi, last, n + 1, "calcite");
    if (a < 0.5 * cal0 && b >= 0.5 * cal0) {
      const double xa = value(mi, last, n, "X(m)"), xb = value(mi, last, n + 1, "X(m)");
      front = xa + (0.5 * cal0 - a) / (b - a) * (xb - xa);
    }
  }
  for (std::size_t n = 0; n < nel; ++n)
    if (value(mi, last, n, "X(m)") < front - 0.4) EXPECT_EQ(value(mi, last, n, "calcite"), 0.0) << n;
  // The pH goes from the acid water's to the calcite water's between two neighbouring
  // blocks; the implicit upwind transport smears the calcite front over several blocks.
  int ph_between = 0, cal_partial = 0;
  for (std::size_t n = 0; n < nel; ++n) {
    const double ph = value(aq, last, n, "pH"), c = value(mi, last, n, "calcite") / cal0;
    if (ph > 4.93 && ph < 5.97) ++ph_between;
    if (c > 0.05 && c < 0.95) ++cal_partial;
  }
  EXPECT_EQ(ph_between, 0);
  EXPECT_GE(cal_partial, 3);
  EXPECT_LE(cal_partial, 6);
  // The calcite each litre of acid water takes up: as the hand balance says, and the front
  // where that much calcite dissolved per litre puts it.
  const double dca = value(aq, last, nel - 1, "t_ca+2") - CA_INJ;  // mol/L
  EXPECT_NEAR(dca, DCA_HAND, 0.1 * DCA_HAND);
  const double flux = RATE / (1000.0 * value(aq, last, 0, "Dwat(g_cc)"));  // m3/s per m2
  const double ncal = cal0 / VMOL_CAL, w = 1000.0 * dca;                  // mol/m3 medium, of water
  const double expected = flux * T_END * w / (ncal + POROSITY * w);
  EXPECT_NEAR(front, expected, 0.2) << "m: the front, one block";
  // The balance of every component closes to the chemistry's tolerance (RelDiff in percent).
  const auto rows = balance_errors(dir + "/mbalance.out");
  for (const auto& [row, err] : rows) EXPECT_LT(std::fabs(err), 1e-2) << row;
  EXPECT_EQ(rows.size(), 11u) << "every component but water and h+";
}

/// The example with a linear Kd (2.65 kg/dm3 of solid) on one species in every block, cl-
/// among the species written, run to its first print-out at 10 days.
flowrun::Result kd_run(const std::string& tag, const std::string& species, double kd) {
  auto swap = [](std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  };
  std::string flow = example("flow.inp"), chem = example("chemical.inp"), solute = example("solute.inp");
  swap(flow, "0.0000E+007.7760E+06", "0.0000E+008.6400E+05");
  swap(chem, "# species with Kd and decay\n*\n", "# species with Kd and decay\n'" + species + "' 0.0 0.0 0.0\n*\n");
  swap(chem, "# linear equilibrium Kd zones\n*\n",
       "# linear equilibrium Kd zones\n1\n1\n'" + species + "' 2.65 " + std::to_string(kd) + "\n*\n");
  swap(solute, "\n1 0 1 0 0 1 0 0 0\n", "\n1 0 1 0 0 1 0 1 0\n");
  swap(solute, "A11 1 0 0 1 1 1 0 0 1 0 0 0 0", "A11 1 0 0 1 1 1 0 0 1 0 1 0 0");
  swap(solute, "10 3 -3 -1", "10 3 -4 -1");
  swap(solute, "na+\n\ncalcite", "na+\ncl-\n\ncalcite");
  flowrun::Options o;
  o.dir = testutil::run_dir(tag);
  o.files = {{"solute.inp", solute}, {"chemical.inp", chem}, {"thermok.dat", example("thermok.dat")}};
  return flowrun::run(tag, flow, {}, o);
}

TEST(ExampleChemColumn, AKdWhereNoReactionMovesTheSpeciesRetardsItAndKeepsItsBalance) {
  // Chloride takes part in no reaction: with Kd 1 L/kg on a solid of 2.65 kg/dm3 and
  // porosity 0.2 its front moves at the water's velocity over the retardation factor
  // R = 1 + (1 - phi) rho_s Kd / phi = 11.6; the injected 2e-3 mol/L meet the 5e-4 of the
  // column's water half-way at x = q t / (phi R) after 10 days (4.3 m, within a block), and
  // every component balances, the sorbed chloride counted with the solids.
  const flowrun::Result run = kd_run("chem-column-kd", "cl-", 1.0);
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  const tecplot::File aq = tecplot::load(run.file("aqconc.tec"));
  ASSERT_EQ(aq.error, "");
  const std::size_t last = aq.zones.size() - 1, nel = aq.zones[last].records.size();
  ASSERT_EQ(aq.zones[last].time, 8.64e5);
  const double R = 1 + (1 - POROSITY) * 2.65 * 1.0 / POROSITY, half = 0.5 * (2e-3 + 5e-4);
  const double q = RATE / (1000.0 * value(aq, last, 0, "Dwat(g_cc)"));  // m3/s per m2
  double front = -1;
  for (std::size_t n = 0; n + 1 < nel && front < 0; ++n) {
    const double a = value(aq, last, n, "t_cl-"), b = value(aq, last, n + 1, "t_cl-");
    if (a >= half && b < half) {
      const double xa = value(aq, last, n, "X(m)"), xb = value(aq, last, n + 1, "X(m)");
      front = xa + (a - half) / (a - b) * (xb - xa);
    }
  }
  EXPECT_NEAR(front, q * 8.64e5 / (POROSITY * R), 0.2) << "m";
  const auto rows = balance_errors(run.dir + "/mbalance.out");
  for (const auto& [row, err] : rows) EXPECT_LT(std::fabs(err), 1e-3) << row;
  EXPECT_EQ(rows.size(), 11u);
}

}  // namespace test_example_chem_column
