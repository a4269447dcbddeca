/// The diagnostics of the chemistry pass: the ionic-strength record (byte for byte, one per
/// block and pass, none at the limit itself), the debug print of the kernel input, the
/// speciation dumps and their choice of blocks, the convergence failures that the pass
/// survives, and the abort at the 51st failure of a pass on one and on three threads.
/// Texts: tests/coupling/data/chemistry_texts.txt (tools/oracles/chemistry_texts.py).
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "chem_fixture.hpp"
#include "chemout/chdump.hpp"
#include "common/chemprops.hpp"
#include "common/couplework.hpp"
#include "common/stepstate.hpp"
#include "transport_fixture.hpp"

namespace test_chemfail {

using namespace cfix;

/// A block of data/chemistry_texts.txt, one record per line.
std::string text(const std::string& name) {
  std::string s;
  for (const std::string& l : tfix::data_block("chemistry_texts.txt", name)) s += l + "\n";
  return s;
}

std::size_t count(const std::string& s, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

struct Diagnostics : ::testing::Test {
  Blocks blk{"chemfail"};
  void load(int n) {
    omp_set_num_threads(2);
    blk.load(fixture_inp({calcite_water(-2.0)}, 0.01), n);
  }
  /// Stoichiometric ionic strength of block n as the pass forms it.
  static double stoichiometric(i64 n) {
    double s = 0;
    for (i64 k = 1; k <= chemsys.npri; ++k) s += BLOCKCHEM.ut(n, k) * chemprops.zz_aq(k);
    return 0.5 * s;
  }
  /// Totals of blocks 1..n moved off their water, so one iteration does not settle them.
  static void unsettle(i64 n) {
    for (i64 b = 1; b <= n; ++b)
      for (i64 k = 1; k <= chemsys.npri; ++k)
        if (k != pri("h2o")) BLOCKCHEM.ut(b, k) *= 1.3;
  }
  ChemPassResult pass() {
    ChemPassResult r{};
    COUPLE_omp7(r);
    return r;
  }
};

TEST_F(Diagnostics, TheIonicStrengthRecord) {
  load(1);
  ELEMTAB.ELEM(1) = "A11 1";
  ELEMTAB.ELEM(2) = "A11 2";
  ELEMTAB.ELEM(3) = "B 999";
  chem_block_ionic_limit(1, 2.0);
  chem_block_ionic_limit(2, 6.0000001);
  chem_block_ionic_limit(3, 123.456);
  EXPECT_EQ(blk.runlog(), text("ionic_limit"));
}

TEST_F(Diagnostics, BlocksAboveTheLimitAreReportedInEveryPass) {
  load(4);
  for (i64 n = 1; n <= 3; ++n)
    for (i64 k = 1; k <= chemsys.npri; ++k) BLOCKCHEM.ut(n, k) *= 1.01;
  for (int p = 1; p <= 2; ++p) {
    soluctl.stimax = stoichiometric(4);  // block 4 at the limit: solved silently
    const ChemPassResult r = pass();
    EXPECT_EQ(r.nsolved, 1.0);
  }
  const std::string log = blk.runlog();
  EXPECT_EQ(count(log, "    > stimax\n"), 6u) << log;
  for (i64 n = 1; n <= 3; ++n) {
    EXPECT_EQ(count(log, ELEMTAB.ELEM(n).str() + "  IS= "), 2u) << n;
    EXPECT_EQ(COUPLEWORK.itch_blk(n), 0) << "not solved";
  }
  EXPECT_GT(COUPLEWORK.itch_blk(4), 0);
  EXPECT_EQ(count(log, ELEMTAB.ELEM(4).str()), 0u);
}

TEST_F(Diagnostics, TheDebugPrintOfTheKernelInput) {
  load(1);
  static BlockWork w;
  const double cp[] = {1.0, 5.0118723e-8, 1.6455e-3, 3.2e-3, 1.0e-10, -2.5e-11};
  const double u2[] = {55.50929781, -1.0e-7, 1.6455e-3, 3.61946e-3, 1.0e-10, 1.0e-10};
  const double cs[] = {1.0e-7, 2.5e-4, 6.75e-300};
  for (i64 k = 1; k <= 6; ++k) w.cp(k) = cp[k - 1], w.U2(k) = u2[k - 1];
  for (i64 j = 1; j <= 3; ++j) w.cs(j) = cs[j - 1];
  const i64 naqx = chemsys.naqx;
  chemsys.naqx = 3;
  chem_block_debug(7, w);
  chemsys.naqx = naqx;
  EXPECT_EQ(blk.runlog(), text("debug"));
}

TEST_F(Diagnostics, SpeciationDumpsOfTheChosenBlocks) {
  load(3);
  auto dumps = [this]() {
    const i64 before = chdump_calls();
    pass();
    return chdump_calls() - before;
  };
  soluctl.ISPECP = 1;
  EXPECT_EQ(dumps(), 3) << "every solved block";
  soluctl.ISPECP = 2;
  chemzones.NWNODE = 3;
  chemzones.IWNODE(1) = 2, chemzones.IWNODE(2) = 2, chemzones.IWNODE(3) = 99;
  soluctl.NWFREQ = 2;
  STEPSTATE.KCYC = 3;
  EXPECT_EQ(dumps(), 0) << "not a writing step";
  STEPSTATE.KCYC = 4;
  EXPECT_EQ(dumps(), 1) << "block 2, chosen twice, dumped once";
  soluctl.ISPECP = 3;
  EXPECT_EQ(dumps(), 1) << "any value but 0 and 1 chooses the blocks, as solute.out says";
  soluctl.NWFREQ = 0;
  EXPECT_EQ(dumps(), 0) << "a writing frequency of 0 names no step";
  chemzones.NWNODE = 0;
  // A block that needed MXITCH iterations is dumped although it converged.
  soluctl.ISPECP = 0;
  load(3);
  unsettle(3);
  EXPECT_EQ(dumps(), 0);
  const i64 its = COUPLEWORK.itch_blk(1);
  ASSERT_GT(its, 1);
  load(3);
  unsettle(3);
  soluctl.MXITCH = its;
  EXPECT_EQ(dumps(), 3);
  EXPECT_EQ(COUPLEWORK.itch_blk(1), its);
  EXPECT_EQ(blk.runlog().find("Check results!"), std::string::npos) << "converged: no warning";
}

TEST_F(Diagnostics, FiftyFailuresOfAPassAreSurvived) {
  load(50);
  unsettle(50);
  soluctl.MXITCH = 1;
  const ChemPassResult r = pass();
  EXPECT_EQ(r.nsolved, 50.0);
  EXPECT_EQ(COUPLEWORK.nfail, 50);
  const std::string log = blk.runlog();
  EXPECT_EQ(count(log, "  Program execution was not aborted.  Check results!"), 50u);
  EXPECT_EQ(count(log, "Abort"), 0u);
  for (i64 n = 1; n <= 50; ++n) {
    EXPECT_EQ(COUPLEWORK.itch_blk(n), 1);
    EXPECT_GT(BLOCKCHEM.pH(n), 5.0) << "the kernel's last iterate is stored";
  }
  // The count starts again in the next pass.
  unsettle(50);
  pass();
  EXPECT_EQ(COUPLEWORK.nfail, 50);
}

/// The 51st failure on `threads` threads, in a child: runlog.out, the console and the
/// restart file it leaves.
struct Abort {
  std::string log, console, savechem;
};
Abort abort_run(Diagnostics& d, int threads, const std::string& tag) {
  d.load(60);
  Diagnostics::unsettle(60);
  soluctl.MXITCH = 1;
  d.blk.run.put("savechem", "saved by an earlier step\n");
  const std::string con = tfix::death_file(tag, false) + ".console";
  const std::string log = tfix::death_file(tag, false);
  fio::flush_all();
  EXPECT_EXIT(
      {
        omp_set_num_threads(threads);
        std::freopen((tfix::death_file(tag, true) + ".console").c_str(), "w", stdout);
        fio::close(UNIT_RUNLOG);
        fio::open(UNIT_RUNLOG, tfix::death_file(tag, true), fio::Status::Replace);
        ChemPassResult r{};
        COUPLE_omp7(r);
      },
      ::testing::ExitedWithCode(EXIT_FAILED), "");
  Abort a{testutil::slurp(log), testutil::slurp(con), d.blk.run.text("savechem")};
  std::remove(log.c_str());
  std::remove(con.c_str());
  return a;
}

TEST_F(Diagnostics, TheFiftyFirstFailureAbortsTheRun) {
  const Abort a = abort_run(*this, 1, "abort1");
  EXPECT_EQ(count(a.log, "  Program execution was not aborted.  Check results!"), 51u);
  const std::string tail = text("abort_runlog");
  ASSERT_GE(a.log.size(), tail.size());
  EXPECT_EQ(a.log.substr(a.log.size() - tail.size()), tail) << "the last records of runlog.out";
  EXPECT_EQ(a.console, text("abort_screen"));
  EXPECT_EQ(a.savechem, "saved by an earlier step\n") << "the restart file is not rewritten";
}

TEST_F(Diagnostics, ThreeThreadsStopAtTheFiftyFirstFailure) {
  const Abort a = abort_run(*this, 3, "abort3");
  const std::size_t warnings = count(a.log, "  Program execution was not aborted.  Check results!");
  // The 51st stops the pass; the other two threads may have written one warning each before
  // they wait for the lock the stop holds.
  EXPECT_GE(warnings, 51u);
  EXPECT_LE(warnings, 53u);
  EXPECT_EQ(count(a.log, "More than 50 chemistry convergence failures"), 1u);
  EXPECT_EQ(a.console, text("abort_screen"));
}

}  // namespace test_chemfail
