/// Capillary pressure: a table of cases for every function (end points, residuals, inside
/// values, closed forms), the surface tension against the IAPWS formula, the junctions of
/// functions 10 and 11 (continuous, equal slopes), the cap and the temperature scaling of
/// function 11, monotonic curves, and the start-up test that refuses what cannot be evaluated.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/rocktab.hpp"
#include "props/curves.hpp"
#include "props_testutil.hpp"

namespace test_pcap {

using A7 = std::array<double, 7>;

/// Domain 1 with capillary function icp and parameters cp (RP(1) = rp1), constants prepared.
void domain(i64 icp, A7 cp, double rp1 = 0.0) {
  ROCKTAB.NM = 1;
  ROCKTAB.MAT(1).set("ROCK1");
  ROCKTAB.ICP(1) = icp;
  for (i64 i = 1; i <= 7; ++i) ROCKTAB.CP(i, 1) = cp[static_cast<std::size_t>(i - 1)];
  ROCKTAB.RP(1, 1) = rp1;
  PCAPIN(1);
}

double pc(double sl, double t = 25.0) {
  double v = 1.0;
  PCAP(sl, t, v, 1);
  return v;
}

/// IAPWS Release on Surface Tension of Ordinary Water Substance (1994): 235.8 mN/m
/// tau^1.256 (1 - 0.625 tau), tau = 1 - T/Tc, Tc = 647.096 K.
double sigma_iapws(double t) {
  double tau = 1.0 - (t + 273.15) / 647.096;
  return 0.2358 * std::pow(tau, 1.256) * (1.0 - 0.625 * tau);
}

TEST(Sigma, AgreesWithTheIapwsFormula) {
  EXPECT_NEAR(SIGMA(25.0), 0.07199, 5e-6);
  // The module's form uses the older critical point (374.15 deg C, 647.3 K).
  for (double t = 0.01; t <= 350.0; t += 10.0) EXPECT_NEAR(SIGMA(t), sigma_iapws(t), 6e-5) << t;
  EXPECT_EQ(SIGMA(374.15), 0.0);
  EXPECT_EQ(SIGMA(400.0), 0.0);
  EXPECT_GT(SIGMA(374.0), 0.0);
}

struct Case {
  const char* what;
  i64 icp;
  A7 cp;
  double sl, t, expect, tol;
};

TEST(Pcap, TableOfCases) {
  const double s25 = SIGMA(25.0);
  const std::vector<Case> cases = {
      // 1: linear from -CP(1) at CP(2) to 0 at CP(3).
      {"1 below CP(2)", 1, {1e4, 0.2, 0.8}, 0.1, 25, -1e4, 0},
      {"1 inside", 1, {1e4, 0.2, 0.8}, 0.5, 25, -5e3, 1e-9},
      {"1 above CP(3)", 1, {1e4, 0.2, 0.8}, 0.9, 25, 0, 0},
      {"1 SL = 1", 1, {1e4, 0.2, 1.0}, 1.0, 25, 0, 0},
      {"1 CP(3) = CP(2)", 1, {1e4, 0.5, 0.5}, 0.5, 25, -1e4, 0},
      // 2: logarithmic form, saturation kept inside [1.001 CP(2), 0.999 CP(3)].
      {"2 inside", 2, {1e4, 0.1, 0.9, 2.0}, 0.5, 25, -12997.05947505164, 1e-8},
      {"2 SL = 1: the factor (1 - SL)/0.001", 2, {1e4, 0.1, 0.9, 2.0}, 1.0, 25, 0, 0},
      // 3: power form; the floor -|CP(5)| when CP(5) is set.
      {"3 SL = 1", 3, {1e4, 0.2, 2.0, 0, 0}, 1.0, 25, 0, 0},
      {"3 inside", 3, {1e4, 0.2, 2.0, 0, 0}, 0.6, 25, -1e4, 1e-9},
      {"3 offset CP(4)", 3, {1e4, 0.2, 2.0, 500, 0}, 0.6, 25, -1.05e4, 1e-9},
      {"3 SL 1e-6 at 1.001 CP(2)", 3, {1e4, 0.2, 2.0, 0, 0}, 1e-6, 25, -632376.4701505299, 1e-6},
      {"3 SL 1e-6 with a floor", 3, {1e4, 0.2, 2.0, 0, 5e5}, 1e-6, 25, -5e5, 0},
      {"3 near full", 3, {1e4, 0.2, 2.0, 0, 0}, 0.9995, 25, -0.5 * 1e4 * std::sqrt(0.0005 / 0.7995), 1e-9},
      // 4: fixed curve, -97.783 at and above SL - CP(1) = 0.371.
      {"4 above the boundary", 4, {0.1}, 0.48, 25, -97.783, 0},
      {"4 SL = 1", 4, {0.1}, 1.0, 25, -97.783, 0},
      {"4 inside", 4, {0.1}, 0.3, 25, -14570.173246805696, 1e-7},
      // 5, 6: Leverett function; Y = 1 gives -0.56 CP(1) sigma(T).
      {"5 Y = 1", 5, {1e5, 0.1}, 0.05, 25, -0.56 * 1e5 * s25, 1e-9},
      {"6 Y = 1", 6, {1e5, 0.1}, 0.1, 25, -0.56 * 1e5 * s25, 1e-9},
      {"5 SL = 1", 5, {1e5, 0.1}, 1.0, 25, 0, 0},
      {"6 above 374.15 deg C", 6, {1e5, 0.1}, 0.05, 380, 0, 0},
      // 7: van Genuchten; Se = 0.5, LAMBDA = 0.5, CP(6) = 0: -sqrt(3)/CP(3).
      {"7 closed form", 7, {0.5, 0.2, 1e-4, 0, 1.0, 0}, 0.6, 25, -std::sqrt(3.0) / 1e-4, 1e-8},
      {"7 SL = 1", 7, {0.5, 0.2, 1e-4, 0, 1.0}, 1.0, 25, 0, 0},
      {"7 SL at CP(5)", 7, {0.5, 0.2, 1e-4, 0, 0.9}, 0.9, 25, 0, 0},
      {"7 SL 1e-6 with the floor CP(4)", 7, {0.5, 0.2, 1e-4, 1e6, 1.0}, 1e-6, 25, -1e6, 0},
      {"8", 8, {1e4, 0.2}, 0.5, 25, 0, 0},
      {"10 SL at CP(5)", 10, {0.5, 0.1, 1e-4, 0.05, 1.0}, 1.0, 25, 0, 0},
      {"11 Se >= 1", 11, {1.6, 1e4, 5e6, 0, 0, 0, 0.1}, 1.0, 25, 0, 0},
      {"11 cap CP(3) >= 1 at Se <= 0", 11, {1.6, 1e4, 5e6, 0, 0, 0, 0.1}, 0.05, 25, -5e6, 0},
  };
  for (const Case& c : cases) {
    domain(c.icp, c.cp);
    EXPECT_NEAR(pc(c.sl, c.t), c.expect, c.tol) << c.what;
  }
}

TEST(Pcap, EndsOfTheLogarithmicFormAreFinite) {
  domain(2, {1e4, 0.1, 0.9, 2.0});
  EXPECT_TRUE(std::isfinite(pc(0.0)));
  EXPECT_EQ(pc(0.0), pc(0.1001));  // kept at 1.001 CP(2)
  EXPECT_TRUE(std::isfinite(pc(0.8991)));
}

/// Slope of the curve by a central difference.
double slope(double sl, double h = 1e-7) { return (pc(sl + h) - pc(sl - h)) / (2.0 * h); }

TEST(Pcap, Function10JoinsItsTangentWithEqualSlopes) {
  // Junction at CP(2) + CP(4) = 0.15; CP(6) = 0 and 0.3 are the forms of the Part, -0.5 the
  // form whose junction is built on the curve's own exponent.
  for (double cp6 : {0.0, 0.3, -0.5}) {
    domain(10, {0.5, 0.1, 1e-4, 0.05, 1.0, cp6});
    const double j = 0.15;
    EXPECT_NEAR(pc(j + 1e-12), pc(j), 1e-6 * std::abs(pc(j))) << cp6;
    const double right = (pc(j + 2e-7) - pc(j + 1e-7)) / 1e-7;
    const double left = (pc(j) - pc(j - 1e-3)) / 1e-3;  // the tangent is a straight line
    EXPECT_NEAR(right, left, 1e-3 * std::abs(left)) << cp6;
    // SL = 0 is exactly the floor: the magnitude of the tangent at 0.
    const double floor = -std::abs(CURVES.CPK(1, 1) * CURVES.PCJS(1) - CURVES.PCJV(1));
    EXPECT_EQ(pc(0.0), floor) << cp6;
    EXPECT_LT(pc(0.0), pc(j));
  }
}

TEST(Pcap, Function11ExtensionsCapAndScaling) {
  // Cap: CP(3) >= 1 gives no extension and every value at least -CP(3).
  domain(11, {1.6, 1e4, 5e6, 0, 0, 0, 0.1});
  for (int i = 0; i <= 1000; ++i) EXPECT_GE(pc(i / 1000.0), -5e6);
  EXPECT_EQ(pc(0.1), -5e6);  // Se = 0
  // Tangent below L = SLR + E (E = 0.2): continuous with equal slopes.
  domain(11, {1.6, 1e4, 0.2, 0, 0, 0, 0.1});
  double l = 0.3;
  EXPECT_NEAR(pc(l), pc(l + 1e-12), 1e-6 * std::abs(pc(l)));
  EXPECT_NEAR(slope(l + 1e-4, 1e-6), (pc(l) - pc(l - 1e-2)) / 1e-2, 5e-3 * std::abs(slope(l + 1e-4, 1e-6)));
  // The same with the shift CP(7) < 0 (SLR = |RP(1)| = 0.1, H = -0.05): the tangent is
  // built where the curve reaches L.
  domain(11, {1.6, 1e4, 0.2, 0, 0, 0, -0.05}, 0.1);
  EXPECT_NEAR(pc(l - 1e-12), pc(l + 1e-12), 1e-6 * std::abs(pc(l)));
  EXPECT_NEAR(slope(l + 1e-4, 1e-6), (pc(l) - pc(l - 1e-2)) / 1e-2, 5e-3 * std::abs(slope(l + 1e-4, 1e-6)));
  // Logarithmic extension (CP(3) = -0.2): continuous at L, log10(-PC) linear below it.
  domain(11, {1.6, 1e4, -0.2, 0, 0, 0, 0.1});
  EXPECT_NEAR(pc(l - 1e-12), pc(l + 1e-12), 1e-6 * std::abs(pc(l)));
  double a = std::log10(-pc(0.25)), b = std::log10(-pc(0.2)), d = std::log10(-pc(0.15));
  EXPECT_NEAR(a - b, b - d, 1e-9);
  EXPECT_LT(pc(0.15), pc(0.25));
  // CP(3) = 0: the curve is unbounded at SLR; the cap holds there and below.
  domain(11, {1.6, 1e4, 0.0, 0, 0, 0, 0.1});
  EXPECT_EQ(pc(0.1), -1e50);
  EXPECT_EQ(pc(0.05), -1e50);
  EXPECT_TRUE(std::isfinite(pc(0.2)));
  // Temperature scaling to TR = -CP(5) = 20 deg C: 1 at TR, sigma ratio minus 0.0017 (T - TR)
  // above, and never below 0 (at 300 deg C the linear form would give -0.28).
  domain(11, {1.6, 1e4, 0.2, 0, -20.0, 0, 0.1});
  double p20 = pc(0.5, 20.0);
  domain(11, {1.6, 1e4, 0.2, 0, 0.0, 0, 0.1});
  double plain = pc(0.5, 20.0);
  EXPECT_NEAR(p20, plain, 1e-12 * std::abs(plain));
  domain(11, {1.6, 1e4, 0.2, 0, -20.0, 0, 0.1});
  EXPECT_NEAR(pc(0.5, 50.0), plain * (SIGMA(50.0) / SIGMA(20.0) - 0.0017 * 30.0), 1e-9 * std::abs(plain));
  EXPECT_LT(SIGMA(300.0) / SIGMA(20.0) - 0.0017 * 280.0, 0.0);
  EXPECT_EQ(pc(0.5, 300.0), 0.0);
  // CP(5) >= -1 is not temperature-scaled.
  domain(11, {1.6, 1e4, 0.2, 0, -1.0, 0, 0.1});
  EXPECT_EQ(pc(0.5, 200.0), plain);
}

TEST(Pcap, MonotonicWhereTheCurveIs) {
  struct Curve {
    i64 icp;
    A7 cp;
    double rp1;
  };
  const std::vector<Curve> curves = {
      // Function 2 is left out: as written it falls from 0 at CP(2) towards CP(3).
      {1, {1e4, 0.2, 0.8}, 0},
      {3, {1e4, 0.2, 2.0, 0, 0}, 0}, {3, {1e4, 0.2, 2.0, 0, 5e5}, 0},
      {4, {0.1}, 0},                 {5, {1e5, 0.1}, 0},
      {7, {0.457, 0.0, 5.1e-5, 1e7, 0.999}, 0}, {7, {0.5, 0.2, 1e-4, 0, 1.0}, 0},
      {10, {0.5, 0.1, 1e-4, 0.05, 1.0, 0}, 0}, {10, {0.5, 0.1, 1e-4, 0.05, 1.0, 0.3}, 0},
      {11, {1.6, 1e4, 5e6, 0, 0, 0, 0.1}, 0}, {11, {1.6, 1e4, 0.2, 0, 0, 0, 0.1}, 0},
      {11, {1.6, 1e4, -0.2, 0, 0, 0, 0.1}, 0}, {11, {1.6, 1e4, 0.2, 0, 0, 0, -0.05}, 0.1},
  };
  for (const Curve& c : curves) {
    domain(c.icp, c.cp, c.rp1);
    double last = -1e300;
    for (int i = 0; i <= 2000; ++i) {
      double v = pc(i / 2000.0, 40.0);
      ASSERT_TRUE(std::isfinite(v)) << c.icp << " SL " << i / 2000.0;
      ASSERT_LE(v, 0.0) << c.icp;
      ASSERT_GE(v, last - 1e-9 * std::abs(last)) << c.icp << " SL " << i / 2000.0;
      last = v;
    }
  }
}

TEST(Pcap, StartUpRefusesWhatCannotBeEvaluated) {
  struct Bad {
    i64 icp;
    A7 cp;
    std::vector<std::string> expect;
  };
  const std::vector<Bad> bad = {
      {9, {}, {" CAPILLARY PRESSURE FUNCTION ICP =   9 OF ROCK DOMAIN *ROCK1* IS NOT AVAILABLE (FUNCTIONS 1 TO 8, 10 AND 11 ARE)"}},
      {0, {}, {" CAPILLARY PRESSURE FUNCTION ICP =   0 OF ROCK DOMAIN *ROCK1* IS NOT AVAILABLE (FUNCTIONS 1 TO 8, 10 AND 11 ARE)"}},
      {13, {}, {" CAPILLARY PRESSURE FUNCTION ICP =  13 OF ROCK DOMAIN *ROCK1* IS NOT AVAILABLE (FUNCTIONS 1 TO 8, 10 AND 11 ARE)"}},
      {11, {1.6, 1e4, 0.2, 0, -374.15}, {" CAPILLARY PRESSURE FUNCTION ICP = 11 OF ROCK DOMAIN *ROCK1* SCALES WITH THE SURFACE TENSION AT THE REFERENCE TEMPERATURE -CP(5) = 3.74150E+02",
                                         " AT OR ABOVE 374.15 DEG C WATER HAS NO SURFACE TENSION: GIVE A LOWER ONE"}},
  };
  for (const Bad& b : bad) {
    proptest::FlowOut out;
    domain(b.icp, b.cp);
    EXPECT_FALSE(pcap_check(1)) << b.icp;
    EXPECT_EQ(out.lines(), b.expect);
  }
  for (A7 cp : {A7{1.6, 1e4, 0.2, 0, -374.0}, A7{1.6, 1e4, 0.2, 0, -0.5}}) {
    proptest::FlowOut out;
    domain(11, cp);
    EXPECT_TRUE(pcap_check(1));
  }
  for (i64 icp : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    proptest::FlowOut out;
    domain(icp, {0.5, 0.1, 1e-4, 0.05, 1.0});
    EXPECT_TRUE(pcap_check(1)) << icp;
    EXPECT_TRUE(out.lines().empty());
  }
}

}  // namespace test_pcap
