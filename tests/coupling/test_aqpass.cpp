/// The aqueous transport pass on synthetic flow fields: Ogata-Banks with retardation and
/// decay (the profile with the scheme's dispersion, the error halving with the grid, the
/// front at v t / R, the steady profile), the mass balance of a divergence-free field with
/// sources, sorption and diffusion, and the rows the pass treats apart (no volume, dry
/// blocks, the surface species, the water component, no diffusion without its options).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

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
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/transport.hpp"
#include "support/testutil.hpp"
#include "transport_fixture.hpp"

namespace test_aqpass {

/// The case of tools/oracles/ogata_banks.py.
constexpr double Q = 1e-5, THETA = 0.25, DIFUN = 1e-6, RET = 2.0, LAM = 4e-6, T_END = 25000.0;
/// A dispersion small against the advection, for a sharp front.
constexpr double DIFUN_SHARP = 2e-8;

/// Profile "@name" of data/ogata_banks.txt (C/C0 at the block centres).
std::vector<double> oracle_profile(const std::string& name) {
  std::vector<double> c;
  for (const std::string& l : tfix::data_block("ogata_banks.txt", name)) {
    std::istringstream s(l);
    double x = 0, v = 0;
    s >> x >> v;
    c.push_back(v);
  }
  return c;
}

/// Species 1 along a chain of n blocks of length dx, entering at block 1 (a boundary block
/// that holds C = 1), after steps of dt up to t; lam decay, ret retardation factor.
std::vector<double> column(i64 n, double dx, double dt, double t, double lam, double ret,
                           double difun = DIFUN) {
  tfix::reset(n, 1, dt, THETA);
  tfix::chain(dx, 1.0);
  tfix::flow_along(Q);
  ELEMTAB.EVOL(1) = 1e20;
  tfix::set_dt(dt);
  soluctl.DIFUN = difun;
  for (i64 k = 1; k <= n; ++k) COUPLEWORK.dsp(1, k) = difun;
  ChemSys& S = chemsys;
  S.nkdd = 1;
  S.ikd_pri(1) = 1;
  S.decay_k(1) = lam;
  chemzonetab.kdz_sden(1, 1) = 0;
  chemzonetab.kdz_kd(1, 1) = ret;
  for (i64 k = 2; k <= n; ++k) chemzones.IZKD(k) = 1;
  chemzones.IZKD(1) = -1;
  tfix::utold(1, 1) = tfix::ut(1, 1) = 1.0;
  const i64 steps = std::lround(t / dt);
  for (i64 s = 0; s < steps; ++s) {
    tfix::assemble();
    tfix::transport();
    for (i64 k = 1; k <= n; ++k) tfix::utold(k, 1) = tfix::ut(k, 1);
  }
  std::vector<double> c(n);
  for (i64 k = 1; k <= n; ++k) c[k - 1] = tfix::ut(k, 1);
  return c;
}

double max_diff(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

TEST(OgataBanks, ProfileWithTheSchemesDispersion) {
  tfix::Files f("ob");
  // A front much sharper than the scheme's own dispersion: the profile is that of the
  // continuum with D + v dx / 2 + v^2 dt / (2 R), to about 1 % of C0 (the third-order terms
  // of the modified equation), 20 times closer than that of the physical D.
  const std::vector<double> c = column(200, 0.005, 50.0, T_END, LAM, RET, DIFUN_SHARP);
  const std::vector<double> want = oracle_profile("numeric_sharp_200");
  ASSERT_EQ(want.size(), 200u);
  EXPECT_LT(max_diff(c, want), 1.2e-2);
  EXPECT_GT(max_diff(c, oracle_profile("physical_sharp_200")), 20 * max_diff(c, want));
  // A dispersion larger than the scheme's: both agree to a few thousandths.
  const std::vector<double> d = column(300, 0.005, 50.0, T_END, LAM, RET);
  EXPECT_LT(max_diff(d, oracle_profile("numeric_300")), 3e-3);
}

TEST(OgataBanks, ErrorHalvesWhenTheGridAndStepHalve) {
  tfix::Files f("obconv");
  const double e1 = max_diff(column(300, 0.005, 50.0, T_END, LAM, RET), oracle_profile("physical_300"));
  const double e2 = max_diff(column(600, 0.0025, 25.0, T_END, LAM, RET), oracle_profile("physical_600"));
  EXPECT_NEAR(e1 / e2, 2.0, 0.2) << e1 << " " << e2;
}

TEST(OgataBanks, FrontMovesAtTheRetardedVelocity) {
  tfix::Files f("obfront");
  const double dx = 0.005;
  const std::vector<double> c = column(200, dx, 50.0, T_END, 0.0, RET, DIFUN_SHARP);
  i64 i = 1;
  while (i < 200 && c[i] > 0.5) ++i;
  // Half the inlet concentration lies between the centres of blocks i and i + 1.
  const double x = (static_cast<double>(i) - 1 + (c[i - 1] - 0.5) / (c[i - 1] - c[i])) * dx;
  EXPECT_NEAR(x, Q / THETA * T_END / RET, 2 * dx);
}

TEST(OgataBanks, SteadyProfile) {
  tfix::Files f("obsteady");
  const std::vector<double> c = column(300, 0.005, 1e7, 4e8, LAM, RET);
  const std::vector<double> want = oracle_profile("steady_300");
  // The last block has no outflow; compare where the profile is not touched by that end.
  for (std::size_t k = 0; k < 200; ++k) EXPECT_NEAR(c[k] / want[k], 1.0, 2e-3) << k;
}

TEST(MassBalance, DivergenceFreeFieldWithSourcesSorptionAndDiffusion) {
  // Water enters block 1 by a source, crosses the chain and leaves block n by a sink: the
  // dissolved and sorbed amount changes by what came in less what went out.
  tfix::Files f("mass");
  const i64 n = 10, npri = 2;
  const double rate = 2e-4, rho = 1.05, dx = 0.5, area = 2.0, dt = 2000.0, phi = 0.3;
  const double sden = 2.6, kd[] = {0.0, 0.4};
  tfix::reset(n, npri, dt, phi);
  tfix::chain(dx, area);
  for (i64 k = 1; k <= n; ++k) tfix::liquid_density(k, rho);
  tfix::flow_along(rate / (rho * 1000.0) / area);
  soluctl.DIFUN = 1e-8;
  ChemSys& S = chemsys;
  S.nkdd = 2;
  for (i64 j = 1; j <= npri; ++j) {
    S.ikd_pri(j) = j;
    S.decay_k(j) = 0;
    chemzonetab.kdz_sden(1, j) = kd[j - 1] > 0 ? sden : 0;
    chemzonetab.kdz_kd(1, j) = kd[j - 1] > 0 ? kd[j - 1] : 1.0;
    for (i64 k = 1; k <= n; ++k) COUPLEWORK.dsp(j, k) = 1e-8 * static_cast<double>(j);
  }
  for (i64 k = 1; k <= n; ++k) chemzones.IZKD(k) = 1;
  GenTab& G = GENTAB;
  DIMS.NOGN = 2;
  G.NEXG(1) = 1;
  G.ITYPG(1) = 1;
  G.GX(1) = rate;
  G.EX(1) = 1e5;
  G.NEXG(2) = n;
  G.ITYPG(2) = 1;
  G.GX(2) = -rate;
  G.EX(2) = 1e5;
  chemzones.IZBW(1) = 1;
  COUPLEWORK.ub(1, 1) = 3e-3;
  COUPLEWORK.ub(1, 2) = 1e-3;
  for (i64 k = 1; k <= n; ++k) {
    tfix::utold(k, 1) = 1e-3 * static_cast<double>(k % 3);
    tfix::utold(k, 2) = 2e-4;
  }
  auto stored = [&](i64 j) {
    double s = 0;
    for (i64 k = 1; k <= n; ++k) {
      const double sorbed = kd[j - 1] > 0 ? (1 - phi) * sden * kd[j - 1] : 0.0;
      s += 1000 * ELEMTAB.EVOL(k) * (COUPLEWORK.wcont(k) + sorbed) * tfix::utold(k, j);
    }
    return s;
  };
  // Per step: kg of water in (times the injection water's totals per kg of water), litres
  // of liquid out (times the last block's totals per litre).
  const double kg = rate * dt, litres = rate * dt / rho;
  for (int step = 0; step < 6; ++step) {
    double before[npri + 1];
    for (i64 j = 1; j <= npri; ++j) before[j] = stored(j);
    tfix::assemble();
    tfix::transport();
    for (i64 j = 1; j <= npri; ++j) {
      const double in = kg * COUPLEWORK.ub(1, j), out = litres * tfix::ut(n, j);
      for (i64 k = 1; k <= n; ++k) tfix::utold(k, j) = tfix::ut(k, j);
      EXPECT_NEAR(stored(j) - before[j], in - out, 1e-11 * before[j]) << "species " << j << " step " << step;
    }
  }
  DIMS.NOGN = 0;
}

TEST(AqueousPass, RowsTreatedApart) {
  tfix::Files f("aqrows");
  tfix::reset(5, 4, 100.0);
  ChemSys& S = chemsys;
  S.nw = 1;
  S.trflag(1) = 1;  // water is not transported (the chemistry input's rule without osmosis)
  S.ns = 2;
  S.nxoh = 3;
  FLOWCHEM.dliq_chem(1) = 1.02;
  COUPLEWORK.wfrac(1) = 0.97;
  for (i64 k = 1; k <= 5; ++k)
    for (i64 j = 2; j <= 4; ++j) tfix::utold(k, j) = 0.5;
  tfix::utold(4, 4) = 0;  // a total of exactly 0
  ELEMTAB.EVOL(5) = 0;    // no volume
  tfix::set_dt(100.0);
  FLOWCHEM.sl_chem(3) = soluctl.SLMINC;  // dry
  tfix::ut(1, 3) = 0.8;                  // xoh keeps what it holds before the pass
  tfix::assemble();
  tfix::transport();
  EXPECT_DOUBLE_EQ(tfix::ut(1, 1), 0.97 * 55.50929781 * 1.02) << "the water total";
  EXPECT_EQ(tfix::ut(1, 2), 0.5) << "s_xoh is not transported";
  EXPECT_NEAR(tfix::ut(1, 3), 0.8 / 0.3, 1e-15) << "xoh: its unchanged total is its right-hand side";
  EXPECT_NEAR(tfix::ut(1, 4), 0.5, 1e-15);
  EXPECT_NEAR(tfix::ut(4, 4), 1e-90 / 0.3, 1e-104) << "a zero total enters as 1e-90";
  EXPECT_EQ(tfix::ut(5, 4), 0.0) << "a block without volume gets right-hand side 0";
  tfix::ut(3, 4) = 9;
  tfix::utold(3, 4) = 0.25;
  tfix::transport();
  EXPECT_EQ(tfix::ut(3, 4), 0.25) << "a dry block keeps its old total";
}

TEST(AqueousPass, SolverFailureIsReportedAndTheStepGoesOn) {
  // A ring of blocks (ILU(0) is not exact there) solved with one iteration allowed.
  tfix::Files f("aqfail");
  tfix::reset(8, 1, 1e5);
  tfix::chain(0.1, 1.0);
  DIMS.NCON = 8;
  CONNTAB.NEX1(8) = 8;
  CONNTAB.NEX2(8) = 1;
  CONNTAB.DEL1(8) = CONNTAB.DEL2(8) = 0.05;
  CONNTAB.AREA(8) = 1.0;
  ADVFAC(8) = DIFFAC(8) = 1;
  soluctl.DIFUN = 1e-6;
  for (i64 k = 1; k <= 8; ++k) {
    COUPLEWORK.dsp(1, k) = 1e-6;
    tfix::utold(k, 1) = k == 3 ? 1.0 : 0.0;
  }
  LSOLV.NMAXIT = 1;
  STEPSTATE.KCYC = 4;
  tfix::assemble();
  tfix::transport();
  LSOLV.NMAXIT = 1000;
  EXPECT_EQ(f.runlog(),
            " WARNING: the transport solve of component  1 at KCYC =       4 ended with solver code  2; the "
            "step goes on "
            "with its result\n");
  EXPECT_TRUE(std::isfinite(tfix::ut(3, 1))) << "the totals are the solver's result";
}

TEST(AqueousPass, NoDiffusionWithoutItsOptions) {
  tfix::Files f("aqnodiff");
  tfix::reset(2, 1, 1e5);
  tfix::chain(0.1, 1.0);
  for (i64 k = 1; k <= 2; ++k) COUPLEWORK.dsp(1, k) = 1e-6;  // would mix the blocks
  tfix::utold(1, 1) = 1;
  tfix::utold(2, 1) = 0;
  tfix::assemble();
  tfix::transport();
  EXPECT_NEAR(tfix::ut(1, 1), 1.0, 1e-14) << "MOPR(18) 0 and DIFUN 0: the saved advective matrix";
  EXPECT_NEAR(tfix::ut(2, 1), 0.0, 1e-14);
}

}  // namespace test_aqpass
