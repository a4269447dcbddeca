/// The assembly against analytic solutions, on the closed-form property double with a small
/// implicit time loop of the test's own: steady Darcy flow between two fixed-state elements
/// and transient conduction from a boundary held at a higher temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowres.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/flow_fixture.hpp"
#include "support/testutil.hpp"

namespace test_multi_physics {

using ff::Prim;

class MultiPhysics : public ::testing::Test {
 protected:
  ff::Listing out{"multiphysics"};
};

TEST_F(MultiPhysics, SteadyDarcyFlowBetweenTwoFixedStateElements) {
  // 20 active elements of 1 m in a row between two fixed-state elements at 12.5 and 12 MPa;
  // one implicit step of 1e9 s (the pressure diffuses over the row in some 200 s) reaches the
  // steady state.
  ff::reset(3);
  const i64 n = 20;
  const double pin = 1.25e7, pout = 1.2e7, area = 2.0, k = 1e-13;
  for (i64 i = 1; i <= n; ++i) ff::element({1.22e7, 0.05, 0.002, 45.0}, 2.0, 0.2);
  ff::element({pin, 0.05, 0.002, 45.0}, 1e3, 0.2);
  ff::element({pout, 0.05, 0.002, 45.0}, 1e3, 0.2);
  ff::set_active(n);
  ff::connect(n + 1, 1, 0.0, 0.5, area);
  for (i64 i = 1; i < n; ++i) ff::connect(i, i + 1, 0.5, 0.5, area);
  ff::connect(n, n + 2, 0.5, 0.0, area);
  ff::accold_now();
  STEPSTATE.DELTEX = STEPSTATE.FORD = 1e9;
  for (int it = 0; it < 10; ++it) {
    ff::set_delx();
    std::vector<double> r = ff::residuals();
    if (STEPSTATE.RESMAX < 1e-7) break;
    std::vector<double> s = ff::solve_dense(ff::dense_jacobian(), r);
    for (i64 e = 1; e <= n; ++e)
      for (i64 v = 1; v <= 3; ++v)
        PRIMVAR.DX(4 * (e - 1) + v) += s[static_cast<std::size_t>(3 * (e - 1) + v - 1)];
  }
  ASSERT_LT(STEPSTATE.RESMAX, 1e-7);
  // Linear pressure between the faces at 0 and 20 m (the fixed elements' own pressures), up
  // to the compressibility of the liquid (4.5e-10/Pa over 0.5 MPa).
  for (i64 e = 1; e <= n; ++e) {
    double xc = e - 0.5, p = ff::x(e, 1) + PRIMVAR.DX(4 * (e - 1) + 1);
    EXPECT_NEAR(p, pin + (pout - pin) * xc / 20.0, 1e-4 * (pin - pout)) << e;
  }
  // The rate through every connection is k A rho dP/(mu L) with rho, mu of PAR.
  double mu = par_word(10, 1, IPLIQ, PW_VIS), rho = par_word(10, 1, IPLIQ, PW_DEN);
  double q = k * area * rho * (pin - pout) / (mu * 20.0);
  for (i64 c = 1; c <= n + 1; ++c) EXPECT_NEAR(FLOWRES.FLO(IPLIQ + (c - 1) * 3), -q, 1e-5 * q) << c;
}

/// Profile points (t, x, T - T0) of the conduction oracle (tools/oracles/erfc_conduction.py).
struct ProfilePoint {
  double t, x, rise;
};
std::vector<ProfilePoint> erfc_profile() {
  std::ifstream f(testutil::source_path("tests/flow/data/erfc_conduction.txt"));
  std::vector<ProfilePoint> v;
  std::string line, tag;
  while (std::getline(f, line)) {
    std::istringstream in(line);
    ProfilePoint p{};
    if (in >> tag >> p.t >> p.x >> p.rise && tag == "profile") v.push_back(p);
  }
  return v;
}

TEST_F(MultiPhysics, ConductionFromAHeldBoundaryFollowsTheErfcProfile) {
  // Impermeable rock without pore space (the mass balances are empty): heat conduction only,
  // kappa = CWET / (DROK SPHEAT). The oracle's reference case: T = T0 + dT erfc(x / (2
  // sqrt(kappa t))) with x from the held face (Carslaw and Jaeger, section 2.4).
  const std::vector<ProfilePoint> oracle = erfc_profile();
  ASSERT_EQ(oracle.size(), 82u);
  ff::reset(4);
  const i64 n = 200;
  const double dx = 0.1, t0 = 20.0, dt0 = 50.0, cond = 2.5, rho = 2600.0, cp = 920.0;
  ff::rock(1, rho, 0.0, 0.0, cond, cp);
  for (i64 i = 1; i <= n; ++i) ff::element({1e7, 0.05, 0.001, t0}, dx, 0.0);
  ff::element({1e7, 0.05, 0.001, t0 + dt0}, 1e3 * dx, 0.0);
  ff::set_active(n);
  ff::connect(n + 1, 1, 0.0, dx / 2, 1.0);
  for (i64 i = 1; i < n; ++i) ff::connect(i, i + 1, dx / 2, dx / 2, 1.0);
  const double dt = 2e4;
  STEPSTATE.DELTEX = STEPSTATE.FORD = dt;
  STEPSTATE.SUMTIM = 0.0;
  int checked = 0;
  for (int step = 1; step <= 500; ++step) {
    ff::accold_now();
    for (i64 e = 1; e <= n; ++e)
      for (i64 v = 1; v <= 4; ++v) PRIMVAR.DX(4 * (e - 1) + v) = 0.0;
    for (int it = 0; it < 5; ++it) {
      ff::set_delx();
      ff::residuals();
      if (STEPSTATE.RESMAX < 1e-12) break;
      // The energy rows couple only the temperatures (no pore space, no flow): one
      // tridiagonal system in the temperature increments.
      std::vector<double> lo(n + 1, 0.0), di(n + 1, 0.0), up(n + 1, 0.0), rhs(n + 1, 0.0);
      for (i64 z = 1; z <= JACOBIAN.NZ; ++z) {
        i64 r = JACOBIAN.IRN(z), c = JACOBIAN.ICN(z);
        if (r % 4 != 0 || c % 4 != 0) continue;
        i64 er = r / 4, ec = c / 4;
        if (ec == er)
          di[er] += JACOBIAN.CO(z);
        else if (ec == er - 1)
          lo[er] += JACOBIAN.CO(z);
        else if (ec == er + 1)
          up[er] += JACOBIAN.CO(z);
      }
      for (i64 e = 1; e <= n; ++e) rhs[e] = JACOBIAN.R(4 * e);
      for (i64 e = 2; e <= n; ++e) {
        double m = lo[e] / di[e - 1];
        di[e] -= m * up[e - 1];
        rhs[e] -= m * rhs[e - 1];
      }
      rhs[n] /= di[n];
      for (i64 e = n - 1; e >= 1; --e) rhs[e] = (rhs[e] - up[e] * rhs[e + 1]) / di[e];
      for (i64 e = 1; e <= n; ++e) PRIMVAR.DX(4 * e) += rhs[e];
    }
    ASSERT_LT(STEPSTATE.RESMAX, 1e-10) << "step " << step;
    for (i64 e = 1; e <= n; ++e) {
      ff::x(e, 4) += PRIMVAR.DX(4 * e);
      PRIMVAR.DX(4 * e) = 0.0;
    }
    STEPSTATE.SUMTIM += dt;
    for (const ProfilePoint& p : oracle) {
      if (p.t != STEPSTATE.SUMTIM || p.x < 0.5 * dx) continue;
      double pos = p.x / dx + 0.5;  // element centres at (e - 0.5) dx
      i64 e = static_cast<i64>(pos);
      double w = pos - static_cast<double>(e);
      double t = (1.0 - w) * ff::x(e, 4) + w * ff::x(e + 1, 4);
      EXPECT_NEAR(t - t0, p.rise, 0.01 * dt0) << "x = " << p.x << " m at " << p.t << " s";
      ++checked;
    }
  }
  EXPECT_EQ(checked, 80);
  // The pressures did not move: no mass balance was disturbed.
  EXPECT_EQ(ff::x(1, 1), 1e7);
}

}  // namespace test_multi_physics
