/// Whole runs of the flow output: the print-out of KDATA 3 (element, connection, diffusion,
/// second element and source tables) and the plot files of KDATA 4 hold the state the run
/// reached; the time series get one row per step; a run that continues a restart appends to
/// the time series and the plot files so that they read as those of one run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/flowres.hpp"
#include "common/gentab.hpp"
#include "common/secpar.hpp"
#include "flow_deck.hpp"
#include "flow_run.hpp"
#include "support/testutil.hpp"

namespace test_flow_output_runs {

using flowrun::of;
using flowrun::Result;
using flowrun::Sample;

constexpr int NEL = 6;

/// A row of six elements of 1 m3 along x, CO2 (and heat) injected into the first, the last
/// opening to a held element; brine at 12 MPa, 45 deg C. Print-outs at 1e3 and 1e4 s; the
/// FOFT, COFT and GOFT lists; steps 1, 2, 4, ... up to 256 s.
std::string row(int kdata, int nb, int mcyc, double delten = 1, const std::string& extra = "") {
  deck::Rock r = deck::two_phase_rock();
  r.k = 1e-12;
  deck::Param p;
  p.nb = nb;
  p.kdata = kdata;
  p.mcyc = mcyc;
  p.mcypr = 9999;
  p.mop = {{16, 9}};
  p.delten = delten;
  p.deltmx = 256;
  p.timax = 1e5;
  p.re1 = 1e-11;
  p.dep = {1.2e7, 0.1, 0, 45};
  std::string els, cons;
  for (int k = 1; k <= NEL; ++k) {
    els += deck::element(deck::name("A1", k), "SAND1", 1.0, k - 0.5, 0, -1);
    cons += deck::connection(deck::name("A1", k), k < NEL ? deck::name("A1", k + 1) : "OUT 1", 1, 0.5,
                             k < NEL ? 0.5 : 0, 1.0);
  }
  els += deck::element("OUT 1", "SAND1", 0.0, NEL, 0, -1);
  std::string s = "output runs\n" + deck::rocks({r}) + deck::param(p) + deck::times({1e3, 1e4});
  if (nb == 8)
    s += "DIFFU\n1.0000E-051.0000E-090.0000E+00\n"
         "0.0000E+001.0000E-090.0000E+00\n1.0000E-052.0000E-090.0000E+00\n";
  s += deck::block("ELEME", els) + deck::block("CONNE", cons) +
       deck::block("GENER", deck::source("A1  1", "INJ 1", "COM3", 2e-2, 3e5) +
                                deck::source("A1  2", "HOT 1", "HEAT", 50)) +
       deck::list("FOFT ", {"A1  1", "A1  4"}) + deck::list("COFT ", {"A1  1A1  2", "A1  6OUT 1"}) +
       deck::list("GOFT ", {"A1  1"}) + extra + "START\nENDCY\n";
  return s;
}

/// What a print-out is checked against: the state, the flows and the sources.
void state_probe(Sample& s) {
  for (i64 ip : {IPGAS, IPLIQ, IPSOL}) s.put("sat" + std::to_string(ip), flowrun::phase_words(ip, PW_SAT));
  s.put("t", flowrun::temperatures());
  s.put("dg", flowrun::phase_words(IPGAS, PW_DEN));
  s.put("dl", flowrun::phase_words(IPLIQ, PW_DEN));
  s.put("flo1", flowrun::phase_flows(IPGAS));
  s.put("flo2", flowrun::phase_flows(IPLIQ));
  s.put("floh", std::vector<double>(FLOWRES.FLOH.at(1), FLOWRES.FLOH.at(1) + DIMS.NCON));
  std::vector<double> flod;
  for (i64 j = 1; j <= DIMS.NK * DIMS.NPH * DIMS.NCON; ++j) flod.push_back(FLOWRES.FLOD(j));
  s.put("flod", flod);
  s.put("grate", std::vector<double>(GENTAB.GRATE.at(1), GENTAB.GRATE.at(1) + DIMS.NOGN));
}

/// A real in Fortran E or ES form, also with a three-digit exponent without the letter.
double fortran_real(const std::string& f) {
  std::string t = f;
  while (!t.empty() && t.front() == ' ') t.erase(t.begin());
  const std::size_t e = t.find_first_of("eE");
  if (e == std::string::npos) {
    const std::size_t s = t.find_last_of("+-");
    if (s != std::string::npos && s > 0) t.insert(s, "E");
  }
  return std::stod(t);
}

/// Fields of a fixed-column line: [start, width) pairs.
std::vector<double> fields(const std::string& line, std::size_t first, std::size_t width, int count) {
  std::vector<double> v;
  for (int k = 0; k < count; ++k) v.push_back(fortran_real(line.substr(first + k * width, width)));
  return v;
}

/// The lines of flow.out from the last line containing mark on.
std::vector<std::string> after_last(const std::vector<std::string>& ls, const std::string& mark) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < ls.size(); ++k)
    if (ls[k].find(mark) != std::string::npos) at = k;
  return std::vector<std::string>(ls.begin() + static_cast<long>(at), ls.end());
}

/// Rows of a table: the lines after the heading containing head, from the first line whose
/// text starts (after the first column) with an element name, for n rows.
std::vector<std::string> table(const std::vector<std::string>& ls, const std::string& head,
                               const std::string& first, int n) {
  std::vector<std::string> rows;
  std::size_t k = 0;
  while (k < ls.size() && ls[k].find(head) == std::string::npos) ++k;
  while (k < ls.size() && ls[k].rfind(first, 0) != 0) ++k;
  for (; k < ls.size() && static_cast<int>(rows.size()) < n; ++k) rows.push_back(ls[k]);
  return rows;
}

TEST(FlowOutputRuns, PrintOutOfKdata3HoldsTheStateTheRunReached) {
  Result run = flowrun::run("kdata3", row(3, 8, 60), state_probe);
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  const Sample& s = run.last();
  ASSERT_EQ(s.sumtim, 1e4);
  ASSERT_GT(of(s["sat1"], 3), 0.05) << "the gas has spread";
  const std::vector<std::string> out =
      after_last(testutil::lines(run.dir + "/flow.out"), "OUTPUT DATA AFTER");
  ASSERT_FALSE(out.empty());
  EXPECT_NE(out[0].find("THE TIME IS  1.15741E-01 DAYS"), std::string::npos) << out[0];
  // Element table 1: P, T, SG, SS, ..., DG, DL of every element.
  const std::vector<std::string> e1 = table(out, "ELEM.  INDEX   P", " A1  1", NEL);
  ASSERT_EQ(e1.size(), static_cast<std::size_t>(NEL));
  for (int n = 1; n <= NEL; ++n) {
    const std::string& l = e1[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(l.substr(1, 5), deck::name("A1", n));
    EXPECT_NEAR(fortran_real(l.substr(13, 11)), of(s["x"], n, 0, 4), 5e-5 * of(s["x"], n, 0, 4)) << l;
    EXPECT_NEAR(fortran_real(l.substr(25, 6)), of(s["t"], n), 0.006) << l;
    EXPECT_NEAR(fortran_real(l.substr(32, 11)), of(s["sat1"], n), 5e-5 * of(s["sat1"], n) + 1e-30) << l;
    EXPECT_NEAR(fortran_real(l.substr(115, 8)), of(s["dg"], n), 0.006) << l;
    EXPECT_NEAR(fortran_real(l.substr(125, 8)), of(s["dl"], n), 0.006) << l;
  }
  // Connection table: heat flow and the flows of the two phases.
  const std::vector<std::string> ct = table(out, "ELEM1  ELEM2  INDEX", " A1  1  A1  2", NEL);
  ASSERT_EQ(ct.size(), static_cast<std::size_t>(NEL));
  for (int c = 1; c <= NEL; ++c) {
    const std::string& l = ct[static_cast<std::size_t>(c - 1)];
    const std::vector<double> v = fields(l, 19, 13, 9);
    auto near = [](double a, double b) { return std::fabs(a - b) <= 5e-6 * std::fabs(b) + 1e-30; };
    EXPECT_TRUE(near(v[0], of(s["floh"], c))) << l;
    EXPECT_TRUE(near(v[5], of(s["flo1"], c))) << l;
    EXPECT_TRUE(near(v[6], of(s["flo2"], c))) << l;
  }
  // The diffusive flows (MOP(24) 0: all phases together in the aqueous slot).
  const std::vector<std::string> df = table(out, "MASS FLOW RATES (KG/S) FROM DIFFUSION", " A1  1", NEL);
  ASSERT_EQ(df.size(), static_cast<std::size_t>(NEL));
  for (int c = 1; c <= NEL; ++c)
    for (int k = 1; k <= 3; ++k) {
      const double want = s["flod"].at(static_cast<std::size_t>(k + 3 + (c - 1) * 9 - 1));
      const double got = fortran_real(df[static_cast<std::size_t>(c - 1)].substr(12 + 13 * (k - 1), 13));
      EXPECT_NEAR(got, want, 5e-6 * std::fabs(want) + 1e-30) << df[static_cast<std::size_t>(c - 1)];
    }
  EXPECT_NE(of(s["flod"], 1 * 9 - 3), 0.0) << "CO2 diffuses";
  // Element table 2: X2 and X3.
  const std::vector<std::string> e2 = table(out, "ELEM.  INDEX   X2", " A1  1", NEL);
  ASSERT_EQ(e2.size(), static_cast<std::size_t>(NEL));
  for (int n = 1; n <= NEL; ++n) {
    const std::vector<double> v = fields(e2[static_cast<std::size_t>(n - 1)], 12, 13, 2);
    EXPECT_NEAR(v[0], of(s["x"], n, 1, 4), 5e-6 * std::fabs(of(s["x"], n, 1, 4))) << n;
    EXPECT_NEAR(v[1], of(s["x"], n, 2, 4), 5e-6 * std::fabs(of(s["x"], n, 2, 4))) << n;
  }
  // Source table: the rates.
  const std::vector<std::string> st = table(out, "ELEMENT SOURCE INDEX", "  A1  1", 2);
  ASSERT_EQ(st.size(), 2u);
  EXPECT_EQ(st[0].substr(0, 31), "  A1  1   INJ 1         1      ");
  EXPECT_NEAR(fortran_real(st[0].substr(31, 12)), 2e-2, 1e-12);
  EXPECT_NEAR(fortran_real(st[1].substr(31, 12)), 50, 1e-9);
  // The time series: one row per step (the run ends after its 60 steps), the row of the
  // print-out's step with its pressures.
  for (const char* f : {"FOFT", "COFT", "GOFT"}) {
    const std::vector<std::string> ts = testutil::lines(run.dir + "/" + f);
    ASSERT_EQ(ts.size(), 60u) << f;
    for (std::size_t j = 0; j < ts.size(); ++j)
      EXPECT_EQ(std::stol(ts[j].substr(0, 7)), static_cast<long>(j + 1)) << f;
  }
  const std::string r = testutil::lines(run.dir + "/FOFT")[static_cast<std::size_t>(s.kcyc - 1)];
  EXPECT_EQ(std::stod(r.substr(10, 13)), 1e4) << r;
  EXPECT_NEAR(std::stod(r.substr(37, 12)), of(s["x"], 1, 0, 4), 5e-6 * of(s["x"], 1, 0, 4)) << r;
}

/// The zones of a Tecplot point file: each zone's time and records (numbers of each line).
struct Zone {
  double time = 0;
  long i = 0, j = 0, k = 0;
  std::vector<std::vector<double>> records;
};
std::vector<Zone> zones(const std::string& path, std::string& title, std::string& variables) {
  std::vector<Zone> z;
  const std::vector<std::string> ls = testutil::lines(path);
  if (ls.size() < 2) return z;
  title = ls[0];
  variables = ls[1];
  for (std::size_t k = 2; k < ls.size(); ++k) {
    if (ls[k].rfind("Zone T= ", 0) == 0) {
      Zone n;
      n.time = std::stod(ls[k].substr(9, 14));
      n.i = std::stol(ls[k].substr(31, 8));
      n.j = std::stol(ls[k].substr(42, 8));
      n.k = std::stol(ls[k].substr(53, 8));
      z.push_back(n);
      continue;
    }
    EXPECT_FALSE(z.empty()) << "a record before the first zone: " << ls[k];
    if (z.empty()) continue;
    std::istringstream in(ls[k]);
    std::vector<double> v;
    for (std::string w; in >> w;) v.push_back(std::stod(w));
    z.back().records.push_back(v);
  }
  return z;
}

TEST(FlowOutputRuns, PlotFilesOfKdata4HoldTheStateTheRunReached) {
  Result run = flowrun::run("kdata4", row(4, 6, 60), state_probe);
  ASSERT_EQ(run.status, 0) << run.file("console.txt");
  std::string title, vars;
  const std::vector<Zone> data = zones(run.dir + "/flowdata.tec", title, vars);
  EXPECT_EQ(title, "Title=\"QUARVENTIS V4.13omp : flowdata.tec: P,T,SAT & Other Variables\"");
  EXPECT_EQ(vars.rfind("Variables= \"X(m)\"", 0), 0u);
  std::string vtitle, vvars;
  const std::vector<Zone> vec = zones(run.dir + "/flowvector.tec", vtitle, vvars);
  // The first step and the two print times.
  ASSERT_EQ(data.size(), 3u);
  ASSERT_EQ(vec.size(), 3u);
  EXPECT_EQ(data[1].time, 1e3);
  EXPECT_EQ(data[2].time, 1e4);
  for (std::size_t z = 0; z < 3; ++z) {
    EXPECT_EQ(vec[z].time, data[z].time);
    for (const Zone* zz : {&data[z], &vec[z]}) {
      EXPECT_EQ(zz->i * zz->j * zz->k, NEL + 1);
      ASSERT_EQ(zz->records.size(), static_cast<std::size_t>(NEL + 1));
    }
    for (const auto& r : data[z].records) EXPECT_EQ(r.size(), 28u);
    for (const auto& r : vec[z].records) EXPECT_EQ(r.size(), 31u);
  }
  // The state of the last print-out: coordinates, P, T and SatGas of each element.
  const Sample& s = run.last();
  ASSERT_EQ(s.sumtim, 1e4);
  for (int n = 1; n <= NEL; ++n) {
    const std::vector<double>& r = data[2].records[static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(r[0], n - 0.5);
    EXPECT_EQ(r[2], -1.0);
    EXPECT_NEAR(r[3], of(s["x"], n, 0, 4), 1e-6 * of(s["x"], n, 0, 4)) << n;
    EXPECT_NEAR(r[4], of(s["t"], n), 1e-5 * of(s["t"], n)) << n;
    EXPECT_NEAR(r[5], of(s["sat1"], n), 1e-6 * of(s["sat1"], n) + 1e-30) << n;
  }
  // No element or connection table in the listing, but the source table.
  const std::string listing = run.file("flow.out");
  EXPECT_EQ(listing.find("ELEM.  INDEX   P"), std::string::npos);
  EXPECT_EQ(listing.find("ELEM1  ELEM2  INDEX"), std::string::npos);
  EXPECT_NE(listing.find("ELEMENT SOURCE INDEX"), std::string::npos);
}

TEST(FlowOutputRuns, RestartAppendsToTheTimeSeriesAndPlotFiles) {
  // A run of 24 steps, and one of 10 steps continued by a run of 14 in the same directory
  // from its SAVE: the time series and the plot files of the two read as those of the one.
  const int n = 24, k = 10;
  const std::vector<std::string> files = {"FOFT", "COFT", "GOFT", "flowdata.tec", "flowvector.tec"};
  Result full = flowrun::run("append-full", row(4, 6, n));
  ASSERT_EQ(full.status, 0) << full.file("console.txt");
  ASSERT_EQ(full.last().sumtim, 1e3) << "the print time falls in the second part";
  Result first = flowrun::run("append", row(4, 6, k));
  ASSERT_EQ(first.status, 0) << first.file("console.txt");
  ASSERT_EQ(first.last().sumtim, 0.0);
  std::vector<std::string> part;
  for (const std::string& f : files) part.push_back(first.file(f));
  // The continuation: SAVE as INCON, starting with the step the run proposed after step k
  // (steps 1, 2, ..., 256 and 256 again: the longest, cut to the print time by both runs).
  flowrun::Options o;
  o.dir = first.dir;
  o.files = {{"INCON", first.file("SAVE")}};
  Result second = flowrun::run("append", row(4, 6, n - k, 256), {}, o);
  ASSERT_EQ(second.status, 0) << second.file("console.txt");
  for (std::size_t j = 0; j < files.size(); ++j) {
    const std::string got = second.file(files[j]);
    EXPECT_EQ(got.substr(0, part[j].size()), part[j]) << files[j] << ": the first run's part kept";
    EXPECT_EQ(got, full.file(files[j])) << files[j];
  }
  // A new run in that directory (INCON without a restart record) replaces them.
  Result again = flowrun::run("append", row(4, 6, k), {}, {.files = {{"INCON", ""}}, .dir = first.dir});
  ASSERT_EQ(again.status, 0);
  for (std::size_t j = 0; j < files.size(); ++j) EXPECT_EQ(again.file(files[j]), part[j]) << files[j];
}

TEST(FlowOutputRuns, OneAndFourThreadsWriteTheSameFiles) {
  // 30 rings around a well injecting CO2 (loops too small for a team: the thread count must
  // not show in the files all the same), print-outs in plot mode, the time series of three
  // rings.
  const deck::Rock r = deck::two_phase_rock();
  deck::Param p;
  p.kdata = 4;
  p.mcyc = 40;
  p.mop = {{16, 4}};
  p.delten = 10;
  p.deltmx = 1e4;
  p.dep = {1.2e7, 0.15, 0, 45};
  const std::string inp = "threads\n" + deck::rocks({r}) + deck::param(p) + deck::times({1e3, 1e4}) +
                          deck::rz2d(0.1, 10, 0.1, 40, 1e3, 10, 1e5, 10.0) +
                          deck::block("GENER", deck::source("A1  1", "INJ 1", "COM3", 0.5, 3e5)) +
                          deck::list("FOFT ", {"A1  1", "A1 10", "A1 30"}) + deck::list("GOFT ", {"A1  1"}) +
                          "START\nENDCY\n";
  flowrun::Options one, four;
  one.threads = 1;
  four.threads = 4;
  Result a = flowrun::run("threads1", inp, {}, one), b = flowrun::run("threads4", inp, {}, four);
  ASSERT_EQ(a.status, 0) << a.file("console.txt");
  ASSERT_EQ(b.status, 0) << b.file("console.txt");
  for (const char* f : {"SAVE", "FOFT", "GOFT", "flowdata.tec", "flowvector.tec"}) {
    EXPECT_FALSE(a.file(f).empty()) << f;
    EXPECT_EQ(a.file(f), b.file(f)) << f;
  }
}

}  // namespace test_flow_output_runs
