/// Storage frame of the iterative solver package: the in-place conversion of coordinate
/// triplets to column form, its sort, the work-array check and the driver frame that all
/// four drivers run before their Krylov iteration.
#include <cmath>

#include "flow/solvers/solvpkg.hpp"

namespace {

/// Swap entries a and b of the sort key and both carried arrays.
inline void swap3(V1<i64> key, V1<i64> ia, V1<double> a, i64 i, i64 j) {
  i64 t = key(i); key(i) = key(j); key(j) = t;
  i64 u = ia(i); ia(i) = ia(j); ia(j) = u;
  double v = a(i); a(i) = a(j); a(j) = v;
}

/// Column form already present: pointers from 1 to NNZ+1, non-empty columns, rows in range,
/// diagonal first and not repeated.
bool column_form_sound(i64 N, i64 NNZ, V1<const i64> ia, V1<const i64> ja) {
  if (ja(1) != 1) return false;
  for (i64 c = 1; c <= N; ++c) {
    i64 p0 = ja(c), p1 = ja(c + 1);
    if (p1 <= p0 || p1 > NNZ + 1) return false;
    if (ia(p0) != c) return false;
    for (i64 p = p0 + 1; p < p1; ++p)
      if (ia(p) < 1 || ia(p) > N || ia(p) == c) return false;
  }
  return true;
}

}  // namespace

void QS2I1D(i64* KEY, i64* IA, double* A, i64 COUNT) {
  if (COUNT < 2) return;
  V1<i64> key = v1(KEY, COUNT), ia = v1(IA, COUNT);
  V1<double> a = v1(A, COUNT);
  // The smaller part is always continued, so the stack holds at most log2(COUNT) ranges.
  i64 stk_lo[64], stk_hi[64];
  i64 top = 0;
  const double r = 0.4140625;
  i64 i = 1, j = COUNT;
  for (;;) {
    if (j > i) {
      i64 m = i + static_cast<i64>(r * static_cast<double>(j - i));
      i64 t = key(m);
      if (key(i) > t) { swap3(key, ia, a, i, m); t = key(m); }
      if (key(j) < t) {
        swap3(key, ia, a, j, m); t = key(m);
        if (key(i) > t) { swap3(key, ia, a, i, m); t = key(m); }
      }
      i64 l = j, k = i;
      for (;;) {
        do --l; while (key(l) > t);
        do ++k; while (key(k) < t);
        if (k > l) break;
        swap3(key, ia, a, l, k);
      }
      if (l - i > j - k) {
        stk_lo[top] = i; stk_hi[top] = l; ++top;
        i = k;
      } else {
        stk_lo[top] = k; stk_hi[top] = j; ++top;
        j = l;
      }
      continue;
    }
    if (top == 0) return;
    --top;
    i = stk_lo[top];
    j = stk_hi[top];
  }
}

i64 DTRI2COL(i64 N, i64 NNZ, i64* IA, i64* JA, double* A) {
  V1<i64> ia = v1(IA, NNZ), ja = v1(JA, NNZ > N + 2 ? NNZ : N + 2);
  V1<double> a = v1(A, NNZ);
  if (NNZ < N) return IERR_CONTRACT;  // some column lacks its diagonal
  // Column form already: JA(N+1) = NNZ+1. With NNZ = N that position is not part of the
  // coordinate data and may hold a pointer left by an earlier conversion, so only a sound
  // column form is taken as one; anything else is converted (and checked) below.
  if (ja(N + 1) == NNZ + 1 &&
      column_form_sound(N, NNZ, V1<const i64>{IA, NNZ}, V1<const i64>{JA, ja.n}))
    return IERR_OK;
  for (i64 k = 1; k <= NNZ; ++k)
    if (ia(k) < 1 || ia(k) > N || ja(k) < 1 || ja(k) > N) return IERR_CONTRACT;

  if (NNZ != 1) QS2I1D(JA, IA, A, NNZ);
  // Every column must be present: the sorted columns run 1, ..., N without a gap.
  if (ja(1) != 1 || ja(NNZ) != N) return IERR_CONTRACT;
  for (i64 k = 2; k <= NNZ; ++k)
    if (ja(k) - ja(k - 1) > 1) return IERR_CONTRACT;

  // Column pointers, written over the sorted column indices: the scan for column c reads
  // only positions beyond c, which still hold column indices.
  ja(1) = 1;
  for (i64 c = 1; c <= N - 1; ++c) {
    i64 p = ja(c) + 1;
    while (p <= NNZ && ja(p) == c) ++p;
    ja(c + 1) = p;
  }
  ja(N + 1) = NNZ + 1;
  ja(N + 2) = 0;

  // Diagonal first, the other entries of the column by ascending row.
  for (i64 c = 1; c <= N; ++c) {
    i64 p0 = ja(c), p1 = ja(c + 1) - 1;
    i64 pd = 0;
    for (i64 p = p0; p <= p1; ++p)
      if (ia(p) == c) { pd = p; break; }
    if (pd == 0) return IERR_CONTRACT;
    if (pd != p0) {
      i64 t = ia(p0); ia(p0) = ia(pd); ia(pd) = t;
      double v = a(p0); a(p0) = a(pd); a(pd) = v;
    }
    if (p1 - p0 >= 2) {
      for (i64 p = p0 + 1; p <= p1 - 1; ++p)
        for (i64 q = p + 1; q <= p1; ++q)
          if (ia(p) > ia(q)) {
            i64 t = ia(p); ia(p) = ia(q); ia(q) = t;
            double v = a(p); a(p) = a(q); a(q) = v;
          }
    }
    for (i64 p = p0 + 1; p <= p1; ++p)
      if (ia(p) == c) return IERR_CONTRACT;  // diagonal given twice
  }
  return IERR_OK;
}

void DWRKCHK(i64 INEED, i64 LENIW, i64 RNEED, i64 LENW, i64& IERR, i64& ITS, double& ERR) {
  if (INEED > LENIW || RNEED > LENW) {
    IERR = IERR_WORK;
    ITS = 0;
    ERR = SLV_ERRBIG;
  } else {
    IERR = IERR_OK;
  }
}

bool slv_frame(i64 N, i64 NNZ, i64* IA, i64* JA, double* A, i64 ISHIFT, i64 NSAVE,
               double* RWORK, i64 LENW, i64* IWORK, i64 LENIW, i64& ITS, double& ERR,
               i64& IERR) {
  if (N < 1 || NNZ < 1) {
    IERR = IERR_INPUT;
    return false;
  }
  if (DTRI2COL(N, NNZ, IA, JA, A) != IERR_OK) {
    IERR = IERR_CONTRACT;
    ITS = 0;
    ERR = SLV_ERRBIG;
    return false;
  }
  V1<const i64> ia = v1<const i64>(IA, NNZ), ja = v1<const i64>(JA, N + 1);
  i64 nl = 0, nu = 0;
  for (i64 c = 1; c <= N; ++c)
    for (i64 p = ja(c) + 1; p < ja(c + 1); ++p) {
      if (ia(p) > c) ++nl;
      else ++nu;
    }
  i64 ineed = 4 * N + nl + nu + 13 + ISHIFT;
  i64 rneed = NSAVE > 0 ? N * (NSAVE + 7) + nl + nu + NSAVE * (NSAVE + 3) + 2
                        : 8 * N + nl + nu + 1;
  DWRKCHK(ineed, LENIW, rneed, LENW, IERR, ITS, ERR);
  if (IERR != IERR_OK) return false;

  V1<i64> iw = v1(IWORK, LENIW);
  iw(1) = 11 + ISHIFT;
  iw(2) = N + 12 + ISHIFT;
  iw(3) = N + nl + 12 + ISHIFT;
  iw(4) = N + nl + nu + 12 + ISHIFT;
  iw(5) = 1;
  iw(6) = nl + 1;
  iw(7) = nl + N + 1;
  iw(9) = ineed;
  iw(10) = rneed;
  i64 nrow = iw(4) + N + 1, ncol = nrow + N;
  DILUFAC(N, IA, JA, A, nl, &iw(iw(1)), &iw(iw(2)), RWORK + (iw(5) - 1), RWORK + (iw(6) - 1),
          &iw(iw(3)), &iw(iw(4)), RWORK + (iw(7) - 1), &iw(nrow), &iw(ncol));
  return true;
}

double slv_norm(i64 n, const double* x) {
  double s = 0.0;
  for (i64 i = 0; i < n; ++i) s += x[i] * x[i];
  return std::sqrt(s);
}

double slv_dot(i64 n, const double* x, const double* y) {
  double s = 0.0;
  for (i64 i = 0; i < n; ++i) s += x[i] * y[i];
  return s;
}
