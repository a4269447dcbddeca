/// cx_ct, dcx_dcp and cubic: the exchanged cations of one site against the closed forms of
/// tools/oracles/kinetics.py in the three conventions (the quadratic and the cubic of the
/// master fraction), the capacity by Mod_Xsl, the sum of the charges equal to the capacity,
/// the stop on a master fraction outside [0, 1] (also from several threads), the derivatives
/// against central differences; the exchange conditions checked at input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "chemistry/exchange.hpp"
#include "chemistry/kinetics_fixture.hpp"
#include "common/chemprops.hpp"

namespace test_cx_ct {

using namespace kinfix;

struct Exchange : ::testing::Test {
  chemtest::RunDir run{"exchange"};
  Inp inp;
  i64 na = 0, ca = 0, la = 0;
  KAq caq{}, gam{};
  KExc xex{}, kex{};
  double excap = 0.0;
  /// The system with an exchange block of the given cations and convention (Na the master).
  void load(const std::string& species, int conv, int mod = 1) {
    controls();
    set_flow_state(1);
    inp.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'ca+2' 0\n'la+3' 0\n'cl-' 0\n*\n";
    inp.gases = "*\n";
    inp.minerals = "*\n";
    inp.exchange =
        "1 " + std::to_string(mod) + "\n'na+' 1 " + std::to_string(conv) + " 1.0\n" + species + "*\n";
    inp.waters = {};
    run_init(run, inp, kinetics_db());
    na = pri("na+"), ca = pri("ca+2"), la = pri("la+3");
    for (i64 i = 1; i <= MAQ; ++i) caq(i) = 1e-30, gam(i) = 1.0;
    caq(na) = 0.01, caq(ca) = 0.001, caq(la) = 1e-4;
    for (i64 e = 1; e <= chemsys.nexc; ++e) kex(e) = chemsys.exc_sel(e, 1);
  }
  /// One site of 1 eq/kg water: cec 1 meq/100 g, cecfac 0.1, phisl 0.1 (Mod_Xsl 1).
  void exchange() { cx_ct(xex, caq, gam, 0.1, 1.0, 0.1, 1.0, kex, excap, 1.0, 0.1); }
  double charge() const {
    double q = 0.0;
    for (i64 e = 1; e <= chemsys.nexc; ++e) q += chemprops.z_aq(chemsys.iexc_pri(e)) * xex(e);
    return q;
  }
};

TEST_F(Exchange, GainesThomasSodiumCalcium) {
  load("'ca+2' 0 1 1.0\n", 1);
  EXPECT_EQ(chemsys.zratio_exc(2), 2.0) << "set at input";
  exchange();
  EXPECT_DOUBLE_EQ(excap, 1.0);
  EXPECT_NEAR(xex(1), ko("ex_c1_beta_na"), 1e-12) << "0.27016";
  EXPECT_NEAR(2.0 * xex(2), ko("ex_c1_beta_ca"), 1e-12) << "0.72984: equivalents over the charge";
  EXPECT_NEAR(charge(), excap, 1e-14);
}

TEST_F(Exchange, VanselowSharesTheEquivalentsAmongMoles) {
  load("'ca+2' 0 2 1.0\n", 2);
  exchange();
  EXPECT_NEAR(xex(1), ko("ex_c2_xex_na"), 1e-12);
  EXPECT_NEAR(xex(2), ko("ex_c2_xex_ca"), 1e-12);
  EXPECT_NEAR(xex(1) / (xex(1) + xex(2)), ko("ex_c1_beta_na"), 1e-12) << "the mole fraction";
  EXPECT_NEAR(charge(), excap, 1e-14) << "sum z xex = capacity";
}

TEST_F(Exchange, HalfReactionConvention) {
  load("'ca+2' 0 3 1.0\n", 3);
  exchange();
  EXPECT_NEAR(xex(1), ko("ex_c3_beta_na"), 1e-12);
  EXPECT_NEAR(2.0 * xex(2), ko("ex_c3_beta_ca"), 1e-12) << "0.75975";
  EXPECT_NEAR(charge(), excap, 1e-14);
}

TEST_F(Exchange, ATrivalentCationSolvesTheCubic) {
  load("'ca+2' 0 1 1.0\n'la+3' 0 1 1.0\n", 1);
  exchange();
  // Newton stops at a relative change of 1e-4 (the change not applied)
  EXPECT_NEAR(xex(1), ko("ex_cubic_beta_na"), 1e-4 * ko("ex_cubic_beta_na"));
  EXPECT_NEAR(2.0 * xex(2), ko("ex_cubic_beta_ca"), 2e-4 * ko("ex_cubic_beta_ca"));
  EXPECT_NEAR(3.0 * xex(3), ko("ex_cubic_beta_la"), 3e-4 * ko("ex_cubic_beta_la"));
  EXPECT_NEAR(charge(), excap, 1e-4);
  // the three estimates of the cubic x^3 + 0.1 x^2 + 0.01 x - 0.01 (W 100, H 10, G 1)
  double r1 = 0, r2 = 0, r3 = 0;
  EXPECT_TRUE(cubic(0.1, 0.01, -0.01, r1, r2, r3));
  EXPECT_NEAR(r1, ko("ex_cubic_beta_na"), 1e-4 * r1);
  EXPECT_NEAR(r2, ko("ex_cubic_beta_na"), 1e-4 * r2);
  EXPECT_NEAR(r3, -(r1 + 0.1 + r2), 1e-15);
}

TEST_F(Exchange, TheCapacityByTheWaterSaturationModel) {
  load("'ca+2' 0 1 1.0\n", 1);
  const double C0 = 5.0 * 0.01 * 2.65 * 0.7;  // 5 meq/100 g, solid density 2.65, porosity 0.3
  auto capacity = [&](i64 mod, double sl, double facarea) {
    chemsys.Mod_Xsl = mod;
    cx_ct(xex, caq, gam, 0.3, sl, 0.3 * sl, facarea, kex, excap, 5.0, 0.01 * 2.65 * 0.7);
    EXPECT_NEAR(charge(), excap, 1e-14 * excap);
    return excap;
  };
  EXPECT_DOUBLE_EQ(capacity(1, 0.5, 1.0), C0 / 0.15) << "divided by phi sl";
  EXPECT_DOUBLE_EQ(capacity(2, 0.5, 0.2), C0 * 0.2 / 0.15) << "the wetted proportion";
  EXPECT_DOUBLE_EQ(capacity(2, 0.5, 0.5), C0 / 0.3) << "sl not above FACAREA: per pore volume";
  EXPECT_DOUBLE_EQ(capacity(0, 0.5, 0.2), C0 / 0.3);
}

TEST_F(Exchange, AMasterFractionOutsideZeroToOneStops) {
  load("'ca+2' 0 1 1.0\n", 1);
  kex(1) = 10.0;  // the master's term 1/10 and (almost) no calcium: x = 1/G = 10
  caq(ca) = 1e-12;
  auto screen = [this](int threads) {
    int fd = ::open((run.dir + "/screen.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 1);
#pragma omp parallel num_threads(threads)
    {
      KExc x{};
      double e = 0.0;
      cx_ct(x, caq, gam, 0.1, 1.0, 0.1, 1.0, kex, e, 1.0, 10.0);
    }
  };
  EXPECT_STOPS(screen(1));
  const std::string line =
      "\n\n\n      0.000E+00     0.000E+00     0.000E+00error or ambiguity in ion exchange calc.\n";
  EXPECT_EQ(run.text("screen.txt"), line);
  EXPECT_STOPS(screen(6));
  EXPECT_EQ(run.text("screen.txt"), line) << "one message from six threads";
}

TEST_F(Exchange, TheDerivativesAreThoseOfTheExchangedCations) {
  load("'ca+2' 0 1 0.4\n'la+3' 0 1 2.0\n", 1);
  for (i64 i = 1; i <= MAQ; ++i) gam(i) = 0.8;
  KPri cp{};
  for (i64 i = 1; i <= chemsys.npri; ++i) cp(i) = caq(i);
  cp(pri("h2o")) = caq(pri("h2o")) = 1.0;
  for (int conv : {1, 2, 3}) {
    chemsys.iexc_conv = conv;
    exchange();
    Arr2<double, MEXC, MPRI> dx{};
    dcx_dcp(dx, xex, caq, gam, cp, 1.0, 0.1, 1.0, 0.1, kex, excap, 1.0, 0.1);
    KPriPri analytic{}, fd{};
    for (i64 l = 1; l <= chemsys.npri; ++l)
      for (i64 e = 1; e <= chemsys.nexc; ++e) analytic(chemsys.iexc_pri(e), l) = dx(e, l) * cp(l);
    central_differences(
        cp, 1.0,
        [&](KPri& c, double, KPri& out) {
          KAq q = caq;
          for (i64 i = 1; i <= chemsys.npri; ++i) q(i) = c(i);
          KExc x{};
          double e = 0.0;
          cx_ct(x, q, gam, 0.1, 1.0, 0.1, 1.0, kex, e, 1.0, 0.1);
          for (i64 i = 1; i <= chemsys.npri; ++i) out(i) = 0.0;
          for (i64 k = 1; k <= chemsys.nexc; ++k) out(chemsys.iexc_pri(k)) = x(k);
        },
        fd, 1e-5);
    EXPECT_LT(relative_gap(analytic, fd), 2e-5) << "convention " << conv;
    EXPECT_EQ(cp(na), 0.01) << "the molalities are set back";
  }
  // a cation at 0 gets a finite column
  cp(la) = caq(la) = 0.0;
  chemsys.iexc_conv = 1;
  exchange();
  Arr2<double, MEXC, MPRI> dx{};
  dcx_dcp(dx, xex, caq, gam, cp, 1.0, 0.1, 1.0, 0.1, kex, excap, 1.0, 0.1);
  for (i64 e = 1; e <= chemsys.nexc; ++e) EXPECT_TRUE(std::isfinite(dx(e, la))) << e;
  EXPECT_GT(dx(3, la), 0.0);
}

TEST_F(Exchange, TheModelsConditionsAreCheckedOnceAtInput) {
  controls();
  set_flow_state(1);
  inp.primary = "'h2o' 0\n'h+' 0\n'na+' 0\n'ca+2' 0\n'cl-' 0\n*\n";
  inp.gases = inp.minerals = "*\n";
  inp.exchange = "2 1\n'na+' 1 1 1.0 0.9\n'ca+2' 0 1 0.5 0.4\n*\n";
  EXPECT_STOPS(run_init(run, inp, kinetics_db()));
  const std::string msg = "\n\n\n   error:check exchange coef.for primary ads.\n";
  EXPECT_TRUE(run.has("chemical.out", msg)) << "the master's selectivity on site 2";
  EXPECT_TRUE(run.has("runlog.out", msg));
  inp.exchange = "2 1\n'na+' 1 1 1.0 1.0\n'ca+2' 0 1 0.5 0.0\n*\n";
  EXPECT_STOPS(run_init(run, inp, kinetics_db()));
  EXPECT_TRUE(run.has(
      "chemical.out",
      " Error: the selectivity of the exchanged species ca+2                 on site 2 must be above 0 - stop\n"));
}

}  // namespace test_cx_ct
