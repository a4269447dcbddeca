/// hkfpar and dh_hkf81: the Debye-Hueckel parameters at 25 deg C, NaCl solutions against the
/// oracle's HKF (1981) equations and Robinson and Stokes' measured values, the species left
/// out of the sums, salting-out and Drummond's CO2 coefficient, the stimax cap.
#include <gtest/gtest.h>

#include <cmath>

#include "chemistry/kernel_fixture.hpp"

namespace test_dh_hkf81 {

using namespace kfix;

TEST(Hkfpar, TwentyFiveDegrees) {
  double A, B, C, D;
  hkfpar(25.0, 298.15, A, B, C, D);
  EXPECT_NEAR(A, 0.507234, 5e-7);
  EXPECT_NEAR(B, 0.328220, 5e-7);
  EXPECT_NEAR(C, 1.80499e-6, 5e-12);
  EXPECT_NEAR(D, -0.0972115, 5e-8);
  EXPECT_NEAR(A, oracle("hkfpar_agamma"), 1e-12);
  EXPECT_NEAR(B, oracle("hkfpar_bgamma"), 1e-12);
  EXPECT_NEAR(C, oracle("hkfpar_binacl"), 1e-17);
  EXPECT_NEAR(D, oracle("hkfpar_bil"), 1e-12);
}

/// The fixture system loaded (through a pure-water speciation), then activities of given
/// molalities.
struct Activity : ::testing::Test {
  chemtest::RunDir run{"dh"};
  double A = 0, B = 0, C = 0, D = 0, I = 0, summ = 0, sqrti = 0;
  KGam gamp{}, lgamp{};
  KAqx gams{}, lgams{}, cs{};
  KAq caq{};
  KPri U2{}, cp{};
  void SetUp() override {
    load_fixture_system(run);
    hkfpar(25.0, 298.15, A, B, C, D);
  }
  /// Molalities of the primary species (the rest 0), no complexes; U2 = cp (Xh2o = 1).
  void evaluate(std::initializer_list<std::pair<const char*, double>> m) {
    for (i64 i = 1; i <= MPRI; ++i) cp(i) = U2(i) = 0.0;
    for (i64 j = 1; j <= MAQX; ++j) cs(j) = 0.0;
    cp(pri("h2o")) = 1.0;
    for (auto& [n, v] : m) cp(pri(n)) = U2(pri(n)) = v;
    U2(pri("h2o")) = H2O_MOL_PER_KG;
    i64 flag = 7;
    const double Xh2o = 1.0;
    dh_hkf81(flag, 298.15, A, B, C, D, I, gamp, gams, cs, caq, U2, cp, Xh2o, lgamp, lgams, summ, sqrti);
    EXPECT_EQ(flag, 0);
  }
};

TEST_F(Activity, SodiumChlorideAgainstTheOracleAndRobinsonStokes) {
  struct Case {
    double m, gamma_rs, phi_rs;  // Robinson and Stokes, Electrolyte Solutions (1959), Appendix 8.10
  };
  const Case cases[] = {{0.1, 0.778, 0.932}, {0.5, 0.681, 0.921}, {1.0, 0.657, 0.936}, {2.0, 0.668, 0.983},
                        {3.0, 0.714, 1.045}, {4.0, 0.783, 1.116}, {6.0, 0.986, 1.271}};
  for (const Case& c : cases) {
    evaluate({{"na+", c.m}, {"cl-", c.m}});
    const double gpm = std::sqrt(gamp(pri("na+")) * gamp(pri("cl-")));
    const double phi = -H2O_MOL_PER_KG * std::log(gamp(pri("h2o"))) / (2.0 * c.m);
    char k[16];
    std::snprintf(k, sizeof k, "%g", c.m);
    EXPECT_NEAR(gpm, oracle(std::string("nacl_gamma_") + k), 1e-4) << c.m;
    EXPECT_NEAR(phi, oracle(std::string("nacl_phi_") + k), 1e-4) << c.m;
    EXPECT_NEAR(gpm, c.gamma_rs, 0.03 * c.gamma_rs) << c.m;
    EXPECT_NEAR(phi, c.phi_rs, 0.03 * c.phi_rs) << c.m;
    EXPECT_DOUBLE_EQ(I, c.m);
    EXPECT_DOUBLE_EQ(summ, 2.0 * c.m);
    EXPECT_DOUBLE_EQ(lgamp(pri("na+")), std::log10(gamp(pri("na+"))));
  }
}

TEST_F(Activity, PureWaterIsIdeal) {
  evaluate({});
  EXPECT_EQ(I, 1e-20);
  EXPECT_EQ(summ, 0.0);
  // log gamma of an ion is -A z^2 1e-10 at I = 1e-20: 1 to ten digits
  for (i64 i = 1; i <= chemsys.npri + 1; ++i) EXPECT_NEAR(gamp(i), 1.0, 1e-9) << i;
  for (i64 j = 1; j <= chemsys.naqx; ++j) EXPECT_NEAR(gams(j), 1.0, 1e-9) << j;
  EXPECT_EQ(gamp(pri("h2o")), 1.0) << "no species: the osmotic sum is empty";
}

TEST_F(Activity, ElectronsAndSurfaceSpeciesStayOutOfTheSums) {
  evaluate({{"na+", 0.5}, {"cl-", 0.5}});
  const double g_na = gamp(pri("na+")), aw = gamp(pri("h2o"));
  ChemSys& s = chemsys;
  s.trflag(pri("ca+2")) = 2;  // as a surface species it counts for nothing
  s.ne = pri("hco3-");        // and hco3- as "the electron"
  evaluate({{"na+", 0.5}, {"cl-", 0.5}, {"ca+2", 0.3}, {"hco3-", 0.2}});
  EXPECT_DOUBLE_EQ(I, 0.5);
  EXPECT_DOUBLE_EQ(gamp(pri("na+")), g_na);
  EXPECT_DOUBLE_EQ(gamp(pri("h2o")), aw);
  EXPECT_EQ(gamp(pri("hco3-")), 1.0);
  s.trflag(pri("ca+2")) = 0;
  s.ne = 0;
}

TEST_F(Activity, SaltingOutAndDissolvedGases) {
  const i64 caco3 = aqx("caco3(aq)"), co2 = aqx("co2(aq)"), co3 = aqx("co3-2");
  ChemProps& p = chemprops;
  p.a0_aq(chemsys.npri + caco3) = 100.25;  // salting-out coefficient 0.25 coded as ion size + 100
  evaluate({{"na+", 1.0}, {"cl-", 1.0}});
  EXPECT_NEAR(lgams(caco3), 0.25 * 1.0, 1e-15);
  EXPECT_NEAR(gams(co2), 1.254, 5e-4) << "Drummond, 1 m NaCl";
  EXPECT_NEAR(gams(co2), oracle("drummond_1m"), 1e-12);
  // a charged species in the dissolved-gas list takes Drummond's value too
  p.iaqgas(++p.naqgas) = chemsys.npri + co3;
  evaluate({{"na+", 1.0}, {"cl-", 1.0}});
  EXPECT_DOUBLE_EQ(gams(co3), gams(co2));
  --p.naqgas;
  p.a0_aq(chemsys.npri + caco3) = 0.0;
}

TEST_F(Activity, IonicStrengthIsCappedAtStimax) {
  soluctl.stimax = 0.5;
  evaluate({{"na+", 2.0}, {"cl-", 2.0}});
  EXPECT_DOUBLE_EQ(I, 0.5);
  EXPECT_DOUBLE_EQ(sqrti, std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(true_ionic_strength(caq), 2.0) << "the uncapped value the water check uses";
  soluctl.stimax = 6.0;
}

}  // namespace test_dh_hkf81
