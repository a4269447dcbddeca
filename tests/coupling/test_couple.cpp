/// The coupling step COUPLE with doubles of the pieces it calls (chemistry of the blocks,
/// dry-out, porosity and permeability, output writers): the transport-chemistry passes of
/// each coupling scheme, the repeat request of the fully iterative scheme, the block with
/// the most chemistry iterations, the porosity options, the run without transport, a closed
/// step that keeps every total, the output cadence, the group factors the kernel sees over
/// the passes, the recirculated waters and the time of the reactive transport.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couplecalls.hpp"
#include "support/testutil.hpp"
#include "transport_fixture.hpp"

namespace test_couple {

/// What the doubles saw, in order.
std::vector<std::string> CALLS;
/// The chemistry double: the relative change it reports and the iterations it gives each
/// block, per pass (the last entry repeats).
std::vector<double> CHANGE;
std::vector<std::vector<i64>> ITERS;
/// Called by the chemistry double at each pass (pass number from 1 within the step).
void (*AT_CHEMISTRY)(int pass) = nullptr;
int PASS = 0;

void chemistry(ChemPassResult& r) {
  CALLS.push_back("chemistry");
  ++PASS;
  const std::size_t k = static_cast<std::size_t>(PASS - 1);
  r.maxchg = CHANGE.empty() ? 0.0 : CHANGE[std::min(k, CHANGE.size() - 1)];
  r.nsolved = 0;
  r.niter = 0;
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    const i64 it = ITERS.empty() ? 0 : ITERS[std::min(k, ITERS.size() - 1)][static_cast<std::size_t>(n - 1)];
    COUPLEWORK.itch_blk(n) = it;
    r.niter += it;
    r.nsolved += 1;
  }
  if (AT_CHEMISTRY) AT_CHEMISTRY(PASS);
}
void dry_map() { CALLS.push_back("DRY_MAP"); }
void dry_min(Arr2<double, MNEL, MPRI>&, const Arr2<double, MNEL, MPRI>&, Arr2<double, MNEL, mmin>&) {
  CALLS.push_back("DRY_MIN");
}
void phichg_double(const double* phiref, Arr1<double, MNEL>&, Arr2<double, MNEL, MSWMIN>&, double&, double&) {
  CALLS.push_back("phichg");
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) ELEMTAB.PHI(n) = phiref[n - 1] * 1.5;
}
void permchg_double() {
  CALLS.push_back("permchg");
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n)
    for (i64 d = 1; d <= 3; ++d) ELEMTAB.PERM(d, n) *= 2;
}
void levscale_double() { CALLS.push_back("levscale"); }
void tortcalc_double(i64, const Arr1<double, MNEL>&, Arr1<double, MNEL>&) { CALLS.push_back("TORTCALC"); }
void write_plot() { CALLS.push_back("WRITE_PLOT"); }
void write_time() { CALLS.push_back("WRITE_TIME_TARNIK"); }
void compute_mass(i64&, double&, Arr2<double, MNOGN, mgas>&) { CALLS.push_back("COMPUTE_MASS"); }
void write_mass() { CALLS.push_back("WRITE_MASS"); }
void write_iter(i64, double, i64& itchmx, double, const FStr<5>&) {
  CALLS.push_back("WRITE_ITER");
  itchmx = 0;
}

int count(const std::string& what) {
  int c = 0;
  for (const std::string& s : CALLS) c += s == what;
  return c;
}

class Couple : public ::testing::Test {
 protected:
  tfix::Files files{"couple"};
  CoupleCalls saved = COUPLECALLS;
  void SetUp() override {
    tfix::reset(3, 1, 100.0);
    tfix::chain(1.0, 1.0);
    COUPLECALLS = {chemistry,       dry_map,    dry_min,    phichg_double, permchg_double, levscale_double,
                   tortcalc_double, write_plot, write_time, compute_mass,  write_mass,     write_iter};
    CALLS.clear();
    CHANGE.clear();
    ITERS.clear();
    AT_CHEMISTRY = nullptr;
    PASS = 0;
    COUPLEWORK.NCALL = 0;
    COUPLEWORK.NCALL_IMPORT = 1;  // the time loop made the first import
    tfix::ARGS.clear();
    tfix::ARGS.icpl = 1;
    OPTIONS.MOPR(1) = 0;
    STEPSTATE.SUMTIM = 0;
    PARAMS.TIMAX = 1e10;
    for (i64 n = 1; n <= 3; ++n) tfix::utold(n, 1) = 1e-3;
  }
  void TearDown() override { COUPLECALLS = saved; }
  /// One new time step: KCYC, the step length, COUPLE with status 1 (unless 2 is set).
  void step(i64 kcyc, double dt = 100.0) {
    STEPSTATE.KCYC = kcyc;
    STEPSTATE.DELTEX = dt;
    STEPSTATE.SUMTIM += dt;
    PASS = 0;
    if (tfix::ARGS.icpl != 2) tfix::ARGS.icpl = 1;
    tfix::ARGS.call();
  }
};

TEST_F(Couple, PassesOfTheCouplingSchemes) {
  struct Case {
    i64 icoupl, mxittr;
    std::vector<double> change;
    int passes;
  } cases[] = {
      {2, 1, {1.0}, 1}, {0, 1, {1.0}, 1},       {0, 3, {1.0}, 3},
      {1, 3, {1.0}, 3}, {1, 3, {1.0, 1e-6}, 2}, {0, 5, {1e-6}, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    soluctl.ICOUPL = c.icoupl;
    soluctl.MXITTR = c.mxittr;
    CHANGE = c.change;
    step(1);
    EXPECT_EQ(count("chemistry"), c.passes) << c.icoupl << " " << c.mxittr;
    EXPECT_EQ(COUPLESTATE.ITSQ, c.passes);
    EXPECT_EQ(count("DRY_MAP"), c.passes);
    EXPECT_EQ(tfix::ARGS.icpl, 1);
  }
}

TEST_F(Couple, FullyIterativeSchemeAsksForTheFlowAgain) {
  soluctl.ICOUPL = 3;
  soluctl.MXITTR = 3;
  soluctl.IPOROP = 1;
  CHANGE = {1.0};
  ITERS = {{2, 2, 2}};
  step(1);
  EXPECT_EQ(tfix::ARGS.icpl, 0);
  const std::vector<std::string> first = {"WRITE_PLOT", "WRITE_TIME_TARNIK", "DRY_MAP", "chemistry"};
  EXPECT_EQ(CALLS, first) << "the initial output, one pass; no dry-out precipitation, feedback or output";
  const i64 imports = COUPLEWORK.NCALL_IMPORT;
  tfix::ARGS.call();  // the time loop solved the flow again
  EXPECT_EQ(tfix::ARGS.icpl, 0);
  EXPECT_EQ(COUPLEWORK.NCALL_IMPORT, imports) << "no new import for the same step";
  EXPECT_EQ(COUPLESTATE.ITSQ, 2) << "the counter goes on";
  tfix::ARGS.call();
  EXPECT_EQ(tfix::ARGS.icpl, 1) << "the counter reached MXITTR";
  EXPECT_EQ(COUPLESTATE.ITSQ, 3);
  EXPECT_EQ(count("DRY_MIN"), 1);
  EXPECT_EQ(count("phichg"), 1);
  EXPECT_EQ(tfix::ARGS.itchtot, 18) << "the iterations of all calls of the step";
  EXPECT_DOUBLE_EQ(COUPLEWORK.avitch, 2.0);
}

TEST_F(Couple, BlockWithTheMostIterations) {
  // Steps past 20 that write no iteration line (which would clear the running maximum).
  soluctl.MXITTR = 1;
  soluctl.NWFREQ = 100;
  ITERS = {{5, 7, 7}};
  step(21);
  EXPECT_EQ(tfix::ARGS.itch, 7);
  EXPECT_EQ(tfix::ARGS.itchmx, 7);
  EXPECT_EQ(tfix::ARGS.elem.str(), ELEMTAB.ELEM(2).str()) << "of equal counts the first block";
  ITERS = {{1, 1, 7}};
  step(22);
  EXPECT_EQ(tfix::ARGS.elem.str(), ELEMTAB.ELEM(3).str()) << "equal to the running maximum: replaced";
  ITERS = {{3, 1, 1}};
  step(23);
  EXPECT_EQ(tfix::ARGS.itch, 3);
  EXPECT_EQ(tfix::ARGS.itchmx, 7) << "a smaller count leaves both";
  EXPECT_EQ(tfix::ARGS.elem.str(), ELEMTAB.ELEM(3).str());
  tfix::ARGS.itchmx = 0;
  ITERS = {{0, 0, 0}};
  step(24);
  EXPECT_EQ(tfix::ARGS.itchmx, 0);
  EXPECT_TRUE(tfix::ARGS.elem == "NoMax");
}

TEST_F(Couple, MonitorOnlyPorosityRestoresTheFlowsTables) {
  soluctl.IPOROP = 2;
  for (i64 n = 1; n <= 3; ++n) {
    PHISTART(n) = PHIMON(n) = ELEMTAB.PHI(n) = 0.3;
    for (i64 d = 1; d <= 3; ++d) PERMSTART(d, n) = PERMMON(d, n) = ELEMTAB.PERM(d, n) = 1e-12;
  }
  step(1);
  step(2);
  for (i64 n = 1; n <= 3; ++n) {
    EXPECT_EQ(ELEMTAB.PHI(n), 0.3);
    EXPECT_EQ(ELEMTAB.PERM(2, n), 1e-12);
    EXPECT_DOUBLE_EQ(PHIMON(n), 0.3 * 1.5 * 1.5) << "the change measured from PHIMON, step after step";
    EXPECT_DOUBLE_EQ(PERMMON(1, n), 2e-12) << "the permeability change acts on PERMSTART";
  }
}

TEST_F(Couple, WithoutTransportNothingMoves) {
  // A flow field but no transport: each block keeps its dissolved amount; the block whose
  // water content halves doubles its totals, a dry block keeps its old totals.
  tfix::reset(4, 1, 100.0);
  tfix::chain(1.0, 1.0);
  OPTIONS.MOPR(1) = 5;
  soluctl.ITRSOLV = 0;
  tfix::flow_along(1e-3);
  tfix::utold(1, 1) = 1.0;
  tfix::utold(3, 1) = 2.0;
  FLOWCHEM.SLOLD(3) = 1.0;
  par_word(3, 1, IPLIQ, PW_SAT) = 0.5;
  par_word(3, 1, IPGAS, PW_SAT) = 0.5;
  tfix::utold(4, 1) = 3.0;
  par_word(4, 1, IPLIQ, PW_SAT) = 0.5 * soluctl.SLMINC;
  step(1);
  EXPECT_EQ(tfix::ut(1, 1), 1.0) << "nothing left the block";
  EXPECT_EQ(tfix::ut(2, 1), 0.0) << "nothing reached its neighbour";
  EXPECT_DOUBLE_EQ(tfix::ut(3, 1), 4.0) << "the same amount in half the water";
  EXPECT_EQ(tfix::ut(4, 1), 3.0) << "a dry block keeps its totals";
  EXPECT_EQ(COUPLESTATE.ITSQ, 0) << "the first pass of a run without transport is not counted";
  EXPECT_EQ(tfix::utold(2, 1), 0.0) << "the end-of-step copy takes ut";
  EXPECT_EQ(tfix::utold(1, 1), 1.0);
}

TEST_F(Couple, ClosedStepKeepsEveryTotal) {
  // Mode 5, no flow, no sources: after the first step the totals are the start totals.
  // The old water content comes from SLOLD, which the time loop sets from the first import.
  OPTIONS.MOPR(1) = 5;
  for (i64 n = 1; n <= 3; ++n) {
    tfix::water(n, 0.3, 0.8, 0.3, 0.8);
    tfix::utold(n, 1) = 1e-3 * static_cast<double>(n);
  }
  step(1);
  for (i64 n = 1; n <= 3; ++n) {
    EXPECT_NEAR(tfix::ut(n, 1), 1e-3 * static_cast<double>(n), 1e-17) << n;
    EXPECT_NEAR(BLOCKCHEM.ctot(n, 1), 1e-3 * static_cast<double>(n), 1e-17) << "ctot from the totals";
  }
  EXPECT_EQ(count("chemistry"), 0) << "mode 5 runs no chemistry";
}

TEST_F(Couple, TotalsWithoutChemistryInABlockWithoutLiquid) {
  OPTIONS.MOPR(1) = 3;
  FLOWCHEM.dliq_chem(2) = 0;
  par_word(2, 1, IPLIQ, PW_DEN) = 0;
  step(1);
  EXPECT_EQ(BLOCKCHEM.ctot(2, 1), 0.0) << "no liquid, no concentration";
  EXPECT_GT(BLOCKCHEM.ctot(1, 1), 0.0);
}

TEST_F(Couple, OutputCadence) {
  soluctl.NWFREQ = 5;
  std::vector<i64> series, iter;
  for (i64 k = 1; k <= 25; ++k) {
    CALLS.clear();
    step(k);
    if (count("WRITE_TIME_TARNIK") > (k == 1 ? 1 : 0)) series.push_back(k);
    if (count("WRITE_ITER") > 0) iter.push_back(k);
  }
  std::vector<i64> want;
  for (i64 k = 1; k <= 20; ++k) want.push_back(k);
  want.push_back(25);
  EXPECT_EQ(series, want);
  EXPECT_EQ(iter, want);
  PARAMS.TIMAX = 0;  // TIMETOT >= TIMAX always holds
  CALLS.clear();
  step(21);
  EXPECT_EQ(count("WRITE_ITER"), 1);
  EXPECT_EQ(count("WRITE_TIME_TARNIK"), 0);
  PARAMS.TIMAX = 1e10;
  soluctl.NWFREQ = 0;  // read as never a multiple
  CALLS.clear();
  step(30);
  EXPECT_EQ(count("WRITE_ITER") + count("WRITE_TIME_TARNIK"), 0);
  soluctl.ITERALL = 1;
  CALLS.clear();
  step(31);
  EXPECT_EQ(count("WRITE_ITER"), 1) << "NWFNEG: every step";
}

TEST_F(Couple, RestartedRunWritesNoInitialOutput) {
  tfix::ARGS.icpl = 2;
  step(11);
  EXPECT_EQ(count("WRITE_PLOT"), 0);
  EXPECT_EQ(count("WRITE_TIME_TARNIK"), 1) << "only the step's own series (KCYC <= 20)";
  EXPECT_EQ(tfix::ARGS.icpl, 1);
}

TEST_F(Couple, GroupFactorsStayThoseOfTheStepStart) {
  // A two-member group (a solid solution of two kinetic minerals): over the passes of one
  // step the kernel sees the factors and amounts of the step start, whatever the passes do.
  ChemSys& S = chemsys;
  S.nmin = S.nmkin = 2;
  S.nmequ = 0;
  S.nss = 1;
  S.ss_nend(1) = 2;
  S.ss_member(1, 1) = 1;
  S.ss_member(1, 2) = 2;
  for (i64 n = 1; n <= 3; ++n) {
    BLOCKCHEM.pre(n, 1) = 0.3;
    BLOCKCHEM.pre(n, 2) = 0.1;
  }
  soluctl.ICOUPL = 0;
  soluctl.MXITTR = 2;
  CHANGE = {1.0};
  static double seen[3][2];
  AT_CHEMISTRY = [](int pass) {
    seen[pass][0] = COUPLEWORK.ss_xfrac(1, 1);
    seen[pass][1] = COUPLEWORK.kin_avail(1, 2);
    BLOCKCHEM.pre(1, 1) = 0.05;  // the pass dissolves most of the first member
  };
  step(1);
  ASSERT_EQ(PASS, 2);
  EXPECT_DOUBLE_EQ(seen[1][0], 0.75);
  EXPECT_DOUBLE_EQ(seen[1][1], 0.4);
  EXPECT_DOUBLE_EQ(seen[2][0], 0.75) << "pass 2 sees the step start, not the current amounts";
  EXPECT_DOUBLE_EQ(seen[2][1], 0.4);
  AT_CHEMISTRY = nullptr;
}

TEST_F(Couple, RecirculatedWaterInjectsTheBlocksTotalPerKgOfWater) {
  // Mode 5: the supplying block's total per kg of water becomes the injection water, the
  // basis of every injection water (the source brings its mass of water times it).
  OPTIONS.MOPR(1) = 5;
  chemsys.nbwat = 1;
  chemzones.ibw_src(1) = 3;
  tfix::liquid_density(3, 1.1);
  COUPLEWORK.wfrac(3) = 0.95;
  par_word(3, 1, IPLIQ, pw_mass(1)) = 0.95;
  par_word(3, 1, IPLIQ, pw_mass(2)) = 0.05;
  tfix::utold(3, 1) = 2e-3;
  step(1);
  EXPECT_NEAR(BLOCKCHEM.ctot(3, 1), 2e-3 / (1.1 * 0.95), 1e-15);
  EXPECT_EQ(COUPLEWORK.ub(1, 1), BLOCKCHEM.ctot(3, 1));
  chemzones.ibw_src(1) = 0;
  chemsys.nbwat = 0;
}

TEST_F(Couple, TimeOfTheReactiveTransport) {
  step(1, 100.0);
  EXPECT_EQ(FLOWCHEM.TIMETOT, STEPSTATE.SUMTIM);
  COUPLESTATE.IFROZEN = 1;
  FLOWCHEM.TIMETOT = 1000;
  STEPSTATE.KCYC = 2;
  STEPSTATE.DELTEX = 50;
  tfix::ARGS.icpl = 1;
  tfix::ARGS.call();
  EXPECT_EQ(FLOWCHEM.TIMETOT, 1050.0);
  EXPECT_EQ(STEPSTATE.SUMTIM, 1050.0);
  // The fully iterative scheme on the frozen flow: the repeated call of the step keeps it.
  soluctl.ICOUPL = 3;
  soluctl.MXITTR = 2;
  CHANGE = {1.0};
  STEPSTATE.KCYC = 3;
  PASS = 0;
  tfix::ARGS.icpl = 1;
  tfix::ARGS.call();
  EXPECT_EQ(tfix::ARGS.icpl, 0);
  EXPECT_EQ(FLOWCHEM.TIMETOT, 1100.0);
  tfix::ARGS.call();
  EXPECT_EQ(tfix::ARGS.icpl, 1);
  EXPECT_EQ(FLOWCHEM.TIMETOT, 1100.0) << "once per step";
  EXPECT_EQ(STEPSTATE.SUMTIM, 1100.0);
  COUPLESTATE.IFROZEN = 0;
}

TEST_F(Couple, LiquidVolumeKeptWhenThePoreVolumeChanges) {
  soluctl.IPOROP = 3;
  for (i64 n = 1; n <= 3; ++n) tfix::water(n, 0.3, 0.6, 0.3, 0.6);
  step(1);  // the porosity double raises PHI by half
  for (i64 n = 1; n <= 3; ++n) {
    EXPECT_DOUBLE_EQ(FLOWCHEM.sl_chem(n), 0.3 * 0.6 / 0.45);
    EXPECT_DOUBLE_EQ(par_word(n, 1, IPLIQ, PW_SAT), 0.3 * 0.6 / 0.45);
    EXPECT_DOUBLE_EQ(par_word(n, 1, IPGAS, PW_SAT), 1 - 0.3 * 0.6 / 0.45);
  }
}

TEST(CoupleDeath, BlockCountsMustAgree) {
  tfix::reset(3, 1);
  FLOWCHEM.nel = 2;
  COUPLEWORK.NCALL = 0;
  const std::string tag = "nelcheck";
  tfix::ARGS.clear();
  tfix::ARGS.icpl = 1;
  EXPECT_EXIT((fio::open(UNIT_RUNLOG, tfix::death_file(tag, true), fio::Status::Replace), tfix::ARGS.call()),
              ::testing::ExitedWithCode(1), "");
  const std::string log = testutil::slurp(tfix::death_file(tag, false));
  std::remove(tfix::death_file(tag, false).c_str());
  EXPECT_NE(log.find(" Error: the chemistry holds nel =      2 grid blocks, the flow NEL =      3 elements"),
            std::string::npos)
      << log;
}

}  // namespace test_couple
