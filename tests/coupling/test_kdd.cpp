/// Sorption and decay of the transport (MATRIXC_Kdd, matrixg_decay) on synthetic tables:
/// a closed block decays as 1/(1 + lambda dt) per step with and without a retardation
/// factor, a retardation factor of 1 without decay changes nothing, and the steady upwind
/// chain of a decaying, sorbing species has the ratio q / (q + lambda R theta V / A) in the
/// retardation and the Kd form alike.
#include <gtest/gtest.h>

#include <cmath>

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/jacobian.hpp"
#include "common/solucontrol.hpp"
#include "coupling/transport.hpp"
#include "transport_fixture.hpp"

namespace test_kdd {

/// Kd-and-decay entry 1 for primary species 1: decay constant k (negative: the
/// temperature form with a = b = 0, 1/86400 per second), Kd zone 1 with sden and kd.
void kd_entry(double k, double sden, double kd) {
  ChemSys& S = chemsys;
  S.nkdd = 1;
  S.ikd_pri(1) = 1;
  S.decay_k(1) = k;
  S.decay_ta(1) = S.decay_tb(1) = 0;
  chemzonetab.kdz_sden(1, 1) = sden;
  chemzonetab.kdz_kd(1, 1) = kd;
  for (i64 n = 1; n <= DIMS.NEL; ++n) chemzones.IZKD(n) = 1;
}

/// Steps of a closed system: transport, then the end-of-step copy.
void steps(int count) {
  for (int s = 0; s < count; ++s) {
    tfix::assemble();
    tfix::transport();
    for (i64 n = 1; n <= DIMS.NEL; ++n) tfix::utold(n, 1) = tfix::ut(n, 1);
  }
}

TEST(Decay, ClosedBlockDecaysByItsImplicitFactor) {
  tfix::Files f("decay");
  // One block (through LINEQC) and two unconnected blocks (through LINEQC_DIAG); no
  // sorption, then a retardation factor of 3.
  for (i64 nel : {1, 2})
    for (double retard : {1.0, 3.0}) {
      tfix::reset(nel, 1, 86400.0);
      kd_entry(-1.0, 0.0, retard);
      for (i64 n = 1; n <= nel; ++n) tfix::utold(n, 1) = tfix::ut(n, 1) = 1e-3;
      const double lam_dt = 86400.0 / 86400.0;  // exp(0) / 86400 per second over a day
      for (int s = 1; s <= 5; ++s) {
        steps(1);
        const double expect = 1e-3 / std::pow(1 + lam_dt, s);
        for (i64 n = 1; n <= nel; ++n)
          EXPECT_NEAR(tfix::ut(n, 1), expect, 1e-13 * expect)
              << nel << " blocks, R " << retard << ", step " << s;
      }
    }
}

TEST(Decay, RetardationOneWithoutDecayChangesNothing) {
  tfix::reset(3, 1);
  kd_entry(0.0, 0.0, 1.0);
  for (i64 n = 1; n <= 3; ++n) {
    JACOBIAN.CO(n) = 0.25 * static_cast<double>(n);
    JACOBIAN.R(n) = 1e-3 * static_cast<double>(n);
    tfix::utold(n, 1) = 2e-3;
  }
  MATRIXC_Kdd(1);
  for (i64 n = 1; n <= 3; ++n) {
    EXPECT_EQ(JACOBIAN.CO(n), 0.25 * static_cast<double>(n));
    EXPECT_EQ(JACOBIAN.R(n), 1e-3 * static_cast<double>(n));
  }
}

TEST(Decay, ZonesSelectSorptionAndDecay) {
  tfix::reset(4, 1, 1000.0);
  kd_entry(1e-4, 2.0, 0.5);
  chemzones.IZKD(2) = 0;            // decay without sorption
  chemzones.IZKD(3) = -1;           // neither
  chemzonetab.kdz_sden(2, 1) = -1;  // zone 2: a negative density changes nothing
  chemzones.IZKD(4) = 2;
  for (i64 n = 1; n <= 4; ++n) {
    JACOBIAN.CO(n) = 1;
    JACOBIAN.R(n) = 0;
    tfix::utold(n, 1) = 1;
  }
  MATRIXC_Kdd(1);
  const double th = COUPLEWORK.wcont(1), phi = ELEMTAB.PHI(1), ldt = 1e-4 * 1000.0;
  EXPECT_DOUBLE_EQ(JACOBIAN.CO(1), 1 + th * ldt + (1 - phi) * 2.0 * 0.5 * (1 + ldt));
  EXPECT_DOUBLE_EQ(JACOBIAN.R(1), (1 - phi) * 2.0 * 0.5);
  EXPECT_DOUBLE_EQ(JACOBIAN.CO(2), 1 + th * ldt) << "zone 0: decay of the dissolved amount only";
  EXPECT_EQ(JACOBIAN.R(2), 0);
  EXPECT_EQ(JACOBIAN.CO(3), 1);
  EXPECT_EQ(JACOBIAN.CO(4), 1) << "S negative: not even decay";
  EXPECT_DOUBLE_EQ(decay_rate(1, 25), 1e-4);
  chemsys.decay_k(1) = -1;
  chemsys.decay_ta(1) = 2;
  chemsys.decay_tb(1) = 300;
  EXPECT_DOUBLE_EQ(decay_rate(1, 26.85), std::exp(2 - 1.0) / 86400);
}

/// Steady ratio of a decaying species along an upwind chain.
struct ChainCase {
  const char* form;
  double sden, kd;
};

TEST(Decay, SteadyUpwindChainRatio) {
  tfix::Files f("chain");
  const double q = 1e-6, dx = 2.0, area = 1.0, lam = 2e-6, phi = 0.3;
  const double rho_s = 2.65, kd = 0.5;
  const double r_kd = 1 + (1 - phi) * rho_s * kd / phi;
  for (const ChainCase& c :
       {ChainCase{"decay only", 0, 1}, ChainCase{"retardation", 0, r_kd}, ChainCase{"Kd", rho_s, kd}}) {
    tfix::reset(6, 1, 1e9, phi);
    tfix::chain(dx, area);
    tfix::flow_along(q);
    kd_entry(lam, c.sden, c.kd);
    ELEMTAB.EVOL(1) = 1e20;  // the inlet holds its concentration
    chemzones.IZKD(1) = -1;
    tfix::set_dt(1e9);
    tfix::utold(1, 1) = tfix::ut(1, 1) = 1.0;
    steps(8);
    const double r = c.sden > 0 ? r_kd : c.kd;
    const double v = dx * area;
    const double ratio = q / (q + lam * r * phi * v / area);
    // Block 6 has no outflow; blocks 2..5 take and pass on the flow.
    for (i64 n = 2; n <= 5; ++n)
      EXPECT_NEAR(tfix::ut(n, 1) / tfix::ut(n - 1, 1), ratio, 1e-10) << c.form << " block " << n;
  }
}

TEST(Decay, GasDecayActsOnTheMolesOfTheGas) {
  tfix::Files f("gasdecay");
  tfix::reset(1, 1, 86400.0);
  ChemSys& S = chemsys;
  S.ngas = 1;
  S.ikd_gas(1) = 1;
  S.nkdd = 1;
  S.decay_k(1) = -1;
  S.decay_ta(1) = S.decay_tb(1) = 0;
  COUPLEWORK.gcont(1) = 0.1;
  COUPLEWORK.rtgas(1) = 25.0;
  JACOBIAN.CO(1) = 0.1 / 25.0;  // the storage term of the gas assembly
  matrixg_decay(1);
  EXPECT_DOUBLE_EQ(JACOBIAN.CO(1), 0.1 / 25.0 * (1 + 1.0)) << "the storage term times 1 + lambda dt";
}

}  // namespace test_kdd
