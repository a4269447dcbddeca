/// Whole runs of the time loop in the modes with chemistry, on doubles of the flow equations
/// and of the coupling step: the stop of a build without the chemistry, the repeat request
/// of the coupling step, the transport-only loop of the modes 4 and 5, the chemical restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "cycit_case.hpp"

namespace test_cycit_coupled {

using namespace cycitcase;

/// The REACT record of mode m (MOPR(4) 1: a first-iteration convergence is accepted).
std::string react(int mode) { return std::to_string(mode) + "001" + std::string(26, '0'); }

/// In the child: the files the solute-input reader would open (the iteration file, runlog.out).
void chemistry_files() {
  fio::open(UNIT_ITER, "iterchem.out", fio::Status::Replace);
  fio::open(UNIT_RUNLOG, "runlog.out", fio::Status::Replace);
}

struct Call {
  i64 kcyc, in;
};
std::vector<Call> couple_calls(const RunResult& r) {
  std::vector<Call> v;
  for (const dbl::Rec& c : r.of("COUPLE")) v.push_back({c.kcyc, c.icpl});
  return v;
}
bool operator==(const Call& a, const Call& b) { return a.kcyc == b.kcyc && a.in == b.in; }
std::ostream& operator<<(std::ostream& o, const Call& c) { return o << "(" << c.kcyc << "," << c.in << ")"; }

TEST(CycitChemistry, ModesWithChemistryNeedTheReactiveTransportInput) {
  // Every mode but 2 reads solute.inp before the first step: without it the run stops there
  // with the reader's message; mode 2 (flow only) runs without it.
  const std::string basic = testutil::slurp(testutil::source_path("tests/cases/main_basic/flow.inp"));
  for (int mode : {0, 1, 3, 4, 5, 2}) {
    std::string s = basic;
    s.insert(s.find("ENDCY"), "REACT\n" + react(mode) + "\n");
    std::string d = testutil::run_dir("nochem");
    testutil::spit(d + "/flow.inp", s);
    setenv("OMP_NUM_THREADS", "2", 1);
    const int status = testutil::run_program(d);
    std::string out = testutil::slurp(d + "/flow.out"), console = testutil::slurp(d + "/console.txt");
    const std::string msg = "   --> solute.inp does not exist: the reactive-transport controls are needed - stop";
    if (mode == 2) {
      EXPECT_EQ(status, 0) << "the flow-only mode runs";
      EXPECT_FALSE(has(console, "solute.inp")) << "and reads no chemistry input";
      continue;
    }
    EXPECT_EQ(status, 1) << "mode " << mode;
    EXPECT_TRUE(has(console, msg)) << "mode " << mode;
    EXPECT_FALSE(has(out, "WRITE FILE *SAVE*")) << "before any step";
    EXPECT_FALSE(has(console, "performing simulation"));
  }
}

class CycitCoupled : public ::testing::Test {
 protected:
  void SetUp() override {
    dbl::SCRIPT = dbl::Script{};
    dbl::PHYS = dbl::Physics{};
  }
};

TEST_F(CycitCoupled, RepeatRequestSolvesTheStepAgainOnce) {
  Inp in;
  in.mcyc = 4;
  in.react = react(0);
  in.mop = runinp::mop_with({{15, 1}, {16, 2}});
  in.elst = "wdata";
  in.obs = {"A11 1"};
  dbl::PHYS.qh = 2e4;
  RunResult plain = run_case("norepeat", in, Assembly::Physical, {}, chemistry_files);
  ASSERT_EQ(plain.status, 0) << plain.file("console.txt");
  dbl::SCRIPT.couple_status = [](i64 kcyc, i64 call) { return kcyc == 2 && call == 1 ? i64{0} : i64{1}; };
  RunResult r = run_case("repeat", in, Assembly::Physical, {}, chemistry_files);
  ASSERT_EQ(r.status, 0) << r.file("console.txt");

  EXPECT_EQ(couple_calls(r), (std::vector<Call>{{1, 1}, {2, 1}, {2, 0}, {3, 1}, {4, 1}}));
  // The flow step is solved again from its start: the same time and step, from iteration 1.
  std::vector<dbl::Rec> k2;
  for (const dbl::Rec& m : r.of("MULTI"))
    if (m.kcyc == 2) k2.push_back(m);
  ASSERT_GE(k2.size(), 3u);
  EXPECT_EQ(k2.back().iter, 1) << "the repeated step converges at its first assembly";
  EXPECT_EQ(k2.back().sumtim, k2.front().sumtim);
  EXPECT_EQ(k2.back().deltex, k2.front().deltex);
  // ... and completes once: the time, the step sequence, the state and the heat-exchange
  // history are those of the run without the repeat, and the rows are written once.
  EXPECT_EQ(r.steps(), plain.steps());
  EXPECT_EQ(r.of("OUT").back().sumtim, plain.of("OUT").back().sumtim);
  EXPECT_EQ(r.of("QLOSS").size(), 5u) << "the history double runs again on the repeat";
  double total = 0;
  for (double d : r.steps()) total += d;
  EXPECT_EQ(r.of("OUT").back().aux, total) << "but the history has advanced once per step";
  SaveFile a = read_save(plain.file("SAVE")), b = read_save(r.file("SAVE"));
  ASSERT_EQ(a.x.size(), b.x.size());
  for (std::size_t i = 0; i < a.x.size(); ++i) EXPECT_NEAR(b.x[i], a.x[i], 1e-12 * std::fabs(a.x[i])) << i;
  // The restart record: the same step and time; the Newton iterations count the repeat.
  ASSERT_EQ(a.restart.size(), b.restart.size());
  EXPECT_EQ(a.restart.substr(0, 6), b.restart.substr(0, 6));
  EXPECT_EQ(a.restart.substr(12), b.restart.substr(12));
  EXPECT_EQ(r.lines("GASOBS.DAT").size(), 5u) << "heading and one row per step";
  EXPECT_EQ(r.lines("GASOBS.DAT"), plain.lines("GASOBS.DAT"));
  // The end of a run with chemistry: the total of chemistry iterations and the closing
  // lines (COUPLE's double counts 10 a call).
  std::vector<std::string> it = r.lines("iterchem.out");
  ASSERT_GE(it.size(), 3u);
  EXPECT_EQ(it[it.size() - 3], "");
  EXPECT_EQ(it[it.size() - 2], "        Total number of chemical iterations =          50");
  EXPECT_EQ(it.back(), "  ...done! QUARVENTIS V4.13omp   simulation finished");
  EXPECT_EQ(r.lines("runlog.out").back(), "  ...done! QUARVENTIS V4.13omp   simulation finished");
  EXPECT_TRUE(std::ifstream(r.dir + "/savechem").good())
      << "savechem is written (empty until the chemistry lands)";
  EXPECT_FALSE(std::ifstream(plain.dir + "/iterflow.out").good())
      << "iterflow.out is the flow-only modes' file";
}

TEST_F(CycitCoupled, RepeatedStepIteratesToConvergence) {
  // The repeated flow step starts unconverged: it must iterate, not pass at once.
  Inp in;
  in.mcyc = 3;
  in.react = react(3);
  dbl::SCRIPT.couple_status = [](i64 kcyc, i64 call) { return kcyc == 2 && call == 1 ? i64{0} : i64{1}; };
  dbl::SCRIPT.resmax = [](i64 kcyc, i64) {
    static int k2 = 0;
    return kcyc == 2 && ++k2 == 2 ? 1.0 : 0.0;
  };
  RunResult r = run_case("repeat-iterates", in, Assembly::Scripted, {}, chemistry_files);
  ASSERT_EQ(r.status, 0) << r.file("console.txt");
  std::vector<i64> iters;
  for (const dbl::Rec& m : r.of("MULTI"))
    if (m.kcyc == 2) iters.push_back(m.iter);
  EXPECT_EQ(iters, (std::vector<i64>{1, 1, 2}));
  EXPECT_EQ(r.steps(), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(r.of("OUT").back().sumtim, 3.0) << "the time advanced once per step";
}

TEST_F(CycitCoupled, TransportOnlyLoopOnTheFrozenFlow) {
  for (int mode : {4, 5}) {
    Inp in;
    in.mcyc = 5;
    in.react = react(mode);
    dbl::SCRIPT.couple_status = [](i64 kcyc, i64 call) { return kcyc == 3 && call == 1 ? i64{0} : i64{1}; };
    RunResult r = run_case("transport", in, Assembly::Scripted, {}, chemistry_files);
    ASSERT_EQ(r.status, 0) << r.file("console.txt");
    for (const dbl::Rec& m : r.of("MULTI"))
      EXPECT_EQ(m.kcyc, 1) << "the flow is solved for the first step only";
    std::string out = r.file("flow.out");
    EXPECT_EQ(count(out, oracle("skipped" + std::to_string(mode))), 1);
    ASSERT_EQ(r.of("OUT").size(), 1u) << "no flow print-out after the first step";
    EXPECT_EQ(r.of("OUT")[0].kcyc, 1);
    // A repeat request in this loop calls the coupling step again, without a flow step.
    EXPECT_EQ(couple_calls(r), (std::vector<Call>{{2, 1}, {3, 1}, {3, 0}, {4, 1}, {5, 1}}))
        << "mode " << mode;
    // The transport clock: TIMETOT grows by the step at every new step only.
    std::vector<dbl::Rec> c = r.of("COUPLE");
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].aux, c[0].deltex);
    EXPECT_EQ(c[1].aux, c[0].aux + c[1].deltex);
    EXPECT_EQ(c[2].aux, c[1].aux) << "the repeat does not advance it";
    EXPECT_EQ(c[3].aux, c[2].aux + c[3].deltex);
    // SAVE after the first step and at the end.
    EXPECT_EQ(count(out, " WRITE FILE *SAVE* AFTER"), 2);
    EXPECT_TRUE(has(out, " WRITE FILE *SAVE* AFTER      5 TIME STEPS"));
  }
}

/// The step lengths the coupling step saw, in order (a repeat counts once).
std::vector<double> coupled_steps(const RunResult& r) {
  std::vector<double> v;
  for (const dbl::Rec& c : r.of("COUPLE"))
    if (c.icpl != 0) v.push_back(c.deltex);
  return v;
}

TEST_F(CycitCoupled, ChemistryThatKeepsFailingEndsTheRun) {
  // The chemistry of some block fails in every step from step 3 on: the step control halves
  // the steps down to DELTMN, and ten failing steps there end the run with the reason, the
  // print-out and the status of a failed run, instead of steps of 1e-4 s without an end.
  for (int mode : {0, 4}) {
    SCOPED_TRACE(mode);
    Inp in;
    in.mcyc = 200;
    in.delten = 100;
    in.mop = runinp::mop_with({{16, 2}});
    in.react = react(mode);
    dbl::SCRIPT.couple_failures = [](i64 kcyc) { return kcyc >= 3 ? i64{2} : i64{0}; };
    RunResult r = run_case("chemfail", in, Assembly::Scripted, {}, chemistry_files);
    EXPECT_EQ(r.status, 1) << r.file("console.txt");
    std::vector<double> st = coupled_steps(r);
    ASSERT_GE(st.size(), 12u);
    for (std::size_t k = st.size() - 10; k < st.size(); ++k) EXPECT_EQ(st[k], 1e-4) << k;
    EXPECT_GT(st[st.size() - 11], 1e-4) << "the first ten steps at DELTMN end the run";
    const std::string out = r.file("flow.out");
    const i64 failing = static_cast<i64>(st.size()) - (mode == 0 ? 2 : 1);
    const std::string head = " CHEMISTRY NOT CONVERGED IN " + runinp::i(failing, 4) +
                             " CONSECUTIVE TIME STEPS, THE LAST   10 OF THEM OF THE SMALLEST LENGTH DELTMN =  "
                             "1.000000E-04 SECONDS\n LAST TIME STEP WAS  1.000000E-04 SECONDS, ENDING AT ";
    EXPECT_TRUE(has(out, head)) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_TRUE(has(r.file("runlog.out"), head));
    EXPECT_TRUE(has(r.file("console.txt"), " Stopping in main due to chemistry nonconvergence\n"));
    EXPECT_EQ(r.of("OUT").back().kcyc, static_cast<i64>(st.size()) + (mode == 0 ? 0 : 1))
        << "the state is printed";
    // The restart files keep the last save (mode 4 saves after its flow step).
    EXPECT_EQ(count(out, " WRITE FILE *SAVE* AFTER"), mode == 0 ? 0 : 1);
  }
  // Failures that stop before the tenth step at DELTMN leave the run going; so do failures at
  // steps whose length the chemistry does not cut (MOPR(10) 1), until a hundred in a row.
  Inp in;
  in.mcyc = 120;
  in.delten = 100;
  in.mop = runinp::mop_with({{16, 2}});
  in.react = react(0);
  dbl::SCRIPT.couple_failures = [](i64 kcyc) { return kcyc >= 3 && kcyc <= 33 ? i64{1} : i64{0}; };
  RunResult ok = run_case("chemfail-recovers", in, Assembly::Scripted, {}, chemistry_files);
  EXPECT_EQ(ok.status, 0) << ok.file("console.txt");
  std::vector<double> st = coupled_steps(ok);
  ASSERT_EQ(st.size(), 120u);
  EXPECT_EQ(std::count(st.begin(), st.begin() + 33, 1e-4), 9) << "nine failing steps at DELTMN";
  in.react[9] = '1';
  dbl::SCRIPT.couple_failures = [](i64 kcyc) { return kcyc >= 3 ? i64{1} : i64{0}; };
  RunResult flat = run_case("chemfail-flat", in, Assembly::Scripted, {}, chemistry_files);
  EXPECT_EQ(flat.status, 1);
  EXPECT_EQ(coupled_steps(flat).size(), 102u) << "a hundred failing steps";
  EXPECT_TRUE(has(flat.file("flow.out"), " CHEMISTRY NOT CONVERGED IN  100 CONSECUTIVE TIME STEPS, THE LAST    0 OF"));
}

TEST_F(CycitCoupled, ChemicalRestartNeedsInchem) {
  // A flow-only run leaves SAVE with its restart record (step 3).
  Inp in;
  in.mcyc = 3;
  RunResult first = run_case("chemrst-flow", in, Assembly::Scripted);
  ASSERT_EQ(first.status, 0);
  in.incon = false;
  in.react = react(0);
  RunResult r = run_case("chemrst-missing", in, Assembly::Scripted, {{"INCON", first.file("SAVE")}},
                         chemistry_files);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.file("flow.out"), " FILE *inchem* DOES NOT EXIST --- STOP EXECUTION"));
  EXPECT_TRUE(has(r.file("console.txt"), " FILE *inchem* DOES NOT EXIST --- STOP EXECUTION"));
  EXPECT_FALSE(std::ifstream(r.dir + "/inchem").good()) << "no empty inchem is made";
  EXPECT_TRUE(r.of("MULTI").empty()) << "before any step";
  // With inchem present the first coupling step is told that the chemistry was restarted.
  // The chemical state comes from the savechem of a coupled run.
  Inp seed = in;
  seed.incon = true;
  RunResult saved = run_case("chemrst-seed", seed, Assembly::Scripted, {}, chemistry_files);
  ASSERT_EQ(saved.status, 0) << saved.file("console.txt");
  RunResult ok = run_case("chemrst-ok", in, Assembly::Scripted,
                          {{"INCON", first.file("SAVE")}, {"inchem", saved.file("savechem")}},
                          chemistry_files);
  ASSERT_EQ(ok.status, 0) << ok.file("console.txt");
  ASSERT_FALSE(couple_calls(ok).empty());
  EXPECT_EQ(couple_calls(ok)[0], (Call{4, 2}));
  EXPECT_EQ(couple_calls(ok)[1], (Call{5, 1}));
}

}  // namespace test_cycit_coupled
