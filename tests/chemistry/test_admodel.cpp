/// ads_area, surface_conc and admodel: sorption areas and site totals, the active surfaces
/// and their start potentials, the charge residuals of the three electrostatic models against
/// the physical relations (sigma = C psi, the linear diffuse layer, Gouy-Chapman), the
/// multidentate site terms, and the derivatives against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chemistry/kinetics_fixture.hpp"
#include "chemistry/surface.hpp"
#include "common/chemprops.hpp"
#include "common/rxtables.hpp"

namespace test_admodel {

using namespace kinfix;

constexpr double F = 96485.0, R = 8.3144, EPS = 78.5 * 8.854e-12;

struct Surfaces : ::testing::Test {
  chemtest::RunDir run{"surfaces"};
  Inp inp;
  BlockSolve b;
  i64 h = 0, ca = 0, so = 0, qo = 0, w = 0;
  /// Sites >soh on a free surface (model and trflag given) and >qoh on quartz (model 2).
  void load(int model = 1, int trflag = 2, double cap = 1.06) {
    controls();
    set_flow_state(1);
    inp.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'ca+2' 0\n'cl-' 0\n'sio2(aq)' 0\n'>soh' " +
                  std::to_string(trflag) + " 'surface1' 3.7e-6 " + std::to_string(model) +
                  (model == 1 ? " " + std::to_string(cap) : "") + "\n'>qoh' 2 'quartz' 5.0e-6 2\n*\n";
    inp.gases = "*\n";
    inp.minerals = "'quartz' 0 0 0 0\n0 0 0\n*\n";
    inp.surface = "'>soh2+'\n'>so-'\n'>soca+'\n'>so2ca'\n'>qoh2+'\n'>qo-'\n*\n";
    inp.waters = {water(1, 25.0, 1.0,
                        {row("h2o", 1, 1.0, 1.0), row("h+", 3, 1e-6, 1e-6), row("na+", 1, 0.1, 0.1),
                         row("ca+2", 1, 1e-3, 1e-3), row("cl-", 4, 0.1, 0.1), row("sio2(aq)", 1, 1e-4, 1e-4),
                         row(">soh", 1, 1e-3, 1e-3), row(">qoh", 1, 1e-3, 1e-3)})};
    run_init(run, inp, kinetics_db());
    h = pri("h+"), ca = pri("ca+2"), so = pri(">soh"), qo = pri(">qoh"), w = pri("h2o");
    ASSERT_EQ(chemsys.nads_surf, 2);
    ASSERT_EQ(chemsys.isurf_min(1), -1);
    ASSERT_EQ(chemsys.isurf_min(2), mineral("quartz"));
    b.from_block(1, 25.0);
    speciate(b);
    BLOCKCHEM.ads_area_in(1, 1) = 1000.0, BLOCKCHEM.ads_area_in(1, 2) = 2.0e5;
    BLOCKCHEM.pre(1, 1) = 1.0;  // quartz, mol/dm3 of medium
    BLOCKCHEM.vmol_blk(1, 1) = chemprops.vmol_min(1);
  }
  KSurfMat dRdy{}, dTdy{}, dRdc{};
  KAdsPri dcd{};
  KSurf res{};
  /// Areas, site totals, active surfaces and one evaluation at the block's state.
  void prepare(double F1 = 1.0 / (1000.0 * 0.3), double F2 = 0.7) {
    ads_area(1, b.area_ads, F1, F2);
    surface_conc(1, b.nsa, b.isa, b.ksa, b.area_ads, b.ypot, b.cp, b.Xh2o);
  }
  void evaluate(const KPri& cp, const KSurf& ypot) {
    admodel(b.tk, b.ionstr, b.gamp, b.logk_ads_t, dRdy, dTdy, dRdc, b.area_ads, b.cd, dcd, ypot, res, cp,
            b.Xh2o, b.nsa, b.isa, b.ksa);
  }
};

TEST_F(Surfaces, AreasAndSiteTotals) {
  load();
  const double F1 = 1.0 / (1000.0 * 0.3);
  prepare(F1);
  EXPECT_EQ(b.area_ads(1), 1000.0) << "a free surface takes its area as given [m2/kg water]";
  EXPECT_DOUBLE_EQ(b.area_ads(2), 2.0e5 * F1 * 1.0 * chemprops.vmol_min(1)) << "per volume of quartz";
  chemsys.isurf_min(2) = 0;  // as a "no_mineral" surface
  prepare(F1, 0.7);
  EXPECT_DOUBLE_EQ(b.area_ads(2), 2.0e5 * 0.7 * F1);
  chemsys.isurf_min(2) = 1;
  prepare(F1);
  EXPECT_DOUBLE_EQ(BLOCKCHEM.ctot(1, so), 1000.0 * 3.7e-6) << "area x site density";
  EXPECT_DOUBLE_EQ(BLOCKCHEM.ut(1, so), 1000.0 * 3.7e-6 * b.Xh2o);
  EXPECT_EQ(BLOCKCHEM.utold(1, so), BLOCKCHEM.ut(1, so));
  EXPECT_DOUBLE_EQ(BLOCKCHEM.ctot(1, qo), b.area_ads(2) * 5.0e-6);
  EXPECT_EQ(b.cp(so), BLOCKCHEM.c(1, so)) << "the block's free sites as the start";
  BLOCKCHEM.ads_area_in(1, 1) = 0.0;
  prepare(F1);
  EXPECT_EQ(BLOCKCHEM.ctot(1, so), 1e-20) << "no area: 1e-20 sites";
  EXPECT_EQ(b.cp(so), 1e-20);
}

TEST_F(Surfaces, WhichSurfacesAreActive) {
  load();
  BLOCKCHEM.psi_sf(1, 2) = -1.3;
  prepare();
  EXPECT_EQ(b.nsa, 2);
  EXPECT_EQ(b.isa(1), 1);
  EXPECT_EQ(b.isa(2), 2);
  EXPECT_EQ(b.ypot(1), -0.1) << "a stored potential of 0 starts at -0.1";
  EXPECT_EQ(b.ypot(2), -1.3) << "a stored potential is the start";
  EXPECT_EQ(b.ksa(ads(">qo-")), 2);
  // quartz below 1e-10 mol/dm3: its surface takes no part; its complexes have no surface
  BLOCKCHEM.pre(1, 1) = 0.9e-10;
  prepare();
  EXPECT_EQ(b.nsa, 1);
  EXPECT_EQ(b.ksa(ads(">qo-")), 0);
  EXPECT_EQ(b.ksa(ads(">so-")), 1);
  // a surface without area has no charge density: none either (no division by the area)
  BLOCKCHEM.pre(1, 1) = 1.0;
  BLOCKCHEM.ads_area_in(1, 1) = 0.0;
  prepare();
  EXPECT_EQ(b.nsa, 1);
  EXPECT_EQ(b.isa(1), 2);
  evaluate(b.cp, b.ypot);
  EXPECT_TRUE(std::isfinite(res(1)));
  // model 0: never active, its complexes without the electrostatic term
  chemsys.surf_model(2) = 0;
  prepare();
  EXPECT_EQ(b.nsa, 0);
  evaluate(b.cp, b.ypot);
  const i64 j = ads(">qo-");
  const double lg = -b.logk_ads_t(j) + std::log10(b.cp(qo)) - std::log10(b.cp(h) * b.gamp(h));
  EXPECT_NEAR(std::log10(b.cd(j)), lg, 1e-12) << "cd and dcd still come without active surfaces";
  EXPECT_NEAR(dcd(j, qo), b.cd(j) * b.Xh2o, 1e-12 * b.cd(j));
}

TEST_F(Surfaces, TheChargeResidualOfEachModel) {
  for (int model : {1, 2, 3}) {
    load(model);
    prepare();
    b.ypot(1) = -2.0, b.ypot(2) = 0.5;
    evaluate(b.cp, b.ypot);
    // the physical relation from the surface charge sigma = F Q / A [C/m2]
    const double T = b.tk, A = b.area_ads(1), y = -2.0;
    const double Q = b.cd(ads(">soh2+")) + b.cd(ads(">soca+")) - b.cd(ads(">so-"));
    const double sigma = F * Q / A, psi = -y * R * T / F;
    double expected = 0.0;
    if (model == 1) expected = F * (psi - sigma / 1.06) / (R * T);  // sigma = C psi
    if (model == 2) {
      const double kappa_inv = std::sqrt(EPS * R * T / (2000.0 * F * F * b.ionstr));  // Debye length [m]
      expected = F * (psi - sigma * kappa_inv / EPS) / (R * T);
    }
    if (model == 3)
      expected = std::sinh(F * psi / (2 * R * T)) - sigma / std::sqrt(8000.0 * EPS * R * T * b.ionstr);
    EXPECT_NEAR(res(1), expected, 1e-9 * std::fabs(expected) + 1e-12) << "model " << model;
  }
  // model 3 at y = 0: the residual is the charge term alone
  load(3);
  prepare();
  b.ypot(1) = 0.0;
  evaluate(b.cp, b.ypot);
  const double A = b.area_ads(1), a3 = F / std::sqrt(4.6230658092799984e-05 * b.tk * b.ionstr);
  double Q = 0.0, zz = 0.0;
  for (const char* n : {">soh2+", ">soca+", ">so-", ">so2ca"}) {
    Q += chemprops.z_ads(ads(n)) * b.cd(ads(n));
    zz += chemprops.zaq_ads(ads(n)) * chemprops.z_ads(ads(n)) * b.cd(ads(n));
  }
  EXPECT_NEAR(res(1), -a3 / A * Q, 1e-12 * std::fabs(res(1)));
  EXPECT_NEAR(dRdy(1, 1), -0.5 - a3 / A * zz, 1e-12);
}

TEST_F(Surfaces, ABidentateComplexOnTheTotalSiteBasis) {
  double lg[2];
  for (int flag : {3, 4}) {
    load(1, flag);
    prepare();
    evaluate(b.cp, b.ypot);
    lg[flag - 3] = std::log10(b.cd(ads(">so2ca")));
  }
  EXPECT_NEAR(lg[1] - lg[0], -std::log10(2.0), 1e-12) << "flag 4 is flag 3 less log10(2)";
  load(1, 3);
  prepare();
  evaluate(b.cp, b.ypot);
  const i64 j = ads(">so2ca");
  const double expected = -b.logk_ads_t(j) + 2.0 * std::log10(b.cp(so)) + std::log10(b.cp(ca) * b.gamp(ca)) -
                          2.0 * std::log10(b.cp(h) * b.gamp(h)) - std::log10(1000.0 * 3.7e-6);
  EXPECT_NEAR(lg[0], expected, 1e-12) << "one site total divided out for the second site";
}

TEST_F(Surfaces, TheDerivativesAreThoseOfTheResidualsAndTotals) {
  for (int model : {1, 2, 3}) {
    load(model, 3);
    prepare();
    b.ypot(1) = -1.2, b.ypot(2) = 0.7;
    evaluate(b.cp, b.ypot);
    const KSurfMat a_dRdy = dRdy, a_dTdy = dTdy, a_dRdc = dRdc;
    const KAdsPri a_dcd = dcd;
    const i64 npri = chemsys.npri, nads = chemsys.nads;
    const double hh = 1e-4;
    // in ln c of each primary species (not water: its column is the water amount's)
    for (i64 p = 1; p <= npri; ++p) {
      if (p == w) continue;
      KPri c = b.cp;
      c(p) = b.cp(p) * std::exp(hh);
      evaluate(c, b.ypot);
      const KSurf ru = res;
      const KAds cu = b.cd;
      c(p) = b.cp(p) * std::exp(-hh);
      evaluate(c, b.ypot);
      for (i64 k = 1; k <= b.nsa; ++k)
        EXPECT_NEAR(a_dRdc(k, p), (ru(k) - res(k)) / (2 * hh), 1e-6 * (std::fabs(a_dRdc(k, p)) + 1e-3))
            << "model " << model << " dRdc " << k << " " << p;
      for (i64 i = 1; i <= nads; ++i)
        EXPECT_NEAR(a_dcd(i, p), b.Xh2o * (cu(i) - b.cd(i)) / (2 * hh), 1e-6 * std::fabs(a_dcd(i, p)) + 1e-20)
            << "model " << model << " dcd " << i << " " << p;
    }
    // in the potential variable of each active surface
    for (i64 m = 1; m <= b.nsa; ++m) {
      KSurf y = b.ypot;
      y(b.isa(m)) += hh;
      evaluate(b.cp, y);
      const KSurf ru = res;
      KPri tu{};
      const RxTables& t = rxtables;
      for (i64 i = 1; i <= nads; ++i)
        for (i64 k = 1; k <= t.ncomp_ads(i); ++k) tu(t.icomp_ads(i, k)) += b.Xh2o * t.stq_ads(i, k) * b.cd(i);
      y(b.isa(m)) -= 2 * hh;
      evaluate(b.cp, y);
      KPri td{};
      for (i64 i = 1; i <= nads; ++i)
        for (i64 k = 1; k <= t.ncomp_ads(i); ++k) td(t.icomp_ads(i, k)) += b.Xh2o * t.stq_ads(i, k) * b.cd(i);
      for (i64 k = 1; k <= b.nsa; ++k)
        EXPECT_NEAR(a_dRdy(k, m), (ru(k) - res(k)) / (2 * hh), 1e-6 * std::fabs(a_dRdy(k, m)) + 1e-12)
            << "model " << model << " dRdy " << k << " " << m;
      for (i64 p = 1; p <= npri; ++p)
        EXPECT_NEAR(a_dTdy(p, m), (tu(p) - td(p)) / (2 * hh), 1e-6 * std::fabs(a_dTdy(p, m)) + 1e-18)
            << "model " << model << " dTdy " << p << " " << m;
    }
  }
}

}  // namespace test_admodel
