/// Whole runs of the time loop in the flow-only mode, on doubles of the flow equations: step
/// control, step reductions and the fatal stop, saves, restarts that continue the run, the
/// iteration file, the wellbore table and the gas observations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowres.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "cycit_case.hpp"
#include "props/props.hpp"
#include "run/cycit.hpp"

namespace test_cycit_runs {

using namespace cycitcase;

/// Scripted RESMAX: not converged before iteration it, converged from it on.
void converge_at(i64 it) {
  dbl::SCRIPT.resmax = [it](i64, i64 iter) { return iter < it ? 1.0 : 0.0; };
}

// ---- step control -------------------------------------------------------------------------

TEST_F(CycitRun, StepsEndOnPrintTimesAndOnTimax) {
  struct Case {
    double dtprt;
    std::vector<double> steps;
  };
  // Print times 10, 20, 30 s from 8 s with the user steps 5, 40, 40 s; MOP(16) 0 keeps the
  // last step once the list ends.
  const Case cases[] = {{0, {2, 10, 10}}, {3, {2, 3, 7, 3, 3, 3, 1}}};
  for (const Case& c : cases) {
    Inp in;
    in.mcyc = 9999;
    in.tstart = 8;
    in.timax = 30;
    in.dlt = {5, 40, 40};
    in.tprint = {10, 20, 30};
    in.dtprt = c.dtprt;
    RunResult r = run_case("printtimes", in, Assembly::Scripted);
    ASSERT_EQ(r.status, 0) << r.file("console.txt");
    EXPECT_EQ(r.steps(), c.steps) << "DTPRT " << c.dtprt;
    // A print-out at every step that ends on a print time, and the run ends on TIMAX.
    std::vector<double> printed;
    for (const dbl::Rec& o : r.of("OUT")) printed.push_back(o.sumtim);
    EXPECT_EQ(printed.front(), 8 + c.steps[0]) << "the first step is printed";
    EXPECT_EQ(printed.back(), 30.0);
    for (double t : {10.0, 20.0, 30.0}) EXPECT_EQ(std::count(printed.begin(), printed.end(), t), 1) << t;
  }
}

TEST_F(CycitRun, LastStepLandsOnTimaxBitForBit) {
  // 0.8 + 0.8 + 0.8 = 2.4000000000000004, and that plus (31.7 - it) is 31.699999999999996:
  // the step cut to end on TIMAX must end there all the same, and the run ends.
  Inp in;
  in.mcyc = 9999;
  in.timax = 31.7;
  in.dlt = {0.8, 0.8, 0.8, 100};
  RunResult r = run_case("timax", in, Assembly::Scripted);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.steps().size(), 4u);
  EXPECT_EQ(r.steps()[3], 31.7 - (0.8 + 0.8 + 0.8));
  ASSERT_FALSE(r.of("OUT").empty());
  EXPECT_EQ(r.of("OUT").back().kcyc, 4);
  EXPECT_EQ(r.of("OUT").back().sumtim, 31.7) << "bit for bit";
  EXPECT_TRUE(has(r.file("flow.out"),
                  " WRITE FILE *SAVE* AFTER      4 TIME STEPS  ---  THE TIME IS 3.170000E+01 SECONDS"));
}

TEST_F(CycitRun, RunEndsWhenTheSmallestStepPassesTimax) {
  // Less than DELTMN is left before TIMAX: the step of DELTMN passes it and the run ends
  // (no step limit, no wall-clock limit).
  Inp in;
  in.mcyc = 9999;
  in.timax = 3.00005;
  RunResult r = run_case("pasttimax", in, Assembly::Scripted);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.steps(), (std::vector<double>{1, 1, 1, 1e-4}));
}

TEST_F(CycitRun, StepLimitMcyc) {
  struct Case {
    int mcyc;
    std::size_t steps;
  };
  // 9999 is no limit: the run ends on TIMAX after 20 steps.
  const Case cases[] = {{0, 0}, {3, 3}, {9999, 20}};
  for (const Case& c : cases) {
    Inp in;
    in.mcyc = c.mcyc;
    in.timax = 20;
    RunResult r = run_case("mcyc", in, Assembly::Scripted);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.steps().size(), c.steps) << "MCYC " << c.mcyc;
  }
}

TEST_F(CycitRun, StepGrowthByMop16AndDeltmx) {
  struct Case {
    int mop16;
    i64 iters;
    double deltmx;
    std::vector<double> steps;
  };
  const Case cases[] = {
      {2, 2, 0, {1, 2, 4, 8, 16}},  // converged in 2 <= MOP(16) iterations: twice as long
      {2, 3, 0, {1, 1, 1, 1, 1}},   // in 3: the same length
      {0, 1, 0, {1, 1, 1, 1, 1}},   // MOP(16) 0: the step never grows
      {2, 2, 4, {1, 2, 4, 4, 4}},   // DELTMX bounds it
  };
  for (const Case& c : cases) {
    Inp in;
    in.mcyc = 5;
    in.mop = runinp::mop_with({{16, c.mop16}});
    in.deltmx = c.deltmx;
    converge_at(c.iters);
    RunResult r = run_case("mop16", in, Assembly::Scripted);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.steps(), c.steps) << "MOP(16) " << c.mop16 << ", " << c.iters << " iterations";
  }
}

TEST_F(CycitRun, WallClockLimitAndStopRequest) {
  // MSEC: the wall clock is moved past the limit during step 2; the run ends before step 3.
  Inp in;
  in.mcyc = 50;
  in.msec = 100;
  dbl::SCRIPT.at_multi = [](i64 kcyc, i64) {
    if (kcyc == 2) TWALL0 -= 1e6;
  };
  RunResult r = run_case("msec", in, Assembly::Scripted);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.steps().size(), 2u);
  EXPECT_TRUE(has(r.file("flow.out"), " WRITE FILE *SAVE* AFTER      2 TIME STEPS"));

  // Two steps converged at their first iteration, then a failure with MOP(16) set: the
  // warning, the reduced step is made and printed, and the run ends before the next step.
  Inp sr;
  sr.mcyc = 50;
  sr.mop = runinp::mop_with({{16, 1}});
  dbl::SCRIPT = dbl::Script{};
  dbl::SCRIPT.multi_flag = [](i64 kcyc, i64) {
    static int calls = 0;
    return kcyc == 3 && calls++ == 0 ? i64{2} : i64{0};
  };
  RunResult q = run_case("stoprq", sr, Assembly::Scripted);
  // The run ended before its end on a convergence failure: the status of a failed run, so
  // that a script does not take it for a finished one (the files are written all the same).
  ASSERT_EQ(q.status, 1);
  EXPECT_TRUE(has(q.file("flow.out"), " WRITE FILE *SAVE* AFTER      3 TIME STEPS"));
  std::string out = q.file("flow.out");
  EXPECT_TRUE(has(out, oracle("twosteps"))) << out;
  EXPECT_EQ(q.steps(), (std::vector<double>{1, 2, 1}));
  ASSERT_FALSE(q.of("OUT").empty());
  EXPECT_EQ(q.of("OUT").back().kcyc, 3) << "the last step is printed";
}

TEST_F(CycitRun, TimeStaysFinite) {
  // Steps that double without a cap and without an end time: the run ends before a step
  // would take the time past the largest double, with SAVE at that finite time, as a failed
  // run (no limit of the input ended it).
  Inp in;
  in.mcyc = 9999;
  in.mop = runinp::mop_with({{16, 4}});
  RunResult r = run_case("overflow", in, Assembly::Scripted);
  EXPECT_EQ(r.status, 1);
  const std::vector<double> st = r.steps();
  ASSERT_GT(st.size(), 1000u);
  double t = 0;
  for (double d : st) t += d;
  EXPECT_TRUE(std::isfinite(t));
  EXPECT_FALSE(std::isfinite(t + 2 * st.back())) << "the next step would not have ended";
  const std::string out = r.file("flow.out");
  EXPECT_TRUE(has(out, " SECONDS WOULD END AT A TIME THAT IS NOT FINITE\n\n !!!!!!!!!! STOP EXECUTION !!!!!!!!!!"));
  EXPECT_TRUE(has(r.file("console.txt"), "WOULD END AT A TIME THAT IS NOT FINITE"));
  SaveFile f = read_save(r.file("SAVE"));
  EXPECT_EQ(f.restart.find("Inf"), std::string::npos) << f.restart;
  EXPECT_EQ(f.restart.find("NaN"), std::string::npos) << f.restart;
  EXPECT_FALSE(f.restart.empty());
  // A step that cannot advance the time (the smallest step DELTMN below 0 lets the steps be
  // nothing against the time) ends the run in the same way, before the step, or at the
  // reduction that makes such a step, on the path of a step that never converges.
  Inp z;
  z.mcyc = 9999;
  z.tstart = 1;
  z.delten = 1e-30;
  z.deltmn = -1;
  RunResult n = run_case("noadvance", z, Assembly::Scripted);
  EXPECT_EQ(n.status, 1);
  EXPECT_TRUE(has(n.file("flow.out"), " TIME STEP OF  1.000000E-30 SECONDS AT TIME  1.000000E+00 SECONDS DOES NOT ADVANCE "
                                      "THE TIME\n\n !!!!!!!!!! STOP EXECUTION !!!!!!!!!!"));
  EXPECT_TRUE(n.of("MULTI").empty()) << "no step is made";
  z.tstart = 0;
  z.delten = 0.5;
  z.redlt = 1e300;
  dbl::SCRIPT.multi_flag = [](i64 kcyc, i64) { return kcyc == 2 ? i64{2} : i64{0}; };
  RunResult m = run_case("noadvance-reduced", z, Assembly::Scripted);
  EXPECT_EQ(m.status, 1);
  const std::string mo = m.file("flow.out");
  EXPECT_EQ(count(mo, "+++++++++ REDUCE TIME STEP AT       2"), 1) << mo.substr(mo.size() - 1500);
  EXPECT_TRUE(has(mo, " TIME STEP OF  5.000000-301 SECONDS AT TIME  5.000000E-01 SECONDS DOES NOT ADVANCE THE TIME"))
      << mo.substr(mo.size() - 1500);
  EXPECT_TRUE(has(mo, " WRITE FILE *SAVE* AFTER      2 TIME STEPS  ---  THE TIME IS 5.000000E-01 SECONDS"));
  EXPECT_TRUE(has(m.file("console.txt"), "Stopping in main due to flow nonconvergence"));
}

TEST_F(CycitRun, OldTimeTermsKeepTheMassOfAClosedTank) {
  // Closed tanks heated in compressible, expanding rock: each step starts from the fluid
  // mass the previous one converged to, so the water of element 1 stays what it was.
  Inp in;
  in.mcyc = 8;
  in.compr = 4.5e-10;
  in.expan = 1e-4;
  in.mop = runinp::mop_with({{16, 4}});
  in.deltmx = 64;
  in.re1 = 1e-12;  // converged to round-off, so that what is left is the old-time terms' doing
  dbl::PHYS.qh = 1e5;
  RunResult r = run_case("closedtank", in, Assembly::Physical);
  ASSERT_EQ(r.status, 0);
  std::vector<double> mass;
  for (const dbl::Rec& m : r.of("MULTI"))
    if (m.iter == 1) mass.push_back(m.aux2);
  ASSERT_EQ(mass.size(), 8u);
  for (double m : mass) EXPECT_NEAR(m, mass[0], 1e-12 * mass[0]);
  SaveFile f = read_save(r.file("SAVE"));
  EXPECT_GT(f.x[0], 1.1e7) << "the heating raised the pressure";
}

TEST_F(CycitRun, LongRunOfFirstIterationConvergencesEndsTheRun) {
  // The count is set just below its limit: the step that reaches 10000000 ends the run.
  Inp in;
  in.mcyc = 50;
  dbl::SCRIPT.at_multi = [](i64 kcyc, i64) {
    if (kcyc == 1) CYST.NCONV1 = 9999998;
  };
  RunResult r = run_case("iter1run", in, Assembly::Scripted);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.steps().size(), 2u);
  EXPECT_TRUE(
      has(r.file("flow.out"),
          " +++++++++ FOR 10000000 CONSECUTIVE TIME STEPS HAVE CONVERGENCE ON ITER = 1\n           WRITE OUT "
          "CURRENT DATA, THEN STOP EXECUTION\n"));
  EXPECT_EQ(r.of("OUT").back().kcyc, 2) << "printed";
}

// ---- reductions and the fatal stop --------------------------------------------------------

/// The step-reduction lines of a listing, each with its line end.
std::string reduce_lines(const RunResult& r) {
  std::string v;
  for (const std::string& l : r.lines("flow.out"))
    if (l.rfind("+++++++++ REDUCE TIME STEP AT", 0) == 0) v += l + "\n";
  return v;
}

TEST_F(CycitRun, StepThatNeverConvergesStopsTheRun) {
  for (int mop15 : {0, 1}) {
    Inp in;
    in.re1 = 1e-99;
    in.delten = 1;
    in.mop = runinp::mop_with({{15, mop15}});
    // The residual stalls at a round-off level that never reaches 1e-99.
    dbl::SCRIPT.resmax = [](i64, i64) { return 1e-30; };
    RunResult r = run_case("noconv", in, Assembly::Scripted);
    EXPECT_EQ(r.status, 1);
    // 26 reductions, the first to 0.25 s, none below DELTMN, then the stop.
    EXPECT_EQ(reduce_lines(r), oracle("reduce"));
    std::string out = r.file("flow.out");
    EXPECT_TRUE(has(out, oracle("reduce").substr(oracle("reduce").size() - 83) + oracle("noconv")));
    EXPECT_TRUE(has(out, " WRITE FILE *SAVE* AFTER      1 TIME STEPS"));
    ASSERT_EQ(r.of("OUT").size(), 1u) << "the print-out";
    std::string console = r.file("console.txt");
    EXPECT_TRUE(console.size() > 45 &&
                console.substr(console.size() - 45) == " Stopping in main due to flow nonconvergence\n")
        << console;
    std::vector<std::string> iter = r.lines("iterflow.out");
    ASSERT_FALSE(iter.empty());
    EXPECT_EQ(iter.back().substr(0, 9), "        1") << "the iteration line of the failed step";
    // TABLE holds the heat-exchange histories of the active elements only when the heat
    // exchange is engaged.
    EXPECT_EQ(r.file("TABLE"), mop15 ? oracle("table") : "");
  }
}

/// The first assembly of the run leaves the flag 2 (as a failing property call inside it).
i64 first_assembly_fails(i64, i64) {
  static int calls = 0;
  return calls++ == 0 ? i64{2} : i64{0};
}

TEST_F(CycitRun, AnyFailureFlagReducesTheStep) {
  struct Case {
    const char* tag;
    std::function<void()> script;
    std::string reduce;  ///< the first reduction lines
  };
  const Case cases[] = {
      // EOS inside the assembly can leave 2: reduce at once.
      {"multi2", [] { dbl::SCRIPT.multi_flag = first_assembly_fails; }, oracle("reduce_multi")},
      // The restoring call after a reduction fails once: the reduced step is reduced again.
      {"restore",
       [] {
         dbl::SCRIPT.multi_flag = first_assembly_fails;
         dbl::SCRIPT.eos_flag = [](i64, i64, i64 irstor) {
           static int calls = 0;
           return irstor == 1 && calls++ == 0 ? i64{2} : i64{0};
         };
       },
       oracle("reduce_restore")},
      // A failed linear solve (its own flag value) at the first assembly of step 2.
      {"lineq",
       [] {
         converge_at(2);
         dbl::SCRIPT.lineq_flag = [](i64 k, i64) {
           static int calls = 0;
           return k == 2 && calls++ == 0 ? i64{4} : i64{0};
         };
       },
       "+++++++++ REDUCE TIME STEP AT       2  1 ++++++++++++++++ NEW DELT =  2.500000E-01\n"},
  };
  for (const Case& c : cases) {
    dbl::SCRIPT = dbl::Script{};
    c.script();
    Inp in;
    in.mcyc = 2;
    RunResult r = run_case(c.tag, in, Assembly::Scripted);
    ASSERT_EQ(r.status, 0) << c.tag;
    EXPECT_EQ(reduce_lines(r), c.reduce) << c.tag;
  }
}

TEST_F(CycitRun, TraceLines) {
  // MOP(1) 2 and MOP(2) 1: the step line and both iteration lines; then the line of the
  // converged step (MOPR(5) 0).
  Inp in;
  in.mcyc = 2;
  in.mop = runinp::mop_with({{1, 2}, {2, 1}, {16, 2}});
  dbl::SCRIPT.resmax = [](i64, i64 iter) { return iter == 1 ? 0.5 : 0.0; };
  RunResult r = run_case("trace", in, Assembly::Scripted);
  ASSERT_EQ(r.status, 0);
  std::string out = r.file("flow.out");
  EXPECT_TRUE(has(out, oracle("iterating"))) << out;
  EXPECT_TRUE(has(out, oracle("converged")));
}

TEST_F(CycitRun, BlankInitialStepStartsWithDeltmn) {
  Inp in;
  in.delten = 0;
  in.mcyc = 2;
  RunResult r = run_case("delten0", in, Assembly::Scripted);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.steps(), (std::vector<double>{1e-4, 1e-4}));
}

// ---- saves and the iteration file ---------------------------------------------------------

/// Step numbers of the lines of an iteration file (after its heading).
std::vector<int> iteration_steps(const std::vector<std::string>& lines) {
  std::vector<int> steps;
  bool body = false;
  for (const std::string& l : lines) {
    if (l.rfind(" ------", 0) == 0) {
      body = true;
      continue;
    }
    if (body && l.size() > 9 && l[0] == ' ' && l.find("...done!") == std::string::npos)
      steps.push_back(std::stoi(l.substr(1, 8)));
  }
  return steps;
}

std::vector<int> save_steps(const std::string& out) {
  std::vector<int> v;
  const std::string key = " WRITE FILE *SAVE* AFTER";
  for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
    v.push_back(std::stoi(out.substr(at + key.size(), 7)));
  return v;
}

TEST_F(CycitRun, SavesAndIterationLines) {
  struct Case {
    int mcyc;
    std::string react;
    std::vector<int> saves;
    std::vector<int> iter_extra;  ///< lines after the steps 1..min(mcyc, 99)
  };
  const Case cases[] = {
      {205, "", {100, 200, 205}, {100, 200, 205}},
      {200, "", {100, 200}, {100, 200}},  // the last step was a save step: not twice
      {50, "", {50}, {}},                 // the last step's line is written once
      {0, "", {}, {}},                    // a fresh run stopped before its first step: no SAVE
      {1000, "200100000000010000000000000000", {1000}, {1000}},  // MOPR(14) 1: every 1000 steps
  };
  for (const Case& c : cases) {
    Inp in;
    in.mcyc = c.mcyc;
    in.react = c.react;
    RunResult r = run_case("saves", in, Assembly::Scripted);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(save_steps(r.file("flow.out")), c.saves) << "MCYC " << c.mcyc;
    std::vector<int> expect;
    for (int k = 1; k <= std::min(c.mcyc, 99); ++k) expect.push_back(k);
    expect.insert(expect.end(), c.iter_extra.begin(), c.iter_extra.end());
    std::vector<std::string> lines = r.lines("iterflow.out");
    EXPECT_EQ(iteration_steps(lines), expect) << "MCYC " << c.mcyc;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back(), "  ...done! QUARVENTIS V4.13omp   simulation finished");
    if (c.mcyc == 0) EXPECT_EQ(r.file("SAVE"), "");
  }
}

TEST_F(CycitRun, RestartedRunStoppedBeforeItsFirstStepWritesSave) {
  Inp in;
  in.mcyc = 7;
  RunResult first = run_case("stopped-first", in, Assembly::Scripted);
  ASSERT_EQ(first.status, 0);
  in.mcyc = 0;
  in.incon = false;
  RunResult r = run_case("stopped-restart", in, Assembly::Scripted, {{"INCON", first.file("SAVE")}});
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(r.steps().empty());
  EXPECT_EQ(save_steps(r.file("flow.out")), (std::vector<int>{7}));
  EXPECT_EQ(read_save(r.file("SAVE")).restart, read_save(first.file("SAVE")).restart);
  EXPECT_EQ(iteration_steps(r.lines("iterflow.out")), (std::vector<int>{7}));
}

// ---- restart continuation ------------------------------------------------------------------

/// A run of n steps, and one of k steps whose SAVE (and TABLE) the run of the remaining
/// n - k steps continues, end alike: the same step sequence, KCYC and time, X to 1e-10.
/// Each case runs on the tank double (its source term, the history double of the heat
/// exchange) and on the program's own EOS, MULTI, LINEQ and QLOSS (sources from GENER, heat
/// exchange with the confining beds through AHT and TABLE, the bed temperature from a last
/// element that keeps the initial state).
TEST_F(CycitRun, RestartContinuesTheRun) {
  struct Case {
    const char* tag;
    double qw;
    int mop15;
  };
  const Case cases[] = {
      {"plain", 0, 0},      // heating (the program: a heat source)
      {"source", 5e-3, 0},  // water injected (the double: at a rate that changes in time)
      {"heatexch", 0, 1},   // heating and heat exchange with the confining beds
  };
  const int n = 12, k = 5;
  for (const Assembly assembly : {Assembly::Physical, Assembly::Program}) {
    const bool program = assembly == Assembly::Program;
    for (const Case& c : cases) {
      const std::string tag = std::string(program ? "program-" : "double-") + c.tag;
      dbl::PHYS.qw = c.qw;
      dbl::PHYS.qh = 2e4;
      dbl::PHYS.tau = 20;
      Inp in;
      in.nel = 3;
      in.mcyc = n;
      in.deltmx = 16;  // a power-of-two step sequence 1, 2, 4, 8, 16, 16, ... keeps the times exact
      // The program's Newton iterations go on to a residual of 1e-12, which leaves the state
      // within 1e-10 of the solution whatever the iterate the step starts from; its steps
      // double after up to 9 iterations.
      in.mop = runinp::mop_with({{15, c.mop15}, {16, program ? 9 : 2}});
      if (program) {
        in.re1 = 1e-12;
        in.reference = true;
        in.aht = c.mop15 ? 10.0 : 0.0;
        in.gener = c.qw != 0 ? runinp::gener_record("A11 1", "INJ 1", "COM1", c.qw, 1e5)
                             : runinp::gener_record("A11 1", "HOT 1", "HEAT", 1e5, 0);
      }
      RunResult full = run_case("full-" + tag, in, assembly);
      ASSERT_EQ(full.status, 0) << tag;
      in.mcyc = k;
      RunResult first = run_case("first-" + tag, in, assembly);
      ASSERT_EQ(first.status, 0) << tag;
      const std::vector<double> fs = full.steps();
      ASSERT_EQ(fs.size(), static_cast<std::size_t>(n)) << tag;
      // The continuation: SAVE as INCON (and the heat-exchange history), the remaining steps,
      // starting with the step the full run proposed after step k.
      in.mcyc = n - k;
      in.delten = fs[k];
      in.incon = false;
      std::vector<std::pair<std::string, std::string>> files = {{"INCON", first.file("SAVE")}};
      if (c.mop15 != 0) files.push_back({"TABLE", first.file("TABLE")});
      RunResult second = run_case("second-" + tag, in, assembly, files);
      ASSERT_EQ(second.status, 0) << tag;
      std::vector<double> split = first.steps();
      for (double d : second.steps()) split.push_back(d);
      EXPECT_EQ(split, fs) << tag << ": the same step sequence";
      SaveFile a = read_save(full.file("SAVE")), b = read_save(second.file("SAVE"));
      // KCYC, ITERC and the time; the program's Newton iterations near the round-off floor of
      // the residual may take one more or one fewer in a step, which ITERC counts.
      if (program)
        EXPECT_EQ(a.restart.substr(0, 6) + a.restart.substr(12),
                  b.restart.substr(0, 6) + b.restart.substr(12))
            << tag << ": KCYC and the time";
      else
        EXPECT_EQ(a.restart, b.restart) << tag << ": KCYC, ITERC and the time";
      EXPECT_EQ(a.restart.substr(0, 6), "    12");
      ASSERT_EQ(a.x.size(), program ? 16u : 12u);
      ASSERT_EQ(b.x.size(), a.x.size());
      for (std::size_t i = 0; i < a.x.size(); ++i)
        EXPECT_NEAR(b.x[i], a.x[i], 1e-10 * std::fabs(a.x[i])) << tag << " X " << i;
      if (c.qw != 0)
        EXPECT_GT(a.x[0] - 1e7, 1e5) << tag << ": the pressure rose";
      else
        EXPECT_GT(a.x[3] - 40, 1.0) << tag << ": the temperature rose";
      if (program && c.mop15 != 0) {
        // The history of the exchange continued from TABLE: without it the second run takes
        // the beds for as cold as at the start and loses more heat to them.
        RunResult fresh = run_case("notable-" + tag, in, assembly, {{"INCON", first.file("SAVE")}});
        ASSERT_EQ(fresh.status, 0) << tag;
        EXPECT_LT(read_save(fresh.file("SAVE")).x[3], b.x[3] - 1e-3) << tag;
      }
    }
  }
}

// ---- the wellbore table and the gas observations ---------------------------------------------

TEST_F(CycitRun, WellboreTableAtSaveSteps) {
  Inp in;
  in.mcyc = 200;
  in.wellbore = true;
  in.mop = runinp::mop_with({{17, 1}});
  dbl::SCRIPT.at_multi = [](i64, i64) {
    FLOWRES.REYNUM(1) = 123.4;
    FLOWRES.FRICT(1) = 0.02;
    FLOWRES.PERMWB(1) = 1e-12;
    FLOWRES.PERMWB(2) = 2.5e-13;
  };
  RunResult r = run_case("wellbore", in, Assembly::Scripted);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.file("wellbore.out"), oracle("wellbore"));
}

TEST_F(CycitRun, GasObservationRows) {
  Inp in;
  in.mcyc = 3;
  in.elst = "wdata";
  in.obs = {"A11 2", "B99 9", "A11 1"};
  // Element 1 all gas (20 % water by mass), element 2 all liquid; the aqueous capillary
  // pressure of the current set is what the file shows, not a word of another set.
  dbl::SCRIPT.at_eos = [](i64 n) {
    par_word(n, 1, IPLIQ, PW_PCAP) = -1234.5 * static_cast<double>(n);
    par_word(n, DIMS.NEQ1, IPSOL, PW_PCAP) = 999;
    if (n == 1) {
      par_word(n, 1, IPLIQ, PW_SAT) = 0;
      par_word(n, 1, IPGAS, PW_SAT) = 1;
      par_word(n, 1, IPGAS, pw_mass(1)) = 0.2;
      par_word(n, 1, IPGAS, PW_ENTH) = 7.7e6;
    }
  };
  RunResult r = run_case("gasobs", in, Assembly::Scripted);
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.file("flow.out"), "GAS-OBSERVATION ELEMENT *B99 9* IS NOT IN THE MESH"));
  std::vector<std::string> ls = r.lines("GASOBS.DAT");
  ASSERT_EQ(ls.size(), 7u) << "heading and one row per step and observed element";
  EXPECT_EQ(ls[0] + "\n", oracle("gasobs_heading"));
  double psat = 0;
  ASSERT_TRUE(SAT(40.0, psat));
  const double y = (0.2 / 18.015268) / (0.2 / 18.015268 + 0.8 / 44.0098);
  for (int k = 0; k < 3; ++k) {
    for (int e : {2, 1}) {
      const std::string& l = ls[static_cast<std::size_t>(1 + 2 * k + (e == 2 ? 0 : 1))];
      EXPECT_EQ(l.substr(0, 5), e == 2 ? "A11 2" : "A11 1");
      double v[7];
      ASSERT_EQ(std::sscanf(l.c_str() + 5, "%lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                            &v[5], &v[6]),
                7);
      EXPECT_NEAR(v[0], (k + 1) / 31556900.0, 1e-11);
      EXPECT_DOUBLE_EQ(v[1], 1e7);
      EXPECT_DOUBLE_EQ(v[2], e == 1 ? 1.0 : 0.0);
      EXPECT_DOUBLE_EQ(v[3], 40.0);
      EXPECT_NEAR(v[5], -1234.5 * e, 1e-6);
      const double pv = e == 1 ? 1e7 * y : psat;
      EXPECT_NEAR(v[6], pv, 1e-5 * pv) << "water vapour pressure";
      EXPECT_NEAR(v[4], pv / psat, 1e-5 * pv / psat) << "relative humidity";
    }
  }
}

}  // namespace test_cycit_runs
