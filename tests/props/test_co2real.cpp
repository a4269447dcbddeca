/// The shipped CO2 table (data/CO2TAB): lookups against published values of the
/// Span & Wagner (1996) equation of state and the Fenghour et al. (1998) viscosity, the
/// saturation line, and the fall-back outside the grid against the table itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <array>

#include "props/props.hpp"
#include "props_testutil.hpp"

namespace test_co2real {

using proptest::rel;

/// Table enthalpy reference: Span-Wagner (ideal gas zero at 298.15 K, 0.101325 MPa) plus this
/// offset [J/kg] (stated in the table's title record); the module shifts it by -302192 J/kg
/// unless IE(16) is 1.
constexpr double H_OFFSET = 808972.0 - 302192.0;

class Co2Real : public ::testing::Test {
 protected:
  void SetUp() override {
    proptest::reset_flags();
    proptest::load_real_co2tab();
  }
  void TearDown() override { proptest::reset_flags(); }
};

TEST_F(Co2Real, SinglePhaseAgainstPublishedValues) {
  // Span & Wagner (1996) Table 35 (density kg/m3, enthalpy kJ/kg in their convention) and
  // 384.3 kg/m3 at 50 deg C and 10 MPa (NIST Chemistry WebBook).
  struct { double t, p, rho, h_sw, drel, dh; } c[] = {
      {290.0 - 273.15, 5e6, 148.41, -81.892, 0.01, 2.0},
      {480.0 - 273.15, 1e7, 119.65, 133.66, 0.003, 0.5},
      {230.0 - 273.15, 1e6, 1128.97, -400.19, 0.0, 0.0},  // below the grid: liquid, no value
      {50.0, 1e7, 384.3, -122.709, 0.002, 0.5},
  };
  proptest::FlowOut out;
  for (auto x : c) {
    double d = 0, v = 0, h = 0;
    bool ok = NCG(x.t, x.p, d, v, h);
    if (x.drel == 0.0) {
      EXPECT_FALSE(ok) << "liquid CO2 below the grid is out of range";
      STEPSTATE.IERFLG = 0;
      continue;
    }
    ASSERT_TRUE(ok) << x.t;
    EXPECT_LT(rel(d, x.rho), x.drel) << x.t << " " << x.p;
    EXPECT_NEAR(h, x.h_sw * 1e3 + H_OFFSET, x.dh * 1e3) << x.t << " " << x.p;
  }
  // Enthalpy differences need no reference state.
  double d, v, h1, h2;
  NCG(290.0 - 273.15, 5e6, d, v, h1);
  NCG(480.0 - 273.15, 1e7, d, v, h2);
  EXPECT_NEAR(h2 - h1, (133.66 + 81.892) * 1e3, 2.0e3);
}

TEST_F(Co2Real, ViscosityAgainstPublishedValues) {
  // 14.9 micro-Pa s at 25 deg C and 0.1 MPa; Fenghour et al. (1998) at the Span-Wagner
  // density: 54.0 micro-Pa s at 100 deg C and 30 MPa, 28.37 at 50 deg C and 10 MPa.
  struct { double t, p, mu, tol; } c[] = {
      {25.0, 1e5, 14.9e-6, 0.005}, {100.0, 3e7, 54.005e-6, 0.003}, {50.0, 1e7, 28.368e-6, 0.003}};
  for (auto x : c) {
    double d, v, h;
    ASSERT_TRUE(NCG(x.t, x.p, d, v, h));
    EXPECT_LT(rel(v, x.mu), x.tol) << x.t;
  }
}

TEST_F(Co2Real, SaturationLine) {
  // Span & Wagner (1996) Table 34: 280 K: ps 4.1607 MPa, liquid 883.58, vapour 121.74 kg/m3,
  // h' -289.48, h'' -80.840 kJ/kg; 300 K: ps 6.7131 MPa, 679.24, 268.58 kg/m3. NIST
  // Chemistry WebBook: ps 5.729 MPa at 20 deg C.
  double ps = 0;
  PSCO2(20.0, ps);
  EXPECT_NEAR(ps, 5.729e6, 0.001e6);
  PSCO2(280.0 - 273.15, ps);
  EXPECT_LT(rel(ps, 4.1607e6), 1e-3);
  PSCO2(300.0 - 273.15, ps);
  EXPECT_LT(rel(ps, 6.7131e6), 1e-3);
  PSCO2(CO2GRID.TCRCO2, ps);
  EXPECT_EQ(ps, CO2GRID.PCRCO2);
  EXPECT_NEAR(CO2GRID.TCRCO2, 304.1282 - 273.15, 0.01);
  EXPECT_NEAR(CO2GRID.PCRCO2, 7.3773e6, 0.001e6);
  double dl, vl, hl, dg, vg, hg;
  CO2SAT(280.0 - 273.15, dl, vl, hl, dg, vg, hg);
  EXPECT_LT(rel(dl, 883.58), 2e-3);
  EXPECT_LT(rel(dg, 121.74), 3e-3);
  EXPECT_NEAR(hl, -289.48e3 + 808972.0, 1.0e3) << "no shift on the saturation line";
  EXPECT_NEAR(hg, -80.840e3 + 808972.0, 1.0e3);
  CO2SAT(300.0 - 273.15, dl, vl, hl, dg, vg, hg);
  EXPECT_LT(rel(dl, 679.24), 3e-3);
  EXPECT_LT(rel(dg, 268.58), 3e-3);
  // Across the line at 20 deg C the density jumps from vapour to liquid.
  double d1, d2, v, h;
  PSCO2(20.0, ps);
  NCG(20.0, ps * 0.9999, d1, v, h);
  NCG(20.0, ps * 1.0001, d2, v, h);
  EXPECT_NEAR(d1, 194.2, 2.0);
  EXPECT_NEAR(d2, 773.4, 4.0);
}

TEST_F(Co2Real, EnthalpyContinuousWhereTheGridEnds) {
  // Dilute CO2 just inside and just outside the grid: one reference state for both branches,
  // under either enthalpy option.
  const Co2Grid& g = CO2GRID;
  for (i64 ie : {0, 1}) {
    OPTIONS.IE(16) = ie;
    struct { double t_in, p_in, t_out, p_out; } c[] = {
        {g.TKV(g.NTK), 1e5, g.TKV(g.NTK) + 1e-6, 1e5},
        {g.TKV(g.NTK), 1e6, g.TKV(g.NTK) + 1e-6, 1e6},
        {20.0, g.PKV(1), 20.0, g.PKV(1) * 0.999999},
        {200.0, g.PKV(1), 200.0, g.PKV(1) * 0.999999},
        {g.TKV(1), 1e5, g.TKV(1) - 1e-6, 1e5}};
    for (auto x : c) {
      double d1, v1, h1, d2, v2, h2;
      ASSERT_TRUE(NCG(x.t_in, x.p_in, d1, v1, h1));
      ASSERT_TRUE(NCG(x.t_out, x.p_out, d2, v2, h2)) << x.t_out << " " << x.p_out;
      EXPECT_NEAR(h2, h1, 3.0e3) << "IE(16)=" << ie << " T=" << x.t_in << " P=" << x.p_in;
      EXPECT_LT(rel(d2, d1), 5e-3);
      EXPECT_LT(rel(v2, v1), 0.04);
    }
  }
}

TEST_F(Co2Real, OffGridGivesTheRightValueOrAFailure) {
  // Cut the grid at 10 MPa and 100 deg C; every state beyond is evaluated by the fall-back,
  // which must either agree with the full table or report the state out of range.
  std::vector<std::array<double, 5>> ref;  // t, p, d, h, ok
  const Co2Grid& g = CO2GRID;
  for (double t : {5.0, 25.0, 50.0, 80.0, 120.0, 160.0, 200.0, 250.0, 300.0, 349.0})
    for (double p : {5e5, 2e6, 5e6, 1.2e7, 2e7, 4e7, 8e7}) {
      double d, v, h;
      ASSERT_TRUE(NCG(t, p, d, v, h));
      ref.push_back({t, p, d, h, 0});
    }
  i64 npk = g.NPK, ntk = g.NTK;
  i64 ip = 1, it = 1;
  while (g.PKV(ip) < 1e7) ++ip;
  while (g.TKV(it) < 100.0) ++it;
  CO2GRID.NPK = ip;
  CO2GRID.NTK = it;
  proptest::FlowOut out;
  int good = 0, failed = 0;
  for (auto& r : ref) {
    double d = -1, v, h = -1;
    STEPSTATE.IERFLG = 0;
    if (NCG(r[0], r[1], d, v, h)) {
      ++good;
      EXPECT_LT(rel(d, r[2]), 0.02) << r[0] << " " << r[1];
      EXPECT_NEAR(h, r[3], 4.0e3) << r[0] << " " << r[1];
      EXPECT_EQ(STEPSTATE.IERFLG.load(), 0);
    } else {
      ++failed;
      EXPECT_EQ(STEPSTATE.IERFLG.load(), 2);
      EXPECT_EQ(d, -1);
    }
  }
  CO2GRID.NPK = npk;
  CO2GRID.NTK = ntk;
  EXPECT_GT(good, 25) << "dilute states off the grid still get values";
  EXPECT_GT(failed, 15) << "dense ones do not";
  double d, v, h;
  CO2GRID.NPK = ip;
  EXPECT_FALSE(NCG(50.0, 2e7, d, v, h)) << "dense supercritical CO2 above the cut";
  CO2GRID.NPK = npk;
}

TEST_F(Co2Real, LookupsFindTheirCellInAnyOrder) {
  // The lookups find their cells through an index of the axes made when the table is read.
  // Above the critical temperature the table is interpolated bilinearly: on the grid points
  // the lookup returns the tabulated density and viscosity, half-way between two grid
  // pressures the mean of the two, in any order of the states.
  const Co2Grid& g = CO2GRID;
  struct S {
    double t, p, d, v;  ///< state and expected density, viscosity
  };
  std::vector<S> st;
  for (i64 k = 1; k <= g.NTK; ++k) {
    if (g.TKV(k) <= g.TCRCO2) continue;
    for (i64 i = 1; i <= g.NPK; ++i) {
      st.push_back({g.TKV(k), g.PKV(i), std::abs(g.DTAB(i, k)), g.VTAB(i, k)});
      if (i < g.NPK)
        st.push_back({g.TKV(k), 0.5 * (g.PKV(i) + g.PKV(i + 1)),
                      0.5 * (std::abs(g.DTAB(i, k)) + std::abs(g.DTAB(i + 1, k))),
                      0.5 * (g.VTAB(i, k) + g.VTAB(i + 1, k))});
    }
  }
  ASSERT_GT(st.size(), 1000u);
  const std::size_t n = st.size();
  std::vector<std::size_t> up(n), down(n), mixed(n);
  for (std::size_t i = 0; i < n; ++i) {
    up[i] = i;
    down[i] = n - 1 - i;
    mixed[i] = (i * 7919) % n;  // n is not a multiple of the prime 7919
  }
  proptest::FlowOut out;
  for (const auto* order : {&up, &down, &mixed}) {
    int bad = 0;
    for (std::size_t i : *order) {
      const S& s = st[i];
      double d = 0, v = 0, h = 0;
      const bool ok = NCG(s.t, s.p, d, v, h);
      if ((!ok || rel(d, std::min(s.d, 1580.0)) > 1e-12 || rel(v, s.v) > 1e-12) && ++bad <= 5)
        ADD_FAILURE() << "T = " << s.t << ", P = " << s.p << ": " << d << " for " << s.d << ", " << v
                      << " for " << s.v;
    }
    EXPECT_EQ(bad, 0) << (order == &up ? "ascending" : order == &down ? "descending" : "shuffled");
  }
}

TEST_F(Co2Real, StartupSummaryOfTheShippedTable) {
  const Co2Grid& g = CO2GRID;
  EXPECT_LE(g.TKV(1), 3.5) << "covers the lowest accepted temperature";
  EXPECT_GE(g.PKV(g.NPK), 8e7) << "covers the highest accepted pressure";
  EXPECT_LE(g.PKV(1), 1e5);
  for (i64 k = 1; k <= g.NSAT; ++k) {
    ASSERT_EQ(g.TSATL(k), g.TKV(k));
    ASSERT_EQ(g.PSATL(k), g.PKV(k + g.ISAT));
    ASSERT_LT(g.DTAB(k + g.ISAT, k), 0.0);
  }
}

}  // namespace test_co2real
