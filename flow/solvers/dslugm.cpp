/// Restarted GMRES driver of the solver package: GMRES(m) on the system preconditioned from
/// the left by ILU(0), with modified Gram-Schmidt (second pass when cancellation is severe)
/// and Givens rotations on the Hessenberg matrix.
#include <cmath>

#include "flow/solvers/slvpar.hpp"
#include "flow/solvers/solvpkg.hpp"

namespace {

/// GMRES work area behind the factors (positions counted from 1 at its start).
struct GmresArea {
  double* V;    ///< Krylov basis, m + 1 vectors of N values
  double* r;    ///< residual handed to a cycle; the least-squares vector at its end (N + 1)
  double* H;    ///< Hessenberg matrix, m + 1 rows by m columns, by columns
  double* rot;  ///< rotations: c_j at 2j - 1, s_j at 2j
  double* d;    ///< residual for the next cycle
  double* w;    ///< scratch
  double* z;    ///< correction of the cycle
};

/// Orthogonalise vnew (vector l + 1) against V(i0..l), i0 = max(1, l - depth + 1); the
/// coefficients go to column l of H (leading dimension ldh); hnew is the remaining norm,
/// vnrm the norm before the orthogonalisation.
void DORTHV(double* vnew, const double* V, double* H, i64 N, i64 l, i64 ldh, i64 depth,
            double& hnew, double& vnrm) {
  vnrm = slv_norm(N, vnew);
  i64 i0 = l - depth + 1 > 1 ? l - depth + 1 : 1;
  double* hl = H + (l - 1) * ldh;  // hl[i-1] = H(i, l)
  for (i64 i = i0; i <= l; ++i) {
    const double* vi = V + (i - 1) * N;
    double h = slv_dot(N, vi, vnew);
    hl[i - 1] = h;
    slv_each(N, [=](i64 q) { vnew[q] -= h * vi[q]; });
  }
  hnew = slv_norm(N, vnew);
  if (vnrm + 0.001 * hnew != vnrm) return;
  double sumsq = 0.0;
  for (i64 i = i0; i <= l; ++i) {
    const double* vi = V + (i - 1) * N;
    double e = -slv_dot(N, vi, vnew);
    if (hl[i - 1] + 0.001 * e == hl[i - 1]) continue;
    hl[i - 1] -= e;
    slv_each(N, [=](i64 q) { vnew[q] += e * vi[q]; });
    sumsq += e * e;
  }
  if (sumsq != 0.0) {
    double t = hnew * hnew - sumsq;
    hnew = std::sqrt(t > 0.0 ? t : 0.0);
  }
}

/// Form rotation n of column n (entries H(n, n), H(n+1, n)); info = n when the new
/// diagonal entry is exactly zero.
void rotate_column(double* H, i64 ldh, i64 n, double* rot, i64& info) {
  double* hc = H + (n - 1) * ldh;
  for (i64 k = 1; k <= n - 1; ++k) {
    double c = rot[2 * k - 2], s = rot[2 * k - 1];
    double t1 = hc[k - 1], t2 = hc[k];
    hc[k - 1] = c * t1 - s * t2;
    hc[k] = s * t1 + c * t2;
  }
  double t1 = hc[n - 1], t2 = hc[n];
  double c, s;
  if (t2 == 0.0) {
    c = 1.0;
    s = 0.0;
  } else if (std::fabs(t2) >= std::fabs(t1)) {
    double t = t1 / t2;
    s = -1.0 / std::sqrt(1.0 + t * t);
    c = -s * t;
  } else {
    double t = t2 / t1;
    c = 1.0 / std::sqrt(1.0 + t * t);
    s = -c * t;
  }
  rot[2 * n - 2] = c;
  rot[2 * n - 1] = s;
  hc[n - 1] = c * t1 - s * t2;
  info = hc[n - 1] == 0.0 ? n : 0;
}

/// QR factorisation of the Hessenberg matrix by Givens rotations: job >= 2 updates it after
/// column n was added, job <= 1 factorises columns 1 to n afresh.
void DHESQR(double* H, i64 ldh, i64 n, double* rot, i64& info, i64 job) {
  if (job >= 2) {
    rotate_column(H, ldh, n, rot, info);
    return;
  }
  info = 0;
  for (i64 k = 1; k <= n; ++k) {
    i64 ik = 0;
    rotate_column(H, ldh, k, rot, ik);
    if (ik != 0) info = ik;
  }
}

/// Ends of a GMRES cycle.
enum CycleEnd : i64 {
  CYC_CONVERGED = 0,  ///< the stop test passed
  CYC_RESTART = 1,    ///< m steps made, the residual fell: restart from d
  CYC_STALLED = 2,    ///< no progress (no correction) or an invariant space short of the test
  CYC_LIMIT = 3,      ///< the iteration limit ended the cycle early (correction taken)
  CYC_NONFINITE = 4,  ///< a quantity of the cycle is not a finite number
};

/// One GMRES cycle of at most lmax (<= m) Arnoldi steps from the preconditioned residual r.
/// Returns the correction z, the steps made L and how the cycle ended.
void DGMRCYC(i64 N, i64 m, i64 lmax, i64 depth, i64 j, SlvMatVec MATVEC, SlvPrecSolve MSOLVE,
             const GmresArea& g, i64 nrmax, double bnrm, double TOL, i64 NNZ, const i64* IA,
             const i64* JA, const double* A, const double* RWORK, const i64* IWORK,
             i64& L, i64& flag, double& ERR) {
  const i64 ldh = m + 1;
  double* V = g.V;
  double *gz = g.z, *gw = g.w, *gr = g.r, *gd = g.d;
  slv_each(N, [=](i64 q) { gz[q] = 0.0; });
  L = 0;
  flag = 0;
  if (j == 0) {
    slv_each(N, [=](i64 q) { gw[q] = gr[q]; });
    MSOLVE(N, g.w, g.r, NNZ, IA, JA, A, RWORK, IWORK);
  }
  slv_each(N, [=](i64 q) { V[q] = gr[q]; });
  double beta0 = slv_norm(N, V);
  ERR = beta0 / bnrm;
  if (!std::isfinite(ERR)) {
    flag = CYC_NONFINITE;
    return;
  }
  if (ERR <= TOL) return;
  slv_each(N, [=](i64 q) { V[q] /= beta0; });
  for (i64 q = 0; q < m * ldh; ++q) g.H[q] = 0.0;
  double prod = 1.0, rho = 0.0, hnew = 0.0, vnrm = 0.0;
  bool converged = false, invariant = false;
  for (i64 l = 1; l <= lmax; ++l) {
    L = l;
    double* vl = V + (l - 1) * N;
    double* vn = V + l * N;
    MATVEC(N, vl, g.w, NNZ, IA, JA, A);
    MSOLVE(N, g.w, vn, NNZ, IA, JA, A, RWORK, IWORK);
    DORTHV(vn, V, g.H, N, l, ldh, depth, hnew, vnrm);
    if (!std::isfinite(hnew)) {
      flag = CYC_NONFINITE;
      return;
    }
    g.H[(l - 1) * ldh + l] = hnew;
    i64 info = 0;
    DHESQR(g.H, ldh, l, g.rot, info, l);
    if (info == l) {
      flag = CYC_STALLED;
      slv_each(N, [=](i64 q) { gz[q] = 0.0; });
      return;
    }
    prod *= g.rot[2 * l - 1];
    rho = std::fabs(prod * beta0);
    ERR = rho / bnrm;
    if (!std::isfinite(ERR)) {
      flag = CYC_NONFINITE;
      return;
    }
    if (ERR <= TOL) {
      converged = true;
      break;
    }
    // What is left of the new vector is rounding noise: the Krylov space holds the
    // solution as well as the arithmetic allows, and normalising the noise would carry
    // on with a meaningless basis. The least-squares correction is taken and the cycle
    // ends without having met the stop test.
    if (hnew <= 1.0e-14 * vnrm) {
      invariant = true;
      break;
    }
    if (l == lmax) break;
    const double hn = hnew;
    slv_each(N, [=](i64 q) { vn[q] /= hn; });
  }
  // The iteration limit ends the cycle before its m steps: the least-squares correction of
  // the steps made is taken (it never raises the residual) and the solve stops there.
  const bool cut = !converged && !invariant && L < m;
  if (cut) flag = CYC_LIMIT;
  if (!converged && !invariant && !cut) {
    if (rho < beta0) {
      flag = CYC_RESTART;
      if (nrmax > 0) {
        // Residual of this cycle, from the rotations: d = beta0 prod V Q^T e_{m+1}.
        slv_each(N, [=](i64 q) { gd[q] = V[q]; });
        for (i64 i = 1; i <= m - 1; ++i) {
          double c = g.rot[2 * i - 2], s = g.rot[2 * i - 1];
          const double* vi = V + i * N;
          slv_each(N, [=](i64 q) { gd[q] = s * gd[q] + c * vi[q]; });
        }
        double s = g.rot[2 * m - 1], cm = g.rot[2 * m - 2] / hnew;
        const double* vm = V + m * N;
        double f = beta0 * prod;
        slv_each(N, [=](i64 q) { gd[q] = f * (s * gd[q] + cm * vm[q]); });
      }
    } else {
      flag = CYC_STALLED;
      slv_each(N, [=](i64 q) { gz[q] = 0.0; });
      return;
    }
  }
  // Least squares with the L columns made: rotate beta0 e1, back-substitute, combine.
  double* y = g.r;
  y[0] = beta0;
  for (i64 i = 2; i <= L + 1; ++i) y[i - 1] = 0.0;
  for (i64 i = 1; i <= L; ++i) {
    double c = g.rot[2 * i - 2], s = g.rot[2 * i - 1];
    double t1 = y[i - 1], t2 = y[i];
    y[i - 1] = c * t1 - s * t2;
    y[i] = s * t1 + c * t2;
  }
  for (i64 i = L; i >= 1; --i) {
    const double* hi = g.H + (i - 1) * ldh;
    y[i - 1] /= hi[i - 1];
    for (i64 k = 1; k <= i - 1; ++k) y[k - 1] -= y[i - 1] * hi[k - 1];
  }
  slv_each(N, [=](i64 q) { gz[q] = 0.0; });
  for (i64 i = 1; i <= L; ++i) {
    const double* vi = V + (i - 1) * N;
    double yi = y[i - 1];
    slv_each(N, [=](i64 q) { gz[q] += yi * vi[q]; });
  }
  if (invariant) flag = CYC_STALLED;
}

/// GMRES driver: set-up, preconditioned right-hand side and first residual, restart cycles.
/// PARM is the parameter block IWORK(11..15).
void DGMRDRV(i64 N, const double* B, double* X, i64 NNZ, const i64* IA, const i64* JA,
             const double* A, SlvMatVec MATVEC, SlvPrecSolve MSOLVE, double& TOL, i64 ITMAX,
             i64& ITS, double& ERR, i64& IERR, i64 IUNIT, double* AREA, const i64* PARM,
             const double* RWORK, const i64* IWORK) {
  i64 m = PARM[0] < N ? PARM[0] : N;
  i64 depth = PARM[1] < m ? PARM[1] : m;
  i64 nrmax = PARM[4] == 0 ? 10 : PARM[4];
  if (TOL == 0.0) TOL = SLV_TOLMIN;
  GmresArea g;
  g.V = AREA;
  g.r = g.V + N * (m + 1);
  g.H = g.r + N + 1;
  g.rot = g.H + m * (m + 1);
  g.d = g.rot + 2 * m;
  g.w = g.d + N;
  g.z = g.w + 2 * N;  // one vector between w and z is reserved

  ITS = 0;
  i64 j = 0;
  IERR = IERR_OK;
  double *gr = g.r, *gz = g.z, *gd = g.d;
  slv_each(N, [=](i64 q) { gr[q] = B[q]; });
  // M^-1 b in place, with the arithmetic of the preconditioner solve.
  MSOLVE(N, g.r, g.r, NNZ, IA, JA, A, RWORK, IWORK);
  double bnrm = slv_norm(N, g.r);
  MATVEC(N, X, g.r, NNZ, IA, JA, A);
  slv_each(N, [=](i64 q) { gr[q] = B[q] - gr[q]; });
  for (;;) {
    // Arnoldi steps left under the iteration limit (ITMAX counts the steps of all cycles).
    const i64 left = ITMAX - ITS;
    const i64 lmax = left < m ? (left > 0 ? left : 0) : m;
    i64 L = 0, flag = 0;
    DGMRCYC(N, m, lmax, depth, j, MATVEC, MSOLVE, g, nrmax, bnrm, TOL, NNZ, IA, JA, A, RWORK,
            IWORK, L, flag, ERR);
    ITS += L;
    if (flag == CYC_NONFINITE) { IERR = IERR_NONFINITE; return; }
    slv_each(N, [=](i64 q) { X[q] += gz[q]; });
    if (flag == CYC_CONVERGED) { IERR = IERR_OK; return; }
    if (flag == CYC_STALLED) { IERR = IERR_ITMAX; return; }
    if (flag == CYC_LIMIT || ITS >= ITMAX) {
      ITS = ITMAX + 1;
      IERR = IERR_ITMAX;
      return;
    }
    ++j;
    if (j > nrmax) { IERR = IERR_WORK; return; }
    slv_each(N, [=](i64 q) { gr[q] = gd[q]; });
  }
}

}  // namespace

void DSLUGM(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
            i64 NSAVE, double& TOL, i64 ITMAX, i64& ITS, double& ERR, i64& IERR, i64 IUNIT,
            double* RWORK, i64 LENW, i64* IWORK, i64 LENIW) {
  ERR = 0.0;
  if (NSAVE <= 1) {
    IERR = IERR_INPUT;
    return;
  }
  bool zero_b = false;
  if (!slv_frame(N, NNZ, IA, JA, A, B, 20, NSAVE, RWORK, LENW, IWORK, LENIW, ITS, ERR, IERR,
                 zero_b))
    return;
  IWORK[10] = NSAVE;
  IWORK[11] = NSAVE;
  IWORK[12] = 0;
  IWORK[13] = -1;
  IWORK[14] = ITMAX / NSAVE;
  if (zero_b) {
    if (TOL == 0.0) TOL = SLV_TOLMIN;
    IERR = IERR_OK;
    slv_zero_solution(N, XSOL, ITS, ERR);
    return;
  }
  // The GMRES area starts behind LVAL, DINV and UVAL.
  i64 nu = IWORK[IWORK[3] - 1 + N] - 1;
  double* area = RWORK + (IWORK[6] - 1) + nu;
  const SlvUnitRhs unit(N, B, XSOL, IERR);
  DGMRDRV(N, unit.b(), XSOL, NNZ, IA, JA, A, slv_frame_matvec(), slv_frame_solve(), TOL, ITMAX, ITS, ERR, IERR, IUNIT, area,
          IWORK + 10, RWORK, IWORK);
  // The Arnoldi steps of all cycles together never exceed ITMAX, so a converged solve is
  // within the limit; a cycle that stalled, broke down or used up the restarts is the
  // iteration limit.
  if (IERR == IERR_WORK) IERR = IERR_ITMAX;
}
