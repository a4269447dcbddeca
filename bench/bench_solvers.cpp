/// Benchmark of the iterative solvers on Jacobian-like matrices (not a test).
///
/// For 20,000 and 55,000 elements of 4 equations on a 3D 7-point stencil (the layout the
/// flow assembly leaves: diagonal blocks, then the two off-diagonal blocks of every
/// connection), it prints the set-up of a solve (conversion of the triplets to column
/// form, by sorting or, on an unchanged pattern, by the remembered permutation, and the
/// ILU(0) factorisation), the time of one iteration of each driver, and the ratio of one
/// ILU(0)-BiCGSTAB iteration to one plain compressed-row product of the same matrix
/// (64-bit indices, the program's integers), which is the memory-traffic floor of an
/// iteration. Set-up costs are given in such products too.
///
/// Each grid is measured on one thread and again on all (OMP_NUM_THREADS if set, else every
/// processor); every ratio compares figures taken on the same number of threads (the
/// compressed-row product runs on the team the program's product takes). The column-form
/// kernels, which run on one thread, are given in the one-thread pass only.
///
/// The time per iteration is the difference of two solves with different iteration limits
/// on the same column form, divided by the difference of their iteration counts, so the
/// conversion and the factorisation drop out. The matrix is an ill-conditioned M-matrix,
/// so no solve converges within the limits used.
#include <omp.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "common/capacities.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/team.hpp"
#include "flow/solvers/solvpkg.hpp"
#include "grid_jacobian.hpp"

namespace {

enum Kind { BICG, CGS, BICGSTAB, GMRES };
const char* NAMES[] = {"DSLUBC  (BiCG)", "DSLUCS  (CGS)", "DLUSTB  (BiCGSTAB)", "DSLUGM  (GMRES(30))"};

/// One solve from x = 0 with the limit itmax; returns the wall time and the iterations.
double solve(Kind kind, i64 n, i64 itmax, i64& its) {
  auto& J = JACOBIAN;
  auto& S = LSOLV;
  for (i64 i = 1; i <= n; ++i) S.SOLX(i) = 0.0;
  double tol = 0.0, err = 0.0;
  i64 ierr = 0;
  double t0 = omp_get_wtime();
  switch (kind) {
    case BICG:
      DSLUBC(n, J.R.data(), S.SOLX.data(), J.NZ, J.IRN.data(), J.ICN.data(), J.CO.data(), tol,
             itmax, its, err, ierr, 0, S.RWORK.data(), LENW, S.IWORK.data(), LENIW);
      break;
    case CGS:
      DSLUCS(n, J.R.data(), S.SOLX.data(), J.NZ, J.IRN.data(), J.ICN.data(), J.CO.data(), tol,
             itmax, its, err, ierr, 0, S.RWORK.data(), LENW, S.IWORK.data(), LENIW);
      break;
    case BICGSTAB:
      DLUSTB(n, J.R.data(), S.SOLX.data(), J.NZ, J.IRN.data(), J.ICN.data(), J.CO.data(), tol,
             itmax, its, err, ierr, 0, S.RWORK.data(), LENW, S.IWORK.data(), LENIW);
      break;
    case GMRES:
      DSLUGM(n, J.R.data(), S.SOLX.data(), J.NZ, J.IRN.data(), J.ICN.data(), J.CO.data(), 30,
             tol, itmax, its, err, ierr, 0, S.RWORK.data(), LENW, S.IWORK.data(), LENIW);
      break;
  }
  double t = omp_get_wtime() - t0;
  if (ierr == IERR_OK || ierr == IERR_TOLFLOOR)
    std::printf("   (warning: %s converged within %ld iterations)\n", NAMES[kind], static_cast<long>(its));
  return t;
}

/// Seconds per iteration: the best of several solves at each of two iteration limits, and
/// the difference of the two bests over the difference of their iteration counts (the
/// machine may be shared: the best of each is the least disturbed).
double per_iteration(Kind kind, i64 n, i64 it1, i64 it2) {
  double b1 = 1e30, b2 = 1e30;
  i64 a = 0, b = 0;
  for (int rep = 0; rep < 5; ++rep) {
    b1 = std::min(b1, solve(kind, n, it1, a));
    b2 = std::min(b2, solve(kind, n, it2, b));
  }
  return (b2 - b1) / static_cast<double>(b - a);
}

}  // namespace

int main() {
  _mm_setcsr(_mm_getcsr() | 0x8040);  // flush-to-zero and denormals-are-zero, as in a run
  struct Grid { i64 nx, ny, nz; };
  const int all = omp_get_max_threads();
  for (Grid g : {Grid{40, 25, 20}, Grid{55, 50, 20}})
  for (int threads : {1, all}) {
    if (threads == all && all == 1) break;
    omp_set_num_threads(threads);
    const bool one = threads == 1;
    const i64 nel = g.nx * g.ny * g.nz;
    const i64 n = build_grid_jacobian(g.nx, g.ny, g.nz);
    const i64 nnz = JACOBIAN.NZ;
    std::printf("\n%ld elements (%ldx%ldx%ld), N = %ld equations, %ld entries, %d thread%s\n",
                static_cast<long>(nel), static_cast<long>(g.nx), static_cast<long>(g.ny), static_cast<long>(g.nz),
                static_cast<long>(n), static_cast<long>(nnz), threads, one ? "" : "s");

    // The triplets as the assembly leaves them, to hand the same pattern over again.
    std::vector<i64> irn0(JACOBIAN.IRN.data(), JACOBIAN.IRN.data() + nnz),
        icn0(JACOBIAN.ICN.data(), JACOBIAN.ICN.data() + nnz);
    std::vector<double> co0(JACOBIAN.CO.data(), JACOBIAN.CO.data() + nnz);
    auto restore = [&] {
      std::copy(irn0.begin(), irn0.end(), JACOBIAN.IRN.data());
      std::copy(icn0.begin(), icn0.end(), JACOBIAN.ICN.data());
      std::copy(co0.begin(), co0.end(), JACOBIAN.CO.data());
    };
    auto convert = [&](bool same_pattern, bool& reused) {
      restore();
      if (!same_pattern) slv_forget_pattern();
      double t0 = omp_get_wtime();
      i64 st = slv_convert(n, nnz, JACOBIAN.IRN.data(), JACOBIAN.ICN.data(), JACOBIAN.CO.data(),
                           LSOLV.RWORK.data(), LENW, reused);
      double t = omp_get_wtime() - t0;
      if (st != IERR_OK) { std::printf("conversion failed\n"); std::exit(1); }
      return t;
    };
    double tconv = 1e30, treuse = 1e30;
    bool reused = false;
    for (int rep = 0; rep < 3; ++rep) tconv = std::min(tconv, convert(false, reused));
    for (int rep = 0; rep < 5; ++rep) {
      convert(false, reused);  // remember the pattern
      treuse = std::min(treuse, convert(true, reused));
      if (!reused) { std::printf("pattern not reused\n"); return 1; }
    }
    // The factorisation on the column form the conversion left (both numeric forms).
    std::vector<i64> ipw(static_cast<std::size_t>(4 * n + nnz + 16));
    auto factorise = [&](bool merges) {
      double t0 = omp_get_wtime();
      i64* p = ipw.data();
      i64 nl = 0;
      for (i64 c = 1; c <= n; ++c)
        for (i64 q = JACOBIAN.ICN(c) + 1; q < JACOBIAN.ICN(c + 1); ++q) nl += JACOBIAN.IRN(q) > c;
      const i64 nu = nnz - n - nl;
      double* w = LSOLV.RWORK.data();
      i64 bad = dilufac_form(n, JACOBIAN.IRN.data(), JACOBIAN.ICN.data(), JACOBIAN.CO.data(), p,
                             p + n + 1, w, w + nl, p + n + 1 + nl, p + n + 1 + nl + nu, w + nl + n,
                             p + 2 * n + 2 + nl + nu, p + 3 * n + 2 + nl + nu, merges);
      double t = omp_get_wtime() - t0;
      if (bad != 0) { std::printf("zero pivot %ld\n", static_cast<long>(bad)); std::exit(1); }
      return t;
    };
    double tfac = 1e30, tmerge = 1e30;
    if (one) {
      for (int rep = 0; rep < 5; ++rep) tfac = std::min(tfac, factorise(false));
      for (int rep = 0; rep < 2; ++rep) tmerge = std::min(tmerge, factorise(true));
    }
    // The whole set-up of a driver call on an unchanged pattern (no iteration allowed),
    // after the triplets were handed over again as the assembly leaves them.
    auto setup = [&] {
      restore();
      i64 its0 = 0;
      return solve(BICGSTAB, n, 0, its0);
    };
    setup();  // leaves the column form and its factors in the work arrays for what follows

    // Compressed-row copy of the same matrix (64-bit indices) and its product.
    std::vector<i64> rp(static_cast<std::size_t>(n + 2), 0), ci(static_cast<std::size_t>(nnz));
    std::vector<double> va(static_cast<std::size_t>(nnz)), x(static_cast<std::size_t>(n), 1.0),
        y(static_cast<std::size_t>(n));
    const i64* ia = JACOBIAN.IRN.data();
    const i64* ja = JACOBIAN.ICN.data();
    const double* a = JACOBIAN.CO.data();
    for (i64 p = 0; p < nnz; ++p) ++rp[ia[p] + 1];
    for (i64 i = 1; i <= n; ++i) rp[i] += rp[i - 1];
    {
      std::vector<i64> next(rp.begin(), rp.end() - 1);
      for (i64 c = 1; c <= n; ++c)
        for (i64 p = ja[c - 1]; p < ja[c]; ++p) {
          i64 q = next[ia[p - 1] - 1]++;
          ci[q] = c - 1;
          va[q] = a[p - 1];
        }
    }
    // On the team the program's own product takes: the same threads on both sides.
    const int csr_team = team_size(n / 4, TEAM_GRAIN_ROWS);
    auto csr = [&] {
#pragma omp parallel for schedule(static) num_threads(csr_team) if (csr_team > 1)
      for (i64 i = 0; i < n; ++i) {
        double s = 0.0;
        for (i64 p = rp[i]; p < rp[i + 1]; ++p) s += va[p] * x[ci[p]];
        y[i] = s;
      }
    };
    auto best_of = [&](auto&& f, int reps) {
      double best = 1e30;
      for (int r = 0; r < 5; ++r) {
        double s = omp_get_wtime();
        for (int k = 0; k < reps; ++k) f();
        best = std::min(best, (omp_get_wtime() - s) / reps);
      }
      return best;
    };
    double tcsr = best_of(csr, 40);
    double tcol = best_of([&] { DCOLMV(n, x.data(), y.data(), nnz, ia, ja, a); }, 40);

    // The preconditioner solve with the factors the last solve left in the work arrays.
    std::vector<double> z(static_cast<std::size_t>(n));
    double tsol = best_of([&] {
      DILUSOL(n, x.data(), z.data(), nnz, ia, ja, a, LSOLV.RWORK.data(), LSOLV.IWORK.data());
    }, 40);
    std::printf("  compressed-row product A x     %9.3f ms   (the floor)\n", 1e3 * tcsr);
    std::printf("  conversion, unchanged pattern  %9.2f ms   %6.2f products\n", 1e3 * treuse, treuse / tcsr);
    if (one) {
      std::printf("  conversion, sorting            %9.2f ms   %6.2f products\n", 1e3 * tconv, tconv / tcsr);
      std::printf("  ILU(0) factorisation, by rows  %9.2f ms   %6.2f products\n", 1e3 * tfac, tfac / tcsr);
      std::printf("  ILU(0) factorisation, merges   %9.2f ms   %6.2f products\n", 1e3 * tmerge, tmerge / tcsr);
      std::printf("  column-form product (DCOLMV)   %9.3f ms   %5.2f x floor\n", 1e3 * tcol, tcol / tcsr);
      std::printf("  ILU(0) solve (DILUSOL)         %9.3f ms   %5.2f x floor\n", 1e3 * tsol, tsol / tcsr);
      std::printf("  BiCGSTAB makes 2 products and 2 solves per iteration: %5.2f x floor before vector work\n",
                  2.0 * (tcol + tsol) / tcsr);
    }
    for (Kind k : {BICG, CGS, BICGSTAB, GMRES}) {
      double t = k == GMRES ? per_iteration(k, n, 30, 120) : per_iteration(k, n, 10, 40);
      std::printf("  %-20s one iteration %9.3f ms   %5.2f x floor\n", NAMES[k], 1e3 * t, t / tcsr);
    }
    // The headline ratio, measured so that both sides see the same machine: each round
    // times the product and the iteration back to back; the median of the rounds.
    std::vector<double> ratios;
    for (int round = 0; round < 7; ++round) {
      double f = best_of(csr, 10);
      i64 i1 = 0, i2 = 0;
      double t1 = solve(BICGSTAB, n, 10, i1);
      double t2 = solve(BICGSTAB, n, 40, i2);
      double f2 = best_of(csr, 10);
      ratios.push_back((t2 - t1) / static_cast<double>(i2 - i1) / std::min(f, f2));
      if (std::getenv("QV_BENCH_RAW"))
        std::printf("    round %d: product %.3f / %.3f ms, solves %.1f ms (%ld its) and %.1f ms (%ld its)\n",
                    round, 1e3 * f, 1e3 * f2, 1e3 * t1, static_cast<long>(i1), 1e3 * t2, static_cast<long>(i2));
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("  ILU(0)-BiCGSTAB iteration / compressed-row product: %.2f (median of 7 rounds,"
                " range %.2f to %.2f; target at most 5)\n", ratios[3], ratios.front(), ratios.back());
    // The set-up in products, measured the same way: product and set-up back to back.
    std::vector<double> setups;
    for (int round = 0; round < 7; ++round) {
      double f = best_of(csr, 10);
      double t = setup();
      double f2 = best_of(csr, 10);
      setups.push_back(t / std::min(f, f2));
    }
    std::sort(setups.begin(), setups.end());
    std::printf("  set-up of a solve on an unchanged pattern (conversion, counts, ILU(0)) /"
                " compressed-row product: %.2f (median of 7 rounds, range %.2f to %.2f; aim below 5)\n",
                setups[3], setups.front(), setups.back());
  }
  return 0;
}
