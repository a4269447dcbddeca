/// Restarted GMRES driver: restarts (the residual carried into the next cycle), short
/// systems, the iteration and restart limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver.hpp"

namespace test_dslugm {

using st::Solver;

/// The ill-conditioned block M-matrix of the driver table: it needs many Arnoldi steps.
st::Coo hard_matrix() {
  return st::block_jacobian(st::grid3d(12, 4, 3), 4,
                            {.seed = 3, .accum = 1e-6, .dominance = 1.0, .mmatrix = true});
}

TEST(Dslugm, RestartsCarryTheTrueResidual) {
  // With restart lengths far below the steps needed, every cycle starts from the residual
  // formed by the rotations of the previous one; a wrong residual would end at a wrong x.
  st::Coo m = st::block_jacobian(st::grid3d(6, 5, 4), 4, {.seed = 8, .dominance = 1.05});
  auto xs = st::test_vector(m.n, 5);
  auto b = st::coo_mv(m, xs);
  for (i64 nsave : {2, 3, 5, 30}) {
    auto r = st::run(Solver::GMRES, m, b, std::vector<double>(b.size(), 0.0), 1e-11, 600, -1,
                     -1, nsave);
    ASSERT_EQ(r.ierr, IERR_OK) << "NSAVE " << nsave << " ITS " << r.its;
    if (nsave < 30) EXPECT_GT(r.its, nsave) << "at least one restart";
    EXPECT_LE(st::precond_residual(r, m, b), 1e-10) << nsave;
    EXPECT_LE(st::rel_diff(r.x, xs, xs), 1e-8) << nsave;
  }
}

TEST(Dslugm, ShortSystemUsesNStepsAtMost) {
  // Four elements on a ring (fill is dropped, M differs from A), two equations: N = 8 < 30.
  st::Mesh ring;
  ring.nel = 4;
  ring.conn = {{1, 2}, {2, 3}, {3, 4}, {4, 1}};
  st::Coo m = st::block_jacobian(ring, 2, {.seed = 6, .dominance = 1.01});
  auto xs = st::test_vector(m.n, 3);
  auto b = st::coo_mv(m, xs);
  auto r = st::run(Solver::GMRES, m, b, std::vector<double>(b.size(), 0.0), 1e-13, 100);
  EXPECT_EQ(r.ierr, IERR_OK);
  EXPECT_GE(r.its, 1);
  EXPECT_LE(r.its, 8);
  EXPECT_LT(st::rel_diff(r.x, xs, xs), 1e-11);
}

TEST(Dslugm, IterationLimitHoldsBelowTheRestartLength) {
  // ITMAX counts the Arnoldi steps of all cycles. With ITMAX 20 below NSAVE 30 the one
  // cycle stops after 20 steps (the restart limit of 10 that ITMAX / NSAVE = 0 stands for
  // would allow 11 cycles): the solve reports the limit, with the correction of those 20
  // steps, the same iterate as GMRES(20) after its first cycle.
  st::Coo m = hard_matrix();
  auto xs = st::test_vector(m.n, 17);
  for (double& v : xs) v += 2.0;
  auto b = st::coo_mv(m, xs);
  const std::vector<double> x0(b.size(), 0.0);
  auto r = st::run(Solver::GMRES, m, b, x0, 1e-12, 20);
  EXPECT_EQ(r.ierr, IERR_ITMAX);
  EXPECT_EQ(r.its, 21);
  auto r20 = st::run(Solver::GMRES, m, b, x0, 1e-12, 20, -1, -1, 20);
  EXPECT_EQ(r20.ierr, IERR_ITMAX);
  EXPECT_EQ(r.x, r20.x) << "20 steps and their least-squares correction";
  EXPECT_EQ(r.err, r20.err);
  // With room enough the same system converges within the limit.
  auto ok = st::run(Solver::GMRES, m, b, x0, 1e-12, 40);
  EXPECT_EQ(ok.ierr, IERR_OK);
  EXPECT_GT(ok.its, 20);
  EXPECT_LE(ok.its, 40);
  EXPECT_LE(st::precond_residual(ok, m, b), 1e-11);
  // ITMAX 40 with NSAVE 30 (restart limit 1) on a system no cycle solves: a full cycle
  // and 10 more steps, not two full cycles.
  st::Coo sing = st::singular_kron(st::grid3d(5, 4, 3), 4);
  auto bs = st::test_vector(sing.n, 23);
  auto r40 = st::run(Solver::GMRES, sing, bs, std::vector<double>(bs.size(), 0.0), 1e-12, 40);
  EXPECT_EQ(r40.ierr, IERR_ITMAX);
  EXPECT_EQ(r40.its, 41);
}

TEST(Dslugm, RestartLimitIsTheIterationLimit) {
  // ITMAX 60 and NSAVE 30: restart limit 2 would allow three full cycles, the iteration
  // limit allows two; on a singular system that no cycle can solve the solve ends at the
  // limit (code 2, ITS = ITMAX + 1).
  st::Coo m = st::singular_kron(st::grid3d(5, 4, 3), 4);
  auto b = st::test_vector(m.n, 23);
  auto r = st::run(Solver::GMRES, m, b, std::vector<double>(b.size(), 0.0), 1e-12, 60);
  EXPECT_EQ(r.ierr, IERR_ITMAX);
  EXPECT_EQ(r.its, 61);
  EXPECT_TRUE(std::isfinite(r.err));
}

TEST(Dslugm, ParameterBlock) {
  st::Coo m = st::block_jacobian(st::grid3d(3, 3, 2), 4, {});
  auto b = st::coo_mv(m, st::test_vector(m.n, 1));
  auto r = st::run(Solver::GMRES, m, b, std::vector<double>(b.size(), 0.0), 1e-8, 95);
  const i64 n = m.n, off = m.nnz() - m.n;
  EXPECT_EQ(std::vector<i64>(r.iw.begin(), r.iw.begin() + 7),
            (std::vector<i64>{31, n + 32, r.iw[2], r.iw[3], 1, r.iw[5], r.iw[6]}));
  EXPECT_EQ(r.iw[3] - r.iw[1], off) << "JL and IU together hold the off-diagonal entries";
  EXPECT_EQ(r.iw[8], 4 * n + off + 33);
  EXPECT_EQ(r.iw[9], n * 37 + off + 30 * 33 + 2);
  EXPECT_EQ(std::vector<i64>(r.iw.begin() + 10, r.iw.begin() + 15),
            (std::vector<i64>{30, 30, 0, -1, 3}));
}

}  // namespace test_dslugm
