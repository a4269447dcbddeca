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

namespace test_flow_references {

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

/// A row of n elements of length dx along x, named A1  1 ..., connected with ISOX 1 (or 3
/// with beta 1 going down when vertical), between the held elements IN  1 and OUT 1 at its
/// two ends when asked (inactive: they come last, the first of them of volume 0).
struct Row {
  int n = 20;
  double dx = 1, area = 1;
  bool vertical = false, held_in = true, held_out = true;
  std::string mat = "SAND1";
};
std::string row_mesh(const Row& w) {
  std::string els, cons;
  const int isox = w.vertical ? 3 : 1;
  const double beta = w.vertical ? 1.0 : 0.0;
  for (int k = 1; k <= w.n; ++k) {
    const double c = (k - 0.5) * w.dx;
    els +=
        deck::element(deck::name("A1", k), w.mat, w.dx * w.area, w.vertical ? 0 : c, 0, w.vertical ? -c : 0);
    if (k < w.n)
      cons += deck::connection(deck::name("A1", k), deck::name("A1", k + 1), isox, w.dx / 2, w.dx / 2, w.area,
                               beta);
  }
  if (w.held_in) {
    els += deck::element("IN  1", w.mat, 0.0);
    cons = deck::connection("IN  1", "A1  1", isox, 0.0, w.dx / 2, w.area, beta) + cons;
  }
  if (w.held_out) {
    els += deck::element("OUT 1", w.mat, 0.0);
    cons += deck::connection(deck::name("A1", w.n), "OUT 1", isox, w.dx / 2, 0.0, w.area, beta);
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
  for (std::size_t c = 0; c < s["flo"].size(); ++c)
    EXPECT_NEAR(s["flo"][c], -q, 2e-4 * q) << "connection " << c + 1;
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
  w.held_in = w.held_out = false;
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
  const std::vector<std::vector<double>> profile =
      oracle_rows("tests/flow/data/erfc_conduction.txt", "profile");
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
  w.held_out = false;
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

// ---- heat exchange with confining beds --------------------------------------------------------

TEST(FlowReferences, HeatLostToConfiningBedsFollowsConductionIntoAHalfSpace) {
  // One element 50 C above beds of K = 2.5 W/m/C, rho c = 2600 * 920 J/m3/C (the rock of
  // the last element, which holds the beds' temperature); its heat capacity is so large
  // that its temperature falls by less than 1 %: the heat through 1 m2 is then within 1 % of
  // 2 K dT sqrt(t / (pi kappa)). The semi-analytical method of the exchange gives some 3 %
  // less, and more with steps that are not short against the time (here 2e4 s at most). The
  // steps converge on a residual of 1e-10 of the element's energy (the heat loss of one step
  // is below the default 1e-5 of it).
  const std::vector<std::vector<double>> profile =
      oracle_rows("tests/flow/data/erfc_conduction.txt", "profile");
  deck::Rock hot, bed;
  hot.name = "HOT1 ";
  hot.drok = 1e6;
  hot.spheat = 1000;
  hot.por = 0.01;
  hot.k = 0;
  bed.name = "BED1 ";
  bed.por = 0.01;
  bed.k = 0;
  bed.cwet = 2.5;
  bed.drok = 2600;
  bed.spheat = 920;
  deck::Param p;
  p.mcyc = 1000;
  p.mcypr = 9999;
  p.mop = {{15, 1}, {16, 4}};
  p.delten = 1e3;
  p.deltmx = 2e4;
  p.timax = 1e7;
  p.re1 = 1e-10;
  p.dep = {1e7, 0, 0, 40};
  const std::string inp =
      "heat exchange\n" + deck::rocks({hot, bed}) + deck::param(p) + deck::times({1e6, 1e7}) +
      deck::block("ELEME",
                  deck::element("A1  1", "HOT1 ", 1.0, 0, 0, 0, 1.0) + deck::element("REF 1", "BED1 ", 0.0)) +
      deck::block("CONNE", "") + deck::block("INCON", deck::incon("A1  1", {1e7, 0, 0, 90})) +
      "START\nENDCY\n";
  Result run = flowrun::run("qloss", inp, [](Sample& s) { s.put("t", flowrun::temperatures()); });
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  int checked = 0;
  for (const Sample& s : run.samples) {
    if (s.sumtim != 1e6 && s.sumtim != 1e7) continue;
    const double lost = run.samples.front()["tot"][3] - s["tot"][3];
    const double want = profile[s.sumtim == 1e6 ? 0 : 41][3];
    EXPECT_LT(lost, want) << s.sumtim;
    EXPECT_GT(lost, 0.95 * want) << s.sumtim;
    EXPECT_GT(of(s["t"], 1), 89.5) << "the element kept its temperature";
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

// ---- Theis line source ------------------------------------------------------------------------

/// E1(u) from the oracle table (u from 1e-6 to 10, 20 points a decade), interpolated in ln u.
double e1(double u) {
  static const std::vector<std::vector<double>> t = [] {
    std::ifstream f(testutil::source_path("tests/flow/data/theis_e1.txt"));
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(f, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream in(line);
      double a = 0, b = 0;
      if (in >> a >> b) rows.push_back({a, b});
    }
    return rows;
  }();
  EXPECT_GE(u, t.front()[0]);
  EXPECT_LE(u, t.back()[0]);
  std::size_t i = 1;
  while (i + 1 < t.size() && t[i][0] < u) ++i;
  const double f = std::log(u / t[i - 1][0]) / std::log(t[i][0] / t[i - 1][0]);
  return (1 - f) * t[i - 1][1] + f * t[i][1];
}

TEST(FlowReferences, WaterInjectionAroundAWellFollowsTheTheisLineSource) {
  // 1 kg/s of water into the innermost ring of a 10 m layer (rings of 0.1 m from the well
  // radius 0.1 m to 1.1 m, then growing logarithmically to 1 km and to 100 km) of water at 10 MPa, 45 deg C;
  // k = 1e-13 m2, porosity 0.2, pore compressibility 1e-9 /Pa.
  const double k = 1e-13, h = 10, phi = 0.2, cr = 1e-9, rate = 1.0, p0 = 1e7;
  deck::Rock r;
  r.k = k;
  r.por = phi;
  r.compr = cr;
  deck::Param p;
  p.isothermal = true;
  p.mcyc = 1000;
  p.mcypr = 9999;
  p.mop = {{16, 4}};
  p.delten = 1;
  p.deltmx = 200;  // the implicit steps lag a pressure rising as ln t by some dt/(2t) of its slope
  p.timax = 1e5;
  p.re1 = 1e-8;
  p.dep = {p0, 0, 0, 45};
  const std::string inp = "Theis\n" + deck::rocks({r}) + deck::param(p) + deck::times({1e4, 1e5}) +
                          deck::rz2d(0.1, 10, 0.1, 100, 1e3, 40, 1e5, h) +
                          deck::block("GENER", deck::source("A1  1", "INJ 1", "COM1", rate)) +
                          "START\nENDCY\n";
  Result run = flowrun::run("theis", inp, [](Sample& s) {
    s.put("r", std::vector<double>(ELEMTAB.XC.at(1), ELEMTAB.XC.at(1) + DIMS.NEL));
    s.put("mu", flowrun::phase_words(IPLIQ, PW_VIS));
    s.put("rho", flowrun::phase_words(IPLIQ, PW_DEN));
  });
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  std::vector<const Sample*> at;
  for (const Sample& s : run.samples)
    if (s.sumtim == 1e4 || s.sumtim == 1e5) at.push_back(&s);
  ASSERT_EQ(at.size(), 2u);
  const Sample& late = *at[1];
  const std::vector<double>& rad = late["r"];
  const i64 nel = static_cast<i64>(rad.size());
  // The run's water: viscosity and density at the well, compressibility from the density
  // change between the well and the far rings.
  const double mu = of(late["mu"], 1), rho = of(late["rho"], 1);
  const double cw =
      std::log(rho / of(late["rho"], nel)) / (of(late["x"], 1, 0, 4) - of(late["x"], nel, 0, 4));
  EXPECT_GT(cw, 3e-10);
  EXPECT_LT(cw, 6e-10);
  const double ct = cr + cw, q = rate / rho;
  auto theis = [&](double rr, double t) {
    return q * mu / (4 * M_PI * k * h) * e1(phi * mu * ct * rr * rr / (4 * k * t));
  };
  // Late time (u < 0.01) from 1 m out: within 2 % of the line source.
  int checked = 0;
  for (i64 n = 1; n <= nel; ++n) {
    const double rr = of(rad, n), u = phi * mu * ct * rr * rr / (4 * k * late.sumtim);
    if (rr < 1 || u > 0.01) continue;
    const double dp = of(late["x"], n, 0, 4) - p0;
    EXPECT_NEAR(dp, theis(rr, late.sumtim), 0.02 * theis(rr, late.sumtim)) << "r = " << rr;
    ++checked;
  }
  EXPECT_GT(checked, 40);
  // Self-similar in r^2/t: the rise at r and 1e4 s is the rise at r sqrt(10) and 1e5 s
  // (interpolated in ln r between rings), from 0.5 m out to where it has fallen to 1 % of
  // the rise at the well.
  const Sample& early = *at[0];
  const double top = of(early["x"], 1, 0, 4) - p0;
  int similar = 0;
  for (i64 n = 1; n <= nel; ++n) {
    const double ra = of(rad, n), dpa = of(early["x"], n, 0, 4) - p0;
    if (ra < 0.5 || dpa < 0.01 * top) continue;
    const double rb = ra * std::sqrt(10.0);
    i64 j = 1;
    while (j < nel && of(rad, j + 1) < rb) ++j;
    const double f = std::log(rb / of(rad, j)) / std::log(of(rad, j + 1) / of(rad, j));
    const double dpb = (1 - f) * (of(late["x"], j, 0, 4) - p0) + f * (of(late["x"], j + 1, 0, 4) - p0);
    EXPECT_NEAR(dpb, dpa, 0.01 * dpa) << "r = " << ra;
    ++similar;
  }
  EXPECT_GT(similar, 40);
}

// ---- Buckley-Leverett front ------------------------------------------------------------------

/// The front of the oracle's curve set at the viscosity ratio mug/mul (interpolated between
/// its ratios): the front saturation Sf and f'(Sf).
std::pair<double, double> bl_front(const std::string& curves, double ratio) {
  std::ifstream f(testutil::source_path("tests/flow/data/buckley_leverett.txt"));
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind(curves + " |", 0) != 0) continue;
    std::istringstream in(line.substr(curves.size() + 2));
    std::vector<double> v;
    std::string bar;
    double x = 0;
    while (in >> x) {
      v.push_back(x);
      in >> bar;
    }
    rows.push_back(v);
  }
  EXPECT_EQ(rows.size(), 12u) << curves;
  EXPECT_GE(ratio, rows.front()[0]);
  EXPECT_LE(ratio, rows.back()[0]);
  std::size_t i = 1;
  while (i + 1 < rows.size() && rows[i][0] < ratio) ++i;
  const double w = (ratio - rows[i - 1][0]) / (rows[i][0] - rows[i - 1][0]);
  return {(1 - w) * rows[i - 1][1] + w * rows[i][1], (1 - w) * rows[i - 1][3] + w * rows[i][3]};
}

TEST(FlowReferences, InjectedCo2MovesItsFrontAtTheBuckleyLeverettSpeed) {
  // 200 blocks of 1 m, water saturated with CO2 at 20 MPa and 40 deg C (two-phase with a
  // vanishing gas saturation), no capillarity, no gravity; CO2 injected into the first
  // block, the last one opens to a held element. Corey curves (Slr 0.3, Sgr 0.05).
  const int n = 200;
  const double phi = 0.2, area = 1;
  deck::Rock r;
  r.por = phi;
  r.k = 1e-11;
  r.irp = 3;
  r.rp = {0.3, 0.05};
  r.icp = 1;
  r.cp = {0, 0, 1};
  deck::Param p;
  p.isothermal = true;
  p.mcyc = 1000;
  p.mcypr = 9999;
  p.mop = {{16, 4}};
  p.delten = 10;
  p.deltmx = 2e3;
  p.timax = 1e6;
  p.dep = {2e7, 0, 10, 40};
  Row w;
  w.n = n;
  w.area = area;
  w.held_in = false;
  const std::string inp = "Buckley-Leverett\n" + deck::rocks({r}) + deck::param(p) + deck::times({5e5, 1e6}) +
                          row_mesh(w) + deck::block("GENER", deck::source("A1  1", "INJ 1", "COM3", 6e-3)) +
                          "START\nENDCY\n";
  Result run = flowrun::run("buckley", inp, [](Sample& s) {
    s.put("sg", flowrun::phase_words(IPGAS, PW_SAT));
    s.put("mug", flowrun::phase_words(IPGAS, PW_VIS));
    s.put("mul", flowrun::phase_words(IPLIQ, PW_VIS));
    std::vector<double> vol;
    for (i64 e = 1; e <= DIMS.NELA; ++e)
      vol.push_back(ELEMTAB.PHI(e) * ELEMTAB.EVOL(e) * par_word(e, 1, IPGAS, PW_SAT));
    s.put("vg", vol);
  });
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  int checked = 0;
  for (const Sample& s : run.samples) {
    if (s.sumtim != 5e5 && s.sumtim != 1e6) continue;
    const double ratio = of(s["mug"], 1) / of(s["mul"], n);
    const auto [sf, slope] = bl_front("corey slr=0.30 sgr=0.05", ratio);
    double vg = 0;
    for (double v : s["vg"]) vg += v;
    const double xf = slope * vg / (area * phi);
    // The run's front: where the gas saturation, coming from downstream, first reaches half
    // the front saturation (between block centres at (e - 0.5) m).
    int e = n;
    while (e > 1 && of(s["sg"], e) < 0.5 * sf) --e;
    ASSERT_LT(e, n) << "the front left the column";
    const double a = of(s["sg"], e), b = of(s["sg"], e + 1);
    const double x = e - 0.5 + (a - 0.5 * sf) / (a - b);
    EXPECT_NEAR(x, xf, 2.0) << "at " << s.sumtim << " s, Sf " << sf << ", f'(Sf) " << slope;
    EXPECT_GT(x, 40.0);
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

}  // namespace test_flow_references
