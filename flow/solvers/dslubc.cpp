/// Biconjugate-gradient driver of the solver package: BiCG with the ILU(0) preconditioner
/// on the residual and its transpose on a shadow residual.
#include <cmath>

#include "flow/solvers/slvpar.hpp"
#include "flow/solvers/solvpkg.hpp"

void DSLUBC(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW) {
  if (!slv_start(N, B, XSOL, NNZ, IA, JA, A, TOL, ITS, ERR, IERR, RWORK, LENW, IWORK, LENIW)) return;
  const SlvUnitRhs unit(N, B, XSOL, IERR);
  B = unit.b();
  // Vectors behind the factors: r, z, p, rt, zt, pt (a seventh is reserved).
  double* base = RWORK + (IWORK[9] - 1) - 7 * N;
  double *r = base, *z = base + N, *p = base + 2 * N, *rt = base + 3 * N, *zt = base + 4 * N,
         *pt = base + 5 * N;
  double* x = XSOL;
  const SlvMatVec matvec = slv_frame_matvec();
  const SlvPrecSolve msolve = slv_frame_solve();

  matvec(N, x, r, NNZ, IA, JA, A);
  slv_each(N, [=](i64 i) {
    r[i] = B[i] - r[i];
    rt[i] = r[i];
  });
  msolve(N, r, z, NNZ, IA, JA, A, RWORK, IWORK);
  DILUSOLT(N, rt, zt, NNZ, IA, JA, A, RWORK, IWORK);
  const double bn = slv_norm(N, B);
  ERR = slv_norm(N, r) / bn;
  if (slv_not_finite(ERR, IERR)) return;
  if (ERR <= TOL) return;

  double rho_prev = 1.0;
  for (i64 k = 1; k <= ITMAX; ++k) {
    ITS = k;
    double rho = slv_dot(N, z, rt);
    if (slv_not_finite(rho, IERR)) return;
    if (std::fabs(rho) <= SLV_BREAK) {
      IERR = IERR_BREAK_RHO;
      return;
    }
    if (k == 1) {
      slv_each(N, [=](i64 i) { p[i] = z[i]; pt[i] = zt[i]; });
    } else {
      double beta = rho / rho_prev;
      slv_each(N, [=](i64 i) {
        p[i] = z[i] + beta * p[i];
        pt[i] = zt[i] + beta * pt[i];
      });
    }
    rho_prev = rho;
    matvec(N, p, z, NNZ, IA, JA, A);
    double sigma = slv_dot(N, pt, z);
    if (slv_not_finite(sigma, IERR)) return;
    if (std::fabs(sigma) <= SLV_BREAK) {
      IERR = IERR_BREAK_SIGMA;
      return;
    }
    double alpha = rho / sigma;
    // ||r||, taken in the update pass (the solves leave r as it is)
    const double rr = slv_sum(N, [=](i64 i) {
      x[i] += alpha * p[i];
      r[i] -= alpha * z[i];
      return r[i] * r[i];
    });
    DCOLMTV(N, pt, zt, NNZ, IA, JA, A);
    slv_each(N, [=](i64 i) { rt[i] -= alpha * zt[i]; });
    msolve(N, r, z, NNZ, IA, JA, A, RWORK, IWORK);
    DILUSOLT(N, rt, zt, NNZ, IA, JA, A, RWORK, IWORK);
    ERR = std::sqrt(rr) / bn;
    if (slv_not_finite(ERR, IERR)) return;
    if (ERR <= TOL) return;
  }
  ITS = ITMAX + 1;
  IERR = IERR_ITMAX;
}
