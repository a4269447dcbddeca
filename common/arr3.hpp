#pragma once
/// Three-dimensional fixed-capacity table indexed from 1, first index fastest, with the
/// same debug-only index checks as Arr1 and Arr2.
#include "common/arr.hpp"

/// a(i, j, k), i = 1..N1 varying fastest, then j = 1..N2, then k = 1..N3.
template <class T, i64 N1, i64 N2, i64 N3>
struct Arr3 {
  T v[N1 * N2 * N3];
  T& operator()(i64 i, i64 j, i64 k) {
    QV_CHECK_INDEX(i, N1, "Arr3 first index"); QV_CHECK_INDEX(j, N2, "Arr3 second index");
    QV_CHECK_INDEX(k, N3, "Arr3 third index");
    return v[((k - 1) * N2 + (j - 1)) * N1 + (i - 1)];
  }
  const T& operator()(i64 i, i64 j, i64 k) const {
    QV_CHECK_INDEX(i, N1, "Arr3 first index"); QV_CHECK_INDEX(j, N2, "Arr3 second index");
    QV_CHECK_INDEX(k, N3, "Arr3 third index");
    return v[((k - 1) * N2 + (j - 1)) * N1 + (i - 1)];
  }
  T* data() { return v; }
  const T* data() const { return v; }
};
