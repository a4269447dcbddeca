/// Benchmark of the block-row kernels of the solver package (not a test): for a 40 x 40 x 30
/// grid Jacobian of 4 equations per element (192,000 equations), the time of one product,
/// one preconditioner solve (forward and backward, part by part), one factorisation and one
/// blocked dot product, on 1, 2, 4, 8 threads and all, with the memory the product and the
/// solve stream and the rate that makes; and the parts of the factors.
///
/// Usage: bench_blockrows [nx ny nz] (default 40 40 30).
#include <omp.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/jacobian.hpp"
#include "flow/solvers/blockrows.hpp"
#include "flow/solvers/solvpkg.hpp"
#include "grid_jacobian.hpp"

namespace {

/// Median wall time of reps calls of f.
template <class F>
double median(int reps, F f) {
  std::vector<double> t;
  for (int r = 0; r < reps; ++r) {
    const double t0 = omp_get_wtime();
    f();
    t.push_back(omp_get_wtime() - t0);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  _mm_setcsr(_mm_getcsr() | 0x8040);
  const i64 nx = argc >= 4 ? std::atol(argv[1]) : 40, ny = argc >= 4 ? std::atol(argv[2]) : 40,
            nz = argc >= 4 ? std::atol(argv[3]) : 30;
  const i64 n = build_grid_jacobian(nx, ny, nz);
  auto& J = JACOBIAN;
  const i64 nnz = J.NZ;
  if (DTRI2COL(n, nnz, J.IRN.data(), J.ICN.data(), J.CO.data()) != IERR_OK) return 1;
  if (!brf_prepare(n, nnz, J.IRN.data(), J.ICN.data(), J.CO.data(), false)) return 1;
  i64 b = 0, np = 0;
  brf_shape(b, np);
  std::printf("%lld x %lld x %lld elements, %lld equations, %lld entries, blocks of %lld, factors in %lld parts\n",
              static_cast<long long>(nx), static_cast<long long>(ny), static_cast<long long>(nz),
              static_cast<long long>(n), static_cast<long long>(nnz), static_cast<long long>(b),
              static_cast<long long>(np));
  // Bytes streamed: the values and the block indices (one per b^2 values), the vectors.
  const double mat = static_cast<double>(nnz) * (8.0 + 8.0 / static_cast<double>(b * b));
  const double prod_bytes = mat + 2.0 * 8.0 * static_cast<double>(n), solve_bytes = prod_bytes + 8.0 * n;
  std::vector<double> x(static_cast<std::size_t>(n), 1.0), y(x.size()), z(x.size());
  for (i64 i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 1.0 + 1e-3 * static_cast<double>(i % 17);
  const int all = omp_get_max_threads();
  std::printf("  threads  product [ms] (GB/s)   solve [ms] (GB/s)   factorisation [ms]   dot [ms]\n");
  for (int t : {1, 2, 4, 8, all}) {
    if (t > all) continue;
    omp_set_num_threads(t);
    brf_factor();
    const double tp = median(15, [&] { brf_matvec(n, x.data(), y.data(), 0, nullptr, nullptr, nullptr); });
    const double ts =
        median(15, [&] { brf_solve(n, x.data(), z.data(), 0, nullptr, nullptr, nullptr, nullptr, nullptr); });
    const double tf = median(5, [&] { brf_factor(); });
    double sink = 0.0;
    const double td = median(15, [&] { sink += slv_dot(n, x.data(), z.data()); });
    std::printf("  %7d %12.3f (%5.1f) %12.3f (%5.1f) %20.3f %10.3f\n", t, 1e3 * tp, prod_bytes / tp / 1e9,
                1e3 * ts, solve_bytes / ts / 1e9, 1e3 * tf, 1e3 * td);
    if (sink == 0.123) std::printf(" ");
  }
  return 0;
}
