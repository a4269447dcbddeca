/// The dense solve of the kernel's Newton systems: LAPACK DGESV (LU with partial pivoting).
#include <cmath>

#include "chemistry/kernel.hpp"

extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
            int* info);
}

bool kernel_solve(KMat& mat, KVec& rhs, i64 n) {
  if (n <= 0) return true;
  const int nn = static_cast<int>(n), nrhs = 1, lda = static_cast<int>(MNMTC), ldb = nn;
  int ipiv[MNMTC];
  int info = 0;
  dgesv_(&nn, &nrhs, mat.data(), &lda, ipiv, rhs.data(), &ldb, &info);
  bool ok = info == 0;
  for (i64 i = 1; ok && i <= n; ++i) ok = std::isfinite(rhs(i));
  if (!ok)
    for (i64 i = 1; i <= n; ++i) rhs(i) = 0.0;
  return ok;
}
