/// kernel_solve: the dense LU solve of the Newton systems against the reference LAPACK DGESV
/// it reproduces (the oracle: the library routine itself, called with the same matrix and
/// right-hand side). Every solution and every factor must be the library's to the bit (a
/// zero of either sign alike), on systems of 1 to the full 122 unknowns (the library's
/// recursive and blocked factorisations), with pivoting over entries of very different size
/// and many zeros as the kernel's matrices have them; singular systems give no step, and
/// not-finite ones fail where the library's solution is not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "chemistry/kernel.hpp"

extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
            int* info);
}

namespace {

/// The library's solution: info (0 = solved), the right-hand side and the factors it leaves.
KMat lib_factors;
int reference(const KMat& mat, const KVec& rhs, i64 n, KVec& x) {
  KMat& a = lib_factors;
  a = mat;
  x = rhs;
  const int nn = static_cast<int>(n), nrhs = 1, lda = static_cast<int>(MNMTC);
  int ipiv[MNMTC];
  int info = 0;
  dgesv_(&nn, &nrhs, a.data(), &lda, ipiv, x.data(), &nn, &info);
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
  KVec rhs{}, x{}, ref{};
  for (const Case& c : cases)
    for (int trial = 0; trial < 8; ++trial) {
      make_system(rng, c.n, c.decades, c.weak_diagonal, mat, rhs, c.sparse);
      if (reference(mat, rhs, c.n, ref) != 0) {
        ASSERT_EQ(c.decades, 0) << "n " << c.n << ": only a matrix of small integers may be singular";
        continue;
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
          ASSERT_TRUE(same_value(mat(i, j), lib_factors(i, j)))
              << "n " << c.n << " trial " << trial << " factor (" << i << ", " << j << "): " << mat(i, j)
              << " against " << lib_factors(i, j);
    }
}

TEST(KernelSolve, SingularSystemsGiveNoStepAndNotFiniteOnesAsTheLibrarySays) {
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
    if (singular) EXPECT_GT(info, 0) << "n " << c.n << " kind " << c.kind << ": the library factored it";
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

}  // namespace
