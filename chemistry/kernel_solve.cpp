/// The dense solve of the kernel's Newton systems: LU with partial pivoting by LAPACK's
/// unblocked DGETF2 and the two triangular solves of DGETRS. This is DGESV without its
/// blocking: for the kernel's systems of some 5 to 20 unknowns DGETRF's block-size queries and
/// its recursion into level-3 kernels for a few columns at a time cost a third of the Newton
/// iteration. The unblocked factorisation gives every entry its updates a - l u one at a time
/// in the order of the pivots, as the blocked and recursive forms do, so the factors and the
/// solution are DGESV's.
#include <cmath>

#include "chemistry/kernel.hpp"

extern "C" {
void dgetf2_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda, const int* ipiv,
             double* b, const int* ldb, int* info, std::size_t trans_len);
}

bool kernel_solve(KMat& mat, KVec& rhs, i64 n) {
  if (n <= 0) return true;
  const int nn = static_cast<int>(n), nrhs = 1, lda = static_cast<int>(MNMTC), ldb = nn;
  int ipiv[MNMTC];
  int info = 0;
  dgetf2_(&nn, &nn, mat.data(), &lda, ipiv, &info);
  bool ok = info == 0;
  if (ok) dgetrs_("N", &nn, &nrhs, mat.data(), &lda, ipiv, rhs.data(), &ldb, &info, 1);
  for (i64 i = 1; ok && i <= n; ++i) ok = std::isfinite(rhs(i));
  if (!ok)
    for (i64 i = 1; i <= n; ++i) rhs(i) = 0.0;
  return ok;
}
