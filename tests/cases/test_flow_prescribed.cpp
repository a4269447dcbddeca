/// Whole runs with an element held at a prescribed state (FIXPT): a jump of its pressure or
/// of its second primary variable is a boundary condition that the column answers; the
/// steps converge, the held element keeps exactly the state it is given, the column comes
/// to that pressure and gains what flowed out of the held element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/elemtab.hpp"
#include "common/secpar.hpp"
#include "flow_deck.hpp"
#include "flow_run.hpp"
#include "run_input.hpp"

namespace test_flow_prescribed {

using flowrun::Result;
using flowrun::Sample;

constexpr int NEL = 6;
constexpr double RE1 = 1e-8;

std::string e14(double x) {
  char b[32];
  std::snprintf(b, sizeof b, "%14.7E", x);
  return b;
}

/// A FIXPT file holding element name from time 0 on (beyond the end of the run) at
/// pressure p and second primary variable x2.
std::string fixpt(const std::string& name, double p, double x2) {
  return "FIXPT\n" + runinp::pad(name, 5) + std::string(20, ' ') + runinp::i(2, 5) + " " + runinp::e(0.0) +
         "\n" + e14(0) + e14(1e12) + "\n" + e14(p) + e14(p) + "\n" + e14(x2) + e14(x2) + "\n     \n";
}

/// A horizontal row of six 1 m3 elements in compressible rock, all in the state x0 but the
/// first, which starts in the state x1; steps of 1 s growing to 1e4 s, to 2e5 s.
std::string row(const std::array<double, 4>& x0, const std::array<double, 4>& x1) {
  deck::Rock r = deck::two_phase_rock();
  r.por = 0.2;
  r.k = 1e-13;
  r.compr = 1e-9;
  deck::Param p;
  p.mcyc = 9999;
  p.mcypr = 1;
  p.mop = {{16, 4}};
  p.delten = 1;
  p.deltmx = 1e4;
  p.timax = 2e5;
  p.re1 = RE1;
  p.dep = x0;
  std::string els, cons, ics;
  for (int k = 1; k <= NEL; ++k) {
    els += deck::element(deck::name("A1", k), "SAND1", 1.0, k - 0.5);
    ics += deck::incon(deck::name("A1", k), k == 1 ? x1 : x0);
    if (k < NEL) cons += deck::connection(deck::name("A1", k), deck::name("A1", k + 1), 1, 0.5, 0.5, 1.0);
  }
  return "held element\n" + deck::rocks({r}) + deck::param(p) + deck::block("ELEME", els) +
         deck::block("CONNE", cons) + deck::block("INCON", ics) + "START\nENDCY\n";
}

void flows(Sample& s) {
  s.put("flol", flowrun::phase_flows(IPLIQ));
  s.put("flog", flowrun::phase_flows(IPGAS));
  s.put("sg", flowrun::phase_words(IPGAS, PW_SAT));
  // The fluid mass of the first element (before it is held, the balance counts it).
  double m = 0;
  for (i64 ip : {IPGAS, IPLIQ}) m += par_word(1, 1, ip, PW_SAT) * par_word(1, 1, ip, PW_DEN);
  s.put("m1", {m * ELEMTAB.PHI(1) * ELEMTAB.EVOL(1)});
}

struct Case {
  const char* what;
  std::array<double, 4> x0, x1;  ///< the column's state and the held element's at the start
  double p, x2;                  ///< the state the element is held at
  bool gas;                      ///< the held element is two-phase: gas enters the column
};

TEST(FlowPrescribed, HeldElementsStepToTheirNewStateAndTheColumnFollows) {
  const Case cases[] = {
      {"water, 1e5 to 3e5 Pa", {1e5, 0, 0, 25}, {1e5, 0, 0, 25}, 3e5, 0, false},
      {"water, 1e5 to 1e7 Pa", {1e5, 0, 0, 25}, {1e5, 0, 0, 25}, 1e7, 0, false},
      {"brine, 2e6 Pa to 3e6 Pa and salt 0.05 to 0.1", {2e6, 0.05, 0, 30}, {2e6, 0.05, 0, 30}, 3e6, 0.1, false},
      {"two-phase CO2 and water at a new pressure", {1e6, 0, 0, 30}, {1e6, 0, 10.5, 30}, 1.5e6, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r = flowrun::run("fixpt", row(c.x0, c.x1), flows, {.listing = false, .files = {{"FIXPT", fixpt("A1  1", c.p, c.x2)}}});
    ASSERT_EQ(r.status, 0) << r.file("console.txt");
    ASSERT_GE(r.samples.size(), 3u);
    EXPECT_EQ(r.last().sumtim, 2e5) << "the run reached its end";
    // The held element has exactly the state it is given at every step.
    for (std::size_t s = 1; s < r.samples.size(); ++s) {
      ASSERT_EQ(flowrun::of(r.samples[s]["x"], 1, 0, 4), c.p) << "step " << r.samples[s].kcyc;
      ASSERT_EQ(flowrun::of(r.samples[s]["x"], 1, 1, 4), c.x2) << "step " << r.samples[s].kcyc;
    }
    // The first step converged without a reduction (it is 1 s long).
    EXPECT_EQ(r.samples[1].deltex, 1.0);
    // In the closed row the pressure comes to the held one (to the capillary pressure when
    // gas entered).
    const Sample& z = r.last();
    for (int n = 2; n <= NEL; ++n)
      EXPECT_NEAR(flowrun::of(z["x"], n, 0, 4), c.p, c.gas ? 2e-2 * c.p : 1e-6 * c.p) << "element " << n;
    if (c.gas) EXPECT_GT(flowrun::of(z["sg"], 2), 0.01) << "gas entered the column";
    // What the five free elements gained (water, salt and CO2) is what flowed out of the
    // held one, step by step, to the convergence tolerance of the steps.
    double in = 0, gain = r.samples.front()["m1"][0], bound = 0;
    for (std::size_t s = 1; s < r.samples.size(); ++s) {
      const Sample& a = r.samples[s];
      in -= a.ford * (a["flol"][0] + a["flog"][0]);
      for (std::size_t k = 0; k < 3; ++k) bound += RE1 * a["accabs"][k];
    }
    for (std::size_t k = 0; k < 3; ++k) gain += z["tot"][k] - r.samples.front()["tot"][k];
    if (!c.gas) EXPECT_GT(gain, 0.0) << "the column took up water";
    EXPECT_GT(std::fabs(gain), 100 * bound);
    EXPECT_NEAR(gain, in, bound);
  }
}

}  // namespace test_flow_prescribed
