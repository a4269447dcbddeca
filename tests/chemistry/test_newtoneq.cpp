/// newtoneq: the chemistry of grid blocks of the calcite-CO2 fixture water after a change of
/// their totals: conservation of every component, minerals entering, leaving and excluded,
/// the step limit, the non-convergence warnings and their types, a singular system, and
/// many blocks on one and on several threads.
#include <gtest/gtest.h>
#include <omp.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <vector>

#include "chemistry/kernel_fixture.hpp"
#include "common/params.hpp"
#include "common/rxtables.hpp"
#include "support/stack_depth.hpp"

namespace test_newtoneq {

using namespace kfix;

constexpr int NBLK = 64;

struct Block : ::testing::Test {
  chemtest::RunDir run{"newtoneq"};
  Inp inp;
  BlockSolve b;
  i64 ca = 0, hc = 0, h = 0, w = 0, cal = 0;
  /// The calcite-CO2 water (log pCO2 -3.5) in every block; calcite at the volume fraction vf.
  void load(double vf = 0.01) {
    controls();
    set_flow_state(NBLK);
    inp.waters = {water(1, 25.0, 1.0,
                        fixture_rows(row("h+", 4, 1e-8, 1e-8), row("ca+2", 2, 5e-4, 5e-4, "calcite", 0.0),
                                     row("hco3-", 2, 1e-3, 1e-3, "co2(g)", -3.5)))};
    std::ostringstream z;
    z << "1\n1\n'calcite' " << vf << " 0\n*\n";
    inp.minzones = z.str();
    run_init(run, inp, fixture_db());
    ca = pri("ca+2"), hc = pri("hco3-"), h = pri("h+"), w = pri("h2o"), cal = mineral("calcite");
    log_start = run.text("runlog.out").size();
  }
  std::size_t log_start = 0;
  void SetUp() override { load(); }
  /// Component i after the solve: in the water, plus what the minerals took.
  double kept(i64 i) const {
    const RxTables& t = rxtables;
    double s = b.U2(i);
    for (i64 m = 1; m <= chemsys.nmequ; ++m)
      for (i64 k = 1; k <= t.ncomp_min(m); ++k)
        if (t.icomp_min(m, k) == i) s += t.stq_min(m, k) * b.dmin(m);
    return s;
  }
  /// What runlog.out got since the chemistry input.
  std::string runlog() const { return run.text("runlog.out").substr(log_start); }
  void clear_runlog() { log_start = run.text("runlog.out").size(); }
};

TEST_F(Block, EveryComponentIsConserved) {
  b.from_block(1);
  b.tt(ca) += 2e-4;  // calcite precipitates
  b.tt(hc) += 4e-4;
  const KPri tt = b.tt;
  b.solve(1);
  ASSERT_EQ(b.nonconv, 0);
  EXPECT_GT(b.dmin(cal), 0.0);
  EXPECT_LE(std::fabs(b.si_min(cal)), 1e-5) << "saturated to tolmin";
  for (i64 i = 1; i <= chemsys.npri; ++i)
    EXPECT_NEAR(kept(i), tt(i), soluctl.TOLMB * std::fmax(1.0, std::fabs(tt(i))))
        << chemsys.name_pri(i).str();
  // charge: calcite is neutral in its components, so the totals keep their charge
  double z0 = 0.0, z1 = 0.0;
  for (i64 i = 1; i <= chemsys.npri; ++i) z0 += chemprops.z_aq(i) * tt(i), z1 += chemprops.z_aq(i) * b.U2(i);
  EXPECT_NEAR(z1, z0, 1e-13);
  // water: 55.509 Xh2o and its share in the complexes
  double wc = 0.0;
  for (i64 j = 1; j <= chemsys.naqx; ++j)
    for (i64 k = 1; k <= rxtables.ncomp_aqx(j); ++k)
      if (rxtables.icomp_aqx(j, k) == w) wc += rxtables.stq_aqx(j, k) * b.cs(j);
  EXPECT_NEAR(b.U2(w), H2O_MOL_PER_KG * b.Xh2o + wc * b.Xh2o, 1e-12);
  EXPECT_EQ(b.cp(w), b.Xh2o);
  EXPECT_EQ(BLOCKCHEM.si_blk(1, cal), b.si_min(cal)) << "the block's table is written";
  EXPECT_EQ(BLOCKCHEM.ionstr(1), b.ionstr);
  EXPECT_EQ(BLOCKCHEM.aw(1), b.gamp(w));
  EXPECT_EQ(runlog(), "") << "no warning";
}

TEST_F(Block, AnAbsentMineralEntersOnlyBeyondItsWindow) {
  load(0.0);
  chemsys.sswin(cal) = 0.5;
  // slightly supersaturated: calcite stays out
  b.from_block(1);
  b.tt(ca) += 2e-5;
  b.tt(hc) += 4e-5;
  b.solve(1);
  ASSERT_EQ(b.nonconv, 0);
  EXPECT_GT(b.si_min(cal), 0.0);
  EXPECT_LT(b.si_min(cal), 0.5);
  EXPECT_EQ(b.dmin(cal), 0.0);
  // beyond the window from the start: it enters and holds the water at the window's edge
  // (where it stays for several iterations: held there, it does not count as oscillating)
  b.from_block(2);
  b.tt(ca) += 5e-3;
  b.tt(hc) += 1e-2;
  b.cp(ca) *= 4.0;
  b.cp(hc) *= 4.0;
  b.solve(2);
  ASSERT_EQ(b.nonconv, 0);
  EXPECT_NEAR(b.si_min(cal), 0.5, 1e-5);
  EXPECT_GT(b.dmin(cal), 0.0);
  chemsys.sswin(cal) = 0.0;
}

TEST_F(Block, AMineralThatIsUsedUpLeavesTheSystem) {
  load(1e-6);  // little calcite
  b.from_block(1);
  b.tt(ca) *= 0.1;  // a water far below saturation
  b.tt(hc) *= 0.1;
  b.solve(1);
  ASSERT_EQ(b.nonconv, 0);
  const double all = BLOCKCHEM.preold(1, cal) / b.phisl;
  EXPECT_EQ(b.dmin(cal), -all) << "the whole amount dissolved";
  EXPECT_LT(b.si_min(cal), -0.1) << "and the water stays undersaturated";
}

TEST_F(Block, WithoutLiquidNothingCanDissolveFromNothing) {
  b.from_block(1);
  BLOCKCHEM.preold(1, cal) = 0.0;  // present now, none at the start of the step
  b.phisl = 0.0;                    // and no liquid to refer an amount to
  b.tt(ca) *= 0.1;
  b.tt(hc) *= 0.1;
  b.solve(1);
  EXPECT_EQ(b.dmin(cal), 0.0) << "used up at once: no amount to dissolve";
  for (i64 i = 1; i <= chemsys.npri; ++i) EXPECT_TRUE(std::isfinite(b.cp(i))) << i;
}

TEST_F(Block, AMineralInsideItsWindowIsExcludedAtItsSixthOscillation) {
  chemsys.sswin(cal) = 1.0;
  b.from_block(1);
  b.tt(ca) += 5e-4;
  b.tt(hc) += 1e-3;  // supersaturated, inside the window
  b.solve(1);
  ASSERT_EQ(b.nonconv, 0);
  EXPECT_EQ(b.dmin(cal), 0.0) << "excluded for the rest of the solve";
  EXPECT_GE(b.iterch, 6);
  EXPECT_GT(b.si_min(cal), 0.0);
  EXPECT_LT(b.si_min(cal), 1.0);
  chemsys.sswin(cal) = 0.0;
}

TEST_F(Block, PrimarySpeciesAloneTakeFullNewtonSteps) {
  inp.primary = "'h2o' 0\n'na+' 0\n'cl-' 0\n*\n";
  inp.minerals = inp.gases = "*\n";
  inp.minzones = "*\n";
  inp.waters = {
      water(1, 25.0, 1.0, {row("h2o", 1, 1.0, 1.0), row("na+", 1, 1e-3, 1e-3), row("cl-", 1, 1e-3, 1e-3)})};
  run_init(run, inp, fixture_db());
  clear_runlog();
  ASSERT_EQ(chemsys.naqx, 0);
  b.from_block(1);
  b.tt(pri("na+")) = b.tt(pri("cl-")) = 0.1;  // a hundredfold: relative changes of 99
  b.solve(1);
  ASSERT_EQ(b.nonconv, 0);
  EXPECT_LE(b.iterch, 3) << "step limit 1000: the first step lands on the answer";
  EXPECT_NEAR(b.cp(pri("na+")) * b.Xh2o, 0.1, 1e-12);
}

TEST_F(Block, NoIterationAllowedIsARelativeFailure) {
  soluctl.MXITCH = 0;
  b.from_block(1);
  b.solve(1);
  EXPECT_EQ(b.nonconv, 1);
  EXPECT_EQ(runlog(), testutil::slurp(testutil::source_path("tests/chemistry/data/kernel_texts.txt")));
}

TEST_F(Block, FailureTypesOfTheLastIteration) {
  // Every species within a wide TOLCH at once, calcite far from saturation: "absolute".
  soluctl.MXITCH = 1;
  soluctl.TOLCH = 1.0;
  b.from_block(1);
  b.cp(ca) *= 1.5;  // the start: calcite supersaturated by log 1.5
  b.solve(1);
  EXPECT_EQ(b.nonconv, 2);
  std::string log = runlog();
  EXPECT_NE(log.find("Non-convergence type:   absolute"), std::string::npos) << log;
  EXPECT_NE(log.find("  Mineral: calcite    Mass action error = "), std::string::npos) << log;
  // Without minerals, a mass balance tighter than the solve: "mass bal".
  clear_runlog();
  soluctl.TOLMB = 1e-30;
  chemsys.nmequ = 0;
  b.from_block(2);
  b.tt(ca) += 1e-9;
  b.solve(2);
  chemsys.nmequ = 1;
  EXPECT_EQ(b.nonconv, 1);
  log = runlog();
  EXPECT_NE(log.find("Non-convergence type:   mass bal"), std::string::npos) << log;
  EXPECT_NE(log.find(" Mass balance error = "), std::string::npos) << log;
  EXPECT_NE(log.find("  Program execution was not aborted.  Check results!\n"), std::string::npos);
}

TEST_F(Block, ASingularSystemIsAWarningNeverANumberThatIsNot) {
  b.from_block(1);
  const i64 na = pri("na+");
  b.cp(na) = 0.0;  // no sodium and nothing to form with it: a zero row and column
  b.tt(na) = 0.0;
  soluctl.MXITCH = 20;
  b.solve(1);
  EXPECT_EQ(b.nonconv, 1);
  for (i64 i = 1; i <= chemsys.npri; ++i) EXPECT_TRUE(std::isfinite(b.cp(i)) && std::isfinite(b.U2(i))) << i;
  for (i64 j = 1; j <= chemsys.naqx; ++j) EXPECT_TRUE(std::isfinite(b.cs(j))) << j;
  EXPECT_TRUE(std::isfinite(b.dmin(cal)));
  EXPECT_NE(runlog().find("  Species: singular   Relative error = "), std::string::npos) << runlog();
}

TEST_F(Block, DebugTraceOfBlockOne) {
  OPTIONS.MOPR(3) = 1;
  b.from_block(1);
  b.tt(ca) += 1e-5;
  b.solve(1);
  b.from_block(2);
  b.solve(2);
  OPTIONS.MOPR(3) = 0;
  const std::string log = runlog();
  EXPECT_NE(log.find(" grid block in Newtoneq,iterch\n    1    1\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" ngas1 npri nmtc ngfix     sg2       CG \n    0    6    7    0  0.0000E+00"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("         --- cp ----  \n"), std::string::npos);
  EXPECT_EQ(log.find("    1    1\n", log.find("    1    1\n") + 1), std::string::npos)
      << "block 2 writes no trace (the second solve converges at once)";
}

/// The totals of block n after a transport step of its own.
void perturb(BlockSolve& s, int n, i64 ca, i64 hc, i64 na) {
  s.tt(ca) *= 1.0 + 0.4 * std::sin(n);
  s.tt(hc) *= 1.0 + 0.3 * std::cos(n);
  s.tt(na) += 1e-4 * (n % 5);
}

TEST_F(Block, ManyBlocksOnOneAndOnSeveralThreadsGiveTheSameResults) {
  const i64 na = pri("na+");
  std::vector<BlockSolve> one(NBLK), many(NBLK);
  for (int n = 1; n <= NBLK; ++n) {
    one[n - 1].from_block(n);
    perturb(one[n - 1], n, ca, hc, na);
    many[n - 1] = one[n - 1];
  }
  auto solve_all = [](std::vector<BlockSolve>& v, int threads) {
#pragma omp parallel for schedule(guided) num_threads(threads)
    for (int n = 1; n <= NBLK; ++n) v[n - 1].solve(n);
  };
  solve_all(one, 1);
  std::vector<double> si1(NBLK);
  for (int n = 1; n <= NBLK; ++n) si1[n - 1] = BLOCKCHEM.si_blk(n, 1);
  solve_all(many, 8);
  for (int n = 0; n < NBLK; ++n) {
    EXPECT_EQ(one[n].nonconv, 0) << n;
    EXPECT_EQ(one[n].iterch, many[n].iterch) << n;
    EXPECT_EQ(std::memcmp(one[n].cp.data(), many[n].cp.data(), sizeof(KPri)), 0) << n;
    EXPECT_EQ(std::memcmp(one[n].cs.data(), many[n].cs.data(), sizeof(KAqx)), 0) << n;
    EXPECT_EQ(std::memcmp(one[n].dmin.data(), many[n].dmin.data(), sizeof(KMin)), 0) << n;
    EXPECT_EQ(one[n].pH, many[n].pH) << n;
    EXPECT_EQ(si1[n], BLOCKCHEM.si_blk(n + 1, 1)) << n;
  }
}

TEST_F(Block, WarningsFromManyThreadsAreWrittenWhole) {
  soluctl.MXITCH = 1;  // every block fails
  std::vector<BlockSolve> v(NBLK);
  for (int n = 1; n <= NBLK; ++n) {
    v[n - 1].from_block(n);
    perturb(v[n - 1], n, ca, hc, pri("na+"));
  }
#pragma omp parallel for schedule(dynamic) num_threads(8)
  for (int n = 1; n <= NBLK; ++n) v[n - 1].solve(n);
  std::istringstream log(runlog());
  std::string line;
  int warnings = 0;
  std::getline(log, line);  // the first warning's blank line
  while (std::getline(log, line)) {
    ASSERT_EQ(line.rfind("  Warning: chemistry did not converge at node K", 0), 0u) << line;
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_EQ(line.rfind("  Species: ", 0), 0u) << line;
    EXPECT_NE(line.find("  Program execution was not aborted.  Check results!"), std::string::npos);
    ++warnings;
    if (!std::getline(log, line)) break;
    ASSERT_EQ(line, "") << "each warning opens with its blank line";
  }
  EXPECT_EQ(warnings, NBLK);
}

using testutil::stack_depth;

TEST_F(Block, TheWorkOfASolveIsNotOnTheThreadsStack) {
  b.from_block(1);
  b.tt(ca) += 2e-4;
  b.tt(hc) += 4e-4;
  const std::size_t idle = stack_depth([] {});
  const std::size_t solving = stack_depth([this] { b.solve(1); });
  EXPECT_EQ(b.nonconv, 0);
  // a few KB (about 5 KB; 20 KB with the sanitizers): the Newton matrix alone would be 119 KB
  EXPECT_LT(solving - idle, std::size_t{64} << 10);
}

}  // namespace test_newtoneq
