/// The block-row form of the solver package's matrix and of its ILU(0) factors, with the
/// products, the factorisation and the triangular solves on the threads of the team.
///
/// Block q of block row I holds b by b values from q b^2 on, by columns (entry (r, c) of the
/// block at q b^2 + c b + r, so that the rows of a block go together through a column); the
/// blocks of a row ascend by block column.
///
/// The factors are kept in the order the two sweeps of a preconditioner solve read them, so
/// that each sweep streams through memory once and reads nothing the other one needs: first
/// the L stream, the block rows in ascending order, each with its L blocks (ascending block
/// columns) and the lower part of its diagonal block; then the U stream, part by part, the
/// block rows of a part in descending order, each with its inverted pivots, its U blocks
/// (descending block columns) and the upper part of its diagonal block. Beside the values, the
/// place in the vector of each block's block column, in the same order. The pivots themselves
/// are kept apart for the factorisation.
///
/// Large matrices are factorised in parts: the block rows are cut into a number of
/// consecutive parts that depends only on the number of block rows (never on the team), and
/// the factors are the ILU(0) factors of the matrix without its blocks between two parts
/// (those blocks of the factors are 0, and the streams leave them out). The parts are
/// independent, so the factorisation and both triangular sweeps of a part run on one thread
/// from its first row to its last with no wait for any other thread, and the results are
/// the same on any number of threads. A matrix of one part has the factors of DILUFAC bit for
/// bit. The products use every block.
///
/// The updates of the factorisation (which U blocks of an earlier row reach which block of
/// the row) depend only on the pattern: they are listed once with the structure.
#include "flow/solvers/blockrows.hpp"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/team.hpp"
#include "flow/solvers/slvpar.hpp"
#include "flow/solvers/solvpkg.hpp"

namespace {
/// How far ahead of its reads a stream is prefetched (values): one thread alone does not
/// keep enough lines in flight to stream at the memory's rate, so the streams of the
/// products and the sweeps request their lines 8 KiB ahead.
constexpr i64 AHEAD = 1024;

/// Prefetch of a stream AHEAD values ahead of where it is read: next walks through the stream
/// a line (8 values) at a time, and upto(p) requests every line before p + AHEAD.
struct Ahead {
  const double* next;
  explicit Ahead(const double* at) : next(at + AHEAD) {}
  void upto(const double* at) {
    for (const double* end = at + AHEAD; next < end; next += 8) __builtin_prefetch(next);
  }
};

enum : i64 { FORM_NONE = 0, FORM_BUILT = 1, FORM_UNSUITED = 2 };

/// The form of one pattern slot. Indices inside are 0-based.
template <i64 NZCAP, i64 NCAP>
struct Form {
  static constexpr i64 nzcap = NZCAP, ncap = NCAP;
  i64 state;
  i64 N, b, nb, nblk, np;
  Arr1<i64, NCAP + 1> RP;   ///< first block of each block row; RP[nb] = nblk
  Arr1<i64, NZCAP> BC;      ///< block column of each block
  Arr1<i64, NCAP> DG;       ///< diagonal block of each block row
  Arr1<i64, NCAP + 1> CP;   ///< first entry of each block column in CR, CQ
  Arr1<i64, NZCAP> CR;      ///< block rows of each block column, ascending
  Arr1<i64, NZCAP> CQ;      ///< their blocks
  Arr1<i64, NCAP> PL;       ///< first block of each block row in the row's part
  Arr1<i64, NCAP> PR;       ///< one past its last block in the part
  Arr1<i64, NCAP + 1> ILP;  ///< IL of the factors (1-based places) of rows 1..N+1
  Arr1<i64, NCAP + 1> JUP;  ///< JU of the factors
  Arr1<i64, NCAP + 1> LEV;  ///< scratch: the rows of a column, then a cursor per block row
  Arr1<i64, NCAP> LN;       ///< L blocks of each block row in its part
  Arr1<i64, NCAP> UN;       ///< U blocks of each block row in its part
  Arr1<i64, NCAP> LO;       ///< first value of each block row's L stream in SV
  Arr1<i64, NCAP> UO;       ///< first value of each block row's U stream in SV
  Arr1<i64, NCAP> LB;       ///< first L block of each block row in SX
  Arr1<i64, NCAP> UB;       ///< first U block of each block row in SX
  Arr1<i64, NZCAP> SX;      ///< b times the block column of each block of the streams
  Arr1<i64, NZCAP + 1> TP;  ///< first update of each L block (in the order of SX) in TU, TT
  Arr1<i64, NZCAP> TU;      ///< U block of the update (its first value in SV)
  Arr1<i64, NZCAP> TT;      ///< the block it updates (first value in SV; -1: the diagonal block)
  Arr1<double, NZCAP> AV;   ///< the matrix
  Arr1<double, NZCAP> SV;   ///< its factors, the L stream and the U stream
  Arr1<double, NCAP> PV;    ///< the pivots
};

/// A form seen without its capacities.
struct View {
  i64 *state, *N, *b, *nb, *nblk, *np;
  i64 *RP, *BC, *DG, *CP, *CR, *CQ, *PL, *PR, *ILP, *JUP, *LEV;
  i64 *LN, *UN, *LO, *UO, *LB, *UB, *SX, *TP, *TU, *TT;
  double *AV, *SV, *PV;
  i64 nzcap, ncap;
};
template <class F>
View view_of(F& f) {
  return View{&f.state,     &f.N,         &f.b,         &f.nb,         &f.nblk,      &f.np,
              f.RP.data(),  f.BC.data(),  f.DG.data(),  f.CP.data(),   f.CR.data(),  f.CQ.data(),
              f.PL.data(),  f.PR.data(),  f.ILP.data(), f.JUP.data(),  f.LEV.data(), f.LN.data(),
              f.UN.data(),  f.LO.data(),  f.UO.data(),  f.LB.data(),   f.UB.data(),  f.SX.data(),
              f.TP.data(),  f.TU.data(),  f.TT.data(),  f.AV.data(),   f.SV.data(),  f.PV.data(),
              F::nzcap,     F::ncap};
}

Form<MNZ, MPRIM> FORM_FLOW;
Form<MNEL + 2 * MNCON, MNEL> FORM_TRANSPORT;

View current() {
  return slv_current_slot() == SLV_SLOT_TRANSPORT ? view_of(FORM_TRANSPORT) : view_of(FORM_FLOW);
}

/// Threads for a loop over the nb block rows.
int row_team(i64 nb) { return team_size(nb, TEAM_GRAIN_ROWS); }

/// Parts of nb block rows: one per BRF_PART_ROWS rows, at most BRF_MAX_PARTS.
i64 parts_of(i64 nb) { return std::clamp<i64>(nb / BRF_PART_ROWS, 1, BRF_MAX_PARTS); }
/// First block row of part p of np (p = np gives nb).
inline i64 part_start(i64 nb, i64 np, i64 p) { return nb * p / np; }

/// f(part, its first row, one past its last row) for every part, the parts on the threads
/// of the team.
template <class F>
void by_parts(const View& v, F f) {
  const i64 nb = *v.nb, np = *v.np;
  const int nt = np > 1 ? row_team(nb) : 1;
#pragma omp parallel for schedule(static) num_threads(nt) if (nt > 1)
  for (i64 p = 0; p < np; ++p) f(p, part_start(nb, np, p), part_start(nb, np, p + 1));
}

// ---- structure ------------------------------------------------------------------------------

/// Rows of column c (1-based) in ascending order into rows (the diagonal, stored first,
/// merged in); their count.
i64 column_rows(i64 c, const i64* IA, const i64* JA, i64* rows) {
  const i64 p0 = JA[c - 1], p1 = JA[c];
  i64 n = 0;
  bool diag = false;
  for (i64 p = p0 + 1; p < p1; ++p) {
    const i64 r = IA[p - 1];
    if (!diag && r > c) {
      rows[n++] = c;
      diag = true;
    }
    rows[n++] = r;
  }
  if (!diag) rows[n++] = c;
  return n;
}

/// Every column of block column J (of N columns) holds the same complete blocks of b rows,
/// each row once: their block rows go to CR from CP[J] on (CP[J + 1] set). False otherwise;
/// rows holds at least N + 1 entries.
bool block_column(View& v, i64 N, i64 J, i64 b, const i64* IA, const i64* JA, i64* rows) {
  const i64 at = v.CP[J];
  i64 nbc0 = 0;
  for (i64 cl = 0; cl < b; ++cl) {
    const i64 c = b * J + cl + 1;
    if (JA[c] - JA[c - 1] > N) return false;  // a row given twice (and no room in rows)
    const i64 n = column_rows(c, IA, JA, rows);
    if (n % b != 0) return false;
    const i64 nbc = n / b;
    if (cl == 0) {
      if (at + nbc > v.nzcap) return false;
      nbc0 = nbc;
    } else if (nbc != nbc0) {
      return false;
    }
    for (i64 t = 0; t < nbc; ++t) {
      const i64 r0 = rows[t * b] - 1;
      if (r0 % b != 0) return false;
      for (i64 u = 1; u < b; ++u)
        if (rows[t * b + u] != r0 + u + 1) return false;
      if (t > 0 && rows[t * b] <= rows[t * b - 1]) return false;  // a row given twice
      if (cl == 0) v.CR[at + t] = r0 / b;
      else if (v.CR[at + t] != r0 / b) return false;
    }
  }
  v.CP[J + 1] = at + nbc0;
  return true;
}

/// The block columns for block size b; false when a block is incomplete or a position
/// repeats.
bool block_columns(View& v, i64 N, i64 b, const i64* IA, const i64* JA, i64* rows) {
  if (N % b != 0) return false;
  v.CP[0] = 0;
  for (i64 J = 0; J < N / b; ++J)
    if (!block_column(v, N, J, b, IA, JA, rows)) return false;
  return true;
}

/// The parts of the block rows and the range of each row's blocks inside its part.
void parts(View& v) {
  const i64 nb = *v.nb, np = parts_of(nb);
  *v.np = np;
  for (i64 p = 0; p < np; ++p) {
    const i64 lo = part_start(nb, np, p), hi = part_start(nb, np, p + 1);
    for (i64 I = lo; I < hi; ++I) {
      i64 q = v.RP[I];
      while (v.BC[q] < lo) ++q;
      v.PL[I] = q;
      while (q < v.RP[I + 1] && v.BC[q] < hi) ++q;
      v.PR[I] = q;
    }
  }
}

/// The places of the streams (the order is described at the top of this file).
void streams(View& v) {
  const i64 nb = *v.nb, np = *v.np, b = *v.b, bb = b * b, nd = b * (b - 1) / 2;
  i64 val = 0, blk = 0;
  for (i64 I = 0; I < nb; ++I) {
    v.LN[I] = v.DG[I] - v.PL[I];
    v.UN[I] = v.PR[I] - v.DG[I] - 1;
    v.LO[I] = val;
    v.LB[I] = blk;
    for (i64 q = v.PL[I]; q < v.DG[I]; ++q) v.SX[blk++] = b * v.BC[q];
    val += v.LN[I] * bb + nd;
  }
  for (i64 p = 0; p < np; ++p)
    for (i64 I = part_start(nb, np, p + 1) - 1; I >= part_start(nb, np, p); --I) {
      v.UO[I] = val;
      v.UB[I] = blk;
      for (i64 q = v.PR[I] - 1; q > v.DG[I]; --q) v.SX[blk++] = b * v.BC[q];
      val += b + v.UN[I] * bb + nd;
    }
}

/// Block q of row I with block column J (J > the column of block q0 - 1), or -1.
inline i64 find_block(const View& v, i64 q0, i64 q1, i64 J) {
  const i64* at = std::lower_bound(v.BC + q0, v.BC + q1, J);
  return at != v.BC + q1 && *at == J ? at - v.BC : -1;
}

/// First value in SV of block q of row I (a block of the row's part).
inline i64 block_place(const View& v, i64 I, i64 q, i64 b) {
  return q < v.DG[I] ? v.LO[I] + (q - v.PL[I]) * b * b : v.UO[I] + b + (v.PR[I] - 1 - q) * b * b;
}

/// The updates of the factorisation: L block q of row I, in block column K, takes l(i,k)
/// u(k,j) d(k) off every block (I, J) of the part for which row K holds the U block (K, J),
/// in ascending J. False when they do not fit.
bool updates(View& v) {
  const i64 nb = *v.nb, b = *v.b;
  i64 t = 0;
  for (i64 I = 0; I < nb; ++I)
    for (i64 k = 0; k < v.LN[I]; ++k) {
      const i64 q = v.PL[I] + k, K = v.BC[q];
      v.TP[v.LB[I] + k] = t;
      for (i64 y = v.DG[K] + 1; y < v.PR[K]; ++y) {
        const i64 tq = find_block(v, q + 1, v.PR[I], v.BC[y]);
        if (tq < 0) continue;
        if (t == v.nzcap) return false;
        v.TU[t] = block_place(v, K, y, b);
        v.TT[t] = tq == v.DG[I] ? -1 : block_place(v, I, tq, b);
        ++t;
      }
    }
  v.TP[v.LB[nb - 1] + v.LN[nb - 1]] = t;
  return true;
}

/// Build the structure of the column form (N, IA, JA); false when it does not suit.
bool build(View& v, i64 N, i64 NNZ, const i64* IA, const i64* JA) {
  *v.state = FORM_UNSUITED;
  if (N > v.ncap || NNZ > v.nzcap) return false;
  i64* rows = v.LEV;  // scratch for the rows of a column (the levels come later)
  i64 b = 0;
  for (i64 cand : {MNEQ, i64{3}, i64{2}, i64{1}})
    if (cand <= MNEQ && block_columns(v, N, cand, IA, JA, rows)) {
      b = cand;
      break;
    }
  if (b == 0) return false;
  const i64 nb = N / b, nblk = v.CP[nb];
  *v.b = b;
  *v.nb = nb;
  *v.nblk = nblk;
  *v.N = N;
  // Block rows: count, then place the blocks by ascending block column (the sweep over the
  // block columns gives that order).
  for (i64 I = 0; I <= nb; ++I) v.RP[I] = 0;
  for (i64 x = 0; x < nblk; ++x) ++v.RP[v.CR[x] + 1];
  for (i64 I = 0; I < nb; ++I) v.RP[I + 1] += v.RP[I];
  i64* fill = v.LEV;
  for (i64 I = 0; I < nb; ++I) fill[I] = v.RP[I];
  for (i64 J = 0; J < nb; ++J)
    for (i64 x = v.CP[J]; x < v.CP[J + 1]; ++x) {
      const i64 q = fill[v.CR[x]]++;
      v.BC[q] = J;
      v.CQ[x] = q;
    }
  for (i64 I = 0; I < nb; ++I) {
    v.DG[I] = -1;
    for (i64 q = v.RP[I]; q < v.RP[I + 1]; ++q)
      if (v.BC[q] == I) v.DG[I] = q;
    if (v.DG[I] < 0) return false;  // not reached: the diagonal entry is stored
  }
  parts(v);
  streams(v);
  if (!updates(v)) return false;
  // Places of the factors in DILUFAC's layout: row i of L holds b entries per block left of
  // the diagonal block and those of the diagonal block before i; column j of U b per block
  // above the diagonal block and those of the diagonal block above j.
  v.ILP[0] = 1;
  v.JUP[0] = 1;
  for (i64 I = 0; I < nb; ++I) {
    const i64 nlow = v.DG[I] - v.RP[I];
    i64 nup = 0;
    while (v.CR[v.CP[I] + nup] < I) ++nup;
    for (i64 l = 0; l < b; ++l) {
      v.ILP[b * I + l + 1] = v.ILP[b * I + l] + b * nlow + l;
      v.JUP[b * I + l + 1] = v.JUP[b * I + l] + b * nup + l;
    }
  }
  *v.state = FORM_BUILT;
  return true;
}

// ---- values ---------------------------------------------------------------------------------

/// The values of block column J from the column form (in each column the diagonal first,
/// then the other rows ascending).
template <int B>
void fill_column(const View& v, i64 J, const double* A, const i64* JA) {
  constexpr i64 BB = B * B;
  for (i64 cl = 0; cl < B; ++cl) {
    const i64 c = B * J + cl;  // 0-based
    i64 p = JA[c];             // 1-based place of the diagonal
    const double diag = A[p - 1];
    for (i64 x = v.CP[J]; x < v.CP[J + 1]; ++x) {
      double* blk = v.AV + v.CQ[x] * BB + cl * B;
      const i64 r0 = B * v.CR[x];
      for (i64 rl = 0; rl < B; ++rl) blk[rl] = r0 + rl == c ? diag : A[p++];
    }
  }
}

template <int B>
void fill(const View& v, const double* A, const i64* JA) {
  const i64 nb = *v.nb;
  const int nt = row_team(nb);
#pragma omp parallel for schedule(static) num_threads(nt) if (nt > 1)
  for (i64 J = 0; J < nb; ++J) fill_column<B>(v, J, A, JA);
}

/// Call f.template operator()<B>() for the form's block size.
template <class F>
void by_block_size(i64 b, F&& f) {
  switch (b) {
    case 1: f.template operator()<1>(); break;
    case 2: f.template operator()<2>(); break;
    case 3: f.template operator()<3>(); break;
    default: f.template operator()<4>(); break;
  }
}

// ---- factorisation --------------------------------------------------------------------------

inline bool bad_pivot(double d) { return d == 0.0 || !std::isfinite(d); }

/// Place of entry (il, jl), il > jl, in the lower part of a diagonal block as the L stream
/// holds it (rows ascending, each from its first column).
constexpr i64 lower_place(i64 il, i64 jl) { return il * (il - 1) / 2 + jl; }
/// Place of entry (il, jl), il < jl, in the upper part of a diagonal block as the U stream
/// holds it (rows descending, each from its last column).
template <int B>
constexpr i64 upper_place(i64 il, i64 jl) {
  return (B - 2 - il) * (B - 1 - il) / 2 + (B - 1 - jl);
}

/// Block row I of the factors (the earlier rows of its part done); 0 or the first bad pivot
/// (1-based row). For each row i, in ascending order of the L entries k, the entry is
/// finished (divided by the pivot of k) and then takes l(i,k) u(k,j) d(k) off every stored
/// (i, j), j > k; a row's U entries are divided by its pivot once it is reached. The
/// diagonal block is worked on in D and then split between the streams.
template <int B>
i64 factor_row(const View& v, i64 I) {
  constexpr i64 BB = B * B;
  const i64 nl = v.LN[I], nu = v.UN[I];
  double* L = v.SV + v.LO[I];
  double* U = v.SV + v.UO[I];   // inverted pivots, then the U blocks
  double* Ub = U + B;
  const double* A = v.AV;
  for (i64 x = 0; x < nl * BB; ++x) L[x] = A[v.PL[I] * BB + x];
  double D[BB];
  #pragma GCC unroll 16
  for (i64 x = 0; x < BB; ++x) D[x] = A[v.DG[I] * BB + x];
  for (i64 y = 0; y < nu; ++y)
    #pragma GCC unroll 16
    for (i64 x = 0; x < BB; ++x) Ub[y * BB + x] = A[(v.PR[I] - 1 - y) * BB + x];
  for (i64 k = 0; k < nl; ++k) {
    const i64 K = v.BC[v.PL[I] + k];
    const double* pk = v.PV + B * K;
    const double* Ku = v.SV + v.UO[K] + B + v.UN[K] * BB;  // upper part of K's diagonal block
    const i64 t0 = v.TP[v.LB[I] + k], t1 = v.TP[v.LB[I] + k + 1];
    double* W = L + k * BB;
    #pragma GCC unroll 4
    for (i64 kl = 0; kl < B; ++kl) {
      const double dk = pk[kl];
      double lik[B];
      #pragma GCC unroll 4
      for (i64 il = 0; il < B; ++il) {
        lik[il] = W[kl * B + il] / dk;
        W[kl * B + il] = lik[il];
      }
      #pragma GCC unroll 4
      for (i64 jl = kl + 1; jl < B; ++jl) {
        const double u = Ku[upper_place<B>(kl, jl)];
        #pragma GCC unroll 4
        for (i64 il = 0; il < B; ++il) W[jl * B + il] -= lik[il] * u * dk;
      }
      for (i64 t = t0; t < t1; ++t) {
        const double* Uk = v.SV + v.TU[t] + kl;
        double* T = v.TT[t] < 0 ? D : v.SV + v.TT[t];
        #pragma GCC unroll 4
        for (i64 jl = 0; jl < B; ++jl) {
          const double u = Uk[jl * B];
          #pragma GCC unroll 4
          for (i64 il = 0; il < B; ++il) T[jl * B + il] -= lik[il] * u * dk;
        }
      }
    }
  }
  #pragma GCC unroll 4
  for (i64 kl = 0; kl < B; ++kl) {
    const double d = D[kl * B + kl];
    #pragma GCC unroll 4
    for (i64 jl = kl + 1; jl < B; ++jl) D[jl * B + kl] /= d;
    for (i64 y = 0; y < nu; ++y)
      #pragma GCC unroll 4
      for (i64 jl = 0; jl < B; ++jl) Ub[y * BB + jl * B + kl] /= d;
    if (bad_pivot(d)) return B * I + kl + 1;
    #pragma GCC unroll 4
    for (i64 il = kl + 1; il < B; ++il) {
      const double lik = D[kl * B + il] / d;
      D[kl * B + il] = lik;
      #pragma GCC unroll 4
      for (i64 jl = kl + 1; jl < B; ++jl) D[jl * B + il] -= lik * D[jl * B + kl] * d;
      for (i64 y = 0; y < nu; ++y)
        #pragma GCC unroll 4
        for (i64 jl = 0; jl < B; ++jl) Ub[y * BB + jl * B + il] -= lik * Ub[y * BB + jl * B + kl] * d;
    }
  }
  double* Ld = L + nl * BB;
  double* Ud = Ub + nu * BB;
  #pragma GCC unroll 4
  for (i64 il = 0; il < B; ++il) {
    v.PV[B * I + il] = D[il * B + il];
    U[il] = 1.0 / D[il * B + il];
    #pragma GCC unroll 4
    for (i64 jl = 0; jl < il; ++jl) Ld[lower_place(il, jl)] = D[jl * B + il];
    #pragma GCC unroll 4
    for (i64 jl = il + 1; jl < B; ++jl) Ud[upper_place<B>(il, jl)] = D[jl * B + il];
  }
  return 0;
}

template <int B>
i64 factor(const View& v) {
  // Each part stops at its first bad pivot; the first of all parts is reported.
  i64 bad[BRF_MAX_PARTS];
  by_parts(v, [&](i64 p, i64 lo, i64 hi) {
    bad[p] = 0;
    for (i64 I = lo; I < hi && bad[p] == 0; ++I) bad[p] = factor_row<B>(v, I);
  });
  for (i64 p = 0; p < *v.np; ++p)
    if (bad[p] != 0) return bad[p];
  return 0;
}

// ---- solves and products ----------------------------------------------------------------------

/// Forward with L over the rows lo..hi-1 of a part into Z; L and x run along the
/// part's L stream and its block columns. Each entry takes its terms in the order of the
/// column-form sweep: the blocks by ascending block column, then the lower part of the
/// diagonal block.
///
/// rhs(i) gives entry i of the right-hand side; it is called once for each entry, in
/// ascending order within the part, just before the row is swept.
template <int B, class Rhs>
inline void forward(const View& v, i64 lo, i64 hi, Rhs rhs, double* Z) {
  constexpr i64 BB = B * B;
  const double* L = v.SV + v.LO[lo];
  const i64* x = v.SX + v.LB[lo];
  const i64* ln = v.LN;
  Ahead ahead(L);
  for (i64 I = lo; I < hi; ++I) {
    double s[B];
    #pragma GCC unroll 4
    for (i64 il = 0; il < B; ++il) s[il] = rhs(B * I + il);
    const i64 n = ln[I];
    ahead.upto(L + n * BB + B * (B - 1) / 2);
    for (i64 k = 0; k < n; ++k, L += BB) {
      const double* z = Z + x[k];
      #pragma GCC unroll 4
      for (i64 jl = 0; jl < B; ++jl)
        #pragma GCC unroll 4
        for (i64 il = 0; il < B; ++il) s[il] -= L[jl * B + il] * z[jl];
    }
    x += n;
    #pragma GCC unroll 4
    for (i64 il = 1; il < B; ++il)
      #pragma GCC unroll 4
      for (i64 jl = 0; jl < il; ++jl) s[il] -= L[lower_place(il, jl)] * s[jl];
    L += B * (B - 1) / 2;
    #pragma GCC unroll 4
    for (i64 il = 0; il < B; ++il) Z[B * I + il] = s[il];
  }
}

/// Scaling by the inverted pivots and backward with U over the rows hi-1 down to lo of a
/// part, in Z; U and x run along the part's U stream.
template <int B>
inline void backward(const View& v, i64 lo, i64 hi, double* Z) {
  constexpr i64 BB = B * B;
  const double* U = v.SV + v.UO[hi - 1];
  const i64* x = v.SX + v.UB[hi - 1];
  const i64* un = v.UN;
  Ahead ahead(U);
  for (i64 I = hi - 1; I >= lo; --I) {
    const i64 n = un[I];
    ahead.upto(U + B + n * BB + B * (B - 1) / 2);
    double s[B];
    #pragma GCC unroll 4
    for (i64 il = 0; il < B; ++il) s[il] = Z[B * I + il] * U[il];
    U += B;
    for (i64 k = 0; k < n; ++k, U += BB) {
      const double* z = Z + x[k];
      #pragma GCC unroll 4
      for (i64 jl = B - 1; jl >= 0; --jl)
        #pragma GCC unroll 4
        for (i64 il = 0; il < B; ++il) s[il] -= U[jl * B + il] * z[jl];
    }
    x += n;
    #pragma GCC unroll 4
    for (i64 il = B - 2; il >= 0; --il)
      #pragma GCC unroll 4
      for (i64 jl = B - 1; jl > il; --jl) s[il] -= U[upper_place<B>(il, jl)] * s[jl];
    U += B * (B - 1) / 2;
    #pragma GCC unroll 4
    for (i64 il = 0; il < B; ++il) Z[B * I + il] = s[il];
  }
}

template <int B, class Rhs>
void solve(const View& v, Rhs rhs, double* Z) {
  by_parts(v, [&](i64, i64 lo, i64 hi) {
    forward<B>(v, lo, hi, rhs, Z);
    backward<B>(v, lo, hi, Z);
  });
}

/// The values of block row I of A X into s.
template <int B>
inline void product_row(const View& v, i64 I, const double* X, double* s) {
  constexpr i64 BB = B * B;
  #pragma GCC unroll 4
  for (i64 il = 0; il < B; ++il) s[il] = 0.0;
  for (i64 q = v.RP[I]; q < v.RP[I + 1]; ++q) {
    const double* x = X + B * v.BC[q];
    const double* a = v.AV + q * BB;
    #pragma GCC unroll 4
    for (i64 jl = 0; jl < B; ++jl)
      #pragma GCC unroll 4
      for (i64 il = 0; il < B; ++il) s[il] += a[jl * B + il] * x[jl];
  }
}

/// Y = A X and, in the same pass, the two sums of the terms that terms(i, y_i, a1, a2) adds
/// for each entry, formed as slv_sum2 forms them: in blocks of SLV_RBLOCK entries, each in
/// ascending order, then the block sums in order. The threads take whole blocks; a block
/// row that straddles two blocks is formed for each of them, its entries written by the
/// block they belong to. False (nothing done) for a vector of more blocks than slv_sum2
/// keeps.
template <int B, class T>
bool matvec_summed(const View& v, const double* X, double* Y, T terms, double& s1, double& s2) {
  const i64 n = *v.N, nsb = (n + SLV_RBLOCK - 1) / SLV_RBLOCK;
  if (nsb > SLV_MAXPARTS) return false;
  double* part = slv_partial_sums();
  const int nt = nsb > 1 ? row_team(*v.nb) : 1;
#pragma omp parallel num_threads(nt) if (nt > 1)
  {
    const i64 t = omp_get_thread_num(), m = omp_get_num_threads();
    const i64 b0 = nsb * t / m, b1 = nsb * (t + 1) / m;
    Ahead ahead(v.AV + v.RP[b0 * SLV_RBLOCK / B] * B * B);
    for (i64 b = b0; b < b1; ++b) {
      const i64 lo = b * SLV_RBLOCK, hi = std::min(n, lo + SLV_RBLOCK);
      double a1 = 0.0, a2 = 0.0;
      for (i64 I = lo / B; B * I < hi; ++I) {
        ahead.upto(v.AV + v.RP[I + 1] * B * B);
        double s[B];
        product_row<B>(v, I, X, s);
        #pragma GCC unroll 4
        for (i64 il = 0; il < B; ++il) {
          const i64 i = B * I + il;
          if (i < lo || i >= hi) continue;
          Y[i] = s[il];
          terms(i, s[il], a1, a2);
        }
      }
      part[b] = a1;
      part[SLV_MAXPARTS + b] = a2;
    }
  }
  s1 = 0.0;
  s2 = 0.0;
  for (i64 b = 0; b < nsb; ++b) {
    s1 += part[b];
    s2 += part[SLV_MAXPARTS + b];
  }
  return true;
}

template <int B>
void matvec(const View& v, const double* X, double* Y) {
  constexpr i64 BB = B * B;
  const i64 nb = *v.nb;
  const int nt = row_team(nb);
#pragma omp parallel num_threads(nt) if (nt > 1)
  {
    // The rows of this thread (as a static schedule would share them), with their stream.
    const i64 t = omp_get_thread_num(), m = omp_get_num_threads();
    const i64 lo = nb * t / m, hi = nb * (t + 1) / m;
    Ahead ahead(v.AV + v.RP[lo] * BB);
    for (i64 I = lo; I < hi; ++I) {
      ahead.upto(v.AV + v.RP[I + 1] * BB);
      double s[B];
      product_row<B>(v, I, X, s);
      #pragma GCC unroll 4
      for (i64 il = 0; il < B; ++il) Y[B * I + il] = s[il];
    }
  }
}

// ---- the factors in the column-form layout ----------------------------------------------------

template <int B>
void export_factors(const View& v, i64* IL, i64* JL, double* LVAL, double* DINV, i64* IU, i64* JU,
                    double* UVAL, i64* NROW, i64* NCOL) {
  constexpr i64 BB = B * B;
  const i64 nb = *v.nb, n = *v.N;
  const double* F = v.SV;
  slv_each(n + 1, [&](i64 i) {
    IL[i] = v.ILP[i];
    JU[i] = v.JUP[i];
  });
  slv_each(n, [&](i64 i) {
    NROW[i] = v.ILP[i + 1];
    NCOL[i] = v.JUP[i + 1];
  });
  const int nt = row_team(nb);
#pragma omp parallel for schedule(static) num_threads(nt) if (nt > 1)
  for (i64 I = 0; I < nb; ++I) {
    const i64 qd = v.DG[I];
    const double* Ld = F + v.LO[I] + v.LN[I] * BB;
    const double* Ud = F + v.UO[I] + B + v.UN[I] * BB;
    #pragma GCC unroll 4
    for (i64 l = 0; l < B; ++l) DINV[B * I + l] = F[v.UO[I] + l];
    // Rows of L: the blocks left of the diagonal (0 outside the part), then the diagonal
    // block's lower part.
    #pragma GCC unroll 4
    for (i64 il = 0; il < B; ++il) {
      i64 p = v.ILP[B * I + il] - 1;
      for (i64 q = v.RP[I]; q < qd; ++q) {
        const bool in = q >= v.PL[I];
        const double* blk = F + (in ? block_place(v, I, q, B) : 0);
        #pragma GCC unroll 4
        for (i64 jl = 0; jl < B; ++jl) {
          JL[p] = B * v.BC[q] + jl + 1;
          LVAL[p++] = in ? blk[jl * B + il] : 0.0;
        }
      }
      #pragma GCC unroll 4
      for (i64 jl = 0; jl < il; ++jl) {
        JL[p] = B * I + jl + 1;
        LVAL[p++] = Ld[lower_place(il, jl)];
      }
    }
    // Columns of U: the blocks above the diagonal block (0 outside the part), then its upper
    // part.
    #pragma GCC unroll 4
    for (i64 jl = 0; jl < B; ++jl) {
      i64 p = v.JUP[B * I + jl] - 1;
      for (i64 x = v.CP[I]; v.CR[x] < I; ++x) {
        const i64 R = v.CR[x], q = v.CQ[x];
        const bool in = q < v.PR[R];
        const double* blk = F + (in ? block_place(v, R, q, B) : 0);
        #pragma GCC unroll 4
        for (i64 rl = 0; rl < B; ++rl) {
          IU[p] = B * R + rl + 1;
          UVAL[p++] = in ? blk[jl * B + rl] : 0.0;
        }
      }
      #pragma GCC unroll 4
      for (i64 rl = 0; rl < jl; ++rl) {
        IU[p] = B * I + rl + 1;
        UVAL[p++] = Ud[upper_place<B>(rl, jl)];
      }
    }
  }
}

}  // namespace

bool brf_prepare(i64 N, i64 NNZ, const i64* IA, const i64* JA, const double* A, bool same_pattern) {
  View v = current();
  if (!same_pattern || *v.state == FORM_NONE || *v.N != N) {
    if (!build(v, N, NNZ, IA, JA)) return false;
  } else if (*v.state != FORM_BUILT) {
    return false;
  }
  by_block_size(*v.b, [&]<int B>() { fill<B>(v, A, JA); });
  return true;
}

i64 brf_factor() {
  View v = current();
  i64 bad = 0;
  by_block_size(*v.b, [&]<int B>() { bad = factor<B>(v); });
  return bad;
}

void brf_export(i64* IL, i64* JL, double* LVAL, double* DINV, i64* IU, i64* JU, double* UVAL, i64* NROW,
                i64* NCOL) {
  View v = current();
  by_block_size(*v.b, [&]<int B>() { export_factors<B>(v, IL, JL, LVAL, DINV, IU, JU, UVAL, NROW, NCOL); });
}

void brf_matvec(i64 N, const double* X, double* Y, i64 NNZ, const i64* IA, const i64* JA, const double* A) {
  View v = current();
  by_block_size(*v.b, [&]<int B>() { matvec<B>(v, X, Y); });
}

void brf_solve(i64 N, const double* R, double* Z, i64 NNZ, const i64* IA, const i64* JA, const double* A,
               const double* RWORK, const i64* IWORK) {
  View v = current();
  by_block_size(*v.b, [&]<int B>() { solve<B>(v, [R](i64 i) { return R[i]; }, Z); });
}

void brf_solve_direction(bool first, double beta, double omega, const double* r, double* p, const double* w,
                         double* t, double* Z) {
  View v = current();
  by_block_size(*v.b, [&]<int B>() {
    if (first) {
      solve<B>(v, [=](i64 i) { return p[i] = r[i]; }, Z);
    } else {
      solve<B>(v, [=](i64 i) {
        t[i] = p[i] - omega * w[i];
        return p[i] = r[i] + beta * t[i];
      }, Z);
    }
  });
}

bool brf_matvec_dot(const double* X, double* Y, const double* W, double& yw) {
  View v = current();
  bool done = false;
  double unused = 0.0;
  by_block_size(*v.b, [&]<int B>() {
    done = matvec_summed<B>(v, X, Y, [W](i64 i, double y, double& a, double&) { a += W[i] * y; }, yw, unused);
  });
  return done;
}

bool brf_matvec_dot2(const double* X, double* Y, const double* W, double& yw, double& yy) {
  View v = current();
  bool done = false;
  by_block_size(*v.b, [&]<int B>() {
    done = matvec_summed<B>(v, X, Y,
                            [W](i64 i, double y, double& a, double& b) {
                              a += y * W[i];
                              b += y * y;
                            },
                            yw, yy);
  });
  return done;
}

void brf_forget() { FORM_FLOW.state = FORM_TRANSPORT.state = FORM_NONE; }

void brf_shape(i64& b, i64& nparts) {
  View v = current();
  b = *v.state == FORM_BUILT ? *v.b : 0;
  nparts = *v.np;
}
