/// Conjugate-gradient-squared driver of the solver package: CGS on the ILU(0)-preconditioned
/// system; it needs no product with the transpose.
#include <cmath>

#include "flow/solvers/solvpkg.hpp"

void DSLUCS(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW) {
  bool zero_b = false;
  if (!slv_frame(N, NNZ, IA, JA, A, B, 0, 0, RWORK, LENW, IWORK, LENIW, ITS, ERR, IERR, zero_b))
    return;
  ITS = 0;
  slv_tolerance_floor(TOL, IERR);
  if (zero_b) {
    slv_zero_solution(N, XSOL, ITS, ERR);
    return;
  }
  // Vectors behind the factors: r, r0, p, q, u, w, y; r = M^-1 (A x - b).
  double* base = RWORK + (IWORK[9] - 1) - 7 * N;
  double *r = base, *r0 = base + N, *p = base + 2 * N, *q = base + 3 * N, *u = base + 4 * N,
         *w = base + 5 * N, *y = base + 6 * N;
  double* x = XSOL;

  DCOLMV(N, x, w, NNZ, IA, JA, A);
  for (i64 i = 0; i < N; ++i) w[i] -= B[i];
  DILUSOL(N, w, r, NNZ, IA, JA, A, RWORK, IWORK);
  DILUSOL(N, B, y, NNZ, IA, JA, A, RWORK, IWORK);
  const double bn = slv_norm(N, y);
  ERR = slv_norm(N, r) / bn;
  if (slv_not_finite(ERR, IERR)) return;
  if (ERR <= TOL) return;
  for (i64 i = 0; i < N; ++i) r0[i] = r[i];

  double rho_prev = 1.0;
  for (i64 k = 1; k <= ITMAX; ++k) {
    ITS = k;
    double rho = slv_dot(N, r0, r);
    if (slv_not_finite(rho, IERR)) return;
    if (std::fabs(rho_prev) < SLV_BREAK) {
      IERR = IERR_BREAK_RHO;
      return;
    }
    double beta = rho / rho_prev;
    if (k == 1) {
      for (i64 i = 0; i < N; ++i) { u[i] = r[i]; p[i] = r[i]; }
    } else {
      for (i64 i = 0; i < N; ++i) {
        u[i] = r[i] + beta * q[i];
        w[i] = q[i] + beta * p[i];
        p[i] = u[i] + beta * w[i];
      }
    }
    DCOLMV(N, p, y, NNZ, IA, JA, A);
    DILUSOL(N, y, w, NNZ, IA, JA, A, RWORK, IWORK);
    double sigma = slv_dot(N, r0, w);
    if (slv_not_finite(sigma, IERR)) return;
    if (std::fabs(sigma) < SLV_BREAK) {
      IERR = IERR_BREAK_SIGMA;
      return;
    }
    double alpha = rho / sigma;
    for (i64 i = 0; i < N; ++i) {
      q[i] = u[i] - alpha * w[i];
      w[i] = u[i] + q[i];
      x[i] -= alpha * w[i];
    }
    DCOLMV(N, w, y, NNZ, IA, JA, A);
    DILUSOL(N, y, w, NNZ, IA, JA, A, RWORK, IWORK);
    double s = 0.0;
    for (i64 i = 0; i < N; ++i) {
      r[i] -= alpha * w[i];
      s += r[i] * r[i];
    }
    ERR = std::sqrt(s) / bn;
    if (slv_not_finite(ERR, IERR)) return;
    if (ERR <= TOL) return;
    rho_prev = rho;
  }
  ITS = ITMAX + 1;
  IERR = IERR_ITMAX;
}
