/// Storage frame of the iterative solver package: the in-place conversion of coordinate
/// triplets to column form with its sort and the memory of the last pattern, the
/// work-array check and the driver frame that all four drivers run before their Krylov
/// iteration.
#include <cmath>
#include <cstdint>

#include "common/capacities.hpp"
#include "flow/solvers/blockrows.hpp"
#include "flow/solvers/slvpar.hpp"
#include "flow/solvers/solvpkg.hpp"

namespace {

/// Swap entries i and j of the sort key and both carried arrays.
template <class T>
inline void swap3(V1<i64> key, V1<i64> ia, V1<T> a, i64 i, i64 j) {
  i64 t = key(i); key(i) = key(j); key(j) = t;
  i64 u = ia(i); ia(i) = ia(j); ia(j) = u;
  T v = a(i); a(i) = a(j); a(j) = v;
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

/// Ascending quicksort of KEY carrying IA and C (the values, or the original positions).
/// The moves depend on the keys only, so every carried array ends in the same order.
template <class T>
void sort_by_key(i64* KEY, i64* IA, T* C, i64 COUNT) {
  if (COUNT < 2) return;
  V1<i64> key = v1(KEY, COUNT), ia = v1(IA, COUNT);
  V1<T> a = v1(C, COUNT);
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

/// The conversion proper (after the column-form test): range check, sort by column, column
/// pointers, diagonal first and the other rows ascending. C is carried along with IA.
template <class T>
i64 convert(i64 N, i64 NNZ, i64* IA, i64* JA, T* C) {
  V1<i64> ia = v1(IA, NNZ), ja = v1(JA, NNZ > N + 2 ? NNZ : N + 2);
  V1<T> a = v1(C, NNZ);
  for (i64 k = 1; k <= NNZ; ++k)
    if (ia(k) < 1 || ia(k) > N || ja(k) < 1 || ja(k) > N) return IERR_CONTRACT;

  if (NNZ != 1) sort_by_key(JA, IA, C, NNZ);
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
      T v = a(p0); a(p0) = a(pd); a(pd) = v;
    }
    if (p1 - p0 >= 2) {
      for (i64 p = p0 + 1; p <= p1 - 1; ++p)
        for (i64 q = p + 1; q <= p1; ++q)
          if (ia(p) > ia(q)) {
            i64 t = ia(p); ia(p) = ia(q); ia(q) = t;
            T v = a(p); a(p) = a(q); a(q) = v;
          }
    }
    for (i64 p = p0 + 1; p <= p1; ++p)
      if (ia(p) == c) return IERR_CONTRACT;  // diagonal given twice
  }
  return IERR_OK;
}

/// The triplet pattern of the last conversion made with a scratch array, and where each of
/// its triplets went. N = 0: nothing remembered. One memory per slot, sized for its system.
template <i64 NZCAP, i64 NCAP>
struct PatternMemory {
  static constexpr i64 nzcap = NZCAP, ncap = NCAP;
  i64 N, NNZ;
  i64 NL, NU;                 ///< entries below and above the diagonal
  Arr1<i64, NZCAP> KEY;       ///< (row - 1) N + column of each triplet as it came
  Arr1<i64, NZCAP> DEST;      ///< column-form position of each triplet
  Arr1<i64, NZCAP> ROW;       ///< row of each column-form position
  Arr1<i64, NCAP + 2> PTR;    ///< JA(1..N+2) of the column form
};
/// The flow's Jacobian and the transport's one-equation-per-block systems, which alternate
/// in a coupled step: each keeps its own pattern.
PatternMemory<MNZ, MPRIM> PATMEM_FLOW;
PatternMemory<MNEL + 2 * MNCON, MNEL> PATMEM_TRANSPORT;
i64 PATSLOT = SLV_SLOT_FLOW;
/// The last frame set up the block-row form (blockrows.hpp) for the solve.
bool FRAME_FAST = false;

/// Same pattern as remembered: move the values through SCRATCH to their column-form places
/// and write the remembered rows and pointers. False (nothing changed) at the first triplet
/// that differs.
template <class M>
bool reuse_pattern(const M& mem, i64 N, i64 NNZ, i64* IA, i64* JA, double* A, double* SCRATCH) {
  if (mem.N != N || mem.NNZ != NNZ) return false;
  const i64* key = mem.KEY.data();
  const i64* dest = mem.DEST.data();
  const auto n = static_cast<std::uint64_t>(N);
  // Every triplet goes to a place of its own (the permutation), so the moves may run in
  // any order; on a mismatch only SCRATCH has been written.
  bool same = true;
  const int nt = team_size(NNZ, TEAM_GRAIN_VECTOR);
#pragma omp parallel for schedule(static) reduction(&& : same) num_threads(nt) if (nt > 1)
  for (i64 k = 0; k < NNZ; ++k) {
    i64 r = IA[k], c = JA[k];
    // Both indices in 1..N make the key one-to-one.
    if (static_cast<std::uint64_t>(r - 1) >= n || static_cast<std::uint64_t>(c - 1) >= n ||
        (r - 1) * N + c != key[k])
      same = false;
    else
      SCRATCH[dest[k] - 1] = A[k];
  }
  if (!same) return false;
  const i64* row = mem.ROW.data();
  const i64* ptr = mem.PTR.data();
  slv_each(NNZ, [=](i64 p) {
    A[p] = SCRATCH[p];
    IA[p] = row[p];
  });
  slv_each(N + 2, [=](i64 c) { JA[c] = ptr[c]; });
  return true;
}

/// Full conversion that records the pattern and its permutation: the original positions
/// are sorted along with the rows, then the values are gathered through SCRATCH.
template <class M>
i64 convert_and_remember(M& mem, i64 N, i64 NNZ, i64* IA, i64* JA, double* A, double* SCRATCH) {
  mem.N = 0;
  for (i64 k = 1; k <= NNZ; ++k) {
    // An index outside 1..N is refused by the conversion (the key is then not kept);
    // unsigned arithmetic keeps such a key defined.
    mem.KEY(k) = static_cast<i64>((static_cast<std::uint64_t>(IA[k - 1]) - 1) *
                                      static_cast<std::uint64_t>(N) +
                                  static_cast<std::uint64_t>(JA[k - 1]));
    mem.ROW(k) = k;  // the original position, carried by the sort
  }
  i64 st = convert(N, NNZ, IA, JA, mem.ROW.data());
  if (st != IERR_OK) return st;
  for (i64 p = 1; p <= NNZ; ++p) {
    i64 k = mem.ROW(p);
    mem.DEST(k) = p;
    SCRATCH[p - 1] = A[k - 1];
  }
  for (i64 p = 1; p <= NNZ; ++p) {
    A[p - 1] = SCRATCH[p - 1];
    mem.ROW(p) = IA[p - 1];
  }
  for (i64 c = 1; c <= N + 2; ++c) mem.PTR(c) = JA[c - 1];
  i64 nl = 0, nu = 0;
  for (i64 c = 1; c <= N; ++c)
    for (i64 p = JA[c - 1] + 1; p < JA[c]; ++p) {
      if (IA[p - 1] > c) ++nl;
      else ++nu;
    }
  mem.NL = nl;
  mem.NU = nu;
  mem.NNZ = NNZ;
  mem.N = N;
  return IERR_OK;
}

/// Conversion through the memory mem: reuse, or convert and remember; a system larger than
/// the memory is converted without it.
template <class M>
i64 convert_with(M& mem, i64 N, i64 NNZ, i64* IA, i64* JA, double* A, double* SCRATCH, bool& REUSED) {
  if (NNZ > M::nzcap || N > M::ncap) return convert(N, NNZ, IA, JA, A);
  if (reuse_pattern(mem, N, NNZ, IA, JA, A, SCRATCH)) {
    REUSED = true;
    return IERR_OK;
  }
  return convert_and_remember(mem, N, NNZ, IA, JA, A, SCRATCH);
}

/// The input is already in sound column form (JA(N+1) = NNZ+1). With NNZ = N that
/// position is not part of the coordinate data and may hold a pointer left by an earlier
/// conversion, so only a sound column form is taken as one.
bool already_column_form(i64 N, i64 NNZ, const i64* IA, const i64* JA) {
  const i64 lja = NNZ > N + 2 ? NNZ : N + 2;
  return JA[N] == NNZ + 1 && column_form_sound(N, NNZ, V1<const i64>{IA, NNZ}, V1<const i64>{JA, lja});
}

}  // namespace

void QS2I1D(i64* KEY, i64* IA, double* A, i64 COUNT) { sort_by_key(KEY, IA, A, COUNT); }

i64 DTRI2COL(i64 N, i64 NNZ, i64* IA, i64* JA, double* A) {
  if (NNZ < N) return IERR_CONTRACT;  // some column lacks its diagonal
  if (already_column_form(N, NNZ, IA, JA)) return IERR_OK;
  return convert(N, NNZ, IA, JA, A);
}

i64 slv_convert(i64 N, i64 NNZ, i64* IA, i64* JA, double* A, double* SCRATCH, i64 LSCR,
                bool& REUSED) {
  REUSED = false;
  if (NNZ < N) return IERR_CONTRACT;
  if (already_column_form(N, NNZ, IA, JA)) return IERR_OK;
  if (SCRATCH == nullptr || LSCR < NNZ) return convert(N, NNZ, IA, JA, A);
  if (PATSLOT == SLV_SLOT_TRANSPORT)
    return convert_with(PATMEM_TRANSPORT, N, NNZ, IA, JA, A, SCRATCH, REUSED);
  return convert_with(PATMEM_FLOW, N, NNZ, IA, JA, A, SCRATCH, REUSED);
}

void slv_forget_pattern() {
  PATMEM_FLOW.N = PATMEM_TRANSPORT.N = 0;
  brf_forget();
}

i64 slv_current_slot() { return PATSLOT; }

void slv_pattern_slot(i64 slot) { PATSLOT = slot == SLV_SLOT_TRANSPORT ? SLV_SLOT_TRANSPORT : SLV_SLOT_FLOW; }

void slv_remembered_counts(i64& NL, i64& NU) {
  NL = PATSLOT == SLV_SLOT_TRANSPORT ? PATMEM_TRANSPORT.NL : PATMEM_FLOW.NL;
  NU = PATSLOT == SLV_SLOT_TRANSPORT ? PATMEM_TRANSPORT.NU : PATMEM_FLOW.NU;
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

bool slv_frame(i64 N, i64 NNZ, i64* IA, i64* JA, double* A, const double* B, i64 ISHIFT,
               i64 NSAVE, double* RWORK, i64 LENW, i64* IWORK, i64 LENIW, i64& ITS,
               double& ERR, i64& IERR, bool& ZERO_B) {
  ZERO_B = false;
  FRAME_FAST = false;
  if (N < 1 || NNZ < 1) {
    IERR = IERR_INPUT;
    return false;
  }
  // RWORK is free until the factorisation: it carries the values while they move.
  bool reused = false;
  if (slv_convert(N, NNZ, IA, JA, A, RWORK, LENW, reused) != IERR_OK) {
    IERR = IERR_CONTRACT;
    ITS = 0;
    ERR = SLV_ERRBIG;
    return false;
  }
  i64 nl = 0, nu = 0;
  if (reused) {
    slv_remembered_counts(nl, nu);
  } else {
    V1<const i64> ia = v1<const i64>(IA, NNZ), ja = v1<const i64>(JA, N + 1);
    for (i64 c = 1; c <= N; ++c)
      for (i64 p = ja(c) + 1; p < ja(c + 1); ++p) {
        if (ia(p) > c) ++nl;
        else ++nu;
      }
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
  // A zero right-hand side has the solution 0 whatever the matrix: no factorisation.
  ZERO_B = true;
  for (i64 i = 0; i < N; ++i)
    if (B[i] != 0.0) { ZERO_B = false; break; }
  if (ZERO_B) return true;
  i64 nrow = iw(4) + N + 1, ncol = nrow + N;
  // The block-row form serves the solve when the matrix suits it; its factors are also
  // written where DILUFAC writes them.
  FRAME_FAST = brf_prepare(N, NNZ, IA, JA, A, reused);
  i64 bad = 0;
  if (FRAME_FAST) {
    bad = brf_factor();
    if (bad == 0)
      brf_export(&iw(iw(1)), &iw(iw(2)), RWORK + (iw(5) - 1), RWORK + (iw(6) - 1), &iw(iw(3)), &iw(iw(4)),
                 RWORK + (iw(7) - 1), &iw(nrow), &iw(ncol));
  } else {
    bad = DILUFAC(N, IA, JA, A, nl, &iw(iw(1)), &iw(iw(2)), RWORK + (iw(5) - 1), RWORK + (iw(6) - 1),
                  &iw(iw(3)), &iw(iw(4)), RWORK + (iw(7) - 1), &iw(nrow), &iw(ncol));
  }
  if (bad != 0) {
    IERR = IERR_PIVOT;
    ITS = 0;
    ERR = SLV_ERRBIG;
    return false;
  }
  return true;
}

bool slv_start(i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A, double& TOL,
               i64& ITS, double& ERR, i64& IERR, double* RWORK, i64 LENW, i64* IWORK, i64 LENIW) {
  bool zero_b = false;
  if (!slv_frame(N, NNZ, IA, JA, A, B, 0, 0, RWORK, LENW, IWORK, LENIW, ITS, ERR, IERR, zero_b))
    return false;
  ITS = 0;
  slv_tolerance_floor(TOL, IERR);
  if (zero_b) {
    slv_zero_solution(N, XSOL, ITS, ERR);
    return false;
  }
  return true;
}

SlvMatVec slv_frame_matvec() { return FRAME_FAST ? brf_matvec : DCOLMV; }
SlvPrecSolve slv_frame_solve() { return FRAME_FAST ? brf_solve : DILUSOL; }

void slv_zero_solution(i64 N, double* XSOL, i64& ITS, double& ERR) {
  for (i64 i = 0; i < N; ++i) XSOL[i] = 0.0;
  ITS = 0;
  ERR = 0.0;
}
