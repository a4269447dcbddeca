/// Whole runs of the program with its reactive-transport output: the flow equations, the
/// coupling step and the chemistry input of examples/chem-basic (the granite water and its
/// injection water), in the transport mode (MOPR(1) 3), which needs no chemistry of the
/// grid blocks. They show: every plot file loads as Tecplot point zones; the time series and
/// the iteration file follow the output cadence; the mass balance of a column fed with
/// brine and produced at its end closes; a run continued from SAVE and savechem agrees with
/// the straight run; a restarted run writes no initial records and one iteration heading.
/// ChemistryRuns below repeat the balance and the continuation with the chemistry of the grid
/// blocks (mode 0).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chemout/tecplot_reader.hpp"
#include "common/fortio.hpp"
#include "cycit_case.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"
#include "run/out.hpp"

namespace test_chemout_runs {

using namespace cycitcase;

constexpr double RATE = 2.0e-4;  ///< kg/s of brine into the first block and out of the last
constexpr double STEP = 1000.0;  ///< s

/// The REACT record: run mode, MOPR(8), the rest as the transport runs have them (MOPR(4) 1).
std::string react(int mode, int mopr8) {
  std::string r = std::to_string(mode) + "001" + std::string(26, '0');
  r[7] = static_cast<char>('0' + mopr8);
  return r;
}

struct Solute {
  int nwfreq = 5;
  std::string nodes = "A11 1A11 6";
  std::string tolerances = "1 1.0e-4 300 1.0e-5 1.0e-8 0 0";  ///< MXITTR TOLTR MXITCH TOLCH TOLMB ...
};

/// The example's solute.inp with the output frequency, the time-series blocks and the
/// injection water in every block.
std::string solute_inp(const Solute& s) {
  std::string t = testutil::slurp(testutil::source_path("examples/chem-basic/solute.inp"));
  auto swap = [&t](const std::string& from, const std::string& to) {
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) t.replace(at, from.size(), to);
  };
  const int nnodes = static_cast<int>(s.nodes.size() / 5);
  swap("\n1 0 -3 -2 0 0 0 0 0 0\n", "\n" + std::to_string(s.nwfreq) + " " + std::to_string(nnodes) +
                                        " -3 -2 0 0 0 0 0 0\n" + s.nodes + "\n");
  swap("\n1 0 1 1 0 1 0 0 0\n", "\n1 1 1 1 0 1 0 0 0\n");
  swap("\n1 1.0e-4 300 1.0e-5 1.0e-8 0 0\n", "\n" + s.tolerances + "\n");
  return t;
}

struct ChemRun {
  int mode = 3, mopr8 = 4, mcyc = 26;
  double timax = 1e12;
  Solute solute;
  std::string incon, inchem;  ///< a continued run: its INCON and inchem
  double tstart = 0;
};

/// In the child: the program's own print-out, balances, coupling step and chemistry input.
void program_calls() {
  FlowCalls& F = FLOWCALLS;
  F.OUT = OUT;
  F.BALLA = BALLA;
  F.COUPLE = COUPLE;
  F.CHEMIN = read_chemistry_input;
}

RunResult chem_run(const std::string& tag, const ChemRun& c) {
  Inp in;
  in.nel = 6;
  in.mcyc = c.mcyc;
  in.mcypr = 1;
  in.delten = STEP;
  in.deltmx = STEP;
  in.timax = c.timax;
  in.tstart = c.tstart;
  in.react = react(c.mode, c.mopr8);
  in.p = 1e6;
  in.xs = 0.05;  // brine: a liquid density above 1 kg/L
  in.t = 25;
  in.gener = runinp::gener_record("A11 1", "inj 1", "WATE", RATE, 1e5) +
             runinp::gener_record("A11 6", "pro 1", "WATE", -RATE, 1e5);
  std::vector<std::pair<std::string, std::string>> files = {
      {"solute.inp", solute_inp(c.solute)},
      {"chemical.inp", testutil::slurp(testutil::source_path("examples/chem-basic/chemical.inp"))},
      {"thermok.dat", testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat"))}};
  if (!c.incon.empty()) {
    in.incon = false;
    files.emplace_back("INCON", c.incon);
    files.emplace_back("inchem", c.inchem);
  }
  return run_case(tag, in, Assembly::Program, files, program_calls);
}

/// The block records of the time series: element name -> records (time first).
std::map<std::string, std::vector<std::vector<double>>> series(const RunResult& r) {
  std::map<std::string, std::vector<std::vector<double>>> m;
  for (const std::string& l : r.lines("timeser.out")) {
    if (l.size() < 6 || l[0] == ' ' || l[0] == '"') continue;
    std::vector<double> v;
    if (!tecplot::numbers(l.substr(5), v)) continue;
    m[l.substr(0, 5)].push_back(v);
  }
  return m;
}

/// The step numbers of the iteration-file lines.
std::vector<long> iteration_steps(const RunResult& r) {
  std::vector<long> v;
  bool table = false;
  for (const std::string& l : r.lines("iter.out")) {
    if (l.find("-----") != std::string::npos) {
      table = true;
      continue;
    }
    if (!table || l.size() < 10 || l.find("done!") != std::string::npos) continue;
    v.push_back(std::stol(l.substr(1, 8)));
  }
  return v;
}

TEST(ChemOutputRuns, EveryFileOfATransportRun) {
  ChemRun c;
  RunResult r = chem_run("chemout-mode3", c);
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  // Plot files: the initial zone and one per step (print-out every step); the diagnostic
  // files only after time 0.
  for (const char* f :
       {"aqconc.tec", "minerals.tec", "gases.tec", "min_SI.tec", "rctn_rate.tec", "rct_sfarea.tec"}) {
    SCOPED_TRACE(f);
    const tecplot::File t = tecplot::load(r.file(f));
    ASSERT_EQ(t.error, "");
    const bool diagnostic = std::string(f).rfind("min_", 0) == 0 || std::string(f).rfind("rct", 0) == 0;
    EXPECT_EQ(t.zones.size(), diagnostic ? 26u : 27u);
    for (const tecplot::Zone& z : t.zones) EXPECT_EQ(z.records.size(), 6u);
  }
  // Time series: steps 1 to 20 and 25 (NWFREQ 5, TIMAX ahead), after the initial record.
  const auto s = series(r);
  ASSERT_EQ(s.size(), 2u);
  std::vector<double> times;
  for (const auto& rec : s.at("A11 1")) times.push_back(rec[0]);
  std::vector<double> want = {0.0};
  for (int k = 1; k <= 20; ++k) want.push_back(STEP * k);
  want.push_back(STEP * 25);
  EXPECT_EQ(times, want);
  EXPECT_EQ(r.lines("CO2trap_tim.out").size(), 1u + want.size());
  // The iteration file: one heading, the initial waters' line, the same steps; its end.
  const std::string it = r.file("iter.out");
  EXPECT_EQ(count(it, "                   QUARVENTIS V4.13omp EOS 14"), 1);
  std::vector<long> steps = iteration_steps(r), wsteps = {0};
  for (long k = 1; k <= 20; ++k) wsteps.push_back(k);
  wsteps.push_back(25);
  EXPECT_EQ(steps, wsteps);
  const std::vector<std::string> ls = r.lines("iter.out");
  ASSERT_GE(ls.size(), 2u);
  EXPECT_EQ(ls[ls.size() - 2], "");
  EXPECT_EQ(ls.back(), "  ...done! QUARVENTIS V4.13omp   simulation finished");
  EXPECT_FALSE(has(it, "Total number of chemical iterations")) << "mode 3 has no chemistry";
  EXPECT_TRUE(has(r.file("runlog.out"), "see output file: iter.out")) << "the pointer to the iteration file";
  // The mass balance of the brine column: injected at 1, produced at 6, each by its volume.
  const auto rel = relative_differences(r);
  ASSERT_FALSE(rel.empty());
  for (const auto& [name, d] : rel) EXPECT_LT(std::fabs(d), 1e-6) << name << " RelDiff%";
  EXPECT_TRUE(has(r.file("savechem"), " UT   Concentration of primary species mol/L :"));
}

TEST(ChemOutputRuns, WithoutAnEndTimeEveryStepHasItsIterationLine) {
  ChemRun c;
  c.timax = 0;
  c.mcyc = 23;
  c.mopr8 = 0;
  RunResult r = chem_run("chemout-timax0", c);
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  std::vector<long> want = {0};
  for (long k = 1; k <= 23; ++k) want.push_back(k);
  EXPECT_EQ(iteration_steps(r), want);
  EXPECT_EQ(series(r).at("A11 6").size(), 1u + 20u) << "the time series keeps its cadence";
}

/// The UT group of a savechem: per block, the totals.
std::vector<double> totals_of(const std::string& savechem) {
  std::vector<double> v;
  std::istringstream s(savechem);
  std::string l;
  bool in = false;
  while (std::getline(s, l)) {
    if (l.find(':') != std::string::npos) {
      in = l.find(" UT   Concentration") != std::string::npos;
      continue;
    }
    if (!in) continue;
    for (std::size_t c = 0; c + 15 <= l.size(); c += 15) {
      double x = 0;
      fio::read_text(l.substr(c, 15), "(E15.8)", {&x});
      v.push_back(x);
    }
  }
  return v;
}

TEST(ChemOutputRuns, ContinuationOverARestartAgreesWithTheStraightRun) {
  ChemRun straight;
  straight.mcyc = 8;
  RunResult all = chem_run("chemout-straight", straight);
  ASSERT_EQ(all.status, 0) << all.file("console.txt");
  ChemRun first = straight;
  first.mcyc = 4;
  RunResult head = chem_run("chemout-head", first);
  ASSERT_EQ(head.status, 0) << head.file("console.txt");
  ChemRun rest = straight;
  rest.mcyc = 4;
  rest.incon = head.file("SAVE");
  rest.inchem = head.file("savechem");
  RunResult tail = chem_run("chemout-tail", rest);
  ASSERT_EQ(tail.status, 0) << tail.file("console.txt");
  // The same final chemical state.
  const std::vector<double> a = totals_of(all.file("savechem")), b = totals_of(tail.file("savechem"));
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(b[k], a[k], 1e-6 * std::fabs(a[k]) + 1e-300) << k;
  // The same time-series records for steps 5 to 8; no initial record in the continued run.
  const auto sa = series(all), sb = series(tail);
  for (const char* e : {"A11 1", "A11 6"}) {
    SCOPED_TRACE(e);
    const auto& ra = sa.at(e);
    const auto& rb = sb.at(e);
    ASSERT_EQ(rb.size(), 4u) << "steps 5 to 8 only";
    for (std::size_t k = 0; k < 4; ++k) {
      ASSERT_EQ(rb[k].size(), ra[k + 5].size());
      for (std::size_t j = 0; j < rb[k].size(); ++j) {
        // The charge balance (last) cancels totals of 1e-3 written to 9 digits.
        const double floor = j + 1 == rb[k].size() ? 1e-9 : 1e-12;
        EXPECT_NEAR(rb[k][j], ra[k + 5][j], 1e-6 * std::fabs(ra[k + 5][j]) + floor)
            << "step " << k + 5 << " col " << j;
      }
    }
  }
  // Restart bookkeeping: the plot files start with the zone of step 5, the iteration file
  // has one heading and starts at step 5, the times agree (no warning).
  const tecplot::File t = tecplot::load(tail.file("aqconc.tec"));
  ASSERT_EQ(t.error, "");
  ASSERT_FALSE(t.zones.empty());
  EXPECT_EQ(t.zones[0].time, 5 * STEP);
  EXPECT_EQ(count(tail.file("iter.out"), "QUARVENTIS V4.13omp EOS 14"), 1);
  EXPECT_EQ(iteration_steps(tail), (std::vector<long>{5, 6, 7, 8}));
  EXPECT_FALSE(has(tail.file("console.txt"), "Restart time in inchem file is not the"));
}

TEST(ChemOutputRuns, RestartTimeThatDiffersOnlyWarns) {
  ChemRun first;
  first.mcyc = 3;
  RunResult head = chem_run("chemout-warn-head", first);
  ASSERT_EQ(head.status, 0) << head.file("console.txt");
  std::string inchem = head.file("savechem");
  const std::size_t nl = inchem.find('\n');
  inchem.replace(nl + 1, 14, "0.29000000E+04");  // 2900 s instead of 3000 s
  ChemRun rest = first;
  rest.mcyc = 2;
  rest.incon = head.file("SAVE");
  rest.inchem = inchem;
  RunResult tail = chem_run("chemout-warn-tail", rest);
  ASSERT_EQ(tail.status, 0) << tail.file("console.txt");
  const std::string console = tail.file("console.txt");
  EXPECT_TRUE(has(console, " Restart time in inchem file is not the same as\n starting time in INCON\n"));
  EXPECT_TRUE(has(console, "Continuing Simulation (Check Inputs!)"));
}

// ---- runs with the chemistry of the grid blocks ---------------------------------------------
// With the block chemistry (COUPLE_omp7 of the coupling step).

TEST(ChemistryRuns, ClosedSystemBalancesEveryComponent) {
  // No sources, incompressible rock, no porosity feedback, uniform state: the holdings move
  // between water, minerals and the exchanger, and every listed component balances, to the
  // tolerances of the chemistry (tightened here).
  ChemRun c;
  c.mode = 0;
  c.mcyc = 6;
  c.solute.tolerances = "1 1.0e-4 300 1.0e-10 1.0e-14 0 0";
  RunResult r = [&] {
    Inp closed;
    closed.nel = 6;
    closed.mcyc = c.mcyc;
    closed.mcypr = 1;
    closed.delten = STEP;
    closed.deltmx = STEP;
    closed.timax = c.timax;
    closed.react = react(0, 4);
    closed.p = 1e6;
    closed.xs = 0.05;
    closed.t = 25;
    return run_case(
        "chemistry-closed", closed, Assembly::Program,
        {{"solute.inp", solute_inp(c.solute)},
         {"chemical.inp", testutil::slurp(testutil::source_path("examples/chem-basic/chemical.inp"))},
         {"thermok.dat", testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat"))}}, program_calls);
  }();
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  const auto rel = relative_differences(r);
  ASSERT_FALSE(rel.empty());
  // RelDiff% in percent: 1e-10 of every total, the chemistry solved far below its default
  // tolerances (the balance error follows them).
  for (const auto& [name, d] : rel) EXPECT_LT(std::fabs(d), 1e-8) << name;
  EXPECT_TRUE(has(r.file("iter.out"), "Total number of chemical iterations = "));
  EXPECT_TRUE(has(r.file("chdump.out"), "  Write chemical speciation in chemical.inp format"));
}

TEST(ChemistryRuns, AReactingProductionBlockBalances) {
  // The acid water is fed fast enough (a sixth of a pore volume per step) to reach the
  // production block, whose calcite and exchanger react every step: the water the block
  // gives off is the water the transport withdrew, before the block's chemistry, and the
  // account balances as the closed one does.
  ChemRun c;
  c.solute.tolerances = "1 1.0e-4 300 1.0e-10 1.0e-14 0 0";
  constexpr double FAST = 0.05;  // kg/s
  Inp in;
  in.nel = 6;
  in.mcyc = 20;
  in.mcypr = 1;
  in.delten = STEP;
  in.deltmx = STEP;
  in.react = react(0, 4);
  in.p = 1e6;
  in.xs = 0.05;
  in.t = 25;
  in.gener = runinp::gener_record("A11 1", "inj 1", "WATE", FAST, 1e5) +
             runinp::gener_record("A11 6", "pro 1", "WATE", -FAST, 1e5);
  RunResult r = run_case(
      "chemistry-open", in, Assembly::Program,
      {{"solute.inp", solute_inp(c.solute)},
       {"chemical.inp", testutil::slurp(testutil::source_path("examples/chem-basic/chemical.inp"))},
       {"thermok.dat", testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat"))}},
      program_calls);
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  const auto rel = relative_differences(r);
  ASSERT_FALSE(rel.empty());
  for (const auto& [name, d] : rel) EXPECT_LT(std::fabs(d), 1e-6) << name << " RelDiff%";
}

TEST(ChemistryRuns, ContinuationWithChemistryAgrees) {
  ChemRun straight;
  straight.mode = 0;
  straight.mcyc = 8;
  straight.solute.tolerances = "1 1.0e-4 300 1.0e-10 1.0e-14 0 0";
  RunResult all = chem_run("chemistry-straight", straight);
  ChemRun first = straight;
  first.mcyc = 4;
  RunResult head = chem_run("chemistry-head", first);
  ChemRun rest = straight;
  rest.mcyc = 4;
  rest.incon = head.file("SAVE");
  rest.inchem = head.file("savechem");
  RunResult tail = chem_run("chemistry-tail", rest);
  ASSERT_EQ(tail.status, 0) << tail.file("console.txt");
  const std::vector<double> a = totals_of(all.file("savechem")), b = totals_of(tail.file("savechem"));
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(b[k], a[k], 1e-6 * std::fabs(a[k]) + 1e-300) << k;
  // savechem keeps the exchanged amounts to 9 digits: the exchanger of a continued run holds
  // up to ~1e-9 mol/kg more or less, which its first step hands to the water. The charge
  // balance takes that as an offset, the mineral changes (small differences of large amounts)
  // as an offset of ~1e-8 mol/m3 medium, which can turn the last of the 5 digits printed (a
  // mineral column takes one unit of it besides); every other column agrees to 1e-6.
  std::vector<std::string> names;
  for (const std::string& l : tail.lines("timeser.out"))
    if (l.rfind("\"ELEM\"", 0) == 0) {
      std::istringstream in(l);
      for (std::string w; in >> w;) names.push_back(w);
    }
  ASSERT_GT(names.size(), 1u);
  auto floor_of = [&](std::size_t j, double v) {
    const std::string& n = names.at(j + 1);
    if (n == "\"chgbal_eqv\"") return 1e-9;
    if (n == "\"calcite\"" || n == "\"kaolinite\"")
      return 2e-8 + (v != 0 ? std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 4) : 0.0);
    return 1e-12;
  };
  const auto sa = series(all), sb = series(tail);
  ASSERT_EQ(sb.size(), 2u);
  for (const auto& [e, rb] : sb) {
    ASSERT_EQ(rb.size(), 4u) << e;
    for (std::size_t k = 0; k < rb.size(); ++k)
      for (std::size_t j = 0; j < rb[k].size(); ++j)
        EXPECT_NEAR(rb[k][j], sa.at(e)[k + 5][j],
                    1e-6 * std::fabs(sa.at(e)[k + 5][j]) + floor_of(j, sa.at(e)[k + 5][j]))
            << e << " " << names.at(j + 1);
  }
}

}  // namespace test_chemout_runs
