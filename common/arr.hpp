#pragma once
/// Fixed-capacity arrays indexed from 1, column-major like the tables they hold.
/// Index checks cost nothing in release builds; with QV_BOUNDS_CHECK every access is
/// checked against the capacity and a bad index stops the run with the place it came from.
#include <cstddef>
#include "common/types.hpp"

[[noreturn]] void qv_index_fault(i64 i, i64 hi, const char* what);

#ifdef QV_BOUNDS_CHECK
#define QV_CHECK_INDEX(i, hi, what) \
  do { if ((i) < 1 || (i) > (hi)) qv_index_fault((i), (hi), (what)); } while (0)
#else
#define QV_CHECK_INDEX(i, hi, what) ((void)0)
#endif

/// One-dimensional table of N values, a(1) .. a(N). Trivial, so a global instance sits in
/// zero-initialised storage that is not touched before it is used.
template <class T, i64 N>
struct Arr1 {
  T v[N];
  T& operator()(i64 i) { QV_CHECK_INDEX(i, N, "Arr1"); return v[i - 1]; }
  const T& operator()(i64 i) const { QV_CHECK_INDEX(i, N, "Arr1"); return v[i - 1]; }
  /// Address of element i, for handing a tail of the table to a routine (i may be N+1).
  T* at(i64 i) { QV_CHECK_INDEX(i, N + 1, "Arr1::at"); return v + (i - 1); }
  const T* at(i64 i) const { QV_CHECK_INDEX(i, N + 1, "Arr1::at"); return v + (i - 1); }
  T* data() { return v; }
  const T* data() const { return v; }
  static constexpr i64 size() { return N; }
};

/// Two-dimensional table a(i, j), i = 1..N1 varying fastest.
template <class T, i64 N1, i64 N2>
struct Arr2 {
  T v[N1 * N2];
  T& operator()(i64 i, i64 j) {
    QV_CHECK_INDEX(i, N1, "Arr2 first index"); QV_CHECK_INDEX(j, N2, "Arr2 second index");
    return v[(j - 1) * N1 + (i - 1)];
  }
  const T& operator()(i64 i, i64 j) const {
    QV_CHECK_INDEX(i, N1, "Arr2 first index"); QV_CHECK_INDEX(j, N2, "Arr2 second index");
    return v[(j - 1) * N1 + (i - 1)];
  }
  /// Address of column j (the N1 values a(1, j) .. a(N1, j)).
  T* col(i64 j) { QV_CHECK_INDEX(j, N2, "Arr2::col"); return v + (j - 1) * N1; }
  const T* col(i64 j) const { QV_CHECK_INDEX(j, N2, "Arr2::col"); return v + (j - 1) * N1; }
  T* data() { return v; }
  const T* data() const { return v; }
  static constexpr i64 rows() { return N1; }
  static constexpr i64 cols() { return N2; }
};
