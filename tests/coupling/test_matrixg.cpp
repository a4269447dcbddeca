/// The gas transport: the system of one gas (MATRIXG_IMPLICIT) keeps the moles of a closed
/// system whatever the rtgas of its blocks, rows at the gas-saturation limit are inactive,
/// the sources inject by the injection-gas zones and withdraw with the water; the gas pass
/// transports every gas but the flow's CO2, a closed gas block decays as 1/(1 + lambda dt)
/// per step, gases held fixed keep their amounts, and the rescaling follows the gas content.
#include <gtest/gtest.h>

#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/conntab.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowview.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/transport.hpp"
#include "transport_fixture.hpp"

namespace test_matrixg {

JacobianTab& J = JACOBIAN;
CoupleWork& W = COUPLEWORK;

/// nel blocks in a chain, all two-phase (gas saturation sg), gas g = 1 with diffusion
/// coefficient dg in every block, the step-start pressure p0(n).
void gas_chain(i64 nel, double sg, double dg) {
  tfix::reset(nel, 1, 1000.0);
  tfix::chain(1.0, 2.0);
  chemsys.ngas = 1;
  for (i64 n = 1; n <= nel; ++n) {
    tfix::gas(n, sg, 1.5, 0.01, 2e6);
    W.gcont_old(n) = W.gcont(n);
    W.dgas(1, n) = dg;
    W.tortg_blk(n) = 1;
  }
}

/// Moles of the gas in all blocks, gcont p / rtgas V, for pressures p and the table rt.
double moles(const Arr1<double, MNEL>& gc, const Arr1<double, MNEL>& rt, const double* p) {
  double s = 0;
  for (i64 n = 1; n <= DIMS.NEL; ++n) s += ELEMTAB.EVOL(n) * gc(n) * p[n - 1] / rt(n);
  return s;
}

TEST(GasSystem, ClosedSystemKeepsItsMolesWithUnequalRtgas) {
  // Advection one way, diffusion both ways, three blocks whose rtgas differ by a factor of
  // up to 3: what one block loses its neighbour gains.
  tfix::Files f("gasclosed");
  for (double wupc : {1.0, 0.5}) {
    gas_chain(3, 0.4, 2e-5);
    soluctl.WUPC = wupc;
    const double rt[] = {20.0, 35.0, 60.0}, p0[] = {10.0, 2.0, 5.0};
    for (i64 n = 1; n <= 3; ++n) {
      W.rtgas(n) = rt[n - 1];
      W.pgas_cur(n) = p0[n - 1];
    }
    VDARCY(IPGAS, 1) = 3e-6;
    VDARCY(IPGAS, 2) = -1e-6;
    Arr1<double, MNEL>& rtold = tfix::ARGS.rtgas_old;
    for (i64 n = 1; n <= 3; ++n) rtold(n) = rt[n - 1];
    MATRIXG_IMPLICIT(1, J.CO, J.IRN, J.ICN, W.rhandg, W.rtgas, rtold, W.gasinj, W.dtvol);
    for (i64 n = 1; n <= 3; ++n) J.R(n) = W.rhandg(n);
    LINEQC(3, J.R, J.CO, J.IRN, J.ICN);
    const double p1[] = {J.R(1), J.R(2), J.R(3)};
    EXPECT_NEAR(moles(W.gcont, W.rtgas, p1), moles(W.gcont_old, rtold, p0),
                1e-13 * moles(W.gcont_old, rtold, p0))
        << "WUPC " << wupc;
    EXPECT_GT(std::fabs(p1[0] - p0[0]), 1e-3) << "the gas moved";
  }
}

TEST(GasSystem, UpstreamEntriesAndSaturationLimit) {
  gas_chain(2, 0.4, 1e-5);
  const double rt = 30.0;
  for (i64 n = 1; n <= 2; ++n) W.rtgas(n) = rt;
  VDARCY(IPGAS, 1) = 2e-6;  // from block 2 into block 1
  Arr1<double, MNEL>& rtold = tfix::ARGS.rtgas_old;
  MATRIXG_IMPLICIT(1, J.CO, J.IRN, J.ICN, W.rhandg, W.rtgas, rtold, W.gasinj, W.dtvol);
  const double a = 2.0 * 2e-6, y = 2.0 * W.gcont(1) * 1e-5 / 1.0, dtv = W.dtvol(2);
  EXPECT_DOUBLE_EQ(J.CO(4), -y / rt * dtv) << "row L, column K: diffusion only";
  EXPECT_DOUBLE_EQ(J.CO(2), W.gcont(2) / rt + (y + a) / rt * dtv);
  EXPECT_EQ(J.NZ, 4);
  // At the saturation limit the row is inactive: diagonal 1, no off-diagonal entries.
  FLOWCHEM.sg_chem(1) = soluctl.SLMINC;
  MATRIXG_IMPLICIT(1, J.CO, J.IRN, J.ICN, W.rhandg, W.rtgas, rtold, W.gasinj, W.dtvol);
  EXPECT_EQ(J.CO(1), 1.0);
  EXPECT_EQ(J.CO(3), 0.0);
  EXPECT_DOUBLE_EQ(J.CO(4), 0.0) << "no diffusion into a block at the limit";
}

TEST(GasSystem, SourcesInjectByZoneAndWithdrawWithTheWater) {
  gas_chain(3, 0.4, 0.0);
  GenTab& G = GENTAB;
  DIMS.NOGN = 4;
  auto src = [&](i64 s, i64 n, i64 type, double gx, double ex) {
    G.NEXG(s) = n;
    G.ITYPG(s) = type;
    G.GX(s) = gx;
    G.EX(s) = ex;
  };
  chemzones.IZBG(1) = 2;
  chemzonetab.inj_gas_x(2, 1) = 0.25;
  src(1, 1, 3, 0.1, 0);     // CO2 injection into zone 2
  src(2, 1, 1, 0.1, 2e6);   // steam: gas by the zone fraction of the water moles
  src(3, 2, 3, 0.1, 0);     // no injection-gas zone in block 2
  src(4, 3, 1, -0.2, 1e5);  // withdrawal of water takes its gas share
  for (i64 n = 1; n <= 3; ++n) W.rtgas(n) = 40;
  Arr1<double, MNEL>& rtold = tfix::ARGS.rtgas_old;
  for (i64 n = 1; n <= 3; ++n) rtold(n) = 40;
  MATRIXG_IMPLICIT(1, J.CO, J.IRN, J.ICN, W.rhandg, W.rtgas, rtold, W.gasinj, W.dtvol);
  const double v = 1000.0 * ELEMTAB.EVOL(1), l = 0.1 * 1000.0 / v;
  EXPECT_DOUBLE_EQ(W.gasinj(1, 1), v * 0.25 * l / 0.044);
  EXPECT_DOUBLE_EQ(W.gasinj(2, 1), v * 0.25 * l / 0.018015);
  EXPECT_EQ(W.gasinj(3, 1), 0.0);
  EXPECT_EQ(W.gasinj(4, 1), 0.0);
  EXPECT_DOUBLE_EQ(W.rhandg(1), W.gcont_old(1) / 40 * W.pgas_cur(1) + 0.25 * l / 0.044 + 0.25 * l / 0.018015);
  const double rg = 1.5e-3, rl = 1.0, x = 0.4 * rg / (0.6 * rl + 0.4 * rg);
  const double diag3 = J.CO(3);
  G.GX(4) = 0;
  MATRIXG_IMPLICIT(1, J.CO, J.IRN, J.ICN, W.rhandg, W.rtgas, rtold, W.gasinj, W.dtvol);
  EXPECT_DOUBLE_EQ(diag3 - J.CO(3), 0.2 * 1000.0 * x / (v * 40 * rg));
  // Deliverability withdrawal and other components remove no gas.
  G.ITYPG(4) = DIMS.NK1 + 1;
  G.GX(4) = -0.2;
  MATRIXG_IMPLICIT(1, J.CO, J.IRN, J.ICN, W.rhandg, W.rtgas, rtold, W.gasinj, W.dtvol);
  EXPECT_DOUBLE_EQ(J.CO(3), diag3 - 0.2 * 1000.0 * x / (v * 40 * rg));
  DIMS.NOGN = 0;
}

/// The gas pass on two gases, the flow's CO2 and H2.
void co2_and_h2(i64 nel) {
  ChemSys& S = chemsys;
  S.ngas = 2;
  S.name_gas(1) = "co2(g)";
  S.name_gas(2) = "h2(g)";
  S.gas_skip(1) = S.gas_skip(2) = 0;
  soluctl.IGASTR = 1;
  for (i64 n = 1; n <= nel; ++n)
    for (i64 g = 1; g <= 2; ++g) {
      BLOCKCHEM.pgas(n, g) = W.pgas_start(n, g) = 0.5;
      BLOCKCHEM.cgas(n, g) = 0;
    }
}

TEST(GasPass, ClosedGasBlockDecaysByItsImplicitFactor) {
  tfix::Files f("gaspassdecay");
  tfix::reset(1, 1, 86400.0);
  tfix::gas(1, 0.3, 10.0, 0.02, 1e6);
  co2_and_h2(1);
  ChemSys& S = chemsys;
  S.nkdd = 1;
  S.ikd_gas(2) = 1;
  S.decay_k(1) = -1;
  S.decay_ta(1) = S.decay_tb(1) = 0;  // 1/86400 per second: lambda dt = 1
  W.gcont_old(1) = W.gcont(1);
  W.rtgas(1) = 28.0;
  Arr1<double, MNEL>& rtold = tfix::ARGS.rtgas_old;
  rtold(1) = 28.0;
  for (int s = 1; s <= 4; ++s) {
    gas_pass(rtold);
    EXPECT_NEAR(BLOCKCHEM.pgas(1, 2), 0.5 / std::pow(2.0, s), 1e-14) << "step " << s;
    EXPECT_EQ(BLOCKCHEM.pgas(1, 1), 0.5) << "the flow's CO2 is not transported here";
    W.pgas_start(1, 2) = BLOCKCHEM.pgas(1, 2);
  }
}

TEST(GasPass, GasAmountsAndRescaling) {
  tfix::Files f("gaspass");
  tfix::reset(3, 1, 100.0);
  tfix::chain(1.0, 1.0);
  for (i64 n = 1; n <= 3; ++n) tfix::gas(n, 0.2, 20.0, 0.05, 5e6);
  co2_and_h2(3);
  FLOWCHEM.sg_chem(3) = soluctl.SLMINC;  // at the limit: its pressure ends at 1e-40
  for (i64 n = 1; n <= 3; ++n) {
    W.gcont_old(n) = W.gcont(n);
    W.rtgas(n) = 50.0;
  }
  Arr1<double, MNEL>& rtold = tfix::ARGS.rtgas_old;
  for (i64 n = 1; n <= 3; ++n) rtold(n) = 50.0;
  gas_pass(rtold);
  for (i64 n = 1; n <= 3; ++n) {
    EXPECT_DOUBLE_EQ(BLOCKCHEM.cgas(n, 1), 0.5 * W.gcont_old(n) / 50.0) << "step 1 converts the CO2 pressure";
    EXPECT_DOUBLE_EQ(W.gconc(n, 1),
                     BLOCKCHEM.cgas(n, 1) / (W.wcont_old(n) * FLOWCHEM.dliq_chem(n) * W.wfrac(n)));
  }
  EXPECT_NEAR(BLOCKCHEM.pgas(1, 2), 0.5, 1e-12) << "a closed, uniform gas stays";
  EXPECT_EQ(BLOCKCHEM.pgas(3, 2), 1e-40) << "a row at the limit is inactive, its right-hand side 0";
  // A gas held fixed is not transported (its amount follows its pressure in step 1) and
  // keeps that amount in the rescaling.
  chemsys.gas_skip(2) = 1;
  BLOCKCHEM.pgas(1, 2) = 0.9;
  gas_pass(rtold);
  EXPECT_EQ(BLOCKCHEM.pgas(1, 2), 0.9);
  const double held = BLOCKCHEM.cgas(1, 2);
  EXPECT_DOUBLE_EQ(held, 0.9 * W.gcont_old(1) / 50.0);
  W.gcont(1) = 0.1;
  gas_rescale();
  EXPECT_EQ(BLOCKCHEM.cgas(1, 2), held);
  EXPECT_DOUBLE_EQ(BLOCKCHEM.cgas(1, 1), BLOCKCHEM.pgas(1, 1) * 0.1 / 50.0);
}

TEST(GasPass, OnlyTheFlowsCo2MovesNothing) {
  tfix::Files f("gasco2");
  tfix::reset(2, 1, 100.0);
  tfix::chain(1.0, 1.0);
  for (i64 n = 1; n <= 2; ++n) tfix::gas(n, 0.3, 20.0, 0.05, 5e6);
  co2_and_h2(2);
  chemsys.ngas = 1;
  for (i64 n = 1; n <= 2; ++n) {
    W.rtgas(n) = 50.0;
    W.gcont_old(n) = W.gcont(n);
  }
  Arr1<double, MNEL>& rtold = tfix::ARGS.rtgas_old;
  gas_pass(rtold);
  EXPECT_GT(BLOCKCHEM.cgas(1, 1), 0.0) << "the CO2 pressure becomes an amount";
  EXPECT_EQ(BLOCKCHEM.pgas(1, 1), 0.5);
}

TEST(GasDiffusivity, KineticTheory) {
  double d = 0;
  gasdiffus(273.15, 101325.0, 44.01, 3.3e-10 * 3.3e-10, d);
  EXPECT_NEAR(d, 9.295e-6, 0.0005e-6);
  double d2 = 0;
  gasdiffus(2 * 273.15, 2 * 101325.0, 44.01, 3.3e-10 * 3.3e-10, d2);
  EXPECT_NEAR(d2 / d, std::pow(2.0, 1.5) / 2, 1e-12);
  double k = 0;
  arrhenius(300.0, 3.5, 0.0, k);
  EXPECT_EQ(k, 3.5);
}

}  // namespace test_matrixg
