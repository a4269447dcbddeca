/// BiCGSTAB driver: the stop tests of its half and full steps and its rho breakdown.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver.hpp"

namespace test_dlustb {

using st::Solver;

TEST(Dlustb, ConvergenceAtTheHalfStep) {
  // diag(2, 4, 8): M = A, so the first half-step solves exactly; x has alpha z of
  // iteration 1 and nothing of its second half.
  st::Coo m;
  m.n = 3;
  for (i64 i = 1; i <= 3; ++i) m.add(i, i, static_cast<double>(1 << i));
  auto r = st::run(Solver::BiCGSTAB, m, {2.0, 4.0, 8.0}, {0.0, 0.0, 0.0}, 1e-8, 10);
  EXPECT_EQ(r.ierr, IERR_OK);
  EXPECT_EQ(r.its, 1);
  EXPECT_EQ(r.err, 0.0);
  EXPECT_EQ(r.x, (std::vector<double>{1.0, 1.0, 1.0}));
}

TEST(Dlustb, ZeroStartGivesUnitFirstEstimate) {
  // From x = 0 the first estimate is ||b|| / ||b|| = 1: with ITMAX 0 the solve stops there.
  st::Coo m = st::block_jacobian(st::grid3d(3, 2, 2), 4, {});
  auto b = st::coo_mv(m, st::test_vector(m.n, 4));
  auto r = st::run(Solver::BiCGSTAB, m, b, std::vector<double>(b.size(), 0.0), 1e-8, 0);
  EXPECT_EQ(r.ierr, IERR_ITMAX);
  EXPECT_EQ(r.its, 1);
  EXPECT_DOUBLE_EQ(r.err, 1.0);
}

TEST(Dlustb, ExactlyZeroRhoStopsTheNextIteration) {
  // A = [2 -1 2; 1 -2 0; 1 0 2] drops the fill (2,3) of its ILU; for b = (2, 1, -1) the
  // iteration runs in exact arithmetic with omega 9/7 and 24/31, and the (r0, r) after
  // iteration 1 is exactly 0. Iteration 2 runs with it (alpha = 0); iteration 3 stops at
  // its start with code 5 before dividing by it.
  st::Coo t;
  t.n = 3;
  t.add(1, 1, 2.0);
  t.add(2, 2, -2.0);
  t.add(3, 3, 2.0);
  t.add(1, 2, -1.0);
  t.add(1, 3, 2.0);
  t.add(2, 1, 1.0);
  t.add(3, 1, 1.0);
  auto r = st::run(Solver::BiCGSTAB, t, {2.0, 1.0, -1.0}, {0.0, 0.0, 0.0}, 1e-8, 10);
  EXPECT_EQ(r.ierr, IERR_BREAK_RHO);
  EXPECT_EQ(r.its, 3);
  for (double v : r.x) EXPECT_TRUE(std::isfinite(v));
}

TEST(Dlustb, VanishingOmegaIsABreakdown) {
  // A = [-1 1 0; 0 1 0; 3 0 2], b = (1, -1, -1): all quantities are dyadic, so iteration 1
  // runs exactly: alpha = 1/2 and then omega = (t, s) / (t, t) = 0, which the next beta
  // would divide by (0 times infinity: NaN, that every later test lets through). The
  // solve stops there with the half-step iterate, whose test was the last one made.
  st::Coo t;
  t.n = 3;
  t.add(1, 1, -1.0);
  t.add(2, 2, 1.0);
  t.add(3, 3, 2.0);
  t.add(1, 2, 1.0);
  t.add(3, 1, 3.0);
  auto r = st::run(Solver::BiCGSTAB, t, {1.0, -1.0, -1.0}, {0.0, 0.0, 0.0}, 1e-8, 10);
  EXPECT_EQ(r.ierr, IERR_BREAK_SIGMA);
  EXPECT_EQ(r.its, 1);
  EXPECT_EQ(r.x, (std::vector<double>{-1.0, -0.5, 0.5})) << "x = alpha z of the half-step";
  EXPECT_NEAR(r.err, std::sqrt(0.5), 1e-15) << "||s|| / ||b|| of the half-step";
}

}  // namespace test_dlustb
