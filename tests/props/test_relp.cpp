/// Relative permeabilities: a table of cases for every function (end points, residual
/// saturations, inside values worked out by hand from the closed forms), monotonic curves,
/// and the start-up test that refuses the functions the module cannot evaluate.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/rocktab.hpp"
#include "props/curves.hpp"
#include "props_testutil.hpp"

namespace test_relp {

using A7 = std::array<double, 7>;

/// Domain 1 with function irp, parameters rp and cp, constants prepared.
void domain(i64 irp, A7 rp, A7 cp = {}) {
  ROCKTAB.NM = 1;
  ROCKTAB.MAT(1).set("ROCK1");
  ROCKTAB.IRP(1) = irp;
  for (i64 i = 1; i <= 7; ++i) {
    ROCKTAB.RP(i, 1) = rp[static_cast<std::size_t>(i - 1)];
    ROCKTAB.CP(i, 1) = cp[static_cast<std::size_t>(i - 1)];
  }
  RELPIN(1);
}

struct Case {
  const char* what;
  i64 irp;
  A7 rp, cp;
  double s, krl, krg;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      // 1: linear; RP(1), RP(3) the liquid limits, RP(2), RP(4) the gas limits.
      {"1 inside", 1, {0.2, 0.1, 0.8, 0.6}, {}, 0.5, 0.5, 0.8},
      {"1 SL at RP(1)", 1, {0.2, 0.1, 0.8, 0.6}, {}, 0.8, 0.0, 1.0},
      {"1 SL at RP(3)", 1, {0.2, 0.1, 0.8, 0.6}, {}, 0.2, 1.0, 0.2},
      {"1 S at RP(2)", 1, {0.2, 0.5, 0.8, 0.75}, {}, 0.5, 0.5, 0.0},
      {"1 S at RP(4)", 1, {0.2, 0.5, 0.8, 0.75}, {}, 0.75, 0.05 / 0.6, 1.0},
      {"1 RP(3) = RP(1): at the limit", 1, {0.5, 0.5, 0.5, 0.5}, {}, 0.5, 0.0, 0.0},
      {"1 RP(3) = RP(1): a step", 1, {0.5, 0.5, 0.5, 0.5}, {}, 0.4999, 1.0, 0.0},
      // 2: power law for the liquid, gas perfectly mobile.
      {"2", 2, {3.0}, {}, 0.5, 0.125, 1.0},
      // 3: Corey with residual liquid 0.3, residual gas 0.05.
      {"3 below residual gas", 3, {0.3, 0.05}, {}, 0.01, 1.0, 0.0},
      {"3 S at residual gas: Se = 1", 3, {0.3, 0.05}, {}, 0.05, 1.0, 0.0},
      {"3 S at 1 - RP(1)", 3, {0.3, 0.05}, {}, 0.7, 0.0, 1.0},
      {"3 Se = 0.5", 3, {0.3, 0.05}, {}, 0.375, 0.0625, 0.1875},
      {"4 S at residual gas", 4, {0.3, 0.05}, {}, 0.05, 1.0, 0.0},
      {"4 S at 1 - RP(1)", 4, {0.3, 0.05}, {}, 0.7, 0.0, 1.0},
      {"4 Se = 0.5", 4, {0.3, 0.05}, {}, 0.375, 0.0625, 0.9375},
      {"5", 5, {}, {}, 0.3, 1.0, 1.0},
      // 6: cubic.
      {"6 SL at RP(1)", 6, {0.2}, {}, 0.8, 0.0, 1.0},
      {"6 Se = 0.5", 6, {0.2}, {}, 0.4, 0.125, 0.125},
      // 7: van Genuchten-Mualem, LAMBDA 0.5, residual liquid 0.2; at S = 0.4, Se = 0.5.
      {"7 KRG = 1 - KRL", 7, {0.5, 0.2, 1.0, 0.0, 0.0}, {}, 0.4, 0.01269199568486913, 1.0 - 0.01269199568486913},
      {"7 Corey gas", 7, {0.5, 0.2, 1.0, 0.05, 0.0}, {}, 0.4, 0.01269199568486913, 0.1558320987654321},
      {"7 Corey gas at residual gas", 7, {0.5, 0.2, 1.0, 0.05, 0.0}, {}, 0.05, 0.41162377292031077, 0.0},
      {"7 third gas curve", 7, {0.5, 0.2, 1.0, 0.0, 1.0}, {}, 0.4, 0.01269199568486913, 0.21875},
      {"7 third gas curve, SL at residual", 7, {0.5, 0.2, 1.0, 0.0, 1.0}, {}, 0.8, 0.0, 1.0},
      {"7 CP(6) > 0", 7, {0.5, 0.2, 1.0, 0.0, 0.0}, {0, 0, 0, 0, 0, 0.5}, 0.4, 0.05100892099832624, 1.0 - 0.05100892099832624},
      {"7 SL at RP(3), both gas selectors set", 7, {0.5, 0.2, 0.9, 0.05, 1.0}, {}, 0.1, 1.0, 0.0},
      {"7 Se <= 0", 7, {0.5, 0.2, 1.0, 0.0, 0.0}, {}, 0.85, 0.0, 1.0},
      // 8: cubic liquid curve, quadratic gas curve 1.2 - 0.5 Se^2 ... clipped.
      {"8 inside", 8, {0.2, 0.8, 1.2, 0.0, -1.0}, {}, 0.5, 0.125, 0.95},
      {"8 gas polynomial above 1", 8, {0.2, 0.8, 1.2, 0.0, -1.0}, {}, 0.7, 1.0 / 216.0, 1.0},
      {"8 gas polynomial below 0", 8, {0.2, 0.8, -0.1, 0.0, 0.0}, {}, 0.5, 0.125, 0.0},
      {"9", 9, {}, {}, 0.3, 0.7, 0.3},
      // 11: residual liquid 0.2, residual gas 0.05, exponent E 0.5, end piece from Se 0.9,
      // M = CP(4) = 0.6; at S = 0.4, Se = SX = 0.5333.
      {"11 power form", 11, {0.2, 0.05, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6}, 0.4, 0.03806453992129128, 0.4619161504158835},
      {"11 straight end piece", 11, {0.2, 0.05, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6}, 0.1, 0.6135870520939913, -1.0},
      {"11 Se >= 1", 11, {0.2, 0.05, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6}, 0.0, 1.0, 0.0},
      {"11 Se <= 0", 11, {0.2, 0.05, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6}, 0.85, 0.0, 1.0},
      {"11 KRG = 1 - KRL", 11, {0.2, 0.05, 0.5, 0.5, 0.1}, {0, 0, 0, 0.6}, 0.4, 0.03806453992129128, 1.0 - 0.03806453992129128},
  };
  return c;
}

TEST(Relp, TableOfCases) {
  for (const Case& c : cases()) {
    domain(c.irp, c.rp, c.cp);
    double krl = -9, krg = -9;
    RELP(c.s, krl, krg, 1);
    EXPECT_NEAR(krl, c.krl, 1e-14) << c.what;
    if (c.krg >= 0.0) EXPECT_NEAR(krg, c.krg, 1e-14) << c.what;
  }
}

TEST(Relp, Function11EdgeCases) {
  double krl = 0, krg = 0;
  // Without an end piece (RP(5) = 0) the power form holds up to Se < 1 and gives 1 from 1 on.
  domain(11, {0.2, 0.05, 0.0, 0.5, 0.0}, {0, 0, 0, 0.6});
  RELP(0.06, krl, krg, 1);
  double se = (0.94 - 0.2) / 0.75, w = 1.0 - std::pow(1.0 - std::pow(se, 1.0 / 0.6), 0.6);
  EXPECT_NEAR(krl, std::sqrt(se) * w * w, 1e-14);
  EXPECT_LT(krl, 1.0);
  RELP(0.0, krl, krg, 1);
  EXPECT_EQ(krl, 1.0);
  // The end piece joins the power form: continuous at Se = 1 - RP(5), also with CP(6) set.
  for (double cp6 : {0.0, 0.3}) {
    domain(11, {0.2, 0.05, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6, 0, cp6});
    double sl = 0.2 + 0.9 * 0.75, a = 0, b = 0, g = 0;
    RELP(1.0 - (sl - 1e-9), a, g, 1);
    RELP(1.0 - (sl + 1e-9), b, g, 1);
    EXPECT_NEAR(a, b, 1e-7) << cp6;
    RELP(1.0 - 0.95, a, g, 1);  // Se = 1
    EXPECT_NEAR(a, 1.0, 1e-14);
  }
  // E = 0.5 when RP(4) = 0; G = 1/3 when RP(7) = 0; M = 1 - 1/CP(1) when CP(4) <= 1e-20.
  domain(11, {0.2, 0.05, 0.0, 0.0, 0.1}, {2.5, 0, 0, 0.0});
  RELP(0.4, krl, krg, 1);
  double m = 1.0 - 1.0 / 2.5;
  se = 0.4 / 0.75;
  w = 1.0 - std::pow(1.0 - std::pow(se, 1.0 / m), m);
  EXPECT_NEAR(krl, std::sqrt(se) * w * w, 1e-14);
  EXPECT_NEAR(krg, std::cbrt(1.0 - se) * std::pow(1.0 - std::pow(se, 1.0 / m), 2.0 * m), 1e-14);
  // A negative RP(1) is a residual of |RP(1)| for the liquid and 0 for the gas curve; a
  // negative RP(2) is 0 for the liquid and |RP(2)| for the gas curve.
  domain(11, {-0.2, 0.0, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6});
  RELP(0.85, krl, krg, 1);  // SL = 0.15 below the liquid residual 0.2
  EXPECT_EQ(krl, 0.0);
  EXPECT_LT(krg, 1.0);  // SX = 0.15 > 0: gas not yet at 1
  domain(11, {0.0, -0.2, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6});
  RELP(0.1, krl, krg, 1);  // SL = 0.9: liquid residual 0, gas residual 0.2 (SX > 1)
  EXPECT_GT(krl, 0.0);
  EXPECT_EQ(krg, 0.0);
}

TEST(Relp, MonotonicWhereTheCurveIs) {
  const std::vector<Case> curves = {
      {"1", 1, {0.2, 0.1, 0.8, 0.6}, {}, 0, 0, 0},
      {"2", 2, {3.0}, {}, 0, 0, 0},
      {"3", 3, {0.3, 0.05}, {}, 0, 0, 0},
      {"4", 4, {0.3, 0.05}, {}, 0, 0, 0},
      {"6", 6, {0.2}, {}, 0, 0, 0},
      {"7", 7, {0.457, 0.3, 1.0, 0.0, 0.0}, {}, 0, 0, 0},
      {"7 Corey", 7, {0.457, 0.3, 1.0, 0.05, 0.0}, {}, 0, 0, 0},
      {"7 third", 7, {0.457, 0.3, 1.0, 0.0, 1.0}, {}, 0, 0, 0},
      {"8", 8, {0.2, 0.8, 1.0, -1.0, 0.0}, {}, 0, 0, 0},
      {"9", 9, {}, {}, 0, 0, 0},
      {"11", 11, {0.2, 0.05, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6}, 0, 0, 0},
      {"11 CP(6)", 11, {0.2, 0.05, 0.0, 0.5, 0.1}, {0, 0, 0, 0.6, 0, 0.3}, 0, 0, 0},
  };
  for (const Case& c : curves) {
    domain(c.irp, c.rp, c.cp);
    double krl0 = 2.0, krg0 = -1.0;
    for (int i = 0; i <= 1000; ++i) {
      double krl = 0, krg = 0;
      RELP(i / 1000.0, krl, krg, 1);
      ASSERT_GE(krl, 0.0) << c.what << " S " << i / 1000.0;
      ASSERT_LE(krl, 1.0) << c.what;
      ASSERT_GE(krg, 0.0) << c.what;
      ASSERT_LE(krg, 1.0 + 1e-15) << c.what;
      ASSERT_LE(krl, krl0 + 1e-15) << c.what << " S " << i / 1000.0;  // liquid falls with S
      ASSERT_GE(krg, krg0 - 1e-15) << c.what << " S " << i / 1000.0;  // gas rises with S
      krl0 = krl;
      krg0 = krg;
    }
  }
}

TEST(Relp, StartUpRefusesWhatCannotBeEvaluated) {
  struct Bad {
    i64 irp;
    A7 rp;
    const char* expect;
  };
  const std::vector<Bad> bad = {
      {10, {}, " RELATIVE PERMEABILITY FUNCTION IRP =  10 OF ROCK DOMAIN *ROCK1* IS NOT AVAILABLE (FUNCTIONS 1 TO 9 AND 11 ARE)"},
      {0, {}, " RELATIVE PERMEABILITY FUNCTION IRP =   0 OF ROCK DOMAIN *ROCK1* IS NOT AVAILABLE (FUNCTIONS 1 TO 9 AND 11 ARE)"},
      {12, {}, " RELATIVE PERMEABILITY FUNCTION IRP =  12 OF ROCK DOMAIN *ROCK1* IS NOT AVAILABLE (FUNCTIONS 1 TO 9 AND 11 ARE)"},
      {7, {0.5, 0.2, 1.0, 0.05, 1.0}, " RELATIVE PERMEABILITY FUNCTION IRP = 7 OF ROCK DOMAIN *ROCK1* HAS RP(4) = 5.00000E-02 AND RP(5) = 1.00000E+00"},
  };
  for (const Bad& b : bad) {
    proptest::FlowOut out;
    domain(b.irp, b.rp);
    EXPECT_FALSE(relp_check(1)) << b.irp;
    auto l = out.lines();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], b.expect);
  }
  for (i64 irp : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) {
    proptest::FlowOut out;
    domain(irp, {0.5, 0.2, 1.0, 0.05, 0.0});
    EXPECT_TRUE(relp_check(1)) << irp;
    EXPECT_TRUE(out.lines().empty());
  }
}

}  // namespace test_relp
