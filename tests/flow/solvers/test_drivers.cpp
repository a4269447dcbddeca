/// The four drivers on a table of test matrices (converge to the promised residual), and
/// the error codes they report when they cannot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver.hpp"

namespace test_drivers {

using st::Solver;

struct MatrixCase {
  std::string name;
  st::Coo m;
  double xtol;  ///< allowance on ||x - x*|| / ||x*|| for the conditioning of the case
};

std::vector<MatrixCase> matrix_table() {
  std::vector<MatrixCase> t;
  st::Mesh g = st::grid3d(6, 5, 4);
  t.push_back({"block 4x4, 3D 7-point", st::block_jacobian(g, 4, {}), 1e-8});
  // Mass rows in kg, energy rows in J: eleven orders of magnitude between rows.
  t.push_back({"badly scaled rows", st::block_jacobian(g, 4, {.seed = 2, .rowscale = {1.0, 1e4, 1e-3, 1e7}}), 1e-8});
  // An M-matrix whose rows sum to an accumulation of 1e-6: close to the singular pure-flow
  // operator, condition about 1e6 to 1e7 (dense LU itself loses 9 digits), so the error of
  // x is allowed to be that factor above the residual.
  t.push_back({"ill-conditioned", st::block_jacobian(st::grid3d(12, 4, 3), 4, {.seed = 3, .accum = 1e-6, .dominance = 1.0, .mmatrix = true}), 1e-4});
  st::Mesh d = st::grid3d(5, 4, 3);
  for (std::size_t k = 0, n = d.conn.size(); k < n; k += 3) d.conn.push_back(d.conn[k]);
  t.push_back({"two connections between pairs", st::block_jacobian(d, 4, {.seed = 4}), 1e-8});
  t.push_back({"isothermal 3x3 blocks", st::block_jacobian(st::grid3d(7, 4, 3), 3, {.seed = 5, .upwind = 0.9}), 1e-8});
  return t;
}

TEST(Drivers, ConvergeToThePromisedResidual) {
  const double tol = 1e-10;
  for (auto& mc : matrix_table()) {
    auto xs = st::test_vector(mc.m.n, 17);
    for (double& v : xs) v += 2.0;  // a smooth part, which the ill-conditioned case amplifies
    auto b = st::coo_mv(mc.m, xs);
    for (Solver s : st::ALL_SOLVERS) {
      auto r = st::run(s, mc.m, b, std::vector<double>(b.size(), 0.0), tol, mc.m.n);
      std::string what = mc.name + " / " + st::name_of(s);
      ASSERT_EQ(r.ierr, IERR_OK) << what << " ITS=" << r.its << " ERR=" << r.err;
      EXPECT_LE(r.err, tol) << what;
      EXPECT_GE(r.its, 1) << what;
      EXPECT_LE(r.its, mc.m.n) << what;
      // The stop test measures the recurrence; the residual of the returned x must agree.
      // BiCG and BiCGSTAB measure b - A x, CGS and GMRES the preconditioned residual.
      double res = (s == Solver::BiCG || s == Solver::BiCGSTAB) ? st::true_residual(r, mc.m, b)
                                                                : st::precond_residual(r, mc.m, b);
      EXPECT_LE(res, 10 * tol) << what;
      EXPECT_LE(st::rel_diff(r.x, xs, xs), mc.xtol) << what;
    }
  }
}

TEST(Drivers, UnchangedPatternGivesIdenticalResults) {
  // Two solves on one pattern: the second moves the values through the remembered
  // permutation; iterate, counts, estimate and column form equal those of a solve that
  // converts afresh.
  st::Coo m = st::block_jacobian(st::grid3d(5, 4, 3), 4, {.seed = 6});
  st::Coo m2 = m;
  for (std::size_t k = 0; k < m2.a.size(); ++k) m2.a[k] *= 1.0 + 0.01 * static_cast<double>(k % 5);
  auto b = st::coo_mv(m, st::test_vector(m.n, 2));
  const std::vector<double> x0(b.size(), 0.0);
  for (Solver s : st::ALL_SOLVERS) {
    st::run(s, m, b, x0, 1e-10, m.n);
    auto reused = st::run(s, m2, b, x0, 1e-10, m.n);
    slv_forget_pattern();
    auto fresh = st::run(s, m2, b, x0, 1e-10, m.n);
    EXPECT_EQ(reused.ierr, IERR_OK) << st::name_of(s);
    EXPECT_EQ(reused.x, fresh.x) << st::name_of(s);
    EXPECT_EQ(reused.its, fresh.its) << st::name_of(s);
    EXPECT_EQ(reused.err, fresh.err) << st::name_of(s);
    EXPECT_EQ(reused.ia, fresh.ia) << st::name_of(s);
    EXPECT_EQ(reused.a, fresh.a) << st::name_of(s);
    EXPECT_EQ(reused.rw, fresh.rw) << st::name_of(s) << ": factors and vectors";
  }
}

TEST(Drivers, SingularSystemIsReportedNotSolved) {
  st::Coo m = st::singular_kron(st::grid3d(4, 3, 3), 4);
  auto b = st::test_vector(m.n, 23);  // not in the range of the matrix
  for (Solver s : st::ALL_SOLVERS) {
    auto r = st::run(s, m, b, std::vector<double>(b.size(), 0.0), 1e-10, 200);
    EXPECT_TRUE(r.ierr == IERR_ITMAX || r.ierr == IERR_BREAK_RHO || r.ierr == IERR_BREAK_SIGMA)
        << st::name_of(s) << " IERR=" << r.ierr;
  }
}

TEST(Drivers, IterationLimit) {
  st::Coo m = st::block_jacobian(st::grid3d(6, 5, 4), 4, {});
  auto b = st::coo_mv(m, st::test_vector(m.n, 1));
  for (Solver s : {Solver::BiCG, Solver::CGS, Solver::BiCGSTAB}) {
    for (i64 itmax : {1, 3}) {
      auto r = st::run(s, m, b, std::vector<double>(b.size(), 0.0), 1e-14, itmax);
      EXPECT_EQ(r.ierr, IERR_ITMAX) << st::name_of(s);
      EXPECT_EQ(r.its, itmax + 1) << st::name_of(s);
      EXPECT_TRUE(std::isfinite(r.err) && r.err > 1e-14) << st::name_of(s);
    }
    // No iteration allowed and a start that fails the test.
    auto r0 = st::run(s, m, b, std::vector<double>(b.size(), 0.0), 1e-14, 0);
    EXPECT_EQ(r0.ierr, IERR_ITMAX) << st::name_of(s);
    EXPECT_EQ(r0.its, 1) << st::name_of(s);
    EXPECT_EQ(r0.x, std::vector<double>(b.size(), 0.0)) << st::name_of(s);
  }
}

TEST(Drivers, WorkArraysTooShort) {
  st::Coo m = st::block_jacobian(st::grid3d(3, 3, 2), 4, {});
  auto b = st::coo_mv(m, st::test_vector(m.n, 1));
  const i64 off = m.nnz() - m.n;
  for (Solver s : st::ALL_SOLVERS) {
    const i64 rn = st::real_need(s, m.n, off), in = st::int_need(s, m.n, off);
    std::vector<double> x0(b.size(), 0.25);
    auto exact = st::run(s, m, b, x0, 1e-8, 100, rn, in);
    EXPECT_EQ(exact.ierr, IERR_OK) << st::name_of(s) << ": lengths equal to the needs pass";
    for (auto [lw, liw] : {std::pair{rn - 1, in}, std::pair{rn, in - 1}}) {
      auto r = st::run(s, m, b, x0, 1e-8, 100, lw, liw);
      EXPECT_EQ(r.ierr, IERR_WORK) << st::name_of(s);
      EXPECT_EQ(r.its, 0) << st::name_of(s);
      EXPECT_EQ(r.err, SLV_ERRBIG) << st::name_of(s);
      EXPECT_EQ(r.x, x0) << st::name_of(s) << ": start value untouched";
      EXPECT_EQ(r.ja[m.n], m.nnz() + 1) << st::name_of(s) << ": matrix left in column form";
    }
  }
}

TEST(Drivers, EntryChecks) {
  st::Coo m;
  m.n = 2;
  m.add(1, 1, 1.0);
  m.add(2, 2, 1.0);
  std::vector<double> b{1.0, 1.0};
  for (Solver s : st::ALL_SOLVERS) {
    st::Coo empty = m;
    empty.n = 0;
    EXPECT_EQ(st::run(s, empty, b, {0.0, 0.0}, 1e-8, 10, 100, 100).ierr, IERR_INPUT) << st::name_of(s);
    st::Coo none;
    none.n = 2;
    EXPECT_EQ(st::run(s, none, b, {0.0, 0.0}, 1e-8, 10, 100, 100).ierr, IERR_INPUT) << st::name_of(s);
    st::Coo bad = m;
    bad.ja[1] = 1;  // column 2 has no diagonal entry, column 1 has it twice
    EXPECT_EQ(st::run(s, bad, b, {0.0, 0.0}, 1e-8, 10, 1000, 1000).ierr, IERR_CONTRACT) << st::name_of(s);
  }
  // GMRES needs a restart length of at least 2, and refuses before converting the matrix.
  auto r = st::run(Solver::GMRES, m, b, {0.0, 0.0}, 1e-8, 10, 1000, 1000, 1);
  EXPECT_EQ(r.ierr, IERR_INPUT);
  EXPECT_EQ(r.err, 0.0);
  EXPECT_EQ(r.ja[0], 1);
  EXPECT_EQ(r.ja[1], 2);
  EXPECT_EQ(r.ja[2], 0) << "no column pointers written";
}

TEST(Drivers, ToleranceFloor) {
  // diag(2, 4, 8) x = (2, 4, 8): M = A, and for BiCG, CGS and BiCGSTAB every quantity is
  // exact, so the residual reaches 0. GMRES meets an invariant Krylov space after one step
  // with a residual of rounding size, above the floor: it keeps that solution and reports
  // that the test was not met.
  st::Coo m;
  m.n = 3;
  for (i64 i = 1; i <= 3; ++i) m.add(i, i, static_cast<double>(1 << i));
  std::vector<double> b{2.0, 4.0, 8.0};
  for (Solver s : st::ALL_SOLVERS) {
    for (double tol : {0.0, -1.0e-9}) {
      if (s == Solver::GMRES && tol < 0.0) continue;  // GMRES keeps a negative tolerance
      auto r = st::run(s, m, b, {0.0, 0.0, 0.0}, tol, 10);
      EXPECT_DOUBLE_EQ(r.tol, 5.5509135588325e-28) << st::name_of(s) << " TOL=" << tol;
      EXPECT_EQ(r.ierr, s == Solver::GMRES ? IERR_ITMAX : IERR_TOLFLOOR) << st::name_of(s);
      for (double v : r.x) EXPECT_NEAR(v, 1.0, 4e-16) << st::name_of(s);
      if (s == Solver::GMRES) EXPECT_EQ(r.its, 1);
    }
  }
}

TEST(Drivers, StartValueThatSolves) {
  st::Coo m = st::block_jacobian(st::grid3d(3, 3, 2), 4, {});
  auto xs = st::test_vector(m.n, 9);
  auto b = st::coo_mv(m, xs);
  for (Solver s : st::ALL_SOLVERS) {
    auto r = st::run(s, m, b, xs, 1e-10, 50);
    EXPECT_EQ(r.its, 0) << st::name_of(s);
    EXPECT_EQ(r.ierr, IERR_OK) << st::name_of(s);
    EXPECT_EQ(r.x, xs) << st::name_of(s);
    // Every driver reports the estimate of the test it met (BiCGSTAB's absolute test of a
    // non-zero start included), not what the caller's variable held.
    EXPECT_GE(r.err, 0.0) << st::name_of(s);
    EXPECT_LE(r.err, 1e-10) << st::name_of(s);
  }
}

TEST(Drivers, AnyScaleOfTheRightHandSide) {
  // A x = c b for c from 1e-200 to 1e200: every driver converges to c x* with the steps of
  // c = 1 (the squares of such values lie far outside the range of doubles, so norms and
  // inner products formed from the values as given overflow or vanish). A power of two
  // gives exactly c times the iterates of c = 1.
  const st::Coo m = st::block_jacobian(st::grid3d(5, 4, 3), 4, {.seed = 13, .rowscale = {1.0, 1e3, 1e-2, 1e5}});
  const auto xs = st::test_vector(m.n, 14);
  const auto b1 = st::coo_mv(m, xs);
  const double tol = 1e-9;
  for (Solver s : st::ALL_SOLVERS) {
    const auto ref = st::run(s, m, b1, std::vector<double>(b1.size(), 0.0), tol, m.n);
    ASSERT_EQ(ref.ierr, IERR_OK) << st::name_of(s);
    for (double c : {1e200, 1e-200, std::ldexp(1.0, 600), std::ldexp(1.0, -600)}) {
      std::vector<double> b(b1.size()), x0(b1.size(), 0.0);
      for (std::size_t i = 0; i < b.size(); ++i) b[i] = c * b1[i];
      const std::string what = std::string(st::name_of(s)) + ", c = " + std::to_string(std::log10(c));
      const auto r = st::run(s, m, b, x0, tol, m.n);
      ASSERT_EQ(r.ierr, IERR_OK) << what << " ERR=" << r.err;
      EXPECT_LE(r.err, tol) << what;
      EXPECT_GE(r.its, 1) << what;
      EXPECT_LE(std::abs(r.its - ref.its), 1) << what;
      std::vector<double> x(r.x.size());
      for (std::size_t i = 0; i < x.size(); ++i) x[i] = r.x[i] / c;
      EXPECT_LE(st::rel_diff(x, xs, xs), 1e-6) << what;
      int e = 0;
      if (std::frexp(c, &e) == 0.5) {  // a power of two
        EXPECT_EQ(r.its, ref.its) << what;
        EXPECT_EQ(r.err, ref.err) << what;
        std::vector<double> want(ref.x.size());
        for (std::size_t i = 0; i < want.size(); ++i) want[i] = c * ref.x[i];
        EXPECT_EQ(r.x, want) << what;
      }
    }
    // A start value at a tiny scale is iterated from, not taken as the solution because
    // its residual is small in absolute terms.
    std::vector<double> b(b1.size()), x0(b1.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
      b[i] = 1e-200 * b1[i];
      x0[i] = 0.5e-200 * xs[i];
    }
    const auto r = st::run(s, m, b, x0, tol, m.n);
    EXPECT_EQ(r.ierr, IERR_OK) << st::name_of(s) << ", tiny start";
    EXPECT_GE(r.its, 1) << st::name_of(s) << ", tiny start";
    std::vector<double> x(r.x.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = r.x[i] / 1e-200;
    EXPECT_LE(st::rel_diff(x, xs, xs), 1e-6) << st::name_of(s) << ", tiny start";
  }
}

TEST(Drivers, ZeroRightHandSideGivesZero) {
  // b = 0 has the solution x = 0: every driver returns it at once, converged, whatever the
  // start value (a tolerance raised to its floor keeps its code 4).
  st::Coo m = st::block_jacobian(st::grid3d(3, 2, 2), 4, {});
  std::vector<double> zero(static_cast<std::size_t>(m.n), 0.0);
  for (Solver s : st::ALL_SOLVERS) {
    for (const auto& x0 : {zero, st::test_vector(m.n, 3)}) {
      auto r = st::run(s, m, zero, x0, 1e-8, 50);
      EXPECT_EQ(r.ierr, IERR_OK) << st::name_of(s);
      EXPECT_EQ(r.its, 0) << st::name_of(s);
      EXPECT_EQ(r.err, 0.0) << st::name_of(s);
      EXPECT_EQ(r.x, zero) << st::name_of(s);
    }
    auto r = st::run(s, m, zero, zero, 0.0, 50);
    EXPECT_EQ(r.ierr, s == Solver::GMRES ? IERR_OK : IERR_TOLFLOOR) << st::name_of(s);
    EXPECT_DOUBLE_EQ(r.tol, 5.5509135588325e-28) << st::name_of(s);
  }
}

TEST(Drivers, NonFiniteValuesStopTheSolveAtOnce) {
  // NaN fails every comparison, so a breakdown test |rho| < eps lets it through and the
  // solve would run to its limit on NaN; each driver stops at the first non-finite value.
  st::Coo m = st::block_jacobian(st::grid3d(3, 2, 2), 4, {});
  auto good = st::coo_mv(m, st::test_vector(m.n, 7));
  struct Case {
    std::string name;
    std::vector<double> b;
  };
  std::vector<Case> cases;
  cases.push_back({"NaN in b", good});
  cases.back().b[5] = std::nan("");
  cases.push_back({"infinity in b", good});
  cases.back().b[0] = -INFINITY;
  for (auto& c : cases)
    for (Solver s : st::ALL_SOLVERS) {
      auto r = st::run(s, m, c.b, std::vector<double>(c.b.size(), 0.0), 1e-10, 200);
      EXPECT_EQ(r.ierr, IERR_NONFINITE) << c.name << " / " << st::name_of(s);
      EXPECT_EQ(r.its, 0) << c.name << " / " << st::name_of(s) << ": at iteration 0";
    }
  // Values that become non-finite in the solve: a pivot of 1e-300 (a sound one) gives a
  // solution beyond the range of doubles, whether the vectors overflow in the iteration or
  // only the solution once brought back to the scale of b.
  st::Coo t;
  t.n = 2;
  t.add(1, 1, 1e-300);
  t.add(2, 2, 1.0);
  t.add(2, 1, 1.0);
  for (Solver s : st::ALL_SOLVERS) {
    auto r = st::run(s, t, {1e10, 1.0}, {0.0, 0.0}, 1e-10, 50);
    EXPECT_EQ(r.ierr, IERR_NONFINITE) << "tiny pivot / " << st::name_of(s);
    EXPECT_LE(r.its, 1) << st::name_of(s);
  }
}

TEST(Drivers, Breakdowns) {
  // BiCG: A = diag(1, -1), b = (1, 1): M = A, so rho = (M^-1 b, b) = 1 - 1 = 0 exactly in
  // iteration 1: the rho breakdown, code 5 (sigma is never formed).
  st::Coo d;
  d.n = 2;
  d.add(1, 1, 1.0);
  d.add(2, 2, -1.0);
  auto rb = st::run(Solver::BiCG, d, {1.0, 1.0}, {0.0, 0.0}, 1e-8, 10);
  EXPECT_EQ(rb.ierr, IERR_BREAK_RHO);
  EXPECT_EQ(rb.its, 1);
  EXPECT_EQ(rb.x, (std::vector<double>{0.0, 0.0}));
  // BiCGSTAB: A = [1 0 3; 1 1 0; 0 0 1] drops the fill (2,3) of its ILU, so
  // A M^-1 = [1 0 0; 0 1 -3; 0 0 1]; for b = (1,1,1), sigma = (b, A M^-1 b) = 1 - 2 + 1 = 0.
  st::Coo t;
  t.n = 3;
  t.add(1, 1, 1.0);
  t.add(2, 2, 1.0);
  t.add(3, 3, 1.0);
  t.add(1, 3, 3.0);
  t.add(2, 1, 1.0);
  auto r = st::run(Solver::BiCGSTAB, t, {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0}, 1e-8, 10);
  EXPECT_EQ(r.ierr, IERR_BREAK_SIGMA);
  EXPECT_EQ(r.its, 1);
  EXPECT_EQ(r.x, (std::vector<double>{0.0, 0.0, 0.0})) << "iterate of the previous test";
  EXPECT_EQ(r.err, 1.0);
}

}  // namespace test_drivers
