/// Row operations on the flow Jacobian before an iterative solve: the Z options that give
/// every diagonal entry a non-zero value and the O options that reduce the diagonal blocks.
/// Row r of element n is its right-hand side, row r of its diagonal block and row r of
/// every lower and upper pair block; the tables of REASSN locate them among the triplets.
#include <cmath>

#include "common/dims.hpp"
#include "common/jacobian.hpp"
#include "common/version.hpp"
#include "flow/solvers/formats.hpp"
#include "flow/solvers/preproc.hpp"
#include "flow/solvers/slvpar.hpp"

namespace {

inline double& CO(i64 k) { return JACOBIAN.CO(k); }
inline double& rhs(i64 n, i64 r) { return JACOBIAN.R(DIMS.NEQ * (n - 1) + r); }
inline double& dia(i64 n, i64 r, i64 c) { return CO(isumdd(c, r, n)); }

/// Row i of element n += f times row l (pair blocks and right-hand side; the diagonal block
/// over all columns).
void row_add(i64 n, i64 i, i64 l, double f) {
  const i64 neq = DIMS.NEQ;
  rhs(n, i) += f * rhs(n, l);
  for (i64 c = 1; c <= neq; ++c) dia(n, i, c) += f * dia(n, l, c);
  for (i64 m = PREPROC.lowsum(n) + 1; m <= PREPROC.lowsum(n + 1); ++m)
    for (i64 c = 1; c <= neq; ++c) CO(isummm(m, c, i)) += f * CO(isummm(m, c, l));
  for (i64 m = PREPROC.uppsum(n) + 1; m <= PREPROC.uppsum(n + 1); ++m)
    for (i64 c = 1; c <= neq; ++c) CO(isumpp(m, c, i)) += f * CO(isumpp(m, c, l));
}

/// Right-hand side and pair blocks of row r of element n -= f times those of row p.
void row_sub_offdiag(i64 n, i64 r, i64 p, double f) {
  const i64 neq = DIMS.NEQ;
  rhs(n, r) -= f * rhs(n, p);
  for (i64 m = PREPROC.lowsum(n) + 1; m <= PREPROC.lowsum(n + 1); ++m)
    for (i64 c = 1; c <= neq; ++c) CO(isummm(m, c, r)) -= f * CO(isummm(m, c, p));
  for (i64 m = PREPROC.uppsum(n) + 1; m <= PREPROC.uppsum(n + 1); ++m)
    for (i64 c = 1; c <= neq; ++c) CO(isumpp(m, c, r)) -= f * CO(isumpp(m, c, p));
}

/// Right-hand side and pair blocks of row r of element n times f.
void row_scale_offdiag(i64 n, i64 r, double f) {
  const i64 neq = DIMS.NEQ;
  rhs(n, r) *= f;
  for (i64 m = PREPROC.lowsum(n) + 1; m <= PREPROC.lowsum(n + 1); ++m)
    for (i64 c = 1; c <= neq; ++c) CO(isummm(m, c, r)) *= f;
  for (i64 m = PREPROC.uppsum(n) + 1; m <= PREPROC.uppsum(n + 1); ++m)
    for (i64 c = 1; c <= neq; ++c) CO(isumpp(m, c, r)) *= f;
}

/// The tables describe the Jacobian now held in the triplets.
bool tables_fit() {
  return PREPROC.BUILT == 1 && PREPROC.USABLE == 1 && PREPROC.NZB == JACOBIAN.NZ &&
         PREPROC.NEQB == DIMS.NEQ;
}

void z1() {
  const i64 nz = JACOBIAN.NZ;
  const i64* irn = JACOBIAN.IRN.data();
  const i64* icn = JACOBIAN.ICN.data();
  double* co = JACOBIAN.CO.data();
  slv_each(nz, [=](i64 k) {
    if (irn[k] == icn[k] && co[k] == 0.0) co[k] = 1.0e-25;
  });
}

void z2() {
  const i64 neq = DIMS.NEQ;
  for (i64 n = 1; n <= DIMS.NELA; ++n)
    for (i64 i = 1; i <= neq; ++i) {
      if (dia(n, i, i) != 0.0) continue;
      for (i64 l = 1; l <= neq; ++l)
        if (l != i && dia(n, l, i) != 0.0) {
          row_add(n, i, l, 1.75);
          break;
        }
    }
}

/// Scale every row so that its entry of largest magnitude becomes 1: among the diagonal
/// block (whole_row false) or the whole row (true). An all-zero row is left as it is.
void normalise(bool whole_row) {
  const i64 neq = DIMS.NEQ;
  for (i64 n = 1; n <= DIMS.NELA; ++n)
    for (i64 i = 1; i <= neq; ++i) {
      double big = 0.0;
      for (i64 c = 1; c <= neq; ++c) {
        double v = dia(n, i, c);
        if (std::fabs(v) > std::fabs(big)) big = v;
        if (!whole_row) continue;
        for (i64 m = PREPROC.lowsum(n) + 1; m <= PREPROC.lowsum(n + 1); ++m) {
          v = CO(isummm(m, c, i));
          if (std::fabs(v) > std::fabs(big)) big = v;
        }
        for (i64 m = PREPROC.uppsum(n) + 1; m <= PREPROC.uppsum(n + 1); ++m) {
          v = CO(isumpp(m, c, i));
          if (std::fabs(v) > std::fabs(big)) big = v;
        }
      }
      if (big == 0.0) continue;
      double f = 1.0 / big;
      for (i64 c = 1; c <= neq; ++c) dia(n, i, c) *= f;
      row_scale_offdiag(n, i, f);
    }
}

}  // namespace

void MTRXIN(i64 option) {
  QV_VERSION(FMT_VERS_MTRXIN);
  if (option <= 1 || option > 4 || !tables_fit()) {
    z1();
    return;
  }
  if (option >= 3) normalise(option == 4);
  z2();
}

void MTRXPR(i64 option) {
  QV_VERSION(FMT_VERS_MTRXPR);
  if (option < 1 || option > 3 || !tables_fit()) return;
  const i64 neq = DIMS.NEQ;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    // Below the diagonal. A zero pivot leaves its column as it is (no row operation).
    for (i64 p = 1; p <= neq - 1; ++p) {
      const double app = dia(n, p, p);
      if (app == 0.0) continue;
      for (i64 r = p + 1; r <= neq; ++r) {
        double f = dia(n, r, p) / app;
        row_sub_offdiag(n, r, p, f);
        for (i64 c = 1; c <= neq; ++c)
          if (c != p) dia(n, r, c) -= f * dia(n, p, c);
      }
      for (i64 r = p + 1; r <= neq; ++r) dia(n, r, p) = 0.0;
    }
    if (option >= 2) {
      for (i64 p = neq; p >= 2; --p) {
        const double app = dia(n, p, p);
        if (app == 0.0) continue;
        for (i64 r = p - 1; r >= 1; --r) {
          double f = dia(n, r, p) / app;
          row_sub_offdiag(n, r, p, f);
          for (i64 c = 1; c <= neq; ++c)
            if (c != p) dia(n, r, c) -= f * dia(n, p, c);
        }
        for (i64 r = 1; r <= p - 1; ++r) dia(n, r, p) = 0.0;
      }
    }
    if (option == 3) {
      for (i64 r = 1; r <= neq; ++r) {
        const double arr = dia(n, r, r);
        if (arr == 0.0) continue;
        double d = -1.0 / arr;
        for (i64 c = 1; c <= neq; ++c)
          if (c != r) dia(n, r, c) *= d;
        dia(n, r, r) = -1.0;
        row_scale_offdiag(n, r, d);
      }
    }
  }
}
