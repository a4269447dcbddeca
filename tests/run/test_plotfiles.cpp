/// The flow plot files "flowdata.tec" and "flowvector.tec": against the texts the layouts
/// give, loaded as Tecplot ASCII point zones, the vectors of a uniform 1-D flow, zone counts
/// that match the records, values too small for the exponent field, and restarted runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/gridlists.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "run/input_fixture.hpp"
#include "run/out.hpp"
#include "run/out_fixture.hpp"
#include "run/rfile.hpp"

namespace test_plotfiles {

using outfix::Config;

Config plot_config() {
  Config c;
  c.kdata = 14;
  c.plot_mesh = true;
  c.ioutpt = 1;
  c.nxp = 17;
  c.nyp = 5;
  c.nzp = 2;
  return c;
}

/// A Tecplot ASCII file of point zones as a reader sees it.
struct Zone {
  double time = 0;
  long i = 0, j = 0, k = 0;
  std::vector<std::vector<double>> records;
};
struct Tecplot {
  std::string title;
  std::vector<std::string> variables;
  std::vector<Zone> zones;
  std::string error;  ///< what a reader would refuse ("" when it loads)
};

/// Parse the numbers of a record; false when a token is not a whole number.
bool numbers(const std::string& line, std::vector<double>& out) {
  std::istringstream s(line);
  std::string tok;
  while (s >> tok) {
    char* end = nullptr;
    double v = std::strtod(tok.c_str(), &end);
    if (end == tok.c_str() || *end != '\0') return false;
    out.push_back(v);
  }
  return true;
}

/// The texts in double quotes of a line.
std::vector<std::string> quoted_texts(const std::string& line) {
  std::vector<std::string> out;
  for (std::size_t a = line.find('"'); a != std::string::npos; a = line.find('"', a + 1)) {
    std::size_t b = line.find('"', a + 1);
    if (b == std::string::npos) break;
    out.push_back(line.substr(a + 1, b - a - 1));
    a = b;
  }
  return out;
}

/// A zone line: "Zone T= " and the time in ES14.8 with " sec" in quotes, the counts in I8.
bool zone_line(const std::string& l, Zone& z) {
  const std::string head = "Zone T= \"", sec = " sec\"", tail = " F=Point";
  if (l.size() != head.size() + 14 + sec.size() + 3 * 11 + tail.size()) return false;
  if (l.compare(0, head.size(), head) != 0 || l.compare(head.size() + 14, sec.size(), sec) != 0) return false;
  std::size_t at = head.size() + 14 + sec.size();
  long* counts[] = {&z.i, &z.j, &z.k};
  const char* names[] = {" I=", " J=", " K="};
  for (int n = 0; n < 3; ++n, at += 11) {
    if (l.compare(at, 3, names[n]) != 0) return false;
    *counts[n] = std::strtol(l.substr(at + 3, 8).c_str(), nullptr, 10);
  }
  z.time = std::strtod(l.substr(head.size(), 14).c_str(), nullptr);
  return l.compare(at, tail.size(), tail) == 0;
}

Tecplot load(const std::string& text) {
  Tecplot t;
  std::istringstream s(text);
  std::string line;
  auto refuse = [&t](const std::string& why) {
    t.error = why;
    return t;
  };
  if (!std::getline(s, line) || line.rfind("Title=\"", 0) != 0 || line.back() != '"') return refuse("no title line");
  t.title = line.substr(7, line.size() - 8);
  if (!std::getline(s, line) || line.rfind("Variables= ", 0) != 0) return refuse("no Variables line");
  t.variables = quoted_texts(line);
  while (std::getline(s, line)) {
    Zone z;
    if (!zone_line(line, z)) return refuse("not a zone line: " + line);
    for (long r = 0; r < z.i * z.j * z.k; ++r) {
      std::vector<double> v;
      if (!std::getline(s, line)) return refuse("zone ends early");
      if (!numbers(line, v)) return refuse("unreadable number in: " + line);
      if (v.size() != t.variables.size()) return refuse("record of " + std::to_string(v.size()) + " values");
      z.records.push_back(v);
    }
    t.zones.push_back(z);
  }
  return t;
}

/// OUT in plot mode, count times, a step apart.
void plot_steps(int count) {
  for (int k = 0; k < count; ++k) {
    if (k > 0) outfix::next_step();
    OUT();
  }
}

TEST(FlowPlotFiles, FilesMatchTheLayouts) {
  outfix::RunDir run("plot_exact");
  outfix::build(plot_config());
  ASSERT_TRUE(rfile_lists());
  plot_steps(2);
  for (const char* f : {"flowdata.tec", "flowvector.tec"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(outfix::first_difference(run.file(f), outfix::expected(f)), "");
  }
  // flow.out holds only the diffusive flows and the source table, without a closing rule.
  EXPECT_EQ(outfix::first_difference(run.file("flow.out"), outfix::expected("listing_plot.txt")), "");
}

TEST(FlowPlotFiles, FilesLoadAsPointZones) {
  struct Case {
    const char* what;
    i64 ioutpt, nxp, nyp, nzp;
    i64 nxp_after;  ///< NXP changed after the set-up built the output order (0: kept)
    long data_records, data_i, data_j, data_k, vec_i, vec_j, vec_k;
  };
  const Case cases[] = {
      {"output order of the grid", 1, 17, 5, 2, 0, 170, 17, 5, 2, 17, 5, 2},
      {"grid counts that do not cover the mesh", 0, 10, 3, 1, 0, 170, 170, 1, 1, 170, 1, 1},
      {"an output order shorter than the mesh", 1, 17, 5, 2, 15, 150, 15, 5, 2, 170, 1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    outfix::RunDir run("plot_load");
    Config c = plot_config();
    c.ioutpt = k.ioutpt;
    c.nxp = k.nxp;
    c.nyp = k.nyp;
    c.nzp = k.nzp;
    outfix::build(c);
    ASSERT_TRUE(rfile_lists());
    if (k.nxp_after) OPTIONS.NXP = k.nxp_after;
    plot_steps(2);
    Tecplot data = load(run.file("flowdata.tec"));
    Tecplot vec = load(run.file("flowvector.tec"));
    ASSERT_EQ(data.error, "");
    ASSERT_EQ(vec.error, "");
    EXPECT_EQ(data.title, "QUARVENTIS V4.13omp : flowdata.tec: P,T,SAT & Other Variables");
    EXPECT_EQ(vec.title,
              "QUARVENTIS V4.13omp : flowvector.tec: Liq & Gas Fluxes (kg/s/m^2), Pore Velocities (m/s), & Heat "
              "Fluxes (J/s/m2)");
    EXPECT_EQ(data.variables.size(), 3u + 25u);
    EXPECT_EQ(vec.variables.size(), 3u + 28u);
    ASSERT_EQ(data.zones.size(), 2u);
    ASSERT_EQ(vec.zones.size(), 2u);
    for (const Zone& z : data.zones) {
      EXPECT_EQ(static_cast<long>(z.records.size()), k.data_records);
      EXPECT_EQ((std::vector<long>{z.i, z.j, z.k}), (std::vector<long>{k.data_i, k.data_j, k.data_k}));
    }
    for (const Zone& z : vec.zones)
      EXPECT_EQ((std::vector<long>{z.i, z.j, z.k}), (std::vector<long>{k.vec_i, k.vec_j, k.vec_k}));
    EXPECT_DOUBLE_EQ(data.zones[0].time, 7.8894e7);
    EXPECT_DOUBLE_EQ(data.zones[1].time, 7.8894e7 + 8.64e4);
  }
}

TEST(FlowPlotFiles, ValuesTooSmallForTheExponentFieldAreZero) {
  // Element 3 has a gas relative permeability of 1e-120, element 10 a salt saturation of
  // 1e-120, connection 24 a heat flow of 1e-120: the listing keeps the Fortran form, the
  // plot files write 0.
  outfix::RunDir run("plot_tiny");
  Config c = plot_config();
  c.ioutpt = 0;
  outfix::build(c);
  ASSERT_TRUE(rfile_lists());
  OUT();
  std::string data = run.file("flowdata.tec");
  EXPECT_EQ(data.find("-120"), std::string::npos);
  Tecplot t = load(data);
  ASSERT_EQ(t.error, "");
  EXPECT_EQ(t.zones[0].records[2][3 + 16], 0.0) << "Krel_Gas of element 3";
  EXPECT_EQ(t.zones[0].records[9][3 + 4], 0.0) << "SatSalt of element 10";
  EXPECT_EQ(run.file("flowvector.tec").find("-120"), std::string::npos);
}

TEST(FlowPlotFiles, UniformColumnFlux) {
  // Ten equal blocks along x, a liquid flux q = 0.3 kg/s/m2 in +x (from each connection's
  // first element to its second, so FLO < 0), pore velocity 2e-5 m/s; elements 11 and 12
  // are joined by a connection that carries nothing.
  outfix::RunDir run("plot_column");
  Config c;
  c.kdata = 4;
  outfix::build(c);
  DIMS.NEL = DIMS.NELA = 12;
  DIMS.NCON = 10;
  const double q = 0.3, u = 2e-5, area = 2.0;
  for (i64 n = 1; n <= 12; ++n) {
    ELEMTAB.XC(n) = n <= 10 ? n : 0;
    ELEMTAB.YC(n) = n <= 10 ? 0 : n - 6;
    ELEMTAB.ZC(n) = 0;
  }
  for (i64 c2 = 1; c2 <= 10; ++c2) {
    CONNTAB.NEX1(c2) = c2 <= 9 ? c2 : 11;
    CONNTAB.NEX2(c2) = c2 <= 9 ? c2 + 1 : 12;
    CONNTAB.AREA(c2) = area;
    bool flowing = c2 <= 9;
    for (i64 p = 1; p <= 3; ++p) {
      FLOWRES.FLO(p + (c2 - 1) * 3) = flowing && p == 2 ? -q * area : 0;
      FLOWRES.VEL(p + (c2 - 1) * 3) = flowing && p == 2 ? -u : 0;
    }
    FLOWRES.FLOH(c2) = 0;
  }
  ASSERT_TRUE(rfile_lists());
  OUT();
  Tecplot t = load(run.file("flowvector.tec"));
  ASSERT_EQ(t.error, "");
  const std::vector<std::vector<double>>& r = t.zones.at(0).records;
  ASSERT_EQ(r.size(), 12u);
  for (i64 n = 1; n <= 10; ++n) {
    SCOPED_TRACE("element " + std::to_string(n));
    double share = n == 1 || n == 10 ? 0.5 : 1.0;
    const std::vector<double>& v = r[static_cast<std::size_t>(n - 1)];
    EXPECT_NEAR(v[3 + 0], share * q, 1e-6 * q) << "FluxLiq";
    EXPECT_NEAR(v[3 + 1], share * q, 1e-6 * q) << "FluxLiq_x points along the flow";
    EXPECT_EQ(v[3 + 2], 0.0);
    EXPECT_EQ(v[3 + 3], 0.0);
    EXPECT_NEAR(v[3 + 4], share * u, 1e-6 * u) << "PorVelLiq";
    EXPECT_NEAR(v[3 + 5], share * u, 1e-6 * u);
    EXPECT_EQ(v[3 + 8], 0.0) << "FluxGas";
    EXPECT_EQ(v[3 + 24], 0.0) << "HeatFlux";
  }
  for (std::size_t n = 10; n < 12; ++n)
    for (std::size_t j = 3; j < r[n].size(); ++j) EXPECT_EQ(r[n][j], 0.0) << "element " << n + 1 << " value " << j;
}

TEST(FlowPlotFiles, RestartedRunAppendsNewRunReplaces) {
  outfix::RunDir run("plot_restart");
  auto counts = [&](const char* f) {
    std::string t = run.file(f);
    long titles = 0, zones = 0;
    for (std::size_t p = 0; (p = t.find("Title=", p)) != std::string::npos; ++p) ++titles;
    for (std::size_t p = 0; (p = t.find("Zone T=", p)) != std::string::npos; ++p) ++zones;
    EXPECT_EQ(load(t).error, "") << f;
    return std::vector<long>{titles, zones};
  };
  auto new_process = [] {
    fio::close(UNIT_FLOWDATA);
    fio::close(UNIT_FLOWVEC);
    OUTSTATE = FlowOutState{};
  };
  Config c = plot_config();
  c.kcyc = 1;
  outfix::build(c);
  ASSERT_TRUE(rfile_lists());
  plot_steps(2);
  EXPECT_EQ(counts("flowdata.tec"), (std::vector<long>{1, 2}));
  // A run that continues the restart record of step 2: its steps append zones.
  new_process();
  STEPSTATE.KCYC = 3;
  STEPSTATE.KC = 1;
  plot_steps(2);
  EXPECT_EQ(counts("flowdata.tec"), (std::vector<long>{1, 4}));
  EXPECT_EQ(counts("flowvector.tec"), (std::vector<long>{1, 4}));
  // A new run starts the files anew.
  new_process();
  STEPSTATE.KCYC = STEPSTATE.KC = 1;
  plot_steps(1);
  EXPECT_EQ(counts("flowdata.tec"), (std::vector<long>{1, 1}));
  EXPECT_EQ(counts("flowvector.tec"), (std::vector<long>{1, 1}));
  // A restarted run without files of its own heads the files it creates.
  new_process();
  std::remove((run.dir + "/flowdata.tec").c_str());
  STEPSTATE.KCYC = 9;
  STEPSTATE.KC = 1;
  plot_steps(1);
  EXPECT_EQ(counts("flowdata.tec"), (std::vector<long>{1, 1}));
  EXPECT_EQ(counts("flowvector.tec"), (std::vector<long>{1, 2}));
}

TEST(FlowPlotFiles, SetUpBuildsConnectionListsInEveryPlotMode) {
  using namespace inputfix;
  const std::string rocks = "ROCKS\n" + A("SAND1", 5) + I(0, 5) + E(2600.) + E(0.3) + E(1e-12) + E(1e-12) + E(1e-12) +
                            E(2.5) + E(920.) + "\n\n";
  auto elem = [](const std::string& n, double x) {
    return A(n, 5) + I(0, 5) + I(0, 5) + A("SAND1", 5) + E(1.0) + E(0.) + E(0.) + E(x) + E(0.) + E(0.) + "\n";
  };
  const std::string mesh = "ELEME\n" + elem("A11 1", 0.5) + elem("A11 2", 1.5) + "\nCONNE\n" + A("A11 1", 5) +
                           A("A11 2", 5) + I(0, 5) + I(0, 5) + I(0, 5) + I(1, 5) + E(0.5) + E(0.5) + E(1.0) +
                           E(0.) + "\n\n";
  for (i64 kdata : {3, 4, 9, 14, 24, 13}) {
    SCOPED_TRACE("KDATA = " + std::to_string(kdata));
    static GridLists zero;
    GRIDLISTS = zero;
    std::string param = "PARAM\n" + I(0, 2) + I(kdata, 2) + "\n\n\n" + E(1e5, 20) + E(0, 20) + E(0, 20) + E(20, 20) + "\n";
    run_setup(rocks + param + mesh + "START\nENDCY\n");
    ASSERT_EQ(ERRCNT, 0) << file("flow.out");
    bool plot = kdata % 10 >= 4;
    EXPECT_EQ(GRIDLISTS.NCSLOT(1), plot ? 1 : 0);
    EXPECT_EQ(GRIDLISTS.NCSLOT(2), plot ? 1 : 0);
    EXPECT_DOUBLE_EQ(GRIDLISTS.CDIR(1, 1), plot ? -0.5 : 0.0);
  }
}

}  // namespace test_plotfiles
