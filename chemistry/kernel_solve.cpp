/// The dense solve of the kernel's Newton systems: LU with partial pivoting and the two
/// triangular solves, with the values of the reference LAPACK DGESV. Written out here because
/// for the kernel's systems of some 5 to 20 unknowns the library's call overhead (argument
/// checks, block-size queries, the recursion into level-3 kernels for a few columns) cost a
/// third of the Newton iteration; and the chemistry's results no longer depend on which
/// LAPACK and BLAS the machine has installed under the standard names.
///
/// The library factors by recursive halving of the columns (in panels of 64 columns beyond
/// 64), yet every entry receives its updates a - l u one at a time in the order of the pivots,
/// as in this elimination column by column; the pivot is the first entry of largest
/// magnitude, and a column is scaled by the reciprocal of its pivot unless that is below the
/// smallest normal number. So every nonzero entry of the factors and of the solution is the
/// library's to the bit. A zero may differ in its sign where the library passes over a zero
/// u in its triangular solves: no later operation of the kernel can tell the two zeros
/// apart. The matrix is column-major with the leading dimension MNMTC.
#include <cmath>
#include <utility>

#include "chemistry/kernel.hpp"

namespace {

constexpr i64 LDA = MNMTC;
constexpr double SFMIN = 2.2250738585072014e-308;  ///< smallest safe reciprocal pivot

}  // namespace

bool kernel_solve(KMat& mat, KVec& rhs, i64 n) {
  if (n <= 0) return true;
  // Entry (i, j) of the matrix is col(j)[i - 1]; unknown i is x[i - 1].
  double* const a = mat.data();
  auto col = [a](i64 j) { return a + (j - 1) * LDA; };
  i64 ipiv[MNMTC];
  bool ok = true;
  for (i64 k = 1; k <= n && ok; ++k) {
    double* const ck = col(k);
    i64 p = k;
    double amax = std::fabs(ck[k - 1]);
    for (i64 i = k + 1; i <= n; ++i)
      if (std::fabs(ck[i - 1]) > amax) p = i, amax = std::fabs(ck[i - 1]);
    ipiv[k - 1] = p;
    if (ck[p - 1] == 0.0) {
      ok = false;  // singular: no solve
      break;
    }
    if (p != k)
      for (i64 j = 1; j <= n; ++j) std::swap(col(j)[k - 1], col(j)[p - 1]);
    const double piv = ck[k - 1];
    if (std::fabs(piv) >= SFMIN) {
      const double r = 1.0 / piv;
      for (i64 i = k; i < n; ++i) ck[i] *= r;
    } else {
      for (i64 i = k; i < n; ++i) ck[i] /= piv;
    }
    for (i64 j = k + 1; j <= n; ++j) {
      double* const cj = col(j);
      const double u = cj[k - 1];
      for (i64 i = k; i < n; ++i) cj[i] -= ck[i] * u;
    }
  }
  if (ok) {
    double* const x = rhs.data();
    for (i64 i = 1; i <= n; ++i)
      if (ipiv[i - 1] != i) std::swap(x[i - 1], x[ipiv[i - 1] - 1]);
    for (i64 k = 1; k <= n; ++k) {
      const double xk = x[k - 1];
      if (xk == 0.0) continue;
      const double* const ck = col(k);
      for (i64 i = k; i < n; ++i) x[i] -= xk * ck[i];
    }
    for (i64 k = n; k >= 1; --k) {
      if (x[k - 1] == 0.0) continue;
      const double* const ck = col(k);
      x[k - 1] /= ck[k - 1];
      const double xk = x[k - 1];
      for (i64 i = 0; i < k - 1; ++i) x[i] -= xk * ck[i];
    }
  }
  for (i64 i = 1; ok && i <= n; ++i) ok = std::isfinite(rhs(i));
  if (!ok)
    for (i64 i = 1; i <= n; ++i) rhs(i) = 0.0;
  return ok;
}
