/// newtoneq with every reaction at once (a kinetic mineral, an aqueous kinetic reaction, an
/// exchanger, a sorption surface): after every solve each component's water, exchanged,
/// sorbed and reacted amounts add up to its total plus the step's sources, the exchanger
/// carries its capacity, the sites their total; 64 blocks on 1 and 8 threads give identical
/// results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "chemistry/exchange.hpp"
#include "chemistry/kinetics_fixture.hpp"
#include "chemistry/surface.hpp"
#include "common/chemprops.hpp"
#include "common/rxtables.hpp"

namespace test_newtoneq_reactions {

using namespace kinfix;

constexpr int NBLK = 64;

struct Reactions : ::testing::Test {
  chemtest::RunDir run{"reactions"};
  Inp inp;
  i64 so = 0, si = 0, a = 0, bb = 0, na = 0, ca = 0;
  void SetUp() override {
    controls(300, 1e-11, 1e-14);
    set_flow_state(NBLK);
    for (i64 n = 1; n <= NBLK; ++n) chemzones.IZAD(n) = chemzones.IZEX(n) = 1;
    inp.primary =
        "'h2o' 0\n'h+' 0\n'na+' 0\n'ca+2' 0\n'cl-' 0\n'sio2(aq)' 0\n'a(aq)' 0\n'b(aq)' 0\n"
        "'>soh' 2 'surface1' 3.7e-6 1 1.06\n*\n";
    inp.gases = "*\n";
    inp.minerals = "'quartz' 1 0 0 0\n1.0e-13 0 1.0 1.0 87.7 0 0 0\n*\n";
    inp.aqkin = "1\n1\n2 -1.0 'a(aq)' 1.0 'b(aq)'\n1 1\n2.0e-9\n0\n1 'a(aq)' 2 1.0e-4\n0\n*\n";
    inp.surface = "'>soh2+'\n'>so-'\n'>soca+'\n*\n";
    inp.exchange = "1 1\n'na+' 1 1 1.0\n'ca+2' 0 1 0.4\n*\n";
    inp.waters = {
        water(1, 25.0, 1.0,
              {row("h2o", 1, 1.0, 1.0), row("h+", 3, 1e-7, 1e-7), row("na+", 1, 0.01, 0.01),
               row("ca+2", 1, 1e-3, 1e-3), row("cl-", 4, 0.012, 0.012), row("sio2(aq)", 1, 1e-5, 1e-5),
               row("a(aq)", 1, 1e-3, 1e-3), row("b(aq)", 1, 1e-8, 1e-8), row(">soh", 1, 1e-3, 1e-3)})};
    inp.minzones = "1\n1\n'quartz' 0.3 1\n0.0 1.0 1\n*\n";
    inp.otherzones = "*\n*\n1\n1 1\n'>soh' 1 500.0\n*\n*\n1\n1 5.0\n";
    run_init(run, inp, kinetics_db());
    so = pri(">soh"), si = pri("sio2(aq)"), a = pri("a(aq)"), bb = pri("b(aq)"), na = pri("na+"),
    ca = pri("ca+2");
    STEPSTATE.DELTEX = 3.0e5;
  }
  /// Block n's solve prepared as the coupling step does it: its totals moved by a transport
  /// step, the sorption surfaces and exchanger of the block, the rate-law values.
  void prepare(BlockSolve& b, i64 n) {
    BlockChem& bc = BLOCKCHEM;
    b.from_block(n, 25.0);
    b.tt(ca) *= 1.0 + 0.02 * (n % 7);
    b.tt(na) *= 1.0 - 0.01 * (n % 5);
    b.tt(si) *= 1.0 + 0.1 * (n % 3);
    const double F1 = 1.0 / (1000.0 * 0.3), F2 = 0.7;
    ads_area(n, b.area_ads, F1, F2);
    surface_conc(n, b.nsa, b.isa, b.ksa, b.area_ads, b.ypot, b.cp, b.Xh2o);
    b.tt(so) = bc.ut(n, so);
    // what the exchanger and the surface hold comes out of the water's totals
    for (i64 e = 1; e <= chemsys.nexc; ++e) b.tt(chemsys.iexc_pri(e)) += bc.xexc(n, 1, e);
    b.cec(1) = bc.cec(n, 1);
    b.cecfac = 0.01 * 2.65 * 0.7;
    b.phi = 0.3, b.phisl = 0.3, b.sl = 1.0;
    b.area_kin(1) = 1.0e3;
    COUPLEWORK.kin_avail(n, 1) = bc.pre(n, 1);
  }
  /// Component i as the solve leaves it minus its total and the step's sources.
  double imbalance(const BlockSolve& b, i64 i) const {
    const ChemSys& s = chemsys;
    const RxTables& t = rxtables;
    double held = b.U2(i);
    for (i64 e = 1; e <= s.nexc; ++e)
      for (i64 site = 1; site <= s.nxsite; ++site) held += s.stq_exc(e, i) * b.xexc(site, e);
    for (i64 j = 1; j <= s.nads; ++j)
      for (i64 k = 1; k <= t.ncomp_ads(j); ++k)
        if (t.icomp_ads(j, k) == i) held += b.Xh2o * t.stq_ads(j, k) * b.cd(j);
    double src = b.rxaq(i);
    for (i64 k = 1; k <= s.nmkin; ++k)
      for (i64 c = 1; c <= t.ncomp_min(s.nmequ + k); ++c)
        if (t.icomp_min(s.nmequ + k, c) == i) src += t.stq_min(s.nmequ + k, c) * b.rate_kin(k) * b.Xh2o;
    return held - b.tt(i) - STEPSTATE.DELTEX * src;
  }
};

TEST_F(Reactions, EveryComponentIsConservedAfterEverySolve) {
  BlockSolve b;
  for (i64 n : {1, 2, 3, 10}) {
    prepare(b, n);
    for (int step = 0; step < 3; ++step) {
      b.solve(n);
      ASSERT_EQ(b.nonconv, 0) << n;
      EXPECT_LT(b.iterch, 40) << n;
      EXPECT_GT(b.rate_kin(1), 0.0) << "quartz dissolves";
      EXPECT_NE(b.rxaq(bb), 0.0) << "a turns into b";
      // within the solver's mass-balance bound, TOLMB (times the total above 1)
      for (i64 i = 1; i <= chemsys.npri; ++i)
        EXPECT_LT(std::fabs(imbalance(b, i)), soluctl.TOLMB * std::fmax(1.0, std::fabs(b.tt(i))))
            << "block " << n << " " << chemsys.name_pri(i).str();
      // the exchanger carries its capacity in equivalents, the surface its sites
      double charge = 0.0;
      for (i64 e = 1; e <= chemsys.nexc; ++e) charge += chemprops.z_aq(chemsys.iexc_pri(e)) * b.xexc(1, e);
      EXPECT_NEAR(charge, 5.0 * b.cecfac / b.phisl, 1e-12 * charge);
      double sites = b.cp(so);
      for (i64 j = 1; j <= chemsys.nads; ++j) sites += b.cd(j);
      EXPECT_NEAR(sites * b.Xh2o, b.tt(so), 1e-9 * b.tt(so));
      // the next step starts from this one's state
      for (i64 i = 1; i <= chemsys.npri; ++i) {
        double ex = 0.0;
        for (i64 e = 1; e <= chemsys.nexc; ++e) ex += chemsys.stq_exc(e, i) * b.xexc(1, e);
        b.tt(i) = b.U2(i) + ex;
      }
      for (i64 j = 1; j <= chemsys.nads; ++j)
        for (i64 k = 1; k <= rxtables.ncomp_ads(j); ++k)
          b.tt(rxtables.icomp_ads(j, k)) += b.Xh2o * rxtables.stq_ads(j, k) * b.cd(j);
    }
  }
}

TEST_F(Reactions, OneAndEightThreadsGiveIdenticalResults) {
  std::vector<BlockSolve> one(NBLK), many(NBLK);
  for (int n = 1; n <= NBLK; ++n) prepare(one[n - 1], n), many[n - 1] = one[n - 1];
  auto solve_all = [](std::vector<BlockSolve>& v, int threads) {
#pragma omp parallel for schedule(dynamic) num_threads(threads)
    for (int n = 1; n <= NBLK; ++n) v[n - 1].solve(n);
  };
  solve_all(one, 1);
  std::vector<double> si1(NBLK);
  for (int n = 1; n <= NBLK; ++n) si1[n - 1] = BLOCKCHEM.si_blk(n, 1);
  solve_all(many, 8);
  for (int n = 0; n < NBLK; ++n) {
    const BlockSolve &x = one[n], &y = many[n];
    EXPECT_EQ(x.nonconv, 0) << n;
    EXPECT_EQ(x.iterch, y.iterch) << n;
    EXPECT_EQ(std::memcmp(x.cp.data(), y.cp.data(), sizeof(KPri)), 0) << n;
    EXPECT_EQ(std::memcmp(x.cs.data(), y.cs.data(), sizeof(KAqx)), 0) << n;
    EXPECT_EQ(std::memcmp(x.rate_kin.data(), y.rate_kin.data(), sizeof(KMin)), 0) << n;
    EXPECT_EQ(std::memcmp(x.rxaq.data(), y.rxaq.data(), sizeof(KPri)), 0) << n;
    EXPECT_EQ(std::memcmp(x.xexc.data(), y.xexc.data(), sizeof(KXexc)), 0) << n;
    EXPECT_EQ(std::memcmp(x.cd.data(), y.cd.data(), sizeof(KAds)), 0) << n;
    EXPECT_EQ(std::memcmp(x.ypot.data(), y.ypot.data(), sizeof(KSurf)), 0) << n;
    EXPECT_EQ(si1[n], BLOCKCHEM.si_blk(n + 1, 1)) << n;
  }
}

}  // namespace test_newtoneq_reactions
