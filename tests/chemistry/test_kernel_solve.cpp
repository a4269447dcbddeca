/// kernel_solve: the dense LU solve of the Newton systems (unblocked DGETF2 and DGETRS)
/// against the reference LAPACK DGESV. The oracle is the reference algorithm written out here
/// as published (DGETRF in panels of 64 columns, its recursive DGETRF2, DGETRS, and the
/// reference BLAS loops of DTRSM, DGEMM, DSCAL, IDAMAX and DLASWP that they call): the
/// unblocked solve must give its values to the bit (a zero of either sign alike), solution
/// and factors, on systems of 1 to the full 122 unknowns, with pivoting over entries of very
/// different size, ties and many zeros as the kernel's matrices have them. Where the program
/// is linked with the reference LAPACK and BLAS themselves (not another implementation
/// installed in their place), the library's DGESV must agree as well. Singular systems give
/// no step, and not-finite ones fail where the reference's solution is not finite.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <cstdio>
#include <random>
#include <utility>

#include "chemistry/kernel.hpp"

extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
            int* info);
void dtrsm_(const char*, const char*, const char*, const char*, const int*, const int*, const double*,
            const double*, const int*, double*, const int*);
}

namespace test_kernel_solve {

// ---- the reference algorithm, as published ---------------------------------------------------

constexpr i64 LD = MNMTC;

/// Column-major corner of a matrix with the leading dimension MNMTC, 1-based.
struct Ref {
  double* a;
  double& operator()(i64 i, i64 j) const { return a[(i - 1) + (j - 1) * LD]; }
  Ref at(i64 i, i64 j) const { return Ref{&(*this)(i, j)}; }
};

/// DLASWP: interchanges k1..k2 of ipiv on n columns.
void dlaswp(i64 n, Ref a, i64 k1, i64 k2, const i64* ipiv) {
  for (i64 j = 1; j <= n; ++j)
    for (i64 i = k1; i <= k2; ++i)
      if (ipiv[i - 1] != i) std::swap(a(i, j), a(ipiv[i - 1], j));
}
/// DTRSM Left, Lower, No transpose, Unit, alpha 1.
void dtrsm_llnu(i64 m, i64 n, Ref a, Ref b) {
  for (i64 j = 1; j <= n; ++j)
    for (i64 k = 1; k <= m; ++k)
      if (b(k, j) != 0.0)
        for (i64 i = k + 1; i <= m; ++i) b(i, j) = b(i, j) - b(k, j) * a(i, k);
}
/// DTRSM Left, Upper, No transpose, Non-unit, alpha 1.
void dtrsm_lunn(i64 m, i64 n, Ref a, Ref b) {
  for (i64 j = 1; j <= n; ++j)
    for (i64 k = m; k >= 1; --k)
      if (b(k, j) != 0.0) {
        b(k, j) = b(k, j) / a(k, k);
        for (i64 i = 1; i <= k - 1; ++i) b(i, j) = b(i, j) - b(k, j) * a(i, k);
      }
}
/// DGEMM No transpose, No transpose, alpha -1, beta 1: C := C - A B.
void dgemm_minus(i64 m, i64 n, i64 k, Ref a, Ref b, Ref c) {
  for (i64 j = 1; j <= n; ++j)
    for (i64 l = 1; l <= k; ++l) {
      const double temp = -1.0 * b(l, j);
      for (i64 i = 1; i <= m; ++i) c(i, j) = c(i, j) + temp * a(i, l);
    }
}
/// DGETRF2: recursive LU of an m x n corner; returns INFO.
i64 dgetrf2(i64 m, i64 n, Ref a, i64* ipiv) {
  i64 info = 0;
  if (m == 0 || n == 0) return 0;
  if (m == 1) {
    ipiv[0] = 1;
    return a(1, 1) == 0.0 ? 1 : 0;
  }
  if (n == 1) {
    const double sfmin = std::numeric_limits<double>::min();
    i64 p = 1;  // IDAMAX
    double dmax = std::fabs(a(1, 1));
    for (i64 i = 2; i <= m; ++i)
      if (std::fabs(a(i, 1)) > dmax) p = i, dmax = std::fabs(a(i, 1));
    ipiv[0] = p;
    if (a(p, 1) == 0.0) return 1;
    if (p != 1) std::swap(a(1, 1), a(p, 1));
    if (std::fabs(a(1, 1)) >= sfmin) {
      const double da = 1.0 / a(1, 1);  // DSCAL
      for (i64 i = 2; i <= m; ++i) a(i, 1) = da * a(i, 1);
    } else {
      for (i64 i = 1; i <= m - 1; ++i) a(1 + i, 1) = a(1 + i, 1) / a(1, 1);
    }
    return 0;
  }
  const i64 mn = std::min(m, n), n1 = mn / 2, n2 = n - n1;
  i64 iinfo = dgetrf2(m, n1, a, ipiv);
  if (info == 0 && iinfo > 0) info = iinfo;
  dlaswp(n2, a.at(1, n1 + 1), 1, n1, ipiv);
  dtrsm_llnu(n1, n2, a, a.at(1, n1 + 1));
  dgemm_minus(m - n1, n2, n1, a.at(n1 + 1, 1), a.at(1, n1 + 1), a.at(n1 + 1, n1 + 1));
  iinfo = dgetrf2(m - n1, n2, a.at(n1 + 1, n1 + 1), ipiv + n1);
  if (info == 0 && iinfo > 0) info = iinfo + n1;
  for (i64 i = n1 + 1; i <= mn; ++i) ipiv[i - 1] += n1;
  dlaswp(n1, a, n1 + 1, mn, ipiv);
  return info;
}
/// DGETRF (block size 64) and DGETRS of DGESV; returns INFO, x solved when 0.
i64 dgesv_ref(i64 n, Ref a, double* x) {
  constexpr i64 NB = 64;
  i64 ipiv[MNMTC];
  i64 info = 0;
  if (NB >= n) {
    info = dgetrf2(n, n, a, ipiv);
  } else {
    for (i64 j = 1; j <= n; j += NB) {
      const i64 jb = std::min(n - j + 1, NB);
      const i64 iinfo = dgetrf2(n - j + 1, jb, a.at(j, j), ipiv + (j - 1));
      if (info == 0 && iinfo > 0) info = iinfo + j - 1;
      for (i64 i = j; i <= std::min(n, j + jb - 1); ++i) ipiv[i - 1] += j - 1;
      dlaswp(j - 1, a, j, j + jb - 1, ipiv);
      if (j + jb <= n) {
        dlaswp(n - j - jb + 1, a.at(1, j + jb), j, j + jb - 1, ipiv);
        dtrsm_llnu(jb, n - j - jb + 1, a.at(j, j), a.at(j, j + jb));
        dgemm_minus(n - j - jb + 1, n - j - jb + 1, jb, a.at(j + jb, j), a.at(j, j + jb), a.at(j + jb, j + jb));
      }
    }
  }
  if (info != 0) return info;
  const Ref b{x};
  dlaswp(1, b, 1, n, ipiv);
  dtrsm_llnu(n, 1, a, b);
  dtrsm_lunn(n, 1, a, b);
  return 0;
}

/// The reference's solution: info (0 = solved), the right-hand side and the factors.
KMat ref_factors;
int reference(const KMat& mat, const KVec& rhs, i64 n, KVec& x) {
  ref_factors = mat;
  x = rhs;
  return static_cast<int>(dgesv_ref(n, Ref{ref_factors.data()}, x.data()));
}

/// True when DGESV and DTRSM come from the reference LAPACK and BLAS builds (their own
/// library folders), not from another implementation put in their place.
bool linked_with_reference() {
  Dl_info l{}, b{};
  if (!dladdr(reinterpret_cast<void*>(&dgesv_), &l) || !dladdr(reinterpret_cast<void*>(&dtrsm_), &b)) return false;
  return l.dli_fname && b.dli_fname && std::strstr(l.dli_fname, "/lapack/liblapack") &&
         std::strstr(b.dli_fname, "/blas/libblas");
}
/// The linked library's solution, as reference().
KMat lib_factors;
int library(const KMat& mat, const KVec& rhs, i64 n, KVec& x) {
  lib_factors = mat;
  x = rhs;
  const int nn = static_cast<int>(n), nrhs = 1, lda = static_cast<int>(MNMTC);
  int ipiv[MNMTC];
  int info = 0;
  dgesv_(&nn, &nrhs, lib_factors.data(), &lda, ipiv, x.data(), &nn, &info);
  return info;
}

/// The same double to the bit, but for the sign of a zero.
bool same_value(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

/// A system of n unknowns: entries of random sign spread over `decades` orders of magnitude,
/// the diagonal weak where `weak_diagonal` (every column must pivot); where `sparse`, most
/// entries off the diagonal and some of the right-hand side are zeros of either sign, as in
/// the kernel's matrices (the zeros the triangular solves pass over); with `decades` 0 small
/// integers, whose equal magnitudes test which candidate becomes the pivot.
void make_system(std::mt19937_64& rng, i64 n, double decades, bool weak_diagonal, KMat& mat, KVec& rhs,
                 bool sparse = false) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  auto zero = [&] { return u(rng) < 0 ? -0.0 : 0.0; };
  auto entry = [&] {
    return decades == 0 ? std::round(3.49 * u(rng)) : u(rng) * std::pow(10.0, decades * 0.5 * (u(rng) - 1.0));
  };
  for (i64 j = 1; j <= n; ++j)
    for (i64 i = 1; i <= n; ++i) mat(i, j) = sparse && i != j && u(rng) < 0.4 ? zero() : entry();
  if (weak_diagonal)
    for (i64 i = 1; i <= n; ++i) mat(i, i) *= 1e-9;
  for (i64 i = 1; i <= n; ++i) rhs(i) = sparse && u(rng) < -0.5 ? zero() : u(rng);
}

TEST(KernelSolve, SolutionsAreTheReferenceFactorisationsToTheBit) {
  struct Case {
    i64 n;
    double decades;
    bool weak_diagonal, sparse;
  };
  const Case cases[] = {{1, 0, false, false},   {2, 3, true, false},    {3, 0, false, false},
                        {9, 0, false, false},   {30, 0, false, false},  {80, 0, false, true},
                        {6, 8, false, false},   {7, 12, true, false},   {13, 10, false, false},
                        {20, 16, true, false},  {33, 6, false, false},  {64, 4, true, false},
                        {65, 4, false, false},  {100, 8, true, false},  {122, 3, false, false},
                        {122, 10, true, false}, {6, 6, false, true},    {11, 8, true, true},
                        {40, 6, false, true},   {90, 6, false, true},   {122, 4, true, true}};
  std::mt19937_64 rng(20240611);
  static KMat mat;
  KVec rhs{}, x{}, ref{}, lib{};
  const bool with_library = linked_with_reference();
  if (!with_library) std::printf("note: LAPACK and BLAS are not the reference builds; their DGESV is not compared\n");
  for (const Case& c : cases)
    for (int trial = 0; trial < 8; ++trial) {
      make_system(rng, c.n, c.decades, c.weak_diagonal, mat, rhs, c.sparse);
      if (reference(mat, rhs, c.n, ref) != 0) {
        ASSERT_EQ(c.decades, 0) << "n " << c.n << ": only a matrix of small integers may be singular";
        continue;
      }
      if (with_library) {
        ASSERT_EQ(library(mat, rhs, c.n, lib), 0) << c.n;
        for (i64 i = 1; i <= c.n; ++i) ASSERT_TRUE(same_value(lib(i), ref(i))) << "the library, n " << c.n;
      }
      // The solution solves the system (the oracle is not a copy of a wrong answer).
      static KMat keep;
      keep = mat;
      x = rhs;
      ASSERT_TRUE(kernel_solve(mat, x, c.n)) << c.n;
      double worst = 0, scale = 0;
      for (i64 i = 1; i <= c.n; ++i) {
        double r = -rhs(i), s = std::fabs(rhs(i));
        for (i64 j = 1; j <= c.n; ++j) r += keep(i, j) * x(j), s += std::fabs(keep(i, j) * x(j));
        worst = std::max(worst, std::fabs(r)), scale = std::max(scale, s);
      }
      EXPECT_LT(worst, 1e-9 * scale) << "n " << c.n << " trial " << trial;
      for (i64 i = 1; i <= c.n; ++i)
        ASSERT_TRUE(same_value(x(i), ref(i))) << "n " << c.n << " trial " << trial << " unknown " << i << ": "
                                             << x(i) << " against " << ref(i);
      // The factors left in the matrix too.
      for (i64 j = 1; j <= c.n; ++j)
        for (i64 i = 1; i <= c.n; ++i)
          ASSERT_TRUE(same_value(mat(i, j), ref_factors(i, j)))
              << "n " << c.n << " trial " << trial << " factor (" << i << ", " << j << "): " << mat(i, j)
              << " against " << ref_factors(i, j);
    }
}

TEST(KernelSolve, SingularSystemsGiveNoStepAndNotFiniteOnesAsTheReferenceSays) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  enum Kind { ZERO_COLUMN, ZERO_ROW, LAST_PIVOT_ZERO, INF_ENTRY, NAN_ENTRY };
  struct Case {
    i64 n;
    Kind kind;
  };
  const Case cases[] = {{1, ZERO_COLUMN},     {5, ZERO_COLUMN}, {9, ZERO_ROW},  {70, ZERO_ROW},
                        {4, LAST_PIVOT_ZERO}, {90, LAST_PIVOT_ZERO}, {1, INF_ENTRY}, {8, INF_ENTRY},
                        {8, NAN_ENTRY},       {80, NAN_ENTRY}};
  std::mt19937_64 rng(7);
  static KMat mat;
  KVec rhs{}, x{}, ref{};
  for (const Case& c : cases) {
    make_system(rng, c.n, 4, false, mat, rhs);
    const i64 k = (c.n + 1) / 2;
    switch (c.kind) {
      case ZERO_COLUMN:
        for (i64 i = 1; i <= c.n; ++i) mat(i, k) = 0.0;
        break;
      case ZERO_ROW:
        for (i64 j = 1; j <= c.n; ++j) mat(k, j) = 0.0;
        break;
      case LAST_PIVOT_ZERO:  // upper triangular without pivoting, its last diagonal entry 0
        for (i64 j = 1; j <= c.n; ++j)
          for (i64 i = j + 1; i <= c.n; ++i) mat(i, j) = 0.0;
        for (i64 i = 1; i < c.n; ++i) mat(i, i) = 1.0 + i;
        mat(c.n, c.n) = 0.0;
        break;
      case INF_ENTRY:
        mat(k, k) = inf;
        break;
      case NAN_ENTRY:
        mat(c.n, 1) = nan;
        break;
    }
    const int info = reference(mat, rhs, c.n, ref);
    bool ref_ok = info == 0;
    for (i64 i = 1; ref_ok && i <= c.n; ++i) ref_ok = std::isfinite(ref(i));
    const bool singular = c.kind == ZERO_COLUMN || c.kind == ZERO_ROW || c.kind == LAST_PIVOT_ZERO;
    if (singular) EXPECT_GT(info, 0) << "n " << c.n << " kind " << c.kind << ": the reference factored it";
    x = rhs;
    const bool ok = kernel_solve(mat, x, c.n);
    EXPECT_EQ(ok, ref_ok) << "n " << c.n << " kind " << c.kind;
    for (i64 i = 1; i <= c.n; ++i)
      if (ok)
        EXPECT_TRUE(same_value(x(i), ref(i))) << "n " << c.n << " kind " << c.kind << " unknown " << i;
      else
        EXPECT_EQ(x(i), 0.0) << "n " << c.n << " kind " << c.kind;
  }
}

TEST(KernelSolve, NoUnknownsIsNothingToSolve) {
  static KMat mat;
  KVec rhs{};
  rhs(1) = 3.0;
  EXPECT_TRUE(kernel_solve(mat, rhs, 0));
  EXPECT_EQ(rhs(1), 3.0);
}

}  // namespace test_kernel_solve
