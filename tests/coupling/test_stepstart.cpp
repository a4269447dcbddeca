/// The per-block quantities of a coupling step: the first-call initialisation, the
/// preparation of a new step (water fraction, gas term, contents, dtvol, the rate-law
/// tables of the mineral groups, rtgas_old as the previous step's term), the diffusion
/// set-up; and sedimentation and the chemical steady-state test of the frozen-flow modes.
#include <gtest/gtest.h>

#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/conntab.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/couplecalls.hpp"
#include "coupling/couplesteps.hpp"
#include "transport_fixture.hpp"

namespace test_stepstart {

// Each test builds a small problem with tfix::reset, overwrites the few table entries it is about,
// calls one routine of the coupling step and reads the results from the global work tables,
// reached here through two short references. The reset has to come first, because it rewrites the
// dimensions, the chemical system and the flow state of the blocks. It leaves mineral and gas
// amounts and reaction rates alone, so tests that use those fill them in themselves. Some tests
// call the routine again after changing one input, and the second call then starts from what the
// first one left.
CoupleWork& W = COUPLEWORK;
BlockChem& B = BLOCKCHEM;

TEST(StepStart, GasTermWaterFractionAndContents) {
  tfix::reset(3, 2, 500.0);
  chemsys.ngas = 1;
  tfix::gas(1, 0.3, 120.0, 0.02, 8e6);
  tfix::gas(2, 0.3, 0.0, 0.02, 8e6);  // a gas density of 0
  // The mass fractions of components 2 and 3 in the liquid are what the water fraction leaves out:
  // 1 - 0.06 - 0.04 = 0.9.
  par_word(1, 1, IPLIQ, pw_mass(2)) = 0.06;
  par_word(1, 1, IPLIQ, pw_mass(3)) = 0.04;
  ELEMTAB.EVOL(3) = 0;
  // A recognisable old term: the routine must copy it to rtold before it writes the new one, or
  // the previous step's value is lost.
  W.rtgas(1) = 11.0;
  Arr1<double, MNEL>& rtold = tfix::ARGS.rtgas_old;
  COUPLE_omp2(rtold, tfix::ARGS.ionstr_sw);
  // Mean molar mass of the gas from the mass fractions 0.02 water and 0.98 of the other component,
  // about 0.0428 kg/mol. With 80 bar and 0.12 kg/L the term becomes about 28.5.
  const double m = 1 / (0.02 / 0.01815 + 0.98 / 0.044);
  EXPECT_DOUBLE_EQ(W.rtgas(1), 8e6 * 1e-5 * m / 0.12);
  EXPECT_DOUBLE_EQ(W.rtgas(2), 8e6 * 1e-5 * m / 0.001) << "gas density 0: 0.001 kg/L";
  EXPECT_EQ(rtold(1), 11.0) << "the term of the previous step";
  EXPECT_DOUBLE_EQ(W.wfrac(1), 1 - 0.04 - 0.06);
  EXPECT_DOUBLE_EQ(W.wcont(1), 0.3 * 0.7);
  EXPECT_DOUBLE_EQ(W.gcont(1), 0.3 * 0.3);
  EXPECT_EQ(W.dtvol(3), 500.0 / 1000.0) << "a zero volume counts as 1000 m3";
  EXPECT_EQ(W.blkfac(1), 1);
  // Without gases the molar mass is that of water alone, 0.01815 kg/mol, and the density is taken
  // as 0.001 kg/L although the block still holds 120 kg/m3: 1.452 / 0.001 = 1452.
  chemsys.ngas = 0;
  COUPLE_omp2(rtold, tfix::ARGS.ionstr_sw);
  EXPECT_DOUBLE_EQ(W.rtgas(1), 1.815e-7 * 8e6 / 0.001) << "without gases";
}

TEST(StepStart, RateLawTablesOfTheMineralGroups) {
  tfix::reset(1, 1);
  ChemSys& S = chemsys;
  S.nmin = 4;
  S.nmequ = 1;
  S.nmkin = 3;
  S.nss = 1;
  // The group joins minerals 3 and 4, which are kinetic minerals 2 and 3. ss_xfrac is indexed by
  // mineral, kin_avail by kinetic mineral, that is the mineral number less nmequ.
  S.ss_nend(1) = 2;
  S.ss_member(1, 1) = 3;
  S.ss_member(1, 2) = 4;
  const double pre[] = {2.0, 0.5, 0.3, 0.1};
  for (i64 m = 1; m <= 4; ++m) B.pre(1, m) = pre[m - 1];
  COUPLE_omp2(tfix::ARGS.rtgas_old, tfix::ARGS.ionstr_sw);
  EXPECT_EQ(W.ss_xfrac(1, 1), 1.0);
  EXPECT_EQ(W.ss_xfrac(1, 2), 1.0);
  EXPECT_DOUBLE_EQ(W.ss_xfrac(1, 3), 0.75);
  EXPECT_DOUBLE_EQ(W.ss_xfrac(1, 4), 0.25);
  EXPECT_EQ(W.kin_avail(1, 1), 0.5) << "a kinetic mineral in no group: its own amount";
  // Both members see the amount of the whole group, 0.3 + 0.1 = 0.4, not their own share.
  EXPECT_DOUBLE_EQ(W.kin_avail(1, 2), 0.4);
  EXPECT_DOUBLE_EQ(W.kin_avail(1, 3), 0.4);
  // The group total is now 0, so the share 0/0 must be caught and set to 0.
  for (i64 m = 3; m <= 4; ++m) B.pre(1, m) = 0;
  COUPLE_omp2(tfix::ARGS.rtgas_old, tfix::ARGS.ionstr_sw);
  EXPECT_EQ(W.ss_xfrac(1, 3), 0.0) << "an empty group";
  S.nss = 0;
}

TEST(StepStart, FirstCallInitialisation) {
  tfix::reset(2, 2);
  chemsys.ngas = 1;
  tfix::gas(1, 0.2, 100.0, 0.02, 5e6);
  // tfix::gas changes only the current saturations; the initial contents come from the old ones,
  // which are set here.
  FLOWCHEM.SGOLD(1) = 0.2;
  FLOWCHEM.SLOLD(1) = 0.8;
  B.pgas(1, 1) = 30.0;
  B.ionstr(2) = 0.7;
  tfix::utold(2, 2) = 4e-3;
  // A value other than 1, to show that the first call sets the tortuosity back to 1.
  W.tort_blk(1) = 0.2;
  COUPLE_omp1(tfix::ARGS.ionstr_sw, tfix::ARGS.swfrac);
  EXPECT_DOUBLE_EQ(W.wcont_old(1), 0.8 * 0.3);
  EXPECT_DOUBLE_EQ(B.cgas(1, 1), 30.0 * 0.2 * 0.3 / W.rtgas(1));
  EXPECT_DOUBLE_EQ(W.gconc(1, 1), B.cgas(1, 1) / W.wcont_old(1));
  EXPECT_EQ(W.utprev(2, 2), 4e-3);
  EXPECT_EQ(tfix::ARGS.ionstr_sw(2), 0.7);
  EXPECT_EQ(W.tort_blk(1), 1.0);
  EXPECT_EQ(FLOWCHEM.TCOLD(1), FLOWCHEM.tc_chem(1));
}

TEST(StepStart, DiffusionSetUp) {
  tfix::reset(2, 3);
  ChemSys& S = chemsys;
  // The three species cover the cases of trflag: 0 takes the common block coefficient, -1 its own
  // diff_d0 and diff_ea, and 1 keeps the value already in dsp.
  S.trflag(1) = 0;
  S.trflag(2) = -1;
  S.trflag(3) = 1;
  chemprops.diff_d0(2) = 5e-9;
  chemprops.diff_ea(2) = 0;
  W.dsp(3, 1) = 7e-10;
  // Neither MOPR(18) nor DIFUN: the coefficients are not set.
  W.dsp(1, 1) = -1;
  diffusion_setup();
  EXPECT_EQ(W.dsp(1, 1), -1.0);
  // DIFUN given negative: |DIFUN| with the activation energy 10000 J/mol.
  soluctl.DIFUN = 2e-9;
  soluctl.DIFUNEA = 10000;
  diffusion_setup();
  const double t = FLOWCHEM.tk_chem(1);
  // At 298.15 K the exponent is about -4.03, so 2e-9 shrinks to about 3.5e-11.
  EXPECT_DOUBLE_EQ(W.Daq_blk(1), 2e-9 * std::exp(-10000 / (8.3144 * t)));
  EXPECT_DOUBLE_EQ(W.dsp(1, 1), W.Daq_blk(1));
  EXPECT_EQ(W.dsp(2, 1), 5e-9) << "trflag negative, no activation energy: diff_d0 unchanged";
  EXPECT_EQ(W.dsp(3, 1), 7e-10) << "trflag 1 keeps what dsp held";
  chemprops.diff_ea(2) = 20000;
  diffusion_setup();
  // This reads block 2 with the temperature of block 1, which works because reset gives the blocks
  // the same temperature.
  EXPECT_DOUBLE_EQ(W.dsp(2, 2), 5e-9 * std::exp(-20000 / (8.3144 * t)));
}

TEST(Sedimentation, SecondBlockMovesTowardsTheFirst) {
  tfix::reset(4, 1, 10.0);
  tfix::chain(2.0, 1.0);
  // Must follow chain, which creates three connections for four blocks; the cut leaves block 4
  // without any.
  DIMS.NCON = 2;  // connections 1-2 and 2-3; block 4 is the second block of none
  ChemSys& S = chemsys;
  S.nmin = 1;
  S.ngas = 1;
  const double pre0[] = {1.0, 0.0, 0.0, 5.0};
  for (i64 n = 1; n <= 4; ++n) {
    B.preold(n, 1) = B.pre(n, 1) = pre0[n - 1];
    tfix::utold(n, 1) = tfix::ut(n, 1) = pre0[n - 1];
    W.pgas_start(n, 1) = B.pgas(n, 1) = pre0[n - 1];
    W.cgas_start(n, 1) = B.cgas(n, 1) = pre0[n - 1];
  }
  chemzones.VSED(1) = 0.2;  // f = 0.2 x 10 / 2 = 1 on the first connection
  chemzones.VSED(2) = 0.0;  // f = 0 on the second
  soluctl.IPOROP = 0;
  SED_ADVECT(ELEMTAB.PHIOLD.data(), tfix::ARGS.ionstr_sw, tfix::ARGS.swfrac, tfix::ARGS.swcrit,
             tfix::ARGS.swmax);
  EXPECT_EQ(B.pre(2, 1), 1.0) << "f = 1 copies the first block's state";
  EXPECT_EQ(tfix::ut(2, 1), 1.0);
  EXPECT_EQ(B.pgas(2, 1), 1.0);
  EXPECT_EQ(B.pre(1, 1), 1.0) << "the first block keeps its values";
  EXPECT_EQ(B.pre(3, 1), 0.0) << "f = 0 changes nothing (step-start values of block 2)";
  EXPECT_EQ(B.pre(4, 1), 5.0);
  // Old and new amounts must agree after the move, or the transfer would count as a reaction in a
  // later difference of the two.
  EXPECT_EQ(B.preold(2, 1), 1.0) << "the step-start values are refreshed";
  EXPECT_EQ(tfix::utold(2, 1), 1.0);
  EXPECT_EQ(W.cgas_start(2, 1), 1.0);
}

TEST(SteadyState, RatesAndChanges) {
  tfix::reset(3, 2, 100.0);
  ChemSys& S = chemsys;
  S.nmin = 2;
  S.nmequ = 1;
  S.nmkin = 1;
  soluctl.TOLSSC = 1e-3;
  soluctl.TOLSSR = 1e-3;
  for (i64 n = 1; n <= 3; ++n) {
    W.utprev(n, 1) = 1.0;
    tfix::utold(n, 1) = 1.0;
    B.preold(n, 1) = 1.0;
    B.pre(n, 1) = 0.9;  // equilibrium mineral: 1e-3 per second dissolved
    B.preold(n, 2) = 0.5;
    B.pre(n, 2) = 0.6;  // kinetic mineral precipitates
    W.rate_prev(n, 1) = W.rate_prev(n, 2) = 0;
    // The 7 marks rates that were not written; block 3 must still show it after the call.
    B.rate_blk(n, 1) = B.rate_blk(n, 2) = 7;
  }
  ELEMTAB.EVOL(3) = 1e21;  // a boundary block is skipped
  EXPECT_TRUE(steady_state_test()) << "no previous rates, totals unchanged";
  // Mineral 2 comes first in rate_blk: -(0.6 - 0.5)/100 = -1e-3. Equilibrium mineral 1 follows
  // with (1.0 - 0.9)/100 = 1e-3.
  EXPECT_DOUBLE_EQ(B.rate_blk(1, 1), -0.1 / 100) << "kinetic minerals first: precipitation negative";
  EXPECT_DOUBLE_EQ(B.rate_blk(1, 2), 0.1 / 100) << "then the equilibrium minerals";
  EXPECT_EQ(B.rate_blk(3, 1), 7.0);
  EXPECT_DOUBLE_EQ(W.dpre(1, 2), 0.1);
  // The first call compared 1.0 with 1.0; now the change of 0.01 exceeds the tolerance of 1e-3,
  // and utprev takes the new total even though the test fails.
  tfix::utold(1, 1) = 1.01;
  EXPECT_FALSE(steady_state_test()) << "a total moved by 1 %";
  EXPECT_EQ(W.utprev(1, 1), 1.01);
  EXPECT_EQ(COUPLESTATE.ISTEADY, 0);
}

}  // namespace test_stepstart
