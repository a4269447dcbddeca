/// Water and steam: saturation pressure, liquid and vapour density and energy, viscosities,
/// against IAPWS-IF97 values (tests/props/data/water_iapws.txt, written by
/// tools/props/make_water_refs.py from python3-iapws) and against published IFC-67 and
/// NBS/NRC steam-table values; range edges and concurrent use of SAT.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "props/props.hpp"
#include "props_testutil.hpp"

namespace test_water {

using proptest::rel;

using proptest::iapws_rows;

TEST(WaterSat, AgreesWithIapwsIf97) {
  proptest::reset_flags();
  auto rows = iapws_rows("psat");
  ASSERT_GE(rows.size(), 10u);
  for (const auto& r : rows) {
    double ps = 0;
    ASSERT_TRUE(SAT(r.t, ps));
    // IFC-67 on IPTS-68 against IF97 on ITS-90: within 0.15 % (largest near 50 deg C).
    EXPECT_LT(rel(ps, r.v), 1.5e-3) << "T=" << r.t;
  }
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
}

TEST(WaterSat, PublishedIfc67Values) {
  // Values of the IFC-67 saturation line as printed in the steam tables: 1 atm at 100 deg C.
  struct { double t, ps, tol; } cases[] = {
      {100.0, 1.013253e5, 1e-6}, {200.0, 1.55488e6, 1e-5}, {25.0, 3.165990e3, 1e-5},
      {300.0, 8.592692e6, 1e-6}, {350.0, 1.653512e7, 1e-6}};
  for (auto c : cases) {
    double ps = 0;
    SAT(c.t, ps);
    EXPECT_LT(rel(ps, c.ps), c.tol) << c.t;
  }
  double ps = 0;
  SAT(200.0, ps);
  EXPECT_NEAR(ps, 1.555e6, 0.001e6);  // about 1.555 MPa at 200 deg C
}

TEST(WaterSat, RangeEdges) {
  proptest::reset_flags();
  proptest::FlowOut out;
  double ps = -7.0;
  EXPECT_FALSE(SAT(0.5, ps));
  EXPECT_EQ(ps, -7.0) << "PS untouched on failure";
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  STEPSTATE.IERFLG = 0;
  double nan = std::nan("");
  EXPECT_FALSE(SAT(nan, ps)) << "a temperature that is not a number is out of range";
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  STEPSTATE.IERFLG = 0;
  EXPECT_TRUE(SAT(1.0, ps)) << "exactly 1 deg C computes";
  EXPECT_NEAR(ps, 656.7, 1.5);
  double p500 = 0, p600 = 0;
  SAT(500.0, p500);
  SAT(600.0, p600);
  EXPECT_EQ(p500, p600);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
  auto l = out.lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], " TEMPERATURE =  5.00000E-01  OUT OF RANGE IN SAT ");
}

TEST(WaterSat, ConcurrentCallsGiveTheSerialResults) {
  proptest::reset_flags();
  proptest::FlowOut out;
  constexpr int N = 20000;
  std::vector<double> t(N), serial(N), par(N, -1.0);
  for (int i = 0; i < N; ++i) t[i] = 2.0 + 398.0 * i / (N - 1);
  for (int i = 0; i < N; ++i) SAT(t[i], serial[i]);
  ASSERT_EQ(STEPSTATE.IERFLG.load(), 0);
  int nthreads = 0;
#pragma omp parallel num_threads(8)
  {
#pragma omp single
    nthreads = omp_get_num_threads();
#pragma omp for schedule(dynamic, 7)
    for (int i = 0; i < N; ++i) SAT(t[i], par[i]);
  }
  EXPECT_GE(nthreads, 2);
  for (int i = 0; i < N; ++i) ASSERT_EQ(par[i], serial[i]) << i;
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
  // Failures from many threads at once: every one flags and prints one whole line.
  std::vector<double> cold(64, 0.25);
#pragma omp parallel for num_threads(8)
  for (int i = 0; i < 64; ++i) SAT(cold[i], cold[i]);
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  for (double c : cold) EXPECT_EQ(c, 0.25);
  auto l = out.lines();
  ASSERT_EQ(l.size(), 64u);
  for (auto& s : l) EXPECT_EQ(s, " TEMPERATURE =  2.50000E-01  OUT OF RANGE IN SAT ");
}

TEST(WaterLiquid, AgreesWithIapwsIf97) {
  proptest::reset_flags();
  std::map<std::pair<double, double>, double> rho, h, u;
  for (auto& r : iapws_rows("liq_rho")) rho[{r.t, r.p}] = r.v;
  for (auto& r : iapws_rows("liq_h")) h[{r.t, r.p}] = r.v;
  for (auto& r : iapws_rows("liq_u")) u[{r.t, r.p}] = r.v;
  ASSERT_GE(rho.size(), 10u);
  for (auto& [k, dref] : rho) {
    double d = 0, e = 0;
    ASSERT_TRUE(COWAT(k.first, k.second, d, e));
    EXPECT_LT(rel(d, dref), 1.0e-3) << k.first << " " << k.second;
    EXPECT_NEAR(e, u[k], 1.0e3) << "internal energy " << k.first;
    EXPECT_NEAR(e + k.second / d, h[k], 1.0e3) << "enthalpy " << k.first;
  }
}

TEST(WaterLiquid, PublishedValuesAndEdges) {
  proptest::reset_flags();
  double d = 0, u = 0;
  COWAT(25.0, 1e5, d, u);
  EXPECT_NEAR(d, 997.05, 0.15);           // IAPWS 997.05; IFC-67 997.16
  EXPECT_NEAR(d, 997.1597, 0.001);        // the IFC-67 value
  EXPECT_NEAR(u + 1e5 / d, 104.86e3, 20);  // IFC-67 h = 104.86 kJ/kg
  COWAT(0.01, 1e5, d, u);
  EXPECT_NEAR(u, 0.0, 50.0) << "energy zero: saturated liquid at the triple point";

  proptest::FlowOut out;
  double d4 = 0, u4 = 0, d3 = 0, u3 = 0;
  ASSERT_TRUE(COWAT(400.0, 2e7, d4, u4));
  ASSERT_TRUE(COWAT(360.0, 2e7, d3, u3));
  EXPECT_EQ(d4, d3);
  EXPECT_EQ(u4, u3);
  double dd = -1, uu = -2;
  EXPECT_FALSE(COWAT(400.0, 1e5, dd, uu));
  EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
  EXPECT_EQ(dd, -1);
  EXPECT_EQ(uu, -2);
  STEPSTATE.IERFLG = 0;
  EXPECT_TRUE(COWAT(360.0, 1.80e7, dd, uu)) << "discriminant turns negative below 1.78e7 Pa";
  EXPECT_FALSE(COWAT(360.0, 1.76e7, dd, uu));
  auto l = out.lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], " TEMPERATURE =  3.60000E+02  OUT OF RANGE IN COWAT");
}

TEST(WaterVapour, AgreesWithIapwsIf97AndIfc67) {
  std::map<std::pair<double, double>, double> rho, u;
  for (auto& r : iapws_rows("vap_rho")) rho[{r.t, r.p}] = r.v;
  for (auto& r : iapws_rows("vap_u")) u[{r.t, r.p}] = r.v;
  ASSERT_GE(rho.size(), 6u);
  for (auto& [k, dref] : rho) {
    double d = 0, e = 0;
    SUPST(k.first, k.second, d, e);
    EXPECT_LT(rel(d, dref), 1.5e-3) << k.first << " " << k.second;
    EXPECT_NEAR(e, u[k], 4.0e3) << k.first << " " << k.second;
  }
  // IFC-67 sub-region 2 values of the steam tables.
  struct { double t, p, rho, h; } ifc[] = {{200, 1e5, 0.4603, 2875.36e3},
                                           {300, 8e6, 41.2139, 2786.77e3},
                                           {500, 1e7, 30.5252, 3374.60e3},
                                           {100, 1e5, 0.5898, 2676.18e3}};
  for (auto c : ifc) {
    double d = 0, e = 0;
    SUPST(c.t, c.p, d, e);
    EXPECT_LT(rel(d, c.rho), 2e-4) << c.t;
    EXPECT_NEAR(e + c.p / d, c.h, 15.0) << c.t;
  }
  double d = 0, e = 0;
  SUPST(200.0, 1e5, d, e);
  EXPECT_NEAR(e, 2658.1e3, 0.2e3);
  SUPST(20.0, 1.0, d, e);  // very low pressure stays finite: ideal gas
  EXPECT_LT(rel(d, 1.0 / (461.5 * 293.15)), 2e-3);
}

TEST(WaterViscosity, FitsAgainstIapws) {
  // The short liquid fit against IAPWS 2008: within 1.5 % from 10 to 250 deg C; its
  // pressure term overshoots at 300 deg C and 20 MPa by about 3 %.
  for (auto& r : iapws_rows("liq_mu")) {
    double ps = 0, vw = 0;
    SAT(r.t, ps);
    VISW(r.t, r.p, ps, vw);
    EXPECT_LT(rel(vw, r.v), r.t < 290 ? 1.5e-2 : 4e-2) << r.t;
  }
  double vw = 0;
  VISW(60.0, 3e5, 3e5, vw);
  EXPECT_DOUBLE_EQ(vw, 241.4e-7 * std::pow(10.0, 247.8 / 193.15));
  // Vapour fit against the NBS/NRC table at 0.1 MPa (Haar, Gallagher & Kell 1984, p. 263).
  struct { double t, mu; } vap[] = {{100, 12.28e-6}, {200, 16.18e-6}, {400, 24.45e-6}, {600, 32.61e-6}};
  for (auto c : vap) {
    double d = 0, u = 0, vs = 0;
    SUPST(c.t, 1e5, d, u);
    VISS(c.t, 1e5, d, vs);
    EXPECT_LT(rel(vs, c.mu), 2.5e-2) << c.t;
  }
  double lo = 0, hi = 0;
  VISS(350.0, 0.0, 50.0, lo);
  EXPECT_DOUBLE_EQ(lo, 1e-7 * (80.4 + 0.407 * 350.0 - 0.05 * (1858.0 - 5.9 * 350.0)));
  VISS(350.0 + 1e-9, 0.0, 50.0, hi);
  EXPECT_NEAR(hi, 1e-7 * (80.4 + 0.407 * 350 + 0.353 * 50 + 6.765e-4 * 2500 + 1.021e-7 * 125000), 1e-12);
}

TEST(WaterViscosity, Iaps1975AgainstNbsNrcTable) {
  // The 1975 formulation at the IFC-67 density reproduces the NBS/NRC table (Haar, Gallagher
  // & Kell 1984, p. 263) to its printed digits; at 20 deg C it gives 1.0026e-3 Pa s.
  struct { double t, p, mu; } rows[] = {{0, 1e5, 1792e-6},    {0, 1e7, 1769e-6},
                                       {0, 5e7, 1700e-6},    {25, 1e5, 890.8e-6},
                                       {50, 1e5, 547.1e-6},  {75, 1e5, 378.4e-6},
                                       {20, 1e5, 1002.65e-6}};
  for (auto r : rows) {
    double d = 0, u = 0;
    COWAT(r.t, r.p, d, u);
    EXPECT_LT(rel(visc_iaps75(r.t, d), r.mu), 6e-4) << r.t << " " << r.p;
  }
  double d = 0, u = 0;
  COWAT(20.0, 1e5, d, u);
  EXPECT_NEAR(visc_iaps75(20.0, d), 1.0016e-3, 0.0015 * 1.0016e-3) << "within 0.15 % of today's value";
  // Vapour at 100 deg C, 0.1 MPa: 12.28 micro-Pa s.
  SUPST(100.0, 1e5, d, u);
  EXPECT_LT(rel(visc_iaps75(100.0, d), 12.28e-6), 1e-3);
}

}  // namespace test_water
