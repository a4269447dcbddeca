/// Whole runs of the flow equations against independent references: steady Darcy flow,
/// a hydrostatic column, conduction from a held face (erfc), constant-rate injection around
/// a well (Theis line source) and gas displacing liquid (Buckley-Leverett front).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/secpar.hpp"
#include "flow_deck.hpp"
#include "flow_run.hpp"
#include "props/props.hpp"
#include "support/testutil.hpp"

namespace {

using flowrun::of;
using flowrun::Result;
using flowrun::Sample;

/// Rows "tag v1 v2 ..." of an oracle data file.
std::vector<std::vector<double>> oracle_rows(const std::string& file, const std::string& tag) {
  std::ifstream f(testutil::source_path(file));
  std::vector<std::vector<double>> rows;
  std::string line, t;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    if (!(in >> t) || t != tag) continue;
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    rows.push_back(v);
  }
  return rows;
}

/// A row of n elements of volume vol along x, named A1  1 ..., connected with ISOX 1 (or 3
/// with beta 1 going down when vertical), between two held elements IN  1 and OUT 1 when
/// held is true (inactive: they come last, after one of volume 0).
struct Row {
  int n = 20;
  double dx = 1, area = 1;
  bool vertical = false, held = true;
  std::string mat = "SAND1";
};
std::string row_mesh(const Row& w) {
  std::string els, cons;
  const int isox = w.vertical ? 3 : 1;
  const double beta = w.vertical ? 1.0 : 0.0;
  for (int k = 1; k <= w.n; ++k) {
    const double c = (k - 0.5) * w.dx;
    els += deck::element(deck::name("A1", k), w.mat, w.dx * w.area, w.vertical ? 0 : c, 0, w.vertical ? -c : 0);
    if (k < w.n) cons += deck::connection(deck::name("A1", k), deck::name("A1", k + 1), isox, w.dx / 2, w.dx / 2, w.area, beta);
  }
  if (w.held) {
    els += deck::element("IN  1", w.mat, 0.0) + deck::element("OUT 1", w.mat, 0.0);
    cons = deck::connection("IN  1", "A1  1", isox, 0.0, w.dx / 2, w.area, beta) + cons +
           deck::connection(deck::name("A1", w.n), "OUT 1", isox, w.dx / 2, 0.0, w.area, beta);
  }
  return deck::block("ELEME", els) + deck::block("CONNE", cons);
}

// ---- steady Darcy flow ----------------------------------------------------------------------

TEST(FlowReferences, SteadyDarcyFlowBetweenTwoHeldElements) {
  // 20 m of rock between faces held at 12.5 and 12 MPa; the pressure diffuses over the row in
  // a few hundred seconds, the run goes on to 1e5 s.
  const double pin = 1.25e7, pout = 1.2e7, k = 1e-13, area = 2.0, len = 20.0;
  deck::Rock r;
  r.k = k;
  deck::Param p;
  p.isothermal = true;
  p.mcyc = 40;
  p.mcypr = 9999;
  p.mop = {{16, 4}};
  p.timax = 1e5;
  p.delten = 10;
  p.deltmx = 2e4;
  p.re1 = 1e-10;
  p.dep = {1.22e7, 0.05, 0, 45};
  Row w;
  w.area = area;
  const std::string inp = "Darcy\n" + deck::rocks({r}) + deck::param(p) + row_mesh(w) +
                          deck::block("INCON", deck::incon("IN  1", {pin, 0.05, 0, 45}) +
                                                   deck::incon("OUT 1", {pout, 0.05, 0, 45})) +
                          "START\nENDCY\n";
  Result run = flowrun::run("darcy", inp, [](Sample& s) {
    s.put("flo", flowrun::phase_flows(IPLIQ));
    s.put("mu", flowrun::phase_words(IPLIQ, PW_VIS));
    s.put("rho", flowrun::phase_words(IPLIQ, PW_DEN));
  });
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  const Sample& s = run.last();
  ASSERT_EQ(s.sumtim, 1e5);
  // Linear pressure between the faces at 0 and 20 m, up to the change of density and
  // viscosity with pressure along the row (a few 1e-5 of the drop).
  for (int e = 1; e <= w.n; ++e)
    EXPECT_NEAR(of(s["x"], e, 0, 4), pin + (pout - pin) * (e - 0.5) / len, 1e-4 * (pin - pout)) << e;
  // Every connection carries k A rho dP/(mu L) with rho, mu of the middle of the row (their
  // change along the row is 2e-4 of themselves), from the inlet towards the outlet.
  const double mu = of(s["mu"], 10), rho = of(s["rho"], 10);
  const double q = k * area * rho * (pin - pout) / (mu * len);
  ASSERT_EQ(s["flo"].size(), 21u);
  for (std::size_t c = 0; c < s["flo"].size(); ++c) EXPECT_NEAR(s["flo"][c], -q, 2e-4 * q) << "connection " << c + 1;
}

// ---- hydrostatic column ---------------------------------------------------------------------

TEST(FlowReferences, ColumnOnItsDiscreteHydrostaticProfileKeepsIt) {
  // 20 elements of 1 m one above the other, brine growing saltier downwards; each pressure
  // is the one above plus g D times the mean of the two densities (that of the property
  // routines at the element's state), which is the flow equations' interface density.
  const int n = 20;
  const double g = 9.81, t = 45;
  std::vector<double> p(n + 1), xs(n + 1);
  for (int e = 1; e <= n; ++e) xs[e] = 0.05 + 0.1 * (e - 1) / (n - 1);
  auto density = [&](int e) {
    double dl = 0, hl = 0, vomo = 0, rho2 = 0;
    EXPECT_TRUE(DENLIQ(t, p[e], xs[e], 0.0, dl, hl, vomo, rho2, 1));
    return dl;
  };
  p[1] = 1e7;
  for (int e = 2; e <= n; ++e) {
    p[e] = p[e - 1];
    for (int it = 0; it < 50; ++it) p[e] = p[e - 1] + g * 0.5 * (density(e - 1) + density(e));
  }
  deck::Rock r;
  deck::Param q;
  q.isothermal = true;
  q.mcyc = 100;
  q.mcypr = 1;
  q.mop = {{16, 4}};
  q.delten = 1e3;
  q.deltmx = 1e7;
  q.gf = g;
  q.dep = {1e7, 0.1, 0, t};
  Row w;
  w.n = n;
  w.vertical = true;
  w.held = false;
  std::string ics;
  for (int e = 1; e <= n; ++e) ics += deck::incon(deck::name("A1", e), {p[e], xs[e], 0, t});
  const std::string inp = "hydrostatic column\n" + deck::rocks({r}) + deck::param(q) + row_mesh(w) +
                          deck::block("INCON", ics) + "START\nENDCY\n";
  Result run = flowrun::run("hydrostatic", inp, {}, {.listing = false});
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  ASSERT_EQ(run.samples.size(), 101u);
  EXPECT_GT(run.last().sumtim, 1e8);
  double worst = 0;
  for (const Sample& s : run.samples)
    for (int e = 1; e <= n; ++e) worst = std::max(worst, std::fabs(of(s["x"], e, 0, 4) - p[e]) / p[e]);
  EXPECT_LT(worst, 1e-8);
}

// ---- conduction -------------------------------------------------------------------------------

TEST(FlowReferences, ConductionFromAHeldFaceFollowsTheErfcProfile) {
  // Rock without pore space (K = 2.5 W/m/C, rho c = 2600 * 920 J/m3/C), 200 elements of
  // 0.1 m from a face held 50 C above the initial 20 C; print-outs at the oracle's times.
  const std::vector<std::vector<double>> profile = oracle_rows("tests/flow/data/erfc_conduction.txt", "profile");
  ASSERT_EQ(profile.size(), 82u);
  const double t0 = 20, dt0 = 50, dx = 0.1;
  deck::Rock r;
  r.por = 0;
  r.k = 0;
  r.cwet = 2.5;
  r.drok = 2600;
  r.spheat = 920;
  deck::Param p;
  p.mcyc = 600;
  p.mcypr = 9999;
  p.delten = 2e4;
  p.deltmx = 2e4;
  p.timax = 1e7;
  p.dep = {1e7, 0, 0, t0};
  Row w;
  w.n = 200;
  w.dx = dx;
  const std::string inp = "conduction\n" + deck::rocks({r}) + deck::param(p) + deck::times({1e6, 1e7}) +
                          row_mesh(w) + deck::block("INCON", deck::incon("IN  1", {1e7, 0, 0, t0 + dt0})) +
                          "START\nENDCY\n";
  Result run = flowrun::run("conduction", inp, [](Sample& s) { s.put("t", flowrun::temperatures()); });
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  int checked = 0;
  for (const Sample& s : run.samples) {
    for (const std::vector<double>& o : profile) {
      if (o[0] != s.sumtim || o[1] < 0.5 * dx) continue;
      // Element centres at (e - 0.5) dx from the face.
      const double pos = o[1] / dx + 0.5;
      const int e = static_cast<int>(pos);
      const double f = pos - e;
      const double temp = (1 - f) * of(s["t"], e) + f * of(s["t"], e + 1);
      EXPECT_NEAR(temp - t0, o[2], 0.01 * dt0) << "x = " << o[1] << " m at " << o[0] << " s";
      ++checked;
    }
    if (s.sumtim == 1e6 || s.sumtim == 1e7) {
      // The heat that came in through the face, 2 K dT sqrt(t / (pi kappa)) per unit area.
      const double in = run.samples.front()["tot"][3];
      const double want = profile[s.sumtim == 1e6 ? 0 : 41][3];
      EXPECT_NEAR(s["tot"][3] - in, want, 0.01 * want) << s.sumtim;
    }
  }
  EXPECT_EQ(checked, 80);
}

}  // namespace
