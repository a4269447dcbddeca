#pragma once
/// A Jacobian like the flow assembly leaves it, for the benchmarks: an nx * ny * nz grid of
/// elements of NEQ = 4 equations on a 7-point stencil, the diagonal blocks first, then the
/// two off-diagonal blocks of every connection; an ill-conditioned M-matrix (no solve
/// converges within a few dozen iterations).
#include <random>
#include <utility>
#include <vector>

#include "common/jacobian.hpp"

namespace {

constexpr i64 NEQ = 4;

/// Fill JACOBIAN (triplets and R) with the grid matrix; returns the number of equations.
i64 build_grid_jacobian(i64 nx, i64 ny, i64 nz) {
  const i64 nel = nx * ny * nz, n = nel * NEQ;
  std::vector<std::pair<i64, i64>> conn;
  auto id = [&](i64 i, i64 j, i64 k) { return 1 + i + nx * (j + ny * k); };
  for (i64 k = 0; k < nz; ++k)
    for (i64 j = 0; j < ny; ++j)
      for (i64 i = 0; i < nx; ++i) {
        if (i + 1 < nx) conn.push_back({id(i, j, k), id(i + 1, j, k)});
        if (j + 1 < ny) conn.push_back({id(i, j, k), id(i, j + 1, k)});
        if (k + 1 < nz) conn.push_back({id(i, j, k), id(i, j, k + 1)});
      }
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> rowsum(static_cast<std::size_t>(n + 1), 0.0);
  i64 nz_ = NEQ * NEQ * nel;  // diagonal blocks first, filled below
  for (auto& c : conn)
    for (int side = 0; side < 2; ++side) {
      i64 r = side == 0 ? c.first : c.second, q = side == 0 ? c.second : c.first;
      double w = side == 0 ? 1.5 : 0.5;
      for (i64 a = 1; a <= NEQ; ++a)
        for (i64 b = 1; b <= NEQ; ++b) {
          double v = -(a == b ? w : 0.3 * w * u(rng));
          ++nz_;
          JACOBIAN.IRN(nz_) = NEQ * (r - 1) + a;
          JACOBIAN.ICN(nz_) = NEQ * (q - 1) + b;
          JACOBIAN.CO(nz_) = v;
          rowsum[NEQ * (r - 1) + a] -= v;
        }
    }
  i64 k = 0;
  for (i64 e = 1; e <= nel; ++e)
    for (i64 a = 1; a <= NEQ; ++a)
      for (i64 b = 1; b <= NEQ; ++b) {
        ++k;
        JACOBIAN.IRN(k) = NEQ * (e - 1) + a;
        JACOBIAN.ICN(k) = NEQ * (e - 1) + b;
        JACOBIAN.CO(k) = a == b ? rowsum[NEQ * (e - 1) + a] + 1e-6 : -1e-8 * u(rng);
      }
  JACOBIAN.NZ = nz_;
  for (i64 i = 1; i <= n; ++i) JACOBIAN.R(i) = 1.0 + 0.5 * u(rng);
  return n;
}

}  // namespace
