/// The chemistry of all grid blocks (COUPLE_omp7) on the fixture system: a block through the
/// pass is the kernel's speciation of its water (against the independent oracle); which
/// blocks are solved; the totals and start values handed to the kernel; the sums of the pass
/// on one and on several threads.
#include <gtest/gtest.h>
#include <omp.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "chem_fixture.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/elemcopy.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/solucontrol.hpp"
#include "props/props.hpp"
#include "support/stack_depth.hpp"

namespace test_chempass {

using namespace cfix;

struct Pass : ::testing::Test {
  Blocks blk{"chempass"};
  i64 ca = 0, hc = 0, h = 0, cal = 0;
  void load(int n, double logp = -2.0, double vf = 0.01) {
    blk.load(fixture_inp({calcite_water(logp)}, vf), n);
    ca = pri("ca+2"), hc = pri("hco3-"), h = pri("h+"), cal = mineral("calcite");
  }
  void SetUp() override { omp_set_num_threads(2); }
  ChemPassResult pass() {
    ChemPassResult r{};
    COUPLE_omp7(r);
    return r;
  }
};

TEST_F(Pass, OneBlockIsTheSpeciationOfItsWater) {
  for (double logp : {-3.5, -2.0, 0.0}) {
    load(1, logp);
    const double ph0 = BLOCKCHEM.pH(1);
    // The block holds the water's totals: the pass finds the same water again.
    BLOCKCHEM.pH(1) = 0;
    for (i64 k = 1; k <= chemsys.npri; ++k) BLOCKCHEM.ctot(1, k) = 0;
    const ChemPassResult r = pass();
    EXPECT_EQ(r.nsolved, 1.0);
    EXPECT_GE(r.niter, 1);
    EXPECT_EQ(COUPLEWORK.itch_blk(1), r.niter);
    char key[32];
    std::snprintf(key, sizeof key, "%g", logp);
    const double ph = BLOCKCHEM.pH(1);
    EXPECT_NEAR(ph, ph0, 1e-8) << logp;
    EXPECT_NEAR(ph, kfix::oracle(std::string("calcite_ph_") + key), 2e-5) << logp;
    EXPECT_NEAR(BLOCKCHEM.ctot(1, ca), kfix::oracle(std::string("calcite_ca_") + key),
                1e-5 * BLOCKCHEM.ctot(1, ca));
    EXPECT_NEAR(BLOCKCHEM.ctot(1, hc), kfix::oracle(std::string("calcite_ct_") + key),
                1e-5 * BLOCKCHEM.ctot(1, hc));
    EXPECT_NEAR(BLOCKCHEM.pre(1, cal), BLOCKCHEM.preold(1, cal), 1e-12) << "at equilibrium nothing reacts";
    EXPECT_EQ(BLOCKCHEM.ctot(1, pri("h2o")), H2O_MOL_PER_KG);
    // ut = ctot x the water per litre of the solve, one factor for every component.
    const double xh2o = BLOCKCHEM.ut(1, pri("h2o")) / H2O_MOL_PER_KG;
    EXPECT_NEAR(xh2o, 1.0, 1e-3);
    for (i64 k = 1; k <= chemsys.npri; ++k)
      EXPECT_DOUBLE_EQ(BLOCKCHEM.ut(1, k), BLOCKCHEM.ctot(1, k) * xh2o) << k;
    EXPECT_EQ(blk.runlog(), "") << "no warning";
  }
}

/// What a pass leaves in block 1 that tells whether it was solved.
struct Seen {
  i64 itch;
  double gsource, pH;
};
Seen seen() { return {COUPLEWORK.itch_blk(1), BLOCKCHEM.gsource(1, 1), BLOCKCHEM.pH(1)}; }

TEST_F(Pass, WhichBlocksAreSolved) {
  struct Case {
    const char* what;
    void (*set)();
    bool solved;
    bool gas_term_kept;
  };
  const Case cases[] = {
      {"liquid saturation at SLMINC", [] { FLOWCHEM.sl_chem(1) = soluctl.SLMINC; }, false, false},
      {"volume 1e-15", [] { ELEMTAB.EVOL(1) = 1e-15; }, false, false},
      {"volume 2e-15", [] { ELEMTAB.EVOL(1) = 2e-15; }, true, false},
      {"volume 1e20", [] { ELEMTAB.EVOL(1) = 1e20; }, false, false},
      {"porosity 1e-10", [] { ELEMTAB.PHI(1) = 1e-10, COUPLEWORK.wcont(1) = 1e-10; }, true, false},
      {"porosity below 1e-10", [] { ELEMTAB.PHI(1) = 0.9e-10, COUPLEWORK.wcont(1) = 0.9e-10; }, false, false},
      {"monitored porosity below 1e-10", [] { soluctl.IPOROP = 2, PHIMON(1) = 1e-11; }, false, false},
      {"monitored porosity 0.3", [] { soluctl.IPOROP = 2, PHIMON(1) = 0.3, ELEMTAB.PHI(1) = 1e-11; }, true,
       false},
      {"converged earlier, ICOUPL 1", [] { soluctl.ICOUPL = 1, COUPLEWORK.blkfac(1) = 0; }, false, false},
      {"converged earlier, ICOUPL 0", [] { soluctl.ICOUPL = 0, COUPLEWORK.blkfac(1) = 0; }, true, false},
      {"dried out in this step", [] { COUPLEWORK.drymark(1) = 1; }, false, true},
  };
  for (const Case& c : cases) {
    load(1);
    c.set();
    COUPLEWORK.itch_blk(1) = 9;
    BLOCKCHEM.gsource(1, 1) = 7.0;
    BLOCKCHEM.pH(1) = -1.0;
    const ChemPassResult r = pass();
    const Seen s = seen();
    EXPECT_EQ(r.nsolved, c.solved ? 1.0 : 0.0) << c.what;
    if (c.solved) {
      EXPECT_GT(s.itch, 0) << c.what;
      EXPECT_GT(s.pH, 5.0) << c.what;
      continue;
    }
    EXPECT_EQ(s.itch, 0) << c.what;
    EXPECT_EQ(s.pH, -1.0) << c.what << ": nothing else of the block changes";
    EXPECT_EQ(s.gsource, c.gas_term_kept ? 7.0 : 0.0) << c.what;
  }
}

TEST_F(Pass, ReferencePressureOfTheLogKCorrection) {
  static BlockWork w;
  load(1);
  for (double T : {25.0, 100.0, 100.5, 150.0}) {
    FLOWCHEM.tc_chem(1) = T, FLOWCHEM.tk_chem(1) = T + 273.15;
    ASSERT_TRUE(chem_block_prepare(1, w)) << T;
    double ps = 0;
    ASSERT_TRUE(SAT(T, ps));
    EXPECT_EQ(w.Pr, T <= 100 ? 1.0 : ps * 1e-5) << T;
    EXPECT_EQ(w.P, 1.0);
    EXPECT_DOUBLE_EQ(w.vH, (1 / (T + 273.15) - 1 / 298.15) / 0.0083144);
  }
}

TEST_F(Pass, TheTotalsHandedToTheKernel) {
  static BlockWork w;
  load(1);
  const BlockChem& B = BLOCKCHEM;
  BLOCKCHEM.rsource2(1, ca) = 1e-4;
  BLOCKCHEM.rsource(1, ca) = 2e-5;
  struct Case {
    i64 icoupl, pass;
    bool subtracted;
  };
  for (Case c :
       {Case{0, 1, false}, Case{0, 2, true}, Case{1, 3, true}, Case{3, 2, true}, Case{2, 2, false}}) {
    soluctl.ICOUPL = c.icoupl;
    COUPLESTATE.ITSQ = c.pass;
    ASSERT_TRUE(chem_block_prepare(1, w));
    EXPECT_DOUBLE_EQ(w.ut_blk(ca), c.subtracted ? B.ut(1, ca) - 1.2e-4 : B.ut(1, ca))
        << "ICOUPL " << c.icoupl << " pass " << c.pass;
    EXPECT_EQ(w.ut_blk(pri("h2o")), H2O_MOL_PER_KG * 1.0) << "the water: 55.50929781 wm";
    EXPECT_EQ(w.U2(ca), B.ut(1, ca)) << "U2 takes the transported totals";
  }
  // A gas amount enters by its reaction, per litre of liquid; its reaction term of the
  // previous pass is taken off from pass 2 on.
  soluctl.ICOUPL = 2;
  COUPLESTATE.ITSQ = 1;
  BLOCKCHEM.cgas(1, 1) = 3e-3;  // mol/L medium, wcont 0.3
  BLOCKCHEM.gsource(1, 1) = 4e-3;
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_DOUBLE_EQ(w.ut_blk(hc), B.ut(1, hc) + 0.01);
  EXPECT_DOUBLE_EQ(w.ut_blk(h), B.ut(1, h) + 0.01);
  soluctl.ICOUPL = 0;
  COUPLESTATE.ITSQ = 2;
  BLOCKCHEM.rsource2(1, ca) = BLOCKCHEM.rsource(1, ca) = 0;
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_DOUBLE_EQ(w.ut_blk(hc), B.ut(1, hc) + 0.01 - 4e-3);
  // A total held by the initial water's constraint 5.
  BLOCKCHEM.icon_blk(1, ca) = 5;
  BLOCKCHEM.cfix_blk(1, ca) = 2e-3;
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_EQ(w.ut_blk(ca), 2e-3);
}

TEST_F(Pass, ARewettedBlockStartsFromItsTotals) {
  static BlockWork w;
  load(1);
  const i64 na = pri("na+"), nw = pri("h2o");
  BLOCKCHEM.ut(1, na) = 1e-30;  // at the floor
  BLOCKCHEM.ut(1, pri("cl-")) = 2e-30;
  FLOWCHEM.SLOLD(1) = soluctl.SLMINC;  // dry at the end of the previous step
  FLOWCHEM.dliq_chem(1) = 1.25;
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_EQ(w.cp(na), 1e-30);
  EXPECT_DOUBLE_EQ(w.cp(pri("cl-")), 1e-7 / 1.25) << "a total above 1e-30 but below the ion floor";
  EXPECT_DOUBLE_EQ(w.cp(ca), std::max(BLOCKCHEM.ut(1, ca), 1e-7 / 2) / 1.25);
  EXPECT_DOUBLE_EQ(w.cp(nw), 1.25) << "the water: kg per litre of liquid";
  EXPECT_DOUBLE_EQ(w.cs(aqx("co3-2")), 1e-10 / 2);
  EXPECT_DOUBLE_EQ(w.cs(aqx("co2(aq)")), 1e-10);
  EXPECT_EQ(BLOCKCHEM.cprev(1, ca), w.cp(ca)) << "the start values are recorded";
  // Wet before: the stored concentrations are the start.
  FLOWCHEM.SLOLD(1) = 1.0;
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_EQ(w.cp(ca), BLOCKCHEM.c(1, ca));
  EXPECT_EQ(w.cs(aqx("co3-2")), BLOCKCHEM.c(1, chemsys.npri + aqx("co3-2")));
  EXPECT_EQ(BLOCKCHEM.cprev(1, chemsys.npri + aqx("co3-2")), w.cs(aqx("co3-2")));
}

TEST_F(Pass, ARewettedBlockSolvesToTheSameWater) {
  load(1);
  const double ph0 = BLOCKCHEM.pH(1);
  FLOWCHEM.SLOLD(1) = soluctl.SLMINC;
  const ChemPassResult r = pass();
  ASSERT_EQ(r.nsolved, 1.0);
  EXPECT_NEAR(BLOCKCHEM.pH(1), ph0, 1e-8);
}

TEST_F(Pass, SurfaceFactorsPerKilogramOfWater) {
  // F1 turns an area per m3 of medium into one per kg of water: 1000 rho[kg/L] phi kg of
  // water per m3 (the same as rho[kg/m3] phi); F2 the solid fraction, F3 the exchange factor.
  static BlockWork w;
  load(1);
  FLOWCHEM.dliq_chem(1) = 1.1;
  ELEMCOPY.rho_solid(1) = 2.5;
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_DOUBLE_EQ(w.F1 * 1100.0 * 0.3, 1.0);
  EXPECT_DOUBLE_EQ(w.F2, 0.7);
  EXPECT_DOUBLE_EQ(w.F3, 0.01 * 2.5 * 0.7);
  // A fracture-matrix factor between 0 and the liquid saturation: per kg of water present.
  FLOWCHEM.sl_chem(1) = 0.5;
  COUPLEWORK.wcont(1) = 0.15;
  AFRAC(1) = 0.2;
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_DOUBLE_EQ(w.F1, 0.2 / (1100.0 * 0.15));
  AFRAC(1) = 0.5;  // not below the saturation
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_DOUBLE_EQ(w.F1, 1.0 / (1100.0 * 0.3));
  // The monitored porosity is the kernel's, the surface factors keep the flow's.
  soluctl.IPOROP = 2;
  PHIMON(1) = 0.25;
  ASSERT_TRUE(chem_block_prepare(1, w));
  EXPECT_EQ(w.phi, 0.25);
  EXPECT_DOUBLE_EQ(w.F2, 0.7);
}

TEST_F(Pass, ManyBlocksOnOneAndOnFourThreadsGiveTheSameState) {
  constexpr int N = 64;
  auto run = [this](int threads) {
    load(N);
    for (i64 n = 1; n <= N; ++n)
      for (i64 k = 1; k <= chemsys.npri; ++k)
        if (k != pri("h2o")) BLOCKCHEM.ut(n, k) *= 1.0 + 0.2 * std::sin(0.7 * n + k);
    omp_set_num_threads(threads);
    ChemPassResult r = pass();
    std::vector<double> state;
    for (i64 n = 1; n <= N; ++n) {
      state.push_back(BLOCKCHEM.pH(n));
      state.push_back(BLOCKCHEM.pre(n, cal));
      for (i64 k = 1; k <= chemsys.npri; ++k) state.push_back(BLOCKCHEM.ut(n, k));
      state.push_back(static_cast<double>(COUPLEWORK.itch_blk(n)));
    }
    return std::make_pair(r, state);
  };
  const auto one = run(1), four = run(4);
  EXPECT_EQ(one.first.nsolved, N);
  EXPECT_EQ(one.first.nsolved, four.first.nsolved);
  EXPECT_EQ(one.first.niter, four.first.niter);
  EXPECT_EQ(one.first.maxchg, four.first.maxchg);
  EXPECT_EQ(one.second, four.second) << "bit for bit";
  i64 sum = 0;
  for (i64 n = 1; n <= N; ++n) sum += COUPLEWORK.itch_blk(n);
  EXPECT_EQ(sum, four.first.niter);
}

using testutil::stack_depth;

TEST_F(Pass, TheWorkOfABlockIsNotOnTheThreadsStack) {
  load(1);
  for (i64 k = 1; k <= chemsys.npri; ++k)
    if (k != pri("h2o")) BLOCKCHEM.ut(1, k) *= 1.1;
  static BlockWork w;
  bool solved = false;
  const std::size_t idle = stack_depth([] {});
  chem_pass_scalars();
  const std::size_t block = stack_depth([&] {
    solved = chem_block_prepare(1, w);
    chem_block_solve(w);
    chem_block_diagnostics(1, w);
    chem_block_results(1, w);
  });
  EXPECT_TRUE(solved);
  EXPECT_GT(w.iterch, 1);
  // A few KB (more with the sanitizers): the block workspace alone is about 25 KB and the
  // kernel's work block 270 KB; both are per-thread static storage.
  EXPECT_LT(block - idle, std::size_t{64} << 10);
}

TEST(PassReduction, SumsAddAndTheLargerChangeWins) {
  ChemPassResult a{2.0, 7, 0.25}, b{3.0, 5, 0.5};
  COUPLE_omp7_red(a, b);
  EXPECT_EQ(a.nsolved, 5.0);
  EXPECT_EQ(a.niter, 12);
  EXPECT_EQ(a.maxchg, 0.5);
  ChemPassResult z{};
  COUPLE_omp7_red(a, z);
  EXPECT_EQ(a.maxchg, 0.5);
}

}  // namespace test_chempass
