/// nrinit and jacobinit: waters of chemical.inp speciated against the independent oracle of
/// tools/oracles/speciation.py and the literature, the step limits and the converged flag,
/// molalities kept positive, the rows of each constraint.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kernel_fixture.hpp"
#include "common/watercons.hpp"

namespace test_nrinit {

using namespace kfix;

struct Water : ::testing::Test {
  chemtest::RunDir run{"nrinit"};
  Inp inp;
  void SetUp() override {
    controls();
    set_flow_state(3);
  }
  /// Speciate the waters of inp with the database; block 1 holds initial water 1.
  InitCounts speciate(const std::string& db = fixture_db()) { return run_init(run, inp, db); }
  double ph() const { return BLOCKCHEM.pH(1); }
  double total(const char* n) const { return BLOCKCHEM.ctot(1, pri(n)); }
};

TEST_F(Water, PureWaterByChargeBalance) {
  struct Case {
    double T, issue;
  };
  for (Case c : {Case{25, 6.9974}, Case{60, 6.5082}, Case{100, 6.1301}}) {
    inp.waters = {water(1, c.T, 1.0,
                        fixture_rows(row("h+", 4, 1e-7, 1e-7), row("ca+2", 1, 1e-15, 1e-15),
                                     row("hco3-", 1, 1e-15, 1e-15), 1e-15, 1e-15))};
    speciate();
    EXPECT_NEAR(ph(), oracle("purewater_ph_" + std::to_string(int(c.T))), 2e-5) << c.T;
    EXPECT_NEAR(ph(), c.issue, 2e-4) << c.T;
  }
  // the shipped database: log Kw 14.0162 at 25 deg C (README check table: 7.0081)
  inp.waters = {water(1, 25.0, 1.0,
                      fixture_rows(row("h+", 4, 1e-7, 1e-7), row("ca+2", 1, 1e-15, 1e-15),
                                   row("hco3-", 1, 1e-15, 1e-15), 1e-15, 1e-15))};
  speciate(shipped_db());
  EXPECT_NEAR(ph(), 7.0081, 2e-4);
}

/// Calcite and CO2(g) at 25 deg C: h+ by charge balance, hco3- by the gas, ca+2 by calcite.
std::vector<std::string> calcite_co2(double logp) {
  return fixture_rows(row("h+", 4, 1e-8, 1e-8), row("ca+2", 2, 5e-4, 5e-4, "calcite", 0.0),
                      row("hco3-", 2, 1e-3, 1e-3, "co2(g)", logp));
}

TEST_F(Water, CalciteAndCarbonDioxide) {
  struct Case {
    double logp, ph, ca;  // the issue's figures (literature: ~8.26-8.3 and 0.5 mM, ~6.0 and 9 mM)
  };
  for (Case c : {Case{-3.5, 8.281, 4.93e-4}, Case{-2.0, 7.299, 1.65e-3}, Case{0.0, 6.006, 9.43e-3}}) {
    inp.waters = {water(1, 25.0, 1.0, calcite_co2(c.logp))};
    speciate();
    char key[32];
    std::snprintf(key, sizeof key, "%g", c.logp);
    EXPECT_NEAR(ph(), oracle(std::string("calcite_ph_") + key), 2e-5) << c.logp;
    EXPECT_NEAR(total("ca+2"), oracle(std::string("calcite_ca_") + key), 1e-5 * total("ca+2")) << c.logp;
    EXPECT_NEAR(total("hco3-"), oracle(std::string("calcite_ct_") + key), 1e-5 * total("hco3-")) << c.logp;
    EXPECT_NEAR(ph(), c.ph, 0.02) << c.logp;
    EXPECT_NEAR(total("ca+2"), c.ca, 0.03 * c.ca) << c.logp;
    EXPECT_NEAR(BLOCKCHEM.si_blk(1, 1), 0.0, 1e-9);
    EXPECT_NEAR(std::log10(BLOCKCHEM.pgas(1, 1)), c.logp, 1e-9);
  }
}

TEST_F(Water, RespeciatedFromItsTotalsTheWaterIsTheSame) {
  inp.waters = {water(1, 25.0, 1.0, calcite_co2(-3.5))};
  speciate();
  const double ca = BLOCKCHEM.ut(1, pri("ca+2")), c = BLOCKCHEM.ut(1, pri("hco3-")), ph1 = ph();
  inp.waters = {
      water(1, 25.0, 1.0,
            fixture_rows(row("h+", 4, 1e-8, 1e-8), row("ca+2", 1, 5e-4, ca), row("hco3-", 1, 1e-3, c)))};
  speciate();
  EXPECT_NEAR(BLOCKCHEM.si_blk(1, 1), 0.0, 1e-8);
  EXPECT_NEAR(std::log10(BLOCKCHEM.pgas(1, 1)), -3.5, 1e-8);
  EXPECT_NEAR(ph(), ph1, 1e-8);
}

TEST_F(Water, ShippedDatabaseReadmeCheckValues) {
  inp.waters = {water(1, 25.0, 1.0, calcite_co2(-3.5))};
  speciate(shipped_db());
  EXPECT_NEAR(ph(), 8.276, 0.02);
  EXPECT_NEAR(total("ca+2"), 4.81e-4, 0.03 * 4.81e-4);
}

TEST_F(Water, ConvergedInItsLastAllowedIterationIsConverged) {
  inp.waters = {water(1, 25.0, 1.0, calcite_co2(-3.5))};
  const i64 needed = speciate().itch_max;
  ASSERT_GT(needed, 2);
  // The fixed gas row carries 1/ln 10 like the mineral row: Newton converges quadratically.
  EXPECT_LE(needed, 12);
  soluctl.MXITCH = needed;
  EXPECT_EQ(speciate().itch_max, needed) << "a water converging in the last iteration is accepted";
  soluctl.MXITCH = needed - 1;
  EXPECT_STOPS(speciate());
  EXPECT_TRUE(run.has("runlog.out", "ERROR (convergence problem in initialization of water composition)"));
}

using namespace kfix;

/// nrinit called directly on the water state of the fixture system.
struct Direct : Water {
  KMin si_min{}, qk{}, si_prev{}, qk_prev{}, logk_min{}, logk_kin{}, sw{}, swk{}, hmin{}, hkin{};
  KGas si_gas{}, fugc{}, CG{}, logk_gas{}, hgas{};
  KGam gamp{}, lgamp{};
  KAqx gams{}, lgams{}, cs{}, logk_aqx{}, haqx{};
  KAq caq{};
  KPri U2{}, ctot{}, cp{};
  KPriPri dtdc{};
  KAds logk_ads{}, cd{};
  KSurf area{}, sres{}, ypot{};
  KSurfIdx isa{};
  KAdsIdx ksa{};
  KIcon icon{};
  double A = 0, B = 0, C = 0, D = 0, I = 0, Xh2o = 1, pH = 0;
  i64 iterch = 0, converged = 0;
  void SetUp() override {
    Water::SetUp();
    inp.waters = {water(1, 25.0, 1.0, calcite_co2(-3.5))};
    speciate();
    assign(25.0, 298.15, 1.0, 1.0, A, B, C, D, logk_aqx, logk_min, logk_gas, logk_ads, logk_kin, sw, swk,
           haqx, hmin, hkin, hgas);
    for (i64 g = 1; g <= chemsys.ngas; ++g) fugc(g) = 1.0;
  }
  void call() {
    const i64 mode = 0, nsa = 0;
    nrinit(mode, iterch, converged, 298.15, A, B, C, D, I, si_min, qk, si_prev, qk_prev, si_gas, gamp, gams,
           fugc, cs, caq, CG, U2, dtdc, logk_aqx, logk_min, logk_gas, logk_ads, logk_kin, area, cd, sres,
           ypot, ctot, cp, Xh2o, pH, nsa, isa, ksa, icon, lgamp, lgams);
  }
  /// Totals given for every species, h+ by charge balance.
  void totals(double na, double cl) {
    for (i64 i = 1; i <= chemsys.npri; ++i) icon(i) = 1, cp(i) = ctot(i) = 1e-3;
    icon(pri("h+")) = 4, cp(pri("h+")) = 1e-7;
    ctot(pri("h2o")) = H2O_MOL_PER_KG, cp(pri("h2o")) = 1.0;
    ctot(pri("na+")) = na, ctot(pri("cl-")) = cl;
    for (i64 j = 1; j <= chemsys.naqx; ++j) cs(j) = 0.0;
  }
};

TEST_F(Direct, OneIterationAndTheFirstStepLimit) {
  soluctl.MXITCH = 1;
  totals(1e-3, 1e-3);
  cp(pri("na+")) = 1e-1;  // a hundred times its total: the Newton step is -99 %
  const KPri before = cp;
  call();
  EXPECT_EQ(iterch, 1);
  EXPECT_EQ(converged, 0);
  double largest = 0.0;
  for (i64 i = 1; i <= chemsys.npri; ++i) largest = std::fmax(largest, std::fabs(cp(i) / before(i) - 1.0));
  EXPECT_NEAR(largest, 0.75, 1e-12) << "every species moves by at most 75 % of its molality";
  EXPECT_LT(cp(pri("na+")), before(pri("na+")));
}

TEST_F(Direct, MolalitiesStayPositiveWhenNoWaterExists) {
  // Chloride by charge balance under a bicarbonate that outweighs every cation: no water
  // has a positive chloride molality.
  totals(1e-3, 1e-3);
  icon(pri("h+")) = 3, ctot(pri("h+")) = 1e-7;
  icon(pri("cl-")) = 4;
  ctot(pri("hco3-")) = 1.0;
  soluctl.MXITCH = 300;
  call();
  EXPECT_EQ(converged, 0);
  EXPECT_EQ(iterch, 300);
  for (i64 i = 1; i <= chemsys.npri; ++i) {
    EXPECT_TRUE(std::isfinite(cp(i)) && cp(i) > 0.0) << chemsys.name_pri(i).str() << " " << cp(i);
  }
  for (i64 j = 1; j <= chemsys.naqx; ++j) EXPECT_TRUE(std::isfinite(cs(j))) << j;
}

TEST_F(Direct, RowsOfEachConstraint) {
  totals(1e-3, 1e-3);
  const i64 h = pri("h+"), ca = pri("ca+2"), hc = pri("hco3-"), na = pri("na+"), cl = pri("cl-"),
            w = pri("h2o");
  icon(ca) = 2, icon(hc) = 2, icon(na) = 3, ctot(na) = 2e-3;
  WaterCons& wc = watercons;
  wc.imin_fix(ca) = 1, wc.logqk_fix(ca) = 0.25;
  wc.igas_fix(hc) = 1, wc.logqk_fix(hc) = -3.5;
  soluctl.MXITCH = 1;
  call();  // a state to form the rows from
  static KMat mat;
  static KVec rhs;
  static KAdsPri dcd;
  static KSurfMat sm;
  i64 n = 0;
  jacobinit(0, si_min, qk, gamp, CG, cs, U2, dtdc, ctot, cp, cd, dcd, sm, sm, sm, sres, Xh2o, mat, rhs, n, 0,
            icon);
  EXPECT_EQ(n, chemsys.npri);
  // calcite fixes ca+2: -stq/ln 10 at ca+2, hco3-, h+; none at water
  EXPECT_DOUBLE_EQ(mat(ca, ca), -1.0 / LN10);
  EXPECT_DOUBLE_EQ(mat(ca, hc), -1.0 / LN10);
  EXPECT_DOUBLE_EQ(mat(ca, h), 1.0 / LN10);
  EXPECT_DOUBLE_EQ(rhs(ca), si_min(1) - 0.25);
  // co2(g) fixes hco3-: the same form, 1/ln 10 included; water column 0
  EXPECT_DOUBLE_EQ(mat(hc, h), -1.0 / LN10);
  EXPECT_DOUBLE_EQ(mat(hc, hc), -1.0 / LN10);
  EXPECT_EQ(mat(hc, w), 0.0);
  EXPECT_DOUBLE_EQ(rhs(hc), std::log10(CG(1)) + 3.5);
  // activity of na+
  EXPECT_DOUBLE_EQ(mat(na, na), gamp(na) * cp(na));
  EXPECT_EQ(mat(na, cl), 0.0);
  EXPECT_DOUBLE_EQ(rhs(na), 2e-3 - gamp(na) * cp(na));
  // total of cl-: the row of dtdc
  for (i64 k = 1; k <= chemsys.npri; ++k) EXPECT_EQ(mat(cl, k), dtdc(cl, k));
  EXPECT_DOUBLE_EQ(rhs(cl), ctot(cl) - U2(cl));
  // charge balance on h+: z c over the primary species, water column 0
  EXPECT_DOUBLE_EQ(mat(h, na), cp(na));
  EXPECT_DOUBLE_EQ(mat(h, w), 0.0);
}

TEST_F(Direct, EverySurfacePrimarySpeciesHasAnIdentityRow) {
  // The same system with its last two primary species taken as surface species.
  ChemSys& s = chemsys;
  const i64 npaq = s.npaq, npads = s.npads;
  s.npaq = s.npri - 2;
  s.npads = 2;
  totals(1e-3, 1e-3);
  static KMat mat;
  static KVec rhs;
  static KAdsPri dcd;
  static KSurfMat sm;
  for (i64 c = 1; c <= MNMTC; ++c) rhs(c) = 7.0;
  i64 n = 0;
  jacobinit(0, si_min, qk, gamp, CG, cs, U2, dtdc, ctot, cp, cd, dcd, sm, sm, sm, sres, Xh2o, mat, rhs, n, 0,
            icon);
  for (i64 i = s.npaq + 1; i <= s.npri; ++i) {
    EXPECT_EQ(rhs(i), 0.0) << i;
    for (i64 k = 1; k <= s.npri; ++k) EXPECT_EQ(mat(i, k), i == k ? 1.0 : 0.0) << i << " " << k;
  }
  s.npaq = npaq, s.npads = npads;
}

}  // namespace test_nrinit
