/// The block-row form of the solver package and its vector loops on several threads: the
/// factors, products and preconditioner solves are those of the column-form routines bit
/// for bit, the sums those of fixed blocks, and every driver gives the same solution, step
/// count, estimate and work arrays on any number of threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "driver.hpp"
#include "common/team.hpp"
#include "flow/solvers/blockrows.hpp"
#include "flow/solvers/slvpar.hpp"
#include "flow/solvers/solvpkg.hpp"
#include "solvtest.hpp"

namespace test_blockrows {

/// Thread counts the tests compare; the first is one thread.
constexpr int THREADS[] = {1, 2, 5, 8};

/// Sets the team size for a scope.
struct Team {
  int old = omp_get_max_threads();
  explicit Team(int n) { omp_set_num_threads(n); }
  ~Team() { omp_set_num_threads(old); }
};

/// A matrix in column form with the factors of DILUFAC's row form in DILUFAC's layout.
struct ColumnForm {
  i64 n = 0, nnz = 0, nl = 0, bad = -1;
  std::vector<i64> ia, ja, iw;  // iw: IL, JL, IU, JU, NROW, NCOL
  std::vector<double> a, rw;    // rw: LVAL, DINV, UVAL
  i64 *il{}, *jl{}, *iu{}, *ju{}, *nrow{}, *ncol{};
  double *lv{}, *dinv{}, *uv{};

  explicit ColumnForm(const st::Coo& c) : n(c.n), nnz(c.nnz()), ia(c.ia), ja(c.ja), a(c.a) {
    ja.resize(std::max<std::size_t>(ja.size(), static_cast<std::size_t>(n + 2)));
    EXPECT_EQ(DTRI2COL(n, nnz, ia.data(), ja.data(), a.data()), IERR_OK);
    for (i64 col = 1; col <= n; ++col)
      for (i64 p = ja[col - 1] + 1; p < ja[col]; ++p) nl += ia[p - 1] > col;
    const i64 off = nnz - n;
    iw.assign(static_cast<std::size_t>(4 * n + off + 8), -3);
    rw.assign(static_cast<std::size_t>(n + off), -7.0);
    il = iw.data();
    jl = il + n + 1;
    iu = jl + nl;
    ju = il + n + 1 + off;
    nrow = ju + n + 1;
    ncol = nrow + n;
    lv = rw.data();
    dinv = lv + nl;
    uv = dinv + n;
  }
  /// The factors of the block-row form, written in this layout.
  void take_block_row_factors() { brf_export(il, jl, lv, dinv, iu, ju, uv, nrow, ncol); }
  i64 factor_by_dilufac() {
    return bad = dilufac_form(n, ia.data(), ja.data(), a.data(), il, jl, lv, dinv, iu, ju, uv, nrow, ncol,
                              false);
  }
};

/// The cases: Jacobian-like block matrices of 4, 3, 2 equations per element, one equation
/// per element, a grid with extra irregular connections, and badly scaled rows. Each has
/// enough block rows for the team to share the work.
struct Case {
  std::string name;
  st::Coo m;
  i64 b;  ///< the block size the form should find
};
std::vector<Case> cases() {
  st::Mesh irregular = st::grid3d(9, 8, 5);
  for (i64 k = 1; k + 37 <= irregular.nel; k += 5) irregular.conn.push_back({k, k + 37});
  return {
      {"4 equations, 7-point", st::block_jacobian(st::grid3d(9, 8, 7), 4, {}), 4},
      {"3 equations, upwind", st::block_jacobian(st::grid3d(10, 8, 5), 3, {.seed = 5, .upwind = 0.9}), 3},
      {"2 equations", st::block_jacobian(st::grid3d(12, 9, 4), 2, {.seed = 6}), 2},
      {"1 equation", st::block_jacobian(st::grid3d(16, 12, 6), 1, {.seed = 7}), 1},
      {"irregular connections", st::block_jacobian(irregular, 4, {.seed = 8}), 4},
      {"badly scaled rows",
       st::block_jacobian(st::grid3d(8, 8, 6), 4, {.seed = 2, .rowscale = {1.0, 1e4, 1e-3, 1e7}}), 4},
  };
}

TEST(BlockRows, FactorsProductsAndSolvesAreThoseOfTheColumnForm) {
  for (const Case& cs : cases()) {
    ColumnForm ref(cs.m);
    ASSERT_EQ(ref.factor_by_dilufac(), 0) << cs.name;
    const auto x = st::test_vector(ref.n, 3);
    std::vector<double> y_ref(x.size()), z_ref(x.size());
    DCOLMV(ref.n, x.data(), y_ref.data(), ref.nnz, ref.ia.data(), ref.ja.data(), ref.a.data());
    // DILUSOL reads the factors through the frame's pointers; the test builds them.
    std::vector<i64> ptr(10, 0);
    std::vector<i64> iwork = ref.iw;
    iwork.insert(iwork.begin(), ptr.begin(), ptr.end());
    const i64 off = ref.nnz - ref.n;
    iwork[0] = 11;
    iwork[1] = ref.n + 12;
    iwork[2] = ref.n + ref.nl + 12;
    iwork[3] = ref.n + off + 12;
    iwork[4] = 1;
    iwork[5] = ref.nl + 1;
    iwork[6] = ref.nl + ref.n + 1;
    DILUSOL(ref.n, x.data(), z_ref.data(), ref.nnz, ref.ia.data(), ref.ja.data(), ref.a.data(), ref.rw.data(),
            iwork.data());
    for (int t : THREADS) {
      Team team(t);
      const std::string what = cs.name + ", " + std::to_string(t) + " threads";
      slv_forget_pattern();
      ASSERT_TRUE(brf_prepare(ref.n, ref.nnz, ref.ia.data(), ref.ja.data(), ref.a.data(), false)) << what;
      i64 b = 0, np = 0;
      brf_shape(b, np);
      EXPECT_EQ(b, cs.b) << what;
      EXPECT_EQ(np, 1) << what;
      ASSERT_EQ(brf_factor(), 0) << what;
      ColumnForm got(cs.m);
      got.take_block_row_factors();
      EXPECT_EQ(got.iw, ref.iw) << what << ": IL, JL, IU, JU, NROW, NCOL";
      EXPECT_EQ(got.rw, ref.rw) << what << ": LVAL, DINV, UVAL";
      std::vector<double> y(x.size()), z(x.size());
      brf_matvec(ref.n, x.data(), y.data(), 0, nullptr, nullptr, nullptr);
      EXPECT_EQ(y, y_ref) << what << ": product";
      brf_solve(ref.n, x.data(), z.data(), 0, nullptr, nullptr, nullptr, nullptr, nullptr);
      EXPECT_EQ(z, z_ref) << what << ": solve";
      std::vector<double> w = x;  // in place, as GMRES takes it
      brf_solve(ref.n, w.data(), w.data(), 0, nullptr, nullptr, nullptr, nullptr, nullptr);
      EXPECT_EQ(w, z_ref) << what << ": solve in place";
      // The values of another matrix of the same pattern take the kept structure.
      st::Coo other = cs.m;
      for (double& v : other.a) v *= 1.5;
      ColumnForm ref2(other);
      ASSERT_EQ(ref2.factor_by_dilufac(), 0);
      ASSERT_TRUE(brf_prepare(ref2.n, ref2.nnz, ref2.ia.data(), ref2.ja.data(), ref2.a.data(), true)) << what;
      ASSERT_EQ(brf_factor(), 0);
      ColumnForm got2(other);
      got2.take_block_row_factors();
      EXPECT_EQ(got2.rw, ref2.rw) << what << ": values of the same pattern";
    }
  }
  slv_forget_pattern();
}

TEST(BlockRows, MatricesThatDoNotSuitTakeTheColumnForm) {
  // Repeated positions (two connections joining one pair) are refused; a block with an
  // entry missing makes the form fall back to single rows, which stay exact.
  st::Mesh dup = st::grid3d(8, 6, 6);
  for (std::size_t k = 0, n = dup.conn.size(); k < n; k += 3) dup.conn.push_back(dup.conn[k]);
  ColumnForm rep(st::block_jacobian(dup, 4, {.seed = 4}));
  slv_forget_pattern();
  EXPECT_FALSE(brf_prepare(rep.n, rep.nnz, rep.ia.data(), rep.ja.data(), rep.a.data(), false));
  // A column that repeats one row until it holds more entries than the matrix has rows.
  st::Coo many = st::block_jacobian(st::grid3d(8, 6, 6), 4, {.seed = 4});
  for (i64 k = 0; k <= 2 * many.n; ++k) many.add(5, 1, 1e-3);
  ColumnForm longcol(many);
  slv_forget_pattern();
  EXPECT_FALSE(
      brf_prepare(longcol.n, longcol.nnz, longcol.ia.data(), longcol.ja.data(), longcol.a.data(), false));

  st::Coo gap = st::block_jacobian(st::grid3d(8, 6, 6), 4, {.seed = 9});
  for (i64 k = 0; k < gap.nnz(); ++k)
    if (gap.ia[k] == 1000 && gap.ja[k] != 1000 && (gap.ja[k] - 1) / 4 != (1000 - 1) / 4) {
      gap.ia.erase(gap.ia.begin() + k);
      gap.ja.erase(gap.ja.begin() + k);
      gap.a.erase(gap.a.begin() + k);
      break;
    }
  ColumnForm ref(gap);
  ASSERT_EQ(ref.factor_by_dilufac(), 0);
  for (int t : THREADS) {
    Team team(t);
    slv_forget_pattern();
    ASSERT_TRUE(brf_prepare(ref.n, ref.nnz, ref.ia.data(), ref.ja.data(), ref.a.data(), false));
    i64 b = 0, np = 0;
    brf_shape(b, np);
    EXPECT_EQ(b, 1);
    ASSERT_EQ(brf_factor(), 0);
    ColumnForm got(gap);
    got.take_block_row_factors();
    EXPECT_EQ(got.rw, ref.rw) << t << " threads";
  }
  slv_forget_pattern();
}

TEST(BlockRows, FirstBadPivotOnAnyNumberOfThreads) {
  // Not-a-number on the diagonal of two rows in different levels: the factorisation names
  // the first of them, as DILUFAC does, whatever thread meets which first.
  st::Coo m = st::block_jacobian(st::grid3d(9, 8, 7), 4, {.seed = 12});
  for (i64 k = 0; k < m.nnz(); ++k)
    if (m.ia[k] == m.ja[k] && (m.ia[k] == 1203 || m.ia[k] == 1802)) m.a[k] = std::nan("");
  ColumnForm ref(m);
  ASSERT_EQ(ref.factor_by_dilufac(), 1203);
  for (int t : THREADS) {
    Team team(t);
    slv_forget_pattern();
    ASSERT_TRUE(brf_prepare(ref.n, ref.nnz, ref.ia.data(), ref.ja.data(), ref.a.data(), false));
    EXPECT_EQ(brf_factor(), 1203) << t << " threads";
  }
  slv_forget_pattern();
}

/// The parts of nb block rows as the form cuts them: the part of each block row.
std::vector<i64> part_of_rows(i64 nb) {
  const i64 np = std::clamp<i64>(nb / BRF_PART_ROWS, 1, BRF_MAX_PARTS);
  std::vector<i64> part(static_cast<std::size_t>(nb));
  for (i64 p = 0; p < np; ++p)
    for (i64 I = nb * p / np; I < nb * (p + 1) / np; ++I) part[static_cast<std::size_t>(I)] = p;
  return part;
}

TEST(BlockRows, LargeMatricesAreFactorisedInIndependentParts) {
  // The factors of a matrix of several parts are DILUFAC's factors of the same matrix with
  // the blocks between two parts set to 0 (same pattern): no coupling between parts reaches
  // the preconditioner, and within a part nothing is lost. Bit for bit on any team.
  const i64 b = 3;
  const st::Coo m = st::block_jacobian(st::grid3d(30, 20, 12), b, {.seed = 41, .upwind = 0.7});
  const i64 nb = m.n / b;
  const std::vector<i64> part = part_of_rows(nb);
  ASSERT_EQ(part.back(), 1) << "two parts expected";
  st::Coo cut = m;
  i64 dropped = 0;
  for (i64 k = 0; k < cut.nnz(); ++k)
    if (part[static_cast<std::size_t>((cut.ia[k] - 1) / b)] != part[static_cast<std::size_t>((cut.ja[k] - 1) / b)]) {
      cut.a[k] = 0.0;
      ++dropped;
    }
  ASSERT_GT(dropped, 0);
  ColumnForm ref(cut);
  ASSERT_EQ(ref.factor_by_dilufac(), 0);
  std::vector<i64> iwork(10, 0);
  iwork.insert(iwork.end(), ref.iw.begin(), ref.iw.end());
  iwork[0] = 11;
  iwork[1] = ref.n + 12;
  iwork[2] = ref.n + ref.nl + 12;
  iwork[3] = ref.n + (ref.nnz - ref.n) + 12;
  iwork[4] = 1;
  iwork[5] = ref.nl + 1;
  iwork[6] = ref.nl + ref.n + 1;
  const auto x = st::test_vector(ref.n, 42);
  std::vector<double> z_ref(x.size()), y_ref(x.size());
  DILUSOL(ref.n, x.data(), z_ref.data(), ref.nnz, ref.ia.data(), ref.ja.data(), ref.a.data(), ref.rw.data(),
          iwork.data());
  ColumnForm full(m);  // the product takes every block
  DCOLMV(full.n, x.data(), y_ref.data(), full.nnz, full.ia.data(), full.ja.data(), full.a.data());
  for (int t : THREADS) {
    Team team(t);
    const std::string what = std::to_string(t) + " threads";
    slv_forget_pattern();
    ASSERT_TRUE(brf_prepare(full.n, full.nnz, full.ia.data(), full.ja.data(), full.a.data(), false)) << what;
    i64 bs = 0, np = 0;
    brf_shape(bs, np);
    EXPECT_EQ(bs, b) << what;
    EXPECT_EQ(np, 2) << what;
    ASSERT_EQ(brf_factor(), 0) << what;
    ColumnForm got(m);
    got.take_block_row_factors();
    EXPECT_EQ(got.iw, ref.iw) << what << ": IL, JL, IU, JU, NROW, NCOL";
    EXPECT_EQ(got.rw, ref.rw) << what << ": LVAL, DINV, UVAL";
    std::vector<double> y(x.size()), z(x.size());
    brf_matvec(full.n, x.data(), y.data(), 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(y, y_ref) << what << ": product";
    brf_solve(full.n, x.data(), z.data(), 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(z, z_ref) << what << ": solve";
  }
  // A bad pivot in each part: the one of the first part is reported, whichever thread
  // meets its own first.
  st::Coo bad = m;
  const i64 late_in_first = b * (nb / 2 - 3) + 2, early_in_second = b * (nb / 2 + 1) + 1;
  for (i64 k = 0; k < bad.nnz(); ++k)
    if (bad.ia[k] == bad.ja[k] && (bad.ia[k] == late_in_first || bad.ia[k] == early_in_second))
      bad.a[k] = std::nan("");
  ColumnForm nan(bad);
  for (int t : THREADS) {
    Team team(t);
    slv_forget_pattern();
    ASSERT_TRUE(brf_prepare(nan.n, nan.nnz, nan.ia.data(), nan.ja.data(), nan.a.data(), false));
    EXPECT_EQ(brf_factor(), late_in_first) << t << " threads";
  }
  slv_forget_pattern();
}

/// The sum of f(i), i = 0..n-1, formed in fixed blocks of SLV_RBLOCK values.
template <class F>
double blocked_sum(i64 n, F f) {
  double t = 0.0;
  for (i64 b0 = 0; b0 < n; b0 += SLV_RBLOCK) {
    double s = 0.0;
    for (i64 i = b0; i < std::min(n, b0 + SLV_RBLOCK); ++i) s += f(i);
    t += s;
  }
  return t;
}

/// BiCGSTAB from x = 0 step by step, one vector loop per step, on DCOLMV and DILUSOL with
/// the given factors (ref, in DILUFAC's layout) and fixed-block sums: the iteration the
/// driver must reproduce on the block-row form, where it forms the direction in the solve's
/// forward sweep and the inner products of v and t in the products.
st::Run plain_bicgstab(const ColumnForm& full, const ColumnForm& ref, const std::vector<double>& b, double tol,
                       i64 itmax) {
  const i64 n = full.n;
  std::vector<i64> iwork(10, 0);
  iwork.insert(iwork.end(), ref.iw.begin(), ref.iw.end());
  iwork[0] = 11;
  iwork[1] = n + 12;
  iwork[2] = n + ref.nl + 12;
  iwork[3] = n + (ref.nnz - n) + 12;
  iwork[4] = 1;
  iwork[5] = ref.nl + 1;
  iwork[6] = ref.nl + n + 1;
  auto solve = [&](const std::vector<double>& w, std::vector<double>& y) {
    DILUSOL(n, w.data(), y.data(), ref.nnz, ref.ia.data(), ref.ja.data(), ref.a.data(), ref.rw.data(), iwork.data());
  };
  auto product = [&](const std::vector<double>& w, std::vector<double>& y) {
    DCOLMV(n, w.data(), y.data(), full.nnz, full.ia.data(), full.ja.data(), full.a.data());
  };
  auto dot = [n](const std::vector<double>& u, const std::vector<double>& w) {
    return blocked_sum(n, [&](i64 i) { return u[i] * w[i]; });
  };
  const std::size_t un = static_cast<std::size_t>(n);
  std::vector<double> x(un, 0.0), r = b, r0, p(un), s(un), t(un), v(un), z(un);
  st::Run out;
  out.ierr = IERR_OK;
  const double bnrm = std::max(std::sqrt(dot(b, b)), SLV_TOLMIN);
  out.err = std::sqrt(dot(r, r)) / bnrm;
  r0 = r;
  double rhoprev = 1.0, alpha = 1.0, omega = 1.0, rho = dot(r0, r);
  for (i64 k = 1;; ++k) {
    out.its = k;
    const double beta = (rho / rhoprev) * (alpha / omega);
    for (std::size_t i = 0; i < un; ++i) {
      if (k == 1) {
        p[i] = r[i];
      } else {
        t[i] = p[i] - omega * v[i];
        p[i] = r[i] + beta * t[i];
      }
    }
    solve(p, z);
    product(z, v);
    alpha = rho / dot(r0, v);
    for (std::size_t i = 0; i < un; ++i) s[i] = r[i] - alpha * v[i];
    for (std::size_t i = 0; i < un; ++i) x[i] += alpha * z[i];
    out.err = std::sqrt(dot(s, s)) / bnrm;
    if (out.err <= tol) break;
    solve(s, z);
    product(z, t);
    omega = dot(t, s) / dot(t, t);
    for (std::size_t i = 0; i < un; ++i) x[i] += omega * z[i];
    for (std::size_t i = 0; i < un; ++i) r[i] = s[i] - omega * t[i];
    out.err = std::sqrt(dot(r, r)) / bnrm;
    if (out.err <= tol) break;
    if (k == itmax) {
      out.its = itmax + 1;
      out.ierr = IERR_ITMAX;
      break;
    }
    rhoprev = rho;
    rho = dot(r0, r);
  }
  out.x = x;
  return out;
}

TEST(BlockRows, BicgstabOnTheBlockRowsIsThePlainIteration) {
  // Three and four equations per element, factors in several parts, vectors long enough for
  // the team; with three, blocks of the sums begin inside a block row. b is at unit scale,
  // so the driver's scaling leaves it as it is. A tolerance met within the limit, and one
  // that is not.
  struct Grid {
    i64 nx, ny, nz, b;
  };
  for (Grid g : {Grid{30, 24, 16, 3}, Grid{24, 24, 16, 4}}) {
    const st::Coo m = st::block_jacobian(st::grid3d(g.nx, g.ny, g.nz), g.b,
                                         {.seed = 51, .accum = 1e-3, .dominance = 1.0, .upwind = 0.8});
    ASSERT_GE(m.n, 2 * TEAM_GRAIN_VECTOR);
    const i64 nb = m.n / g.b;
    const std::vector<i64> part = part_of_rows(nb);
    ASSERT_GE(part.back(), 1) << "several parts expected";
    st::Coo cut = m;
    for (i64 k = 0; k < cut.nnz(); ++k)
      if (part[static_cast<std::size_t>((cut.ia[k] - 1) / g.b)] != part[static_cast<std::size_t>((cut.ja[k] - 1) / g.b)])
        cut.a[k] = 0.0;
    ColumnForm ref(cut), full(m);
    ASSERT_EQ(ref.factor_by_dilufac(), 0);
    std::vector<double> b = st::test_vector(m.n, 52);
    double big = 0.0;
    for (double x : b) big = std::max(big, std::fabs(x));
    for (double& x : b) x *= 0.75 / big;
    for (i64 itmax : {i64{400}, i64{5}}) {
      const st::Run want = plain_bicgstab(full, ref, b, 1e-10, itmax);
      ASSERT_EQ(want.ierr, itmax == 5 ? IERR_ITMAX : IERR_OK);
      for (int t : THREADS) {
        Team team(t);
        const std::string what = std::to_string(g.b) + " equations, limit " + std::to_string(itmax) + ", " +
                                 std::to_string(t) + " threads";
        slv_forget_pattern();
        const st::Run got = st::run(st::Solver::BiCGSTAB, m, b, std::vector<double>(b.size(), 0.0), 1e-10, itmax);
        EXPECT_EQ(got.ierr, want.ierr) << what;
        EXPECT_EQ(got.its, want.its) << what;
        EXPECT_EQ(got.err, want.err) << what;
        EXPECT_EQ(got.x, want.x) << what;
      }
    }
  }
  slv_forget_pattern();
}

TEST(BlockRows, SumsAreFormedInFixedBlocks) {
  // Up to one block the sum is that of one plain loop; beyond, the block sums are added in
  // order: the same value on any number of threads.
  for (i64 n : {i64{7}, SLV_RBLOCK, i64{3 * TEAM_GRAIN_VECTOR + 17}}) {
    const auto x = st::test_vector(n, 21), y = st::test_vector(n, 22);
    double want = 0.0;
    for (i64 b0 = 0; b0 < n; b0 += SLV_RBLOCK) {
      double s = 0.0;
      for (i64 i = b0; i < std::min(n, b0 + SLV_RBLOCK); ++i) s += x[i] * y[i];
      want += s;
    }
    if (n <= SLV_RBLOCK) {
      double plain = 0.0;
      for (i64 i = 0; i < n; ++i) plain += x[i] * y[i];
      EXPECT_EQ(want, plain);
    }
    for (int t : THREADS) {
      Team team(t);
      EXPECT_EQ(slv_dot(n, x.data(), y.data()), want) << n << " values, " << t << " threads";
      double s1 = 0.0, s2 = 0.0;
      slv_sum2(
          n,
          [&](i64 i, double& a, double& b) {
            a += x[i] * y[i];
            b += x[i];
          },
          s1, s2);
      EXPECT_EQ(s1, want) << n << " values, " << t << " threads";
    }
  }
}

TEST(BlockRows, DriversGiveTheSameSolutionOnAnyNumberOfThreads) {
  // 24 x 24 x 16 elements of four equations: vectors long enough for the parallel loops,
  // block rows enough for factors in parts.
  const st::Coo m = st::block_jacobian(st::grid3d(24, 24, 16), 4,
                                       {.seed = 31, .accum = 1e-3, .dominance = 1.0, .upwind = 0.8});
  ASSERT_GE(m.n, 2 * TEAM_GRAIN_VECTOR);
  ASSERT_GE(m.n / 4, 2 * BRF_PART_ROWS);
  const auto b = st::test_vector(m.n, 32);
  for (st::Solver s : st::ALL_SOLVERS) {
    std::vector<st::Run> runs;
    for (int t : THREADS) {
      Team team(t);
      slv_forget_pattern();
      runs.push_back(st::run(s, m, b, std::vector<double>(b.size(), 0.0), 1e-10, 400));
    }
    const st::Run& one = runs.front();
    EXPECT_EQ(one.ierr, IERR_OK) << st::name_of(s);
    EXPECT_GT(one.its, 3) << st::name_of(s);
    EXPECT_LT(st::true_residual(one, m, b), 1e-8) << st::name_of(s);
    for (std::size_t k = 1; k < runs.size(); ++k) {
      const std::string what = std::string(st::name_of(s)) + ", " + std::to_string(THREADS[k]) + " threads";
      EXPECT_EQ(runs[k].x, one.x) << what;
      EXPECT_EQ(runs[k].its, one.its) << what;
      EXPECT_EQ(runs[k].err, one.err) << what;
      EXPECT_EQ(runs[k].rw, one.rw) << what << ": factors and vectors";
      EXPECT_EQ(runs[k].iw, one.iw) << what;
    }
  }
  slv_forget_pattern();
}

}  // namespace test_blockrows
