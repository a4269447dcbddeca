/// ILU(0) factorisation and its solves: the factors reproduce A on its pattern, are exact
/// where the pattern has no fill, and the transposed solve inverts M^T.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/solvers/solvpkg.hpp"
#include "solvtest.hpp"

namespace test_dilufac {

/// A matrix converted and factorised by the driver frame, with dense copies of L, D, U.
struct Factored {
  st::Coo m;
  std::vector<i64> ia, ja, iw;
  std::vector<double> a, rw;
  std::vector<double> L, D, U;  // dense, row-major; L and U with unit diagonal
  i64 n = 0, ierr = -1;
  bool ok = false;  ///< the frame converted and factorised

  explicit Factored(const st::Coo& c) : m(c), n(c.n) {
    ia = c.ia;
    ja = c.ja;
    a = c.a;
    if (static_cast<i64>(ja.size()) < n + 2) ja.resize(static_cast<std::size_t>(n + 2));
    rw.assign(static_cast<std::size_t>(8 * n + c.nnz() + 10), 0.0);
    iw.assign(static_cast<std::size_t>(4 * n + c.nnz() + 20), 0);
    i64 its = 0;
    double err = 0.0;
    bool zero_b = false;
    std::vector<double> b(static_cast<std::size_t>(n), 1.0);
    ok = slv_frame(n, c.nnz(), ia.data(), ja.data(), a.data(), b.data(), 0, 0, rw.data(),
                   static_cast<i64>(rw.size()), iw.data(), static_cast<i64>(iw.size()), its, err,
                   ierr, zero_b);
    if (!ok) return;
    L.assign(static_cast<std::size_t>(n * n), 0.0);
    U = L;
    D.assign(static_cast<std::size_t>(n), 0.0);
    const i64 *il = &iw[iw[0] - 1], *jl = &iw[iw[1] - 1], *iu = &iw[iw[2] - 1], *ju = &iw[iw[3] - 1];
    const double *lv = &rw[iw[4] - 1], *dinv = &rw[iw[5] - 1], *uv = &rw[iw[6] - 1];
    for (i64 i = 1; i <= n; ++i) {
      L[(i - 1) * n + (i - 1)] = 1.0;
      U[(i - 1) * n + (i - 1)] = 1.0;
      D[i - 1] = 1.0 / dinv[i - 1];
      for (i64 x = il[i - 1]; x < il[i]; ++x) L[(i - 1) * n + (jl[x - 1] - 1)] += lv[x - 1];
      for (i64 x = ju[i - 1]; x < ju[i]; ++x) U[(iu[x - 1] - 1) * n + (i - 1)] += uv[x - 1];
    }
  }
  /// (L D U)(i, j), 1-based.
  double ldu(i64 i, i64 j) const {
    double s = 0.0;
    for (i64 k = 1; k <= n; ++k) s += L[(i - 1) * n + k - 1] * D[k - 1] * U[(k - 1) * n + j - 1];
    return s;
  }
  std::vector<double> sol(const std::vector<double>& r, bool transposed) const {
    std::vector<double> z(r.size());
    (transposed ? DILUSOLT : DILUSOL)(n, r.data(), z.data(), m.nnz(), ia.data(), ja.data(),
                                      a.data(), rw.data(), iw.data());
    return z;
  }
};

TEST(Dilufac, FactorsReproduceTheMatrixOnItsPattern) {
  struct Case {
    std::string name;
    st::Coo m;
  };
  std::vector<Case> cases = {
      {"block 4x4, 7-point", st::block_jacobian(st::grid3d(3, 3, 2), 4, {})},
      {"block 3x3, scaled rows", st::block_jacobian(st::grid3d(4, 3, 1), 3, {.rowscale = {1.0, 1e4, 1e-3}})},
  };
  for (auto& cs : cases) {
    Factored f(cs.m);
    auto d = st::to_dense(cs.m);
    double worst = 0.0;
    for (i64 k = 0; k < cs.m.nnz(); ++k) {
      i64 i = cs.m.ia[k], j = cs.m.ja[k];
      double aij = d[(i - 1) * f.n + (j - 1)];
      worst = std::max(worst, std::fabs(f.ldu(i, j) - aij) / (std::fabs(aij) + 1e-300 + std::fabs(d[(i - 1) * f.n + (i - 1)])));
    }
    EXPECT_LT(worst, 1e-13) << cs.name;
    // L and U keep the pattern: nothing outside it.
    for (i64 i = 1; i <= f.n; ++i)
      for (i64 j = 1; j <= f.n; ++j)
        if (d[(i - 1) * f.n + (j - 1)] == 0.0 && i != j) {
          bool in_pattern = false;
          for (i64 k = 0; k < cs.m.nnz(); ++k)
            if (cs.m.ia[k] == i && cs.m.ja[k] == j) in_pattern = true;
          if (!in_pattern) {
            EXPECT_EQ(f.L[(i - 1) * f.n + j - 1], 0.0);
            EXPECT_EQ(f.U[(i - 1) * f.n + j - 1], 0.0);
          }
        }
  }
}

TEST(Dilufac, ExactWhereThePatternHasNoFill) {
  // Tridiagonal (no fill), full 5x5 and lower triangular: M = A, so the solves are exact.
  std::vector<std::pair<std::string, st::Coo>> cases;
  {
    st::Coo t;
    t.n = 30;
    for (i64 i = 1; i <= 30; ++i) {
      t.add(i, i, 4.0 + 0.1 * i);
      if (i > 1) t.add(i, i - 1, -1.0 - 0.01 * i);
      if (i < 30) t.add(i, i + 1, -2.0 + 0.02 * i);
    }
    cases.push_back({"tridiagonal", t});
  }
  {
    st::Coo f;
    f.n = 5;
    for (i64 i = 1; i <= 5; ++i)
      for (i64 j = 1; j <= 5; ++j) f.add(i, j, i == j ? 10.0 + i : 1.0 / (i + 2.0 * j));
    cases.push_back({"full", f});
  }
  {
    st::Coo l;
    l.n = 6;
    for (i64 i = 1; i <= 6; ++i)
      for (i64 j = 1; j <= i; ++j) l.add(i, j, i == j ? 2.0 : 0.5 * (i - j));
    cases.push_back({"lower triangular", l});
  }
  for (auto& [name, m] : cases) {
    Factored f(m);
    auto r = st::test_vector(m.n, 11);
    auto d = st::to_dense(m);
    auto want = st::dense_solve(d, r);
    auto z = f.sol(r, false);
    EXPECT_LT(st::rel_diff(z, want, want), 1e-13) << name;
    std::vector<double> dt(d.size());
    for (i64 i = 0; i < m.n; ++i)
      for (i64 j = 0; j < m.n; ++j) dt[j * m.n + i] = d[i * m.n + j];
    auto wantt = st::dense_solve(dt, r);
    auto zt = f.sol(r, true);
    EXPECT_LT(st::rel_diff(zt, wantt, wantt), 1e-13) << name << " (transposed)";
  }
}

TEST(Dilufac, TransposedSolveInvertsMTransposed) {
  st::Coo m = st::block_jacobian(st::grid3d(3, 2, 2), 4, {.seed = 5});
  Factored f(m);
  auto r = st::test_vector(m.n, 2);
  auto z = f.sol(r, true);
  auto zz = f.sol(r, false);
  // M^T z = r and M zz = r with M = L D U formed densely.
  double e1 = 0.0, e2 = 0.0, rn = 0.0;
  for (i64 j = 1; j <= f.n; ++j) {
    double s1 = 0.0, s2 = 0.0;
    for (i64 i = 1; i <= f.n; ++i) {
      s1 += f.ldu(i, j) * z[i - 1];
      s2 += f.ldu(j, i) * zz[i - 1];
    }
    e1 += (s1 - r[j - 1]) * (s1 - r[j - 1]);
    e2 += (s2 - r[j - 1]) * (s2 - r[j - 1]);
    rn += r[j - 1] * r[j - 1];
  }
  EXPECT_LT(std::sqrt(e1 / rn), 1e-13);
  EXPECT_LT(std::sqrt(e2 / rn), 1e-13);
}

TEST(Dilufac, EdgeCases) {
  {
    st::Coo one;  // N = 1: both solves divide by the single value
    one.n = 1;
    one.add(1, 1, 4.0);
    Factored f(one);
    EXPECT_EQ(f.sol({3.0}, false)[0], 0.75);
    EXPECT_EQ(f.sol({3.0}, true)[0], 0.75);
  }
  {
    st::Coo dg;  // diagonal: no L, no U
    dg.n = 4;
    for (i64 i = 1; i <= 4; ++i) dg.add(i, i, 1.0 * (1 << i));
    Factored f(dg);
    EXPECT_EQ(f.iw[2] - f.iw[1], 0) << "NL";
    EXPECT_EQ(f.iw[3] - f.iw[2], 0) << "NU";
    auto z = f.sol({2.0, 4.0, 8.0, 16.0}, false);
    EXPECT_EQ(z, (std::vector<double>{1.0, 1.0, 1.0, 1.0}));
  }
  {
    st::Coo up;  // empty U column: the pivot stays the diagonal value whatever L holds
    up.n = 3;
    up.add(1, 1, 2.0);
    up.add(2, 2, 3.0);
    up.add(3, 3, 5.0);
    up.add(3, 1, 7.0);
    up.add(2, 1, 1.0);
    Factored f(up);
    EXPECT_EQ(f.D, (std::vector<double>{2.0, 3.0, 5.0}));
  }
}

/// Both numeric forms of the factorisation on one column form: the factor area
/// (LVAL, DINV, UVAL) and the returned pivot index.
struct BothForms {
  std::vector<double> rows, merges;
  i64 bad_rows = -1, bad_merges = -1;
};

BothForms factor_both(const st::Coo& c) {
  std::vector<i64> ia = c.ia, ja = c.ja;
  std::vector<double> a = c.a;
  ja.resize(std::max<std::size_t>(ja.size(), static_cast<std::size_t>(c.n + 2)));
  EXPECT_EQ(DTRI2COL(c.n, c.nnz(), ia.data(), ja.data(), a.data()), IERR_OK);
  const i64 n = c.n, off = c.nnz() - n;
  BothForms r;
  for (bool merges : {false, true}) {
    std::vector<i64> iw(static_cast<std::size_t>(4 * n + off + 8));
    std::vector<double> w(static_cast<std::size_t>(n + off), -7.0);
    i64 nl = 0;
    for (i64 col = 1; col <= n; ++col)
      for (i64 p = ja[col - 1] + 1; p < ja[col]; ++p) nl += ia[p - 1] > col;
    i64* q = iw.data();
    i64 bad = dilufac_form(n, ia.data(), ja.data(), a.data(), q, q + n + 1, w.data(),
                           w.data() + nl, q + n + 1 + nl, q + n + 1 + off, w.data() + nl + n,
                           q + 2 * n + 2 + off, q + 3 * n + 2 + off, merges);
    (merges ? r.merges : r.rows) = w;
    (merges ? r.bad_merges : r.bad_rows) = bad;
  }
  return r;
}

TEST(Dilufac, RowFormGivesTheMergeFormsFactorsExactly) {
  // The row form receives the same terms in the same order as the merge form of the
  // factorisation: the factors agree bit for bit, also where rounding is large.
  struct Case {
    std::string name;
    st::Coo m;
  };
  st::Mesh dup = st::grid3d(4, 3, 2);
  for (std::size_t k = 0, n = dup.conn.size(); k < n; k += 3) dup.conn.push_back(dup.conn[k]);
  std::vector<Case> cases = {
      {"block 4x4, 7-point", st::block_jacobian(st::grid3d(5, 4, 3), 4, {})},
      {"badly scaled rows", st::block_jacobian(st::grid3d(4, 3, 3), 4, {.seed = 2, .rowscale = {1.0, 1e4, 1e-3, 1e7}})},
      {"ill-conditioned M-matrix", st::block_jacobian(st::grid3d(6, 4, 3), 4, {.seed = 3, .accum = 1e-6, .dominance = 1.0, .mmatrix = true})},
      {"isothermal 3x3 blocks", st::block_jacobian(st::grid3d(4, 4, 2), 3, {.seed = 5, .upwind = 0.9})},
      // Repeated positions: the row form does not apply, the merge form serves both.
      {"two connections between pairs", st::block_jacobian(dup, 4, {.seed = 4})},
  };
  {
    st::Coo f;  // full and nonsymmetric: every position has fill terms
    f.n = 7;
    for (i64 i = 1; i <= 7; ++i)
      for (i64 j = 1; j <= 7; ++j) f.add(i, j, i == j ? 3.0 + i : 1.0 / (i + 2.0 * j) - 0.1 * j);
    cases.push_back({"full 7x7", f});
  }
  for (auto& cs : cases) {
    BothForms f = factor_both(cs.m);
    EXPECT_EQ(f.bad_rows, 0) << cs.name;
    EXPECT_EQ(f.bad_merges, 0) << cs.name;
    EXPECT_EQ(f.rows, f.merges) << cs.name;
  }
}

TEST(Dilufac, PivotsAreChecked) {
  // A pivot that is zero or not a finite number ends the factorisation with its index
  // (both forms), and the driver frame reports code 9 instead of iterating on infinities.
  struct Case {
    std::string name;
    st::Coo m;
    i64 bad;
  };
  std::vector<Case> cases;
  auto two = [](double a11, double a12, double a21, double a22) {
    st::Coo c;
    c.n = 2;
    c.add(1, 1, a11);
    c.add(2, 2, a22);
    c.add(1, 2, a12);
    c.add(2, 1, a21);
    return c;
  };
  cases.push_back({"zero first pivot", two(0.0, 1.0, 1.0, 1.0), 1});
  cases.push_back({"pivot that cancels to zero", two(2.0, 3.0, 4.0, 6.0), 2});
  cases.push_back({"NaN on the diagonal", two(1.0, 0.5, 0.5, std::nan("")), 2});
  cases.push_back({"NaN off the diagonal", two(1.0, std::nan(""), 0.5, 1.0), 2});
  cases.push_back({"pivot that overflows", two(1e-300, 1e300, 1e300, 1.0), 2});
  for (auto& c : cases) {
    BothForms f = factor_both(c.m);
    EXPECT_EQ(f.bad_rows, c.bad) << c.name;
    EXPECT_EQ(f.bad_merges, c.bad) << c.name;
    Factored fr(c.m);
    EXPECT_FALSE(fr.ok) << c.name;
    EXPECT_EQ(fr.ierr, IERR_PIVOT) << c.name;
  }
}

}  // namespace test_dilufac
