/// Stabilised biconjugate-gradient driver of the solver package (the flow default):
/// BiCGSTAB with ILU(0) applied to the search directions, so the carried residuals are
/// those of the unpreconditioned system.
#include <cmath>

#include "flow/solvers/blockrows.hpp"
#include "flow/solvers/slvpar.hpp"
#include "flow/solvers/solvpkg.hpp"

namespace {

/// y = A x and (w, y) (and (y, y) when yy is given): in one pass where the block-row form
/// serves the product, with the values of the separate loops.
double product_dot(SlvMatVec MATVEC, i64 N, const double* x, double* y, const double* w, double* yy, i64 NNZ,
                   const i64* IA, const i64* JA, const double* A) {
  double yw = 0.0;
  if (MATVEC == brf_matvec &&
      (yy ? brf_matvec_dot2(x, y, w, yw, *yy) : brf_matvec_dot(x, y, w, yw)))
    return yw;
  MATVEC(N, x, y, NNZ, IA, JA, A);
  if (!yy) return slv_dot(N, w, y);
  slv_sum2(
      N,
      [=](i64 i, double& a, double& b) {
        a += y[i] * w[i];
        b += y[i] * y[i];
      },
      yw, *yy);
  return yw;
}

/// BiCGSTAB iteration on the product MATVEC and the preconditioner solve MSOLVE. Vectors
/// r, r0, p, s, t, v, z of N values each. Two products and two solves per iteration; the
/// vector updates are fused into as few passes as the recurrences allow.
void DBCGSTIT(i64 N, const double* B, double* X, i64 NNZ, const i64* IA, const i64* JA,
              const double* A, SlvMatVec MATVEC, SlvPrecSolve MSOLVE, double TOL, i64 ITMAX,
              i64& ITS, double& ERR, i64& IERR, i64 IUNIT, double* r, double* r0, double* p,
              double* s, double* t, double* v, double* z, const double* RWORK,
              const i64* IWORK) {
  slv_each(N, [=](i64 i) { r[i] = B[i]; });
  double bnrm = slv_norm(N, B);
  if (bnrm < SLV_TOLMIN) bnrm = SLV_TOLMIN;
  if (slv_dot(N, X, X) != 0.0) {
    MATVEC(N, X, r, NNZ, IA, JA, A);
    slv_each(N, [=](i64 i) { r[i] = B[i] - r[i]; });
    // A start that meets the test is kept (measured against b, so that it holds for any
    // scale of b); ERR reports its estimate.
    const double rn = slv_norm(N, r);
    if (rn / bnrm <= TOL) {
      ERR = rn / bnrm;
      return;
    }
  }
  ERR = slv_norm(N, r) / bnrm;
  if (slv_not_finite(ERR, IERR)) return;
  if (ERR <= TOL) return;
  slv_each(N, [=](i64 i) { r0[i] = r[i]; });
  if (ITMAX < 1) {
    ITS = ITMAX + 1;
    IERR = IERR_ITMAX;
    return;
  }
  double rhoprev = 1.0, alpha = 1.0, omega = 1.0;
  i64 k = 1;
  ITS = 1;
  double rho = slv_dot(N, r0, r);
  for (;;) {
    if (slv_not_finite(rho, IERR)) return;
    if (std::fabs(rhoprev) < SLV_BREAK) {
      IERR = IERR_BREAK_RHO;
      return;
    }
    double beta = (rho / rhoprev) * (alpha / omega);
    if (MSOLVE == brf_solve) {
      // The block-row solve forms the direction in its forward sweep.
      brf_solve_direction(k == 1, beta, omega, r, p, v, t, z);
    } else {
      if (k == 1) {
        slv_each(N, [=](i64 i) { p[i] = r[i]; });
      } else {
        slv_each(N, [=](i64 i) {
          t[i] = p[i] - omega * v[i];
          p[i] = r[i] + beta * t[i];
        });
      }
      MSOLVE(N, p, z, NNZ, IA, JA, A, RWORK, IWORK);
    }
    double sigma = product_dot(MATVEC, N, z, v, r0, nullptr, NNZ, IA, JA, A);
    if (slv_not_finite(sigma, IERR)) return;
    if (std::fabs(sigma) < SLV_BREAK) {
      IERR = IERR_BREAK_SIGMA;
      return;
    }
    alpha = rho / sigma;
    const double ss = slv_sum(N, [=](i64 i) {
      s[i] = r[i] - alpha * v[i];
      X[i] += alpha * z[i];
      return s[i] * s[i];
    });
    ERR = std::sqrt(ss) / bnrm;
    if (slv_not_finite(ERR, IERR)) return;
    if (ERR <= TOL) return;

    MSOLVE(N, s, z, NNZ, IA, JA, A, RWORK, IWORK);
    double tt = 0.0;
    const double ts = product_dot(MATVEC, N, z, t, s, &tt, NNZ, IA, JA, A);
    if (slv_not_finite(ts, IERR) || slv_not_finite(tt, IERR)) return;
    // omega divides the next beta: a vanishing one is a breakdown like sigma's. The
    // iterate of the half-step, whose test was the last one made, is handed back.
    omega = tt == 0.0 ? 0.0 : ts / tt;
    if (slv_not_finite(omega, IERR)) return;
    if (std::fabs(omega) < SLV_BREAK) {
      IERR = IERR_BREAK_SIGMA;
      return;
    }
    // x, r, the norm of r and the next (r0, r) in one pass.
    double rr = 0.0, r0r = 0.0;
    slv_sum2(
        N,
        [=](i64 i, double& a, double& b) {
          X[i] += omega * z[i];
          r[i] = s[i] - omega * t[i];
          a += r[i] * r[i];
          b += r0[i] * r[i];
        },
        rr, r0r);
    ERR = std::sqrt(rr) / bnrm;
    if (slv_not_finite(ERR, IERR)) return;
    if (ERR <= TOL) return;
    ++k;
    rhoprev = rho;
    if (k > ITMAX) {
      ITS = ITMAX + 1;
      IERR = IERR_ITMAX;
      return;
    }
    ITS = k;
    rho = r0r;
  }
}

}  // namespace

void DLUSTB(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW) {
  if (!slv_start(N, B, XSOL, NNZ, IA, JA, A, TOL, ITS, ERR, IERR, RWORK, LENW, IWORK, LENIW)) return;
  const SlvUnitRhs unit(N, B, XSOL, IERR);
  double* base = RWORK + (IWORK[9] - 1) - 7 * N;
  DBCGSTIT(N, unit.b(), XSOL, NNZ, IA, JA, A, slv_frame_matvec(), slv_frame_solve(), TOL, ITMAX, ITS, ERR, IERR, IUNIT,
           base, base + N, base + 2 * N, base + 3 * N, base + 4 * N, base + 5 * N,
           base + 6 * N, RWORK, IWORK);
}
