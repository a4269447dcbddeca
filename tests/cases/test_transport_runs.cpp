/// Whole runs of the program in the transport modes, with the program's flow equations and
/// its coupling step. The waters and zones of chemical.inp are not read yet; a double of the
/// chemistry input runs the real READSOLU, init and prtindex on the example's solute.inp and
/// chemical.inp and then gives the blocks and the injection water their totals (the part
/// the water reader will play). They show: modes 3 and 5 run to their end; the solute of a
/// column fed by a source is its start amount plus what was injected, step after step; a
/// closed first step keeps every total (the old water content comes from the first import);
/// the fully iterative scheme advances the time once per step; 1 and 4 threads write the
/// same files.
#include <dirent.h>
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/gentab.hpp"
#include "common/stepstate.hpp"
#include "coupling/couple.hpp"
#include "coupling/couplecalls.hpp"
#include "cycit_case.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"
#include "run/out.hpp"

namespace test_transport_runs {

using namespace cycitcase;

constexpr double INJ_RATE = 2e-4;  ///< kg/s of water into the first block

/// Start total of component j in every block [mol/L of liquid], and in the injection water
/// [mol/kg of water].
double start_total(i64 j) { return 1e-3 * static_cast<double>(j); }
double injected_total(i64 j) { return 4e-3 + 1e-4 * static_cast<double>(j); }

/// The REACT record: run mode, the debug digits MOPR(2) and MOPR(3), MOPR(4) 1.
std::string react(int mode, int dbg) {
  return std::to_string(mode) + std::to_string(dbg) + std::to_string(dbg) + "1" + std::string(26, '0');
}

/// The example's solute.inp with another coupling scheme and transport-iteration limit.
std::string solute_inp(int icoupl, int mxittr) {
  std::string s = testutil::slurp(testutil::source_path("examples/chem-basic/solute.inp"));
  auto swap = [&s](const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
  };
  swap("\n2 0 5 1 0 0 0 0 0", "\n" + std::to_string(icoupl) + " 0 5 1 0 0 0 0 0");
  swap("\n1 1.0e-4 300", "\n" + std::to_string(mxittr) + " 1.0e-4 300");
  return s;
}

// ---- in the child

/// The chemistry input as the program reads it, then the totals of the blocks and of the
/// injection water of block 1 (the waters and zones of chemical.inp).
void chemistry_input_with_waters() {
  read_chemistry_input();
  const ChemSys& S = chemsys;
  for (i64 n = 1; n <= DIMS.NEL; ++n)
    for (i64 j = 1; j <= S.npri; ++j) BLOCKCHEM.ut(n, j) = BLOCKCHEM.utold(n, j) = start_total(j);
  chemsys.nbwat = 1;
  chemzones.IZBW(1) = 1;
  for (i64 j = 1; j <= S.npri; ++j) COUPLEWORK.ub(1, j) = injected_total(j);
}

/// Amount [mol] of component j in the water of all blocks.
double amount(i64 j) {
  double m = 0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) m += 1000 * ELEMTAB.EVOL(n) * COUPLEWORK.wcont(n) * BLOCKCHEM.ut(n, j);
  return m;
}

/// The program's COUPLE, with a record of each call: step, status in and out, times, the
/// kg of water injected in the step and the amount of every component.
void couple_logged(i64& icpl, i64& itch, i64& itchmx, i64& itchtot, Arr2<double, MNEL, MSWMIN>& swfrac,
                   Arr1<double, MNEL>& ionstr_sw, double& swcrit, double& swmax,
                   Arr1<double, MNEL>& rtgas_old, FStr<5>& elem, i64& ireserved) {
  const i64 in = icpl;
  COUPLE(icpl, itch, itchmx, itchtot, swfrac, ionstr_sw, swcrit, swmax, rtgas_old, elem, ireserved);
  std::FILE* f = std::fopen("couple.log", "a");
  if (!f) return;
  const double kg = DIMS.NOGN > 0 ? GENTAB.GX(1) * STEPSTATE.DELTEX : 0.0;
  std::fprintf(f, "%lld %lld %lld %a %a %a %a", static_cast<long long>(STEPSTATE.KCYC),
               static_cast<long long>(in), static_cast<long long>(icpl), STEPSTATE.SUMTIM, STEPSTATE.DELTEX,
               FLOWCHEM.TIMETOT, kg);
  for (i64 j = 1; j <= chemsys.npri; ++j) std::fprintf(f, " %a", amount(j));
  std::fprintf(f, "\n");
  std::fclose(f);
}

/// A chemistry of the blocks that changes nothing and reports a change above the tolerance
/// at the first pass of every step.
void chemistry_unsettled(ChemPassResult& r) {
  r = ChemPassResult{};
  r.maxchg = COUPLESTATE.ITSQ == 1 ? 1.0 : 0.0;
}

// ---- in the test

struct Call {
  i64 kcyc, in, out;
  double sumtim, deltex, timetot, kg;
  std::vector<double> amount;
};

std::vector<Call> calls_of(const RunResult& r) {
  std::vector<Call> v;
  for (const std::string& l : r.lines("couple.log")) {
    std::istringstream s(l);
    Call c{};
    std::string t[4];
    s >> c.kcyc >> c.in >> c.out >> t[0] >> t[1] >> t[2] >> t[3];
    c.sumtim = std::strtod(t[0].c_str(), nullptr);
    c.deltex = std::strtod(t[1].c_str(), nullptr);
    c.timetot = std::strtod(t[2].c_str(), nullptr);
    c.kg = std::strtod(t[3].c_str(), nullptr);
    std::string a;
    while (s >> a) c.amount.push_back(std::strtod(a.c_str(), nullptr));
    v.push_back(c);
  }
  return v;
}

struct RunSetup {
  int mode = 3, threads = 2, icoupl = 2, mxittr = 1, dbg = 0, mcyc = 8;
  i64 nel = 12;
  bool inject = true;
  bool unsettled = false;  ///< the block chemistry double of the fully iterative scheme
};

RunResult transport_run(const std::string& tag, const RunSetup& c) {
  Inp in;
  in.nel = static_cast<int>(c.nel);
  in.mcyc = c.mcyc;
  in.delten = 2000;
  in.react = react(c.mode, c.dbg);
  in.p = 1e6;
  in.xs = 0.0;
  in.t = 25;
  if (c.inject) in.gener = runinp::gener_record("A11 1", "inj 1", "WATE", INJ_RATE, 1e5);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"solute.inp", solute_inp(c.icoupl, c.mxittr)},
      {"chemical.inp", testutil::slurp(testutil::source_path("examples/chem-basic/chemical.inp"))},
      {"thermok.dat", testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat"))}};
  return run_case(tag, in, Assembly::Program, files, [c] {
    omp_set_num_threads(c.threads);
    FlowCalls& F = FLOWCALLS;
    F.OUT = OUT;
    F.BALLA = BALLA;
    F.COUPLE = couple_logged;
    F.CHEMIN = chemistry_input_with_waters;
    if (c.unsettled) COUPLECALLS.chemistry = chemistry_unsettled;
  });
}

/// The component amounts of the calls change by what the water brought in.
void expect_balance(const std::vector<Call>& calls, const std::string& what) {
  ASSERT_GE(calls.size(), 2u) << what;
  for (std::size_t k = 1; k < calls.size(); ++k) {
    const Call &a = calls[k - 1], &b = calls[k];
    ASSERT_EQ(a.amount.size(), b.amount.size());
    for (std::size_t j = 1; j < b.amount.size(); ++j) {  // component 1 is the water
      const double in = b.kg * injected_total(static_cast<i64>(j + 1));
      EXPECT_NEAR(b.amount[j] - a.amount[j], in, 1e-11 * b.amount[j])
          << what << " step " << b.kcyc << " component " << j + 1;
    }
  }
}

TEST(TransportRuns, ModesThreeAndFiveRunAndKeepTheBalance) {
  for (int mode : {3, 5}) {
    RunSetup c;
    c.mode = mode;
    RunResult r = transport_run("mode" + std::to_string(mode), c);
    ASSERT_EQ(r.status, 0) << "mode " << mode << "\n" << r.file("console.txt");
    const std::vector<Call> calls = calls_of(r);
    // Mode 5 makes no coupling step for its first (flow) step.
    EXPECT_EQ(calls.size(), mode == 3 ? 8u : 7u) << mode;
    for (const Call& k : calls) EXPECT_EQ(k.out, 1);
    expect_balance(calls, "mode " + std::to_string(mode));
    EXPECT_GT(calls.back().amount[2] - calls.front().amount[2], 0.0) << "the injected water brought solute";
    EXPECT_TRUE(has(r.file("iter.out"), "simulation finished")) << mode;
    EXPECT_FALSE(has(r.file("flow.out"), "NOT READ")) << mode;
  }
}

TEST(TransportRuns, ClosedFirstStepKeepsEveryTotal) {
  // No source, uniform pressure: nothing moves. Were the old liquid saturation of the first
  // step 0, the old water content would be 0 and every total would be lost.
  RunSetup c;
  c.mode = 5;
  c.inject = false;
  c.mcyc = 2;
  RunResult r = transport_run("closed", c);
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  const std::vector<Call> calls = calls_of(r);
  ASSERT_FALSE(calls.empty());
  const double v = 1000.0 * static_cast<double>(c.nel);  // litres of the blocks
  for (std::size_t j = 1; j < calls[0].amount.size(); ++j) {
    const double wc = 0.3;  // liquid-saturated SAND1
    const double want = v * wc * start_total(static_cast<i64>(j + 1));
    EXPECT_NEAR(calls[0].amount[j], want, 1e-12 * want) << "component " << j + 1;
  }
}

TEST(TransportRuns, FullyIterativeSchemeAdvancesTheTimeOncePerStep) {
  RunSetup c;
  c.mode = 0;
  c.icoupl = 3;
  c.mxittr = 3;
  c.unsettled = true;
  c.mcyc = 4;
  RunResult r = transport_run("iterative", c);
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  const std::vector<Call> calls = calls_of(r);
  ASSERT_EQ(calls.size(), 8u) << "a repeat request and a completion per step";
  double t = 0;
  for (std::size_t k = 0; k < calls.size(); k += 2) {
    const Call &ask = calls[k], &done = calls[k + 1];
    EXPECT_EQ(ask.out, 0);
    EXPECT_EQ(done.in, 0);
    EXPECT_EQ(done.out, 1);
    EXPECT_EQ(ask.kcyc, done.kcyc);
    t += done.deltex;
    EXPECT_DOUBLE_EQ(ask.sumtim, t) << "step " << ask.kcyc;
    EXPECT_DOUBLE_EQ(done.sumtim, t) << "the repeated flow step does not advance the time again";
    EXPECT_DOUBLE_EQ(done.timetot, t);
  }
  expect_balance({calls[1], calls[3], calls[5], calls[7]}, "fully iterative");
}

/// Names of the files of a run directory.
std::vector<std::string> files_of(const std::string& dir) {
  std::vector<std::string> v;
  DIR* d = opendir(dir.c_str());
  if (!d) return v;
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n != "." && n != "..") v.push_back(n);
  }
  closedir(d);
  std::sort(v.begin(), v.end());
  return v;
}

/// A text without the records that name the thread counts or the wall-clock times.
std::string without_clock(const std::string& text) {
  std::istringstream s(text);
  std::string out, l;
  while (std::getline(s, l))
    if (l.find("threads") == std::string::npos && l.find("TIME") == std::string::npos &&
        l.find("SECONDS") == std::string::npos)
      out += l + "\n";
  return out;
}

TEST(TransportRuns, OneAndFourThreadsWriteTheSameFiles) {
  // 600 blocks: every per-block loop of the coupling step runs in parallel (from 512 blocks).
  RunSetup c;
  c.mode = 3;
  c.nel = 600;
  c.dbg = 1;  // the transport's listings of every pass
  c.mcyc = 4;
  c.threads = 1;
  RunResult one = transport_run("threads1", c);
  c.threads = 4;
  RunResult four = transport_run("threads4", c);
  ASSERT_EQ(one.status, 0);
  ASSERT_EQ(four.status, 0);
  const std::vector<std::string> names = files_of(one.dir);
  EXPECT_EQ(names, files_of(four.dir));
  EXPECT_TRUE(has(one.file("runlog.out"), "------ut(i,n)----")) << "the listings are there to compare";
  for (const std::string& n : names) {
    if (n == "console.txt" || n == "stderr.txt" || n == "double.log") continue;
    if (n == "flow.out") {
      EXPECT_EQ(without_clock(one.file(n)), without_clock(four.file(n))) << n;
      continue;
    }
    EXPECT_EQ(one.file(n), four.file(n)) << n;
  }
}

}  // namespace test_transport_runs
