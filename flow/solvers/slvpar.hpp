#pragma once
/// Vector loops of the solver package on the threads of the team. Every entry is computed
/// as on one thread; sums are formed in fixed blocks of SLV_RBLOCK values, each block in
/// ascending order and then the block sums in ascending order, so that a sum has the same
/// value on any number of threads (and, up to SLV_RBLOCK values, that of one plain loop).
/// A loop engages one thread per TEAM_GRAIN_VECTOR values (common/team.hpp), so short
/// vectors stay on the calling thread; the team splits the range into one contiguous part
/// per thread, so that each thread works on the same part of every vector from loop to loop.
#include <algorithm>

#include "common/team.hpp"
#include "common/types.hpp"

inline constexpr i64 SLV_RBLOCK = 512;         ///< values of one partial sum
/// Partial sums kept (longer vectors: serial): room for the longest vector of the package
/// (slvpar.cpp checks it), with the table of both sums (16 KiB) well below the size from which
/// the medium code model places a table among the large data.
inline constexpr i64 SLV_MAXPARTS = 1024;

/// Room for the partial sums of two sums (2 SLV_MAXPARTS values).
double* slv_partial_sums();

/// f(i) for i = 0..n-1.
template <class F>
void slv_each(i64 n, F f) {
  const int nt = team_size(n, TEAM_GRAIN_VECTOR);
#pragma omp parallel for schedule(static) num_threads(nt) if (nt > 1)
  for (i64 i = 0; i < n; ++i) f(i);
}

/// The sum of f(i) over i = 0..n-1 in fixed blocks; f may also write entries i of vectors.
template <class F>
double slv_sum(i64 n, F f) {
  const i64 nb = (n + SLV_RBLOCK - 1) / SLV_RBLOCK;
  auto block = [&](i64 b) {
    const i64 lo = b * SLV_RBLOCK, hi = std::min(n, lo + SLV_RBLOCK);
    double s = 0.0;
    for (i64 i = lo; i < hi; ++i) s += f(i);
    return s;
  };
  double t = 0.0;
  const int nt = team_size(n, TEAM_GRAIN_VECTOR);
  if (nt == 1 || nb > SLV_MAXPARTS) {
    for (i64 b = 0; b < nb; ++b) t += block(b);
    return t;
  }
  double* part = slv_partial_sums();
#pragma omp parallel for schedule(static) num_threads(nt)
  for (i64 b = 0; b < nb; ++b) part[b] = block(b);
  for (i64 b = 0; b < nb; ++b) t += part[b];
  return t;
}

/// Two sums at once: f(i, s1, s2) adds its terms of entry i to s1 and s2.
template <class F>
void slv_sum2(i64 n, F f, double& s1, double& s2) {
  const i64 nb = (n + SLV_RBLOCK - 1) / SLV_RBLOCK;
  auto block = [&](i64 b, double& a1, double& a2) {
    const i64 lo = b * SLV_RBLOCK, hi = std::min(n, lo + SLV_RBLOCK);
    a1 = 0.0;
    a2 = 0.0;
    for (i64 i = lo; i < hi; ++i) f(i, a1, a2);
  };
  s1 = 0.0;
  s2 = 0.0;
  const int nt = team_size(n, TEAM_GRAIN_VECTOR);
  if (nt == 1 || nb > SLV_MAXPARTS) {
    for (i64 b = 0; b < nb; ++b) {
      double a1 = 0.0, a2 = 0.0;
      block(b, a1, a2);
      s1 += a1;
      s2 += a2;
    }
    return;
  }
  double* part = slv_partial_sums();
#pragma omp parallel for schedule(static) num_threads(nt)
  for (i64 b = 0; b < nb; ++b) block(b, part[b], part[SLV_MAXPARTS + b]);
  for (i64 b = 0; b < nb; ++b) {
    s1 += part[b];
    s2 += part[SLV_MAXPARTS + b];
  }
}
