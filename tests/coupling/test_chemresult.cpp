/// The results of one block (chem_block_results): a solved calcite block's workspace, then
/// the steps with chosen workspace values: mineral amounts and their floor, the twin of a
/// kinetic mineral, grain numbers, the relative change and blkfac, the new totals, gases,
/// sorption, the reaction heat and the reaction sources of the flow, counted once per step.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <vector>
#include <tuple>
#include <utility>

#include "chem_fixture.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/flowfeed.hpp"
#include "common/minkin.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"

namespace test_chemresult {

using namespace cfix;

struct Results : ::testing::Test {
  Blocks blk{"chemresult"};
  static BlockWork w;
  i64 ca = 0, hc = 0, h = 0, nw = 0, cal = 0;
  void SetUp() override {
    omp_set_num_threads(2);
    blk.load(fixture_inp({calcite_water(-2.0)}, 0.01), 1);
    ca = pri("ca+2"), hc = pri("hco3-"), h = pri("h+"), nw = pri("h2o"), cal = mineral("calcite");
    ASSERT_TRUE(chem_block_prepare(1, w));
    chem_block_solve(w);
    ASSERT_EQ(w.nonconv, 0);
    chem_pass_scalars();
  }
  /// The results as a pass stores them (its scalars set first).
  double results() {
    chem_pass_scalars();
    return chem_block_results(1, w);
  }
};
BlockWork Results::w;

TEST_F(Results, MineralAmountsAndTheirFloor) {
  BlockChem& B = BLOCKCHEM;
  B.preold(1, cal) = 0.02;
  w.dmeq(cal) = 1e-3;
  results();
  EXPECT_DOUBLE_EQ(B.pre(1, cal), 0.02 + 0.3 * 1e-3) << "per litre of liquid times the water content";
  EXPECT_EQ(B.dmeq_blk(1, cal), 1e-3);
  w.dmeq(cal) = -1.0;  // more than there is
  results();
  EXPECT_EQ(B.pre(1, cal), 0.0);
}

/// A kinetic calcite beside the equilibrium one (its twin), with the equilibrium mineral's
/// reaction.
void kinetic_twin(i64 cal) {
  ChemSys& S = chemsys;
  RxTables& T = rxtables;
  S.nmin = 2, S.nmkin = 1;
  S.name_min(2) = S.name_min(cal);
  S.ikin_eqtwin(1) = cal;
  T.ncomp_min(2) = T.ncomp_min(cal);
  for (i64 j = 1; j <= T.ncomp_min(cal); ++j)
    T.icomp_min(2, j) = T.icomp_min(cal, j), T.stq_min(2, j) = T.stq_min(cal, j);
  BLOCKCHEM.vmol_blk(1, 2) = BLOCKCHEM.vmol_blk(1, cal);
}

TEST_F(Results, AKineticMineralTakesOverItsEquilibriumTwin) {
  kinetic_twin(cal);
  BlockChem& B = BLOCKCHEM;
  B.preold(1, cal) = 0.01;
  B.preold(1, 2) = 0.02;
  w.dmeq(cal) = 0;
  w.rate(1) = 1e-9;  // dissolving, DELTEX 1e5, wm 1, wcont 0.3
  w.omega(1) = 0.5;
  w.area(1) = 3.0;
  results();
  EXPECT_DOUBLE_EQ(B.pre(1, 2), 0.02 - 1e-9 * 1e5 * 0.3 + 0.01);
  EXPECT_EQ(B.pre(1, cal), 0.0);
  EXPECT_EQ(B.rate_blk(1, 1), 1e-9);
  EXPECT_EQ(B.area_blk(1, 1), 3.0);
  EXPECT_EQ(B.omega_blk(1, 1), 0.5);
  // A rate that would dissolve more than the step start had: 0, then the twin's amount.
  B.preold(1, 2) = 1e-6;
  results();
  EXPECT_DOUBLE_EQ(B.pre(1, 2), 0.01);
}

TEST_F(Results, TheComputedAreaIsKeptApartFromTheZoneInput) {
  // rsfarea reads the zone's input (rsa_zone) and the pass stores the computed area
  // (area_blk): an unchanged block has the same area in steps 1 and 2.
  kinetic_twin(cal);
  chemsys.ikin_eqtwin(1) = 0;
  BlockChem& B = BLOCKCHEM;
  B.pre(1, 2) = B.preold(1, 2) = 0.5;
  B.rsa_zone(1, 1) = 98.0;
  B.imflg_blk(1, 1) = 0;
  double area[2];
  for (int step = 0; step < 2; ++step) {
    ASSERT_TRUE(chem_block_prepare(1, w));
    w.rate(1) = 0;
    results();
    area[step] = B.area_blk(1, 1);
  }
  EXPECT_GT(area[0], 0.0);
  EXPECT_EQ(area[0], area[1]);
  EXPECT_EQ(B.rsa_zone(1, 1), 98.0);
  EXPECT_DOUBLE_EQ(area[0], w.F1 * B.vmol_blk(1, 2) * 0.5 * 98.0);
}

TEST_F(Results, GrainNumbersOfAKineticMineral) {
  kinetic_twin(cal);
  chemsys.ikin_eqtwin(1) = 0;
  BlockChem& B = BLOCKCHEM;
  minkin_tab.vf0_p(1) = 0.01;
  B.grain_r(1, 1) = 1e-3;
  B.grain_r3(1, 1) = 1e-9;
  B.preold(1, 2) = 0;
  w.rate(1) = 0;
  // An absent mineral: 0.125 vm / grain_ref, vm = vmin = max(vq F2, vq), vq = vf0 Q/K / omega.
  B.ngrain(1, 1) = 5;
  w.qk(1) = 2.0, w.omega(1) = 0.5;
  results();
  const double vq = 0.01 * 2.0 / 0.5;
  EXPECT_DOUBLE_EQ(B.ngrain(1, 1), 0.125 * vq / 1e-9);
  // Supersaturated and present: the number shrinks by vmin / vm.
  B.preold(1, 2) = 1.0;  // vm = vmol x 1 above vmin
  B.ngrain(1, 1) = 5;
  w.omega(1) = 2.0, w.qk(1) = 2.0;
  results();
  const double vmin = 0.01, vm = B.vmol_blk(1, 2) * B.pre(1, 2);
  ASSERT_GT(vm, vmin);
  EXPECT_DOUBLE_EQ(B.ngrain(1, 1), 5 * vmin / vm);
  // Without a saturation ratio or a grain volume the numbers stay.
  B.ngrain(1, 1) = 5;
  w.omega(1) = 0;
  results();
  EXPECT_EQ(B.ngrain(1, 1), 5.0);
  w.omega(1) = 2.0;
  B.grain_r3(1, 1) = 0;
  B.preold(1, 2) = 0;
  results();
  EXPECT_EQ(B.ngrain(1, 1), 5.0);
  EXPECT_TRUE(std::isfinite(B.ngrain(1, 1)));
}

TEST_F(Results, RelativeChangeAndTheBlocksThatAreDone) {
  BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  soluctl.ICOUPL = 0;
  soluctl.MXITTR = 3;
  for (i64 k = 1; k <= chemsys.npaq; ++k) B.cprev(1, k) = w.cp(k);
  B.cprev(1, nw) = 0;  // the water does not count
  B.cprev(1, ca) = w.cp(ca) / 2;
  const i64 na = pri("na+");
  B.cprev(1, na) = w.cp(na) = 0;  // 0/0 is passed over
  W.blkfac(1) = 1;
  soluctl.TOLTR = 0.5;
  EXPECT_NEAR(results(), 2.0 / 3.0, 1e-15);
  EXPECT_EQ(W.blkfac(1), 1);
  B.cprev(1, ca) = w.cp(ca);
  soluctl.TOLTR = 0;
  EXPECT_EQ(results(), 0.0) << "unchanged concentrations: d = 0";
  EXPECT_EQ(W.blkfac(1), 0) << "within TOLTR >= 0";
  // Not iterative: no change evaluated, blkfac and the reaction terms untouched.
  for (auto [icoupl, mxittr] : {std::pair<i64, i64>{2, 3}, {0, 1}}) {
    soluctl.ICOUPL = icoupl, soluctl.MXITTR = mxittr;
    W.blkfac(1) = 1;
    B.cprev(1, ca) = w.cp(ca) / 2;
    B.rsource2(1, ca) = 7.0;
    EXPECT_EQ(results(), 0.0);
    EXPECT_EQ(W.blkfac(1), 1);
    EXPECT_EQ(B.rsource2(1, ca), 7.0);
  }
}

TEST_F(Results, ReactionTermsOfTheIterativeSchemes) {
  BlockChem& B = BLOCKCHEM;
  soluctl.ICOUPL = 0;
  soluctl.MXITTR = 3;
  w.dmeq(cal) = 2e-4;
  w.sg = 0.2;  // a gas phase: the kernel's gas is the block's
  results();
  const RxTables& T = rxtables;
  for (i64 j = 1; j <= T.ncomp_min(cal); ++j)
    EXPECT_DOUBLE_EQ(B.rsource2(1, T.icomp_min(cal, j)), -T.stq_min(cal, j) * 2e-4);
  EXPECT_EQ(B.rsource(1, ca), 0.0);
  EXPECT_EQ(B.gsource(1, 1), w.cgas_w(1)) << "no gas before, wcont > 0";
  // Pass 1 of a step moves 1e-3 mol/L of liquid into the gas; pass 2 finds the gas as
  // pass 1 left it and the kernel leaves it so. The gas term and the totals' reaction terms
  // still hold the step's change: the transported totals of pass 3 start again from the
  // step start and need it.
  B.cgas(1, 1) = 0;
  B.gsource(1, 1) = 0;
  w.cgas_w(1) = 1e-3;
  results();
  EXPECT_EQ(B.gsource(1, 1), 1e-3);
  std::vector<double> terms;
  for (i64 k = 1; k <= chemsys.npri; ++k) terms.push_back(B.rsource2(1, k));
  results();
  EXPECT_DOUBLE_EQ(B.gsource(1, 1), 1e-3) << "the gas term of the step, not of the pass";
  for (i64 k = 1; k <= chemsys.npri; ++k)
    EXPECT_DOUBLE_EQ(B.rsource2(1, k), terms[static_cast<std::size_t>(k - 1)]) << chemsys.name_pri(k).str();
}

TEST_F(Results, NewTotalsAreTheDissolvedTotalsPerLitre) {
  w.cp(nw) = 0.98;
  results();
  const BlockChem& B = BLOCKCHEM;
  double ca_t = w.cp(ca);
  const RxTables& T = rxtables;
  for (i64 j = 1; j <= chemsys.naqx; ++j)
    for (i64 l = 1; l <= T.ncomp_aqx(j); ++l)
      if (T.icomp_aqx(j, l) == ca) ca_t += T.stq_aqx(j, l) * w.cs(j);
  EXPECT_DOUBLE_EQ(B.ctot(1, ca), ca_t);
  EXPECT_EQ(B.ctot(1, nw), H2O_MOL_PER_KG);
  EXPECT_EQ(B.c(1, nw), H2O_MOL_PER_KG);
  for (i64 k = 1; k <= chemsys.npri; ++k) EXPECT_DOUBLE_EQ(B.ut(1, k), B.ctot(1, k) * 0.98) << k;
}

TEST_F(Results, GasesFromTheFirstGasTheChemistryOwns) {
  BlockChem& B = BLOCKCHEM;
  const double sg = w.sg;
  w.sg = 0.2;  // a gas phase
  B.pgas(1, 1) = 0.01;
  w.pgas_w(1) = 0.5;
  w.cgas_w(1) = 2e-3;
  results();
  EXPECT_EQ(B.pgas(1, 1), 0.01) << "the flow holds the CO2 gas's pressure";
  EXPECT_DOUBLE_EQ(B.cgas(1, 1), 0.3 * 2e-3);
  EXPECT_EQ(COUPLEWORK.gconc(1, 1), 2e-3);
  // At or below SLMINC the kernel holds no gas (its amount went into the water with the
  // totals): the block keeps none, else the gas would be counted twice.
  w.sg = soluctl.SLMINC;
  results();
  EXPECT_EQ(B.cgas(1, 1), 0.0);
  EXPECT_EQ(COUPLEWORK.gconc(1, 1), 0.0);
  w.sg = 0.2;
  w.cgas_w(1) = 2e-3;
  FLOWFEED.ICO2MOD = 0;
  chem_pass_scalars();
  results();
  EXPECT_EQ(B.pgas(1, 1), 0.5);
  FLOWFEED.ICO2MOD = 1;
  w.cgas_w(1) = -1.0;
  results();
  EXPECT_EQ(B.cgas(1, 1), 0.0) << "never negative";
  // The first gas: 2 with the CO2 module and two or more gases, else 1.
  for (auto [ngas, co2, first] : {std::tuple<i64, i64, i64>{1, 1, 1}, {2, 1, 2}, {2, 0, 1}}) {
    chemsys.ngas = ngas, FLOWFEED.ICO2MOD = co2;
    chem_pass_scalars();
    EXPECT_EQ(COUPLEWORK.gas1, first) << ngas << " " << co2;
  }
  chemsys.ngas = 1, FLOWFEED.ICO2MOD = 1;
  w.sg = sg;
}

TEST_F(Results, ReactionHeatOfTheMinerals) {
  OPTIONS.MOPR(12) = 1;
  w.dmeq(cal) = 1e-3;
  w.hrx_mineq(cal) = -12000.0;
  results();
  const double heat = 1.0 * 1000 * w.wm * 0.3 * (-12000.0 * 1e-3);
  EXPECT_DOUBLE_EQ(RXFEED.rxheat(1), heat);
  EXPECT_EQ(BLOCKCHEM.dhrxn_blk(1, MAQX + cal), -12000.0);
  ELEMTAB.EVOL(1) = 1e20;
  results();
  EXPECT_EQ(RXFEED.rxheat(1), 0.0) << "a boundary block takes no heat";
  OPTIONS.MOPR(12) = 0;
  ELEMTAB.EVOL(1) = 1.0;
  results();
  EXPECT_EQ(RXFEED.rxheat(1), 0.0);
}

TEST_F(Results, SorbedAmountsPerLitreBeforeTheSolve) {
  ChemSys& S = chemsys;
  S.npads = 1, S.nads = 1, S.nads_surf = 1;
  w.cads_w(1) = 3e-4;
  w.psi_w(1) = -0.05;
  struct Case {
    i64 irxsrc;
    double xh2o, f;
  };
  // Without water sources the amounts the kernel balanced (cads_w x cp(nw) per litre) are
  // referred to the flow's water wm (1 here), which the next solve multiplies them by.
  for (Case c : {Case{0, 0.5, 0.5}, Case{0, 0.0, 1.0}, Case{1, 0.5, 2.0}, Case{1, 0.0, 1.0}, Case{1, -0.1, 1.0}}) {
    soluctl.IRXSRC = c.irxsrc;
    w.cp(nw) = c.xh2o;
    results();
    EXPECT_DOUBLE_EQ(BLOCKCHEM.cads(1, 1), c.f * 3e-4) << c.irxsrc << " " << c.xh2o;
    EXPECT_EQ(BLOCKCHEM.psi_sf(1, 1), -0.05);
  }
  S.npads = S.nads = S.nads_surf = 0;
}

TEST_F(Results, TheCo2SourceOfTheFlow) {
  const double ut0 = BLOCKCHEM.ut(1, hc);
  soluctl.IRXSRC = 1;
  results();
  const double d = BLOCKCHEM.ut(1, hc) - ut0;
  EXPECT_DOUBLE_EQ(RXFEED.rsrc_gas(1), 0.3 * 44.0 * d) << "from the change of the carbonate total";
  EXPECT_EQ(COUPLEWORK.gasmw, 44.0);
  // IRXSRC 3: from the mineral reactions; calcite 1e-3 precipitated per litre of liquid.
  soluctl.IRXSRC = 3;
  w.dmeq(cal) = 1e-3;
  results();
  const double out1 = -1e-3 * (w.wm * 0.3) * 44.0;
  EXPECT_DOUBLE_EQ(RXFEED.rsrc_gas(1), out1);
  soluctl.IRXSRC = 4;
  results();
  EXPECT_EQ(RXFEED.rsrc_gas(1), 0.0);
}

TEST_F(Results, SourcesOfAStepCountOnceWhateverThePasses) {
  // Three passes of a block that does not change: the trapped CO2 and the reaction water
  // are those of one pass.
  soluctl.IRXSRC = 3;
  w.dmeq(cal) = 1e-3;
  for (int pass = 0; pass < 3; ++pass) results();
  const double out1 = -1e-3 * (w.wm * 0.3) * 44.0;
  EXPECT_DOUBLE_EQ(BLOCKCHEM.co2trap(1), -out1);
  // IRXSRC 2 under the osmosis option adds to what the osmotic balance put there.
  soluctl.IRXSRC = 2;
  OPTIONS.MOPR(25) = 1;
  RXFEED.rsrc_h2o(1) = 5.0;
  COUPLEWORK.h2o_rx_step(1) = 0;
  w.cp(nw) = w.wm - 0.001;
  for (int pass = 0; pass < 3; ++pass) results();
  EXPECT_NEAR(RXFEED.rsrc_h2o(1), 5.0 + 0.3 * 1000 * 0.001, 1e-12);
  // A new step starts the count again.
  OPTIONS.MOPR(25) = 0;
  results();
  EXPECT_NEAR(RXFEED.rsrc_h2o(1), 0.3, 1e-12) << "replaced without the osmosis option";
  soluctl.IRXSRC = 1;
  results();
  EXPECT_EQ(RXFEED.rsrc_h2o(1), 0.0);
  OPTIONS.MOPR(25) = 1;
  RXFEED.rsrc_h2o(1) = 5.0;
  results();
  EXPECT_EQ(RXFEED.rsrc_h2o(1), 5.0) << "kept under the osmosis option";
}

}  // namespace test_chemresult
