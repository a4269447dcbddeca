/// Whole runs of the flow equations: a closed column keeps its water, salt, CO2 and energy
/// to the convergence tolerance over 200 steps while gas appears and vanishes and salt
/// precipitates, and with sources each total changes by FORD times the rates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/dims.hpp"
#include "common/gentab.hpp"
#include "common/params.hpp"
#include "common/secpar.hpp"
#include "flow_deck.hpp"
#include "flow_run.hpp"
#include "support/testutil.hpp"

namespace test_flow_conservation {

using flowrun::Result;
using flowrun::Sample;

constexpr int NEL = 10;
constexpr double RE1 = 1e-9;

/// A vertical column of ten 1 m3 elements in compressible, expanding rock with gravity and
/// capillarity; the elements start in different states and temperatures: gas-rich and
/// gas-poor two-phase, brine near halite saturation beside dry gas, CO2-free water, hot
/// CO2-laden brine, brine with solid salt.
std::string column(const std::string& gener, int nb = 6, int mop12 = 0) {
  deck::Rock r = deck::two_phase_rock();
  r.por = 0.25;
  r.k = 1e-16;
  r.compr = 1e-8;
  r.expan = 1e-4;
  deck::Param p;
  p.mcyc = 200;
  p.mcypr = 1;
  p.mop = {{16, 4}, {12, mop12}};
  p.nb = nb;
  p.delten = 10;
  p.deltmx = 2e4;
  p.gf = 9.81;
  p.re1 = RE1;
  p.dep = {1.2e7, 0.1, 0, 45};
  std::string els, cons, ics;
  const std::array<double, 4> x0[NEL] = {
      {1.2e7, 0.1, 10.6, 60},      // gas-rich two-phase
      {1.21e7, 0.25, 0.0155, 40},  // brine nearly saturated with CO2
      {1.22e7, 0.15, 0.02, 45},    // brine with CO2
      {1.23e7, 0.05, 10.05, 50},   // a little gas
      {1.24e7, 0.0, 0.0, 30},      // fresh water
      {1.25e7, 0.1, 10.01, 70},    // hot brine with a little immobile gas
      {1.26e7, 10.02, 0.0, 45},    // brine with solid salt
      {1.27e7, 0.1, 0.0, 35},      // brine
      {1.28e7, 10.02, 0.0, 45},    // brine with solid salt
      {1.29e7, 0.273, 0.0, 75},    // hot brine near halite saturation
  };
  for (int k = 1; k <= NEL; ++k) {
    els += deck::element(deck::name("A1", k), "SAND1", 1.0, 0, 0, -(k - 0.5));
    ics += deck::incon(deck::name("A1", k), x0[k - 1]);
    if (k < NEL)
      cons += deck::connection(deck::name("A1", k), deck::name("A1", k + 1), 3, 0.5, 0.5, 1.0, 1.0);
  }
  std::string s = "closed column\n" + deck::rocks({r}) + deck::param(p);
  // Diffusion of water vapour and CO2 in the gas, of salt and CO2 in the brine.
  if (nb == 8)
    s += "DIFFU\n1.0000E-050.0000E+000.0000E+00\n0.0000E+001.0000E-090.0000E+00\n1.0000E-052.0000E-090.0000E+"
         "00\n";
  s += deck::block("ELEME", els) + deck::block("CONNE", cons) + deck::block("INCON", ics);
  if (!gener.empty()) s += deck::block("GENER", gener);
  return s + "START\nENDCY\n";
}

/// The largest of a measure over the steps, and the step where it was.
struct Worst {
  double v = 0;
  i64 step = 0;
  void see(double x, i64 k) {
    if (!(x <= v)) {
      v = x;
      step = k;
    }
  }
};

/// Per step the change of each total (water, salt, CO2, heat) less what the sources brought
/// equals the residual sum the step converged on, and that stays within the tolerance.
/// Returns the drift of each total that is not explained by the sources.
std::vector<double> check_balances(const Result& r, const std::vector<std::vector<double>>& brought) {
  std::vector<double> drift(4, 0.0), bound(4, 0.0);
  for (std::size_t k = 0; k < 4; ++k) {
    Worst start, change, tol;
    for (std::size_t s = 1; s < r.samples.size(); ++s) {
      const Sample& a = r.samples[s - 1];
      const Sample& b = r.samples[s];
      EXPECT_EQ(b.kcyc, a.kcyc + 1) << "a balance at every step";
      const double dm = b["tot"][k] - a["tot"][k];
      const double q = brought.empty() ? 0.0 : brought[s][k];
      const double scale = std::fabs(b["tot"][k]) + std::fabs(q);
      // What the step started from is what the balance held at the end of the last one.
      start.see(std::fabs(b["acc"][k] - a["tot"][k]) / scale, b.kcyc);
      // The change over the step is what the sources brought plus the residual left.
      change.see(std::fabs(dm - q - b["res"][k]) / scale, b.kcyc);
      tol.see(std::fabs(b["res"][k]) / (RE1 * b["accabs"][k]), b.kcyc);
      drift[k] += dm - q;
      bound[k] += RE1 * b["accabs"][k];
    }
    EXPECT_LT(start.v, 1e-12) << "total " << k << ", step " << start.step;
    EXPECT_LT(change.v, 1e-12) << "total " << k << ", step " << change.step;
    EXPECT_LE(tol.v, 1.0) << "total " << k << ", step " << tol.step;
    EXPECT_LE(std::fabs(drift[k]), bound[k]) << "total " << k;
  }
  return drift;
}

/// Per element: whether its gas saturation (X3 >= 5) or solid saturation (X2 > 1.5) is the
/// variable, in the first and the last sample, and whether it changed on the way.
struct Events {
  int gas_appeared = 0, gas_vanished = 0, salt_precipitated = 0;
};
Events phase_events(const Result& r) {
  Events e;
  for (int n = 1; n <= NEL; ++n) {
    bool gas = flowrun::of(r.samples.front()["x"], n, 2, 4) >= 5;
    bool salt = flowrun::of(r.samples.front()["x"], n, 1, 4) > 1.5;
    for (const Sample& s : r.samples) {
      bool g = flowrun::of(s["x"], n, 2, 4) >= 5, ss = flowrun::of(s["x"], n, 1, 4) > 1.5;
      if (g && !gas) ++e.gas_appeared;
      if (!g && gas) ++e.gas_vanished;
      if (ss && !salt) ++e.salt_precipitated;
      gas = g;
      salt = ss;
    }
  }
  return e;
}

TEST(FlowConservation, ClosedColumnKeepsEveryTotalOver200Steps) {
  for (int nb : {6, 8}) {  // without and with diffusion
    Result r = flowrun::run("closed", column("", nb), {}, {.listing = false});
    ASSERT_EQ(r.status, 0) << r.file("console.txt");
    ASSERT_EQ(r.samples.size(), 201u);
    EXPECT_EQ(r.last().kcyc, 200);
    const Events e = phase_events(r);
    EXPECT_GT(e.gas_appeared, 0) << "NB " << nb;
    EXPECT_GT(e.gas_vanished, 0) << "NB " << nb;
    EXPECT_GT(e.salt_precipitated, 0) << "NB " << nb;
    std::vector<double> drift = check_balances(r, {});
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_LT(std::fabs(drift[k]), 1e-9 * r.samples.front()["tot"][k]) << "NB " << nb << ", total " << k;
    // The porosity followed pressure and temperature.
    EXPECT_GT(std::fabs(r.last()["phi"][4] - r.samples.front()["phi"][4]), 1e-4);
  }
}

/// The rates the sources give at the accepted state (water, salt, CO2 [kg/s] and heat [W]):
/// injection at the rates and enthalpies of GENER; production of a given mass rate takes the
/// phases in proportion to their mobilities k_r rho / mu (MOP(9) 0) with their mass
/// fractions and enthalpies.
void source_rates(Sample& s) {
  std::vector<double> q(4, 0.0);
  const GenTab& G = GENTAB;
  for (i64 j = 1; j <= DIMS.NOGN; ++j) {
    const i64 m = G.NEXG(j), code = G.ITYPG(j);
    const double rate = G.GX(j);
    if (code == DIMS.NK1) {
      q[3] += rate;
    } else if (rate >= 0) {
      q[static_cast<std::size_t>(code - 1)] += rate;
      q[3] += rate * G.EX(j);
    } else {
      double w[3] = {0, 0, 0}, wsum = 0;
      for (i64 ip = 1; ip <= 2; ++ip) {
        const double mu = par_word(m, 1, ip, PW_VIS), kr = par_word(m, 1, ip, PW_KREL);
        w[ip - 1] = kr != 0 ? kr * par_word(m, 1, ip, PW_DEN) / mu : 0.0;
        wsum += w[ip - 1];
      }
      for (i64 ip = 1; ip <= 2; ++ip) {
        const double f = w[ip - 1] / wsum;
        for (i64 k = 1; k <= 3; ++k)
          q[static_cast<std::size_t>(k - 1)] += rate * f * par_word(m, 1, ip, pw_mass(k));
        q[3] += rate * f * par_word(m, 1, ip, PW_ENTH);
      }
    }
  }
  s.put("q", q);
}

TEST(FlowConservation, WithSourcesEachTotalChangesByFordTimesTheRates) {
  // Injection of water, salt and CO2 with their enthalpies and of heat, and production at a
  // given rate from a two-phase element.
  const std::string gener =
      deck::source("A1  8", "WAT 1", "COM1", 1e-5, 2e5) + deck::source("A1  5", "CO2 1", "COM3", 3e-6, 3e5) +
      deck::source("A1 10", "SLT 1", "COM2", 1e-6, 1e5) + deck::source("A1  3", "HOT 1", "HEAT", 5.0) +
      deck::source("A1  4", "PRO 1", "MASS", -4e-6);
  Result r = flowrun::run("sources", column(gener), source_rates);
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  ASSERT_EQ(r.samples.size(), 201u);
  std::vector<std::vector<double>> brought(r.samples.size(), std::vector<double>(4, 0.0));
  std::vector<double> sum(4, 0.0);
  for (std::size_t s = 1; s < r.samples.size(); ++s)
    for (std::size_t k = 0; k < 4; ++k) {
      brought[s][k] = r.samples[s].ford * r.samples[s]["q"][k];
      sum[k] += brought[s][k];
    }
  // Every total moved by what the sources brought, and each source counted.
  const Sample& a = r.samples.front();
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_GT(std::fabs(sum[k]), 1e-3 * a["tot"][k]) << "total " << k;
    EXPECT_NEAR(r.last()["tot"][k] - a["tot"][k], sum[k], 1e-6 * std::fabs(sum[k])) << "total " << k;
  }
  EXPECT_LT(sum[2], 3e-6 * r.last().sumtim) << "the production takes CO2 of the two-phase element";
  check_balances(r, brought);
  // The balances of the listing print the same totals.
  const std::vector<std::string> ls = testutil::lines(r.dir + "/flow.out");
  std::string total;
  for (const std::string& l : ls)
    if (l.find("TOTAL      *") != std::string::npos) total = l;
  ASSERT_FALSE(total.empty());
  std::istringstream in(total.substr(total.find('*') + 1));
  for (std::size_t k = 0; k < 4; ++k) {
    double v = 0;
    in >> v;
    EXPECT_NEAR(v, r.last()["tot"][k], 1e-7 * std::fabs(v)) << "printed total " << k;
  }
}

TEST(FlowConservation, TimeTableOfStepsInjectsItsIntegral) {
  // Water injected by a table of steps averaged over each time step (MOP(12) 2): 1e-5 kg/s
  // at 1e5 J/kg for 1e6 s, then 3e-5 kg/s at 2e5 J/kg for 1e6 s, then nothing. The steps
  // do not end on the table's times.
  const std::string gener = deck::source_table("A1  8", "TAB 1", "COM1", 'E', {0, 1e6, 2e6, 1e7},
                                               {1e-5, 3e-5, 0, 0}, {1e5, 2e5, 0, 0});
  Result r = flowrun::run("table", column(gener, 6, 2), source_rates, {.listing = false});
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  ASSERT_GT(r.last().sumtim, 2e6);
  std::vector<std::vector<double>> brought(r.samples.size(), std::vector<double>(4, 0.0));
  std::vector<double> sum(4, 0.0);
  int across = 0;
  for (std::size_t j = 1; j < r.samples.size(); ++j) {
    for (std::size_t k = 0; k < 4; ++k) {
      brought[j][k] = r.samples[j].ford * r.samples[j]["q"][k];
      sum[k] += brought[j][k];
    }
    const double t0 = r.samples[j - 1].sumtim, t1 = r.samples[j].sumtim;
    if ((t0 < 1e6 && t1 > 1e6) || (t0 < 2e6 && t1 > 2e6)) ++across;
  }
  EXPECT_EQ(across, 2) << "steps across the table's times";
  check_balances(r, brought);
  // What the step function gives over the run.
  EXPECT_NEAR(sum[0], 1e-5 * 1e6 + 3e-5 * 1e6, 1e-12);
  EXPECT_NEAR(sum[3], 1e-5 * 1e6 * 1e5 + 3e-5 * 1e6 * 2e5, 1e-6);
  EXPECT_EQ(sum[1], 0.0);
  EXPECT_EQ(sum[2], 0.0);
}

}  // namespace test_flow_conservation
