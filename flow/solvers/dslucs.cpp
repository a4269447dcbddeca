/// Conjugate-gradient-squared driver of the solver package: CGS on the ILU(0)-preconditioned
/// system; it needs no product with the transpose.
#include <cmath>

#include "flow/solvers/slvpar.hpp"
#include "flow/solvers/solvpkg.hpp"

// Each iteration takes two matrix products, each followed by a preconditioner solve, and updates
// the iterate, the residual and the directions from them. The residual is carried by recurrence
// and never recomputed from x, and the stop test compares its norm with that of the preconditioned
// right-hand side. Returns inside the loop leave the latest x in XSOL.
void DSLUCS(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW) {
  if (!slv_start(N, B, XSOL, NNZ, IA, JA, A, TOL, ITS, ERR, IERR, RWORK, LENW, IWORK, LENIW)) return;
  const SlvUnitRhs unit(N, B, XSOL, IERR);
  B = unit.b();
  // Vectors behind the factors: r, r0, p, q, u, w, y; r = M^-1 (A x - b).
  double* base = RWORK + (IWORK[9] - 1) - 7 * N;
  double *r = base, *r0 = base + N, *p = base + 2 * N, *q = base + 3 * N, *u = base + 4 * N,
         *w = base + 5 * N, *y = base + 6 * N;
  double* x = XSOL;
  const SlvMatVec matvec = slv_frame_matvec();
  const SlvPrecSolve msolve = slv_frame_solve();

  matvec(N, x, w, NNZ, IA, JA, A);
  slv_each(N, [=](i64 i) { w[i] -= B[i]; });
  msolve(N, w, r, NNZ, IA, JA, A, RWORK, IWORK);
  msolve(N, B, y, NNZ, IA, JA, A, RWORK, IWORK);
  const double bn = slv_norm(N, y);
  ERR = slv_norm(N, r) / bn;
  if (slv_not_finite(ERR, IERR)) return;
  if (ERR <= TOL) return;
  slv_each(N, [=](i64 i) { r0[i] = r[i]; });

  // One lets the first pass through the breakdown test below; the beta formed from it is not used
  // when k is 1.
  double rho_prev = 1.0;
  for (i64 k = 1; k <= ITMAX; ++k) {
    ITS = k;
    double rho = slv_dot(N, r0, r);
    if (slv_not_finite(rho, IERR)) return;
    // This tests the divisor of beta, so a rho that vanishes in one step is caught at the start of
    // the next.
    if (std::fabs(rho_prev) < SLV_BREAK) {
      IERR = IERR_BREAK_RHO;
      return;
    }
    double beta = rho / rho_prev;
    if (k == 1) {
      slv_each(N, [=](i64 i) { u[i] = r[i]; p[i] = r[i]; });
    } else {
      slv_each(N, [=](i64 i) {
        u[i] = r[i] + beta * q[i];
        // w is free as scratch until the solve below refills it. With beta 2, r 1, q 1 and p 3: u
        // = 3, w = 7, p = 17.
        w[i] = q[i] + beta * p[i];
        p[i] = u[i] + beta * w[i];
      });
    }
    matvec(N, p, y, NNZ, IA, JA, A);
    msolve(N, y, w, NNZ, IA, JA, A, RWORK, IWORK);
    double sigma = slv_dot(N, r0, w);
    if (slv_not_finite(sigma, IERR)) return;
    if (std::fabs(sigma) < SLV_BREAK) {
      IERR = IERR_BREAK_SIGMA;
      return;
    }
    double alpha = rho / sigma;
    slv_each(N, [=](i64 i) {
      // q must be formed before w, still the preconditioned product, is overwritten with u + q.
      q[i] = u[i] - alpha * w[i];
      w[i] = u[i] + q[i];
      // Subtracted because r has the sign of A x - b.
      x[i] -= alpha * w[i];
    });
    matvec(N, w, y, NNZ, IA, JA, A);
    msolve(N, y, w, NNZ, IA, JA, A, RWORK, IWORK);
    const double s = slv_sum(N, [=](i64 i) {
      r[i] -= alpha * w[i];
      return r[i] * r[i];
    });
    ERR = std::sqrt(s) / bn;
    if (slv_not_finite(ERR, IERR)) return;
    if (ERR <= TOL) return;
    rho_prev = rho;
  }
  ITS = ITMAX + 1;
  IERR = IERR_ITMAX;
}
