#pragma once
/// Test matrices for the linear solvers: meshes, Jacobian-like block matrices in the order
/// the assembly leaves them, and reference arithmetic written independently of the package
/// (coordinate products, dense LU with partial pivoting).
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "common/types.hpp"

namespace st {

/// Coordinate form: entry k at (ia[k], ja[k]) with value a[k], indices 1-based.
struct Coo {
  i64 n = 0;
  std::vector<i64> ia, ja;
  std::vector<double> a;
  void add(i64 i, i64 j, double v) { ia.push_back(i); ja.push_back(j); a.push_back(v); }
  i64 nnz() const { return static_cast<i64>(a.size()); }
};

/// Elements and their connections (1-based element indices).
struct Mesh {
  i64 nel = 0;
  std::vector<std::pair<i64, i64>> conn;
};

/// Cartesian nx by ny by nz grid, 7-point connections: x, then y, then z.
inline Mesh grid3d(i64 nx, i64 ny, i64 nz) {
  Mesh m;
  m.nel = nx * ny * nz;
  auto id = [&](i64 i, i64 j, i64 k) { return 1 + i + nx * (j + ny * k); };
  for (i64 k = 0; k < nz; ++k)
    for (i64 j = 0; j < ny; ++j)
      for (i64 i = 0; i < nx; ++i) {
        if (i + 1 < nx) m.conn.push_back({id(i, j, k), id(i + 1, j, k)});
        if (j + 1 < ny) m.conn.push_back({id(i, j, k), id(i, j + 1, k)});
        if (k + 1 < nz) m.conn.push_back({id(i, j, k), id(i, j, k + 1)});
      }
  return m;
}

/// Options of the Jacobian-like matrix.
struct JacOpts {
  unsigned seed = 1;
  double accum = 1.0;      ///< accumulation weight on the diagonal blocks (0: none)
  double dominance = 1.2;  ///< diagonal = accum + dominance * off-diagonal row sum
  double upwind = 0.5;     ///< asymmetry of the two blocks of a connection
  double coupling = 0.3;   ///< strength of the inter-equation coupling inside blocks
  bool mmatrix = false;     ///< off-diagonal entries all <= 0: row sums = accumulation
  std::vector<double> rowscale;  ///< optional factor per equation (ill-conditioning)
};

/// A nonsymmetric block matrix with the layout of the flow Jacobian: the full NEQ by NEQ
/// diagonal block of every element in element order, row by row, then for every connection
/// the block (n1, n2) and the block (n2, n1); every entry is stored.
inline Coo block_jacobian(const Mesh& m, i64 neq, const JacOpts& o) {
  std::mt19937_64 rng(o.seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0), pos(0.5, 1.5);
  const i64 nc = static_cast<i64>(m.conn.size());
  // Off-diagonal blocks first (values), so the diagonal can dominate them.
  std::vector<double> off(static_cast<std::size_t>(nc * 2 * neq * neq));
  std::vector<double> rowsum(static_cast<std::size_t>(m.nel * neq), 0.0);
  for (i64 c = 0; c < nc; ++c) {
    double t = pos(rng);
    for (int side = 0; side < 2; ++side) {
      double w = side == 0 ? 1.0 + o.upwind : 1.0 - o.upwind;
      i64 rowel = side == 0 ? m.conn[c].first : m.conn[c].second;
      for (i64 i = 0; i < neq; ++i)
        for (i64 j = 0; j < neq; ++j) {
          double cpl = o.mmatrix ? 0.5 * (1.0 + u(rng)) : u(rng);
          double v = -(i == j ? t * w : o.coupling * t * w * cpl);
          off[static_cast<std::size_t>(((c * 2 + side) * neq + i) * neq + j)] = v;
          rowsum[static_cast<std::size_t>((rowel - 1) * neq + i)] += std::fabs(v);
        }
    }
  }
  Coo a;
  a.n = m.nel * neq;
  auto scale = [&](i64 eq) { return o.rowscale.empty() ? 1.0 : o.rowscale[eq]; };
  for (i64 n = 1; n <= m.nel; ++n) {
    std::vector<double> blk(static_cast<std::size_t>(neq * neq));
    for (i64 i = 0; i < neq; ++i)
      for (i64 j = 0; j < neq; ++j)
        if (i != j)
          blk[i * neq + j] = 0.5 * o.coupling * o.accum * (o.mmatrix ? -0.5 * (1.0 + u(rng)) : u(rng));
    for (i64 i = 0; i < neq; ++i) {
      double s = 0.0;
      for (i64 j = 0; j < neq; ++j)
        if (j != i) s += std::fabs(blk[i * neq + j]);
      blk[i * neq + i] = o.accum * pos(rng) + o.dominance * (rowsum[(n - 1) * neq + i] + s);
    }
    for (i64 i = 0; i < neq; ++i)
      for (i64 j = 0; j < neq; ++j)
        a.add(neq * (n - 1) + i + 1, neq * (n - 1) + j + 1, blk[i * neq + j] * scale(i));
  }
  for (i64 c = 0; c < nc; ++c)
    for (int side = 0; side < 2; ++side) {
      i64 r = side == 0 ? m.conn[c].first : m.conn[c].second;
      i64 q = side == 0 ? m.conn[c].second : m.conn[c].first;
      for (i64 i = 0; i < neq; ++i)
        for (i64 j = 0; j < neq; ++j)
          a.add(neq * (r - 1) + i + 1, neq * (q - 1) + j + 1,
                off[static_cast<std::size_t>(((c * 2 + side) * neq + i) * neq + j)] * scale(i));
    }
  return a;
}

/// The singular block matrix L (x) C: L the graph Laplacian of the mesh (rows sum to 0),
/// C a fixed nonsymmetric invertible block; constant vectors per equation are its null space.
inline Coo singular_kron(const Mesh& m, i64 neq) {
  std::vector<double> deg(static_cast<std::size_t>(m.nel + 1), 0.0);
  for (auto& c : m.conn) { deg[c.first] += 1.0; deg[c.second] += 1.0; }
  auto C = [&](i64 i, i64 j) { return i == j ? 2.0 + 0.25 * static_cast<double>(i) : 0.3 * static_cast<double>(i - j); };
  Coo a;
  a.n = m.nel * neq;
  for (i64 n = 1; n <= m.nel; ++n)
    for (i64 i = 1; i <= neq; ++i)
      for (i64 j = 1; j <= neq; ++j) a.add(neq * (n - 1) + i, neq * (n - 1) + j, deg[n] * C(i, j));
  for (auto& c : m.conn)
    for (int side = 0; side < 2; ++side) {
      i64 r = side == 0 ? c.first : c.second, q = side == 0 ? c.second : c.first;
      for (i64 i = 1; i <= neq; ++i)
        for (i64 j = 1; j <= neq; ++j) a.add(neq * (r - 1) + i, neq * (q - 1) + j, -C(i, j));
    }
  return a;
}

/// y = A x on the coordinate form (duplicates add up).
inline std::vector<double> coo_mv(const Coo& a, const std::vector<double>& x) {
  std::vector<double> y(static_cast<std::size_t>(a.n), 0.0);
  for (i64 k = 0; k < a.nnz(); ++k) y[a.ia[k] - 1] += a.a[k] * x[a.ja[k] - 1];
  return y;
}

/// A reproducible vector of values in [-1, 1] shifted away from zero.
inline std::vector<double> test_vector(i64 n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(0.5, 1.5);
  std::vector<double> x(static_cast<std::size_t>(n));
  for (i64 i = 0; i < n; ++i) x[i] = (i % 3 == 1 ? -1.0 : 1.0) * u(rng);
  return x;
}

/// Euclidean norm of a - b (or of a when b is empty), relative to the norm of ref.
inline double rel_diff(const std::vector<double>& a, const std::vector<double>& b,
                       const std::vector<double>& ref) {
  double s = 0.0, r = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    double d = a[i] - (b.empty() ? 0.0 : b[i]);
    s += d * d;
  }
  for (double v : ref) r += v * v;
  return std::sqrt(s) / std::sqrt(r);
}

/// Dense copy (row-major) of the coordinate form, duplicates summed.
inline std::vector<double> to_dense(const Coo& a) {
  std::vector<double> d(static_cast<std::size_t>(a.n * a.n), 0.0);
  for (i64 k = 0; k < a.nnz(); ++k) d[(a.ia[k] - 1) * a.n + (a.ja[k] - 1)] += a.a[k];
  return d;
}

/// Solve the dense system by Gaussian elimination with partial pivoting.
inline std::vector<double> dense_solve(std::vector<double> d, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(d[i * n + k]) > std::fabs(d[p * n + k])) p = i;
    if (p != k) {
      for (std::size_t j = 0; j < n; ++j) std::swap(d[k * n + j], d[p * n + j]);
      std::swap(b[k], b[p]);
    }
    for (std::size_t i = k + 1; i < n; ++i) {
      double f = d[i * n + k] / d[k * n + k];
      if (f == 0.0) continue;
      for (std::size_t j = k; j < n; ++j) d[i * n + j] -= f * d[k * n + j];
      b[i] -= f * b[k];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    double s = b[k];
    for (std::size_t j = k + 1; j < n; ++j) s -= d[k * n + j] * b[j];
    b[k] = s / d[k * n + k];
  }
  return b;
}

}  // namespace st
