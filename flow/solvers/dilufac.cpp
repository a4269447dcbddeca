/// ILU(0) preconditioner of the solver package and the products with the column-stored
/// matrix. M = L D U with L unit lower and U unit upper triangular on the pattern of A:
/// L is kept by rows (IL, JL, LVAL), U by columns (JU, IU, UVAL), DINV holds 1/D. Pivots
/// are checked: a zero or non-finite one ends the factorisation with its index.
#include <cmath>

#include "common/capacities.hpp"
#include "flow/solvers/solvpkg.hpp"

namespace {

/// The factor areas found through IWORK(1..7).
struct IluView {
  V1<const i64> il, jl, iu, ju;
  V1<const double> lval, dinv, uval;
};

IluView ilu_view(i64 N, const double* RWORK, const i64* IWORK) {
  const i64* il = IWORK + (IWORK[0] - 1);
  const i64* ju = IWORK + (IWORK[3] - 1);
  i64 nl = il[N] - 1, nu = ju[N] - 1;
  return IluView{v1(il, N + 1), v1(IWORK + (IWORK[1] - 1), nl), v1(IWORK + (IWORK[2] - 1), nu),
                 v1(ju, N + 1), v1(RWORK + (IWORK[4] - 1), nl), v1(RWORK + (IWORK[5] - 1), N),
                 v1(RWORK + (IWORK[6] - 1), nu)};
}

/// A pivot the factorisation cannot divide by: exactly zero, or not a finite number.
inline bool bad_pivot(double d) { return d == 0.0 || !std::isfinite(d); }

/// Z = (T1 D T2)^-1 R for the unit triangles of the factors: T1 lower, stored by rows (row
/// starts s1, columns j1, values a1), T2 upper, stored by columns (column starts s2, rows i2,
/// values a2), D^-1 in dinv. With L as T1 and U as T2 it is the preconditioner solve, with
/// U^T and L^T (the same arrays in the other roles) the solve with its transpose.
void ilu_solve(i64 N, const double* R, double* Z, V1<const i64> s1, V1<const i64> j1, V1<const double> a1,
               V1<const i64> s2, V1<const i64> i2, V1<const double> a2, V1<const double> dinv) {
  V1<const double> r = v1(R, N);
  V1<double> z = v1(Z, N);
  // Forward with T1 by rows (Z(i) only reads earlier rows, so the sum may run in a local).
  z(1) = r(1);
  for (i64 i = 2; i <= N; ++i) {
    double s = r(i);
    for (i64 x = s1(i); x < s1(i + 1); ++x) s -= a1(x) * z(j1(x));
    z(i) = s;
  }
  // Scale by dinv, then backward with T2 by columns. Each value is scaled once, just before
  // the first update that reaches it (rows of a column ascend, so the first is the lowest),
  // which saves a separate pass over Z without changing the arithmetic.
  i64 lo = N + 1;
  for (i64 j = N; j >= 1; --j) {
    i64 x0 = s2(j), x1 = s2(j + 1);
    i64 need = x1 > x0 ? i2(x0) : j;
    if (need > j) need = j;
    for (; lo > need; --lo) z(lo - 1) *= dinv(lo - 1);
    double zj = z(j);
    for (i64 x = x0; x < x1; ++x) z(i2(x)) -= a2(x) * zj;
  }
}

/// Scratch of the row-by-row factorisation: U by rows (columns and values).
struct IluScratch {
  Arr1<i64, MPRIM + 2> RS;     ///< RS(r): first place of row r of U in RUJ, RUV (0-based)
  Arr1<i64, MNZ> RUJ;          ///< column of each entry of U, row by row
  Arr1<double, MNZ> RUV;       ///< its value while the factorisation runs
  Arr1<i64, MPRIM + 1> MARK;   ///< 1 + place of (i, j) in the row buffer, 0 when not stored
  Arr1<double, MPRIM + 1> ROW; ///< the row in hand: its L part, its pivot, its U part
};
IluScratch ILUS;

/// Numeric factorisation by rows. LVAL, DINV hold the matrix values of L and D, IU, JU the
/// structure of U, and the values of U come in UVAL; they are worked on row by row and put
/// back by columns at the end. For row i, each L(i,k) in ascending k is finished (divided
/// by D(k)) and then subtracts L(i,k) U(k,j) D(k) from every stored (i, j), j > k. Every
/// stored value thus receives the same terms in the same ascending order, each multiplied
/// in the same order, as in the merge form (the positions must be distinct). Returns 0 or
/// the first bad pivot.
i64 factor_by_rows(i64 N, V1<i64> il, V1<i64> jl, V1<i64> iu, V1<i64> ju, double* lv,
                   double* d, double* uv, i64 nuv) {
  i64* rs = ILUS.RS.data();      // rs[r] for r = 1..N+1
  i64* mark = ILUS.MARK.data();  // mark[j] for j = 1..N
  i64* ruj = ILUS.RUJ.data();
  double* ruv = ILUS.RUV.data();
  double* w = ILUS.ROW.data();
  for (i64 r = 0; r <= N + 1; ++r) rs[r] = 0;
  for (i64 x = 1; x <= nuv; ++x) ++rs[iu(x) + 1];
  for (i64 r = 2; r <= N + 1; ++r) rs[r] += rs[r - 1];
  // U by rows: columns in ascending order give each row its columns in ascending order.
  for (i64 r = 1; r <= N; ++r) mark[r] = rs[r];  // fill cursors
  for (i64 c = 1; c <= N; ++c)
    for (i64 x = ju(c); x < ju(c + 1); ++x) {
      i64 q = mark[iu(x)]++;
      ruj[q] = c;
      ruv[q] = uv[x - 1];
    }
  for (i64 r = 1; r <= N; ++r) mark[r] = 0;

  const i64* jlp = jl.p;  // jlp[x - 1] = JL(x)
  for (i64 i = 1; i <= N; ++i) {
    // The row in hand: w[0 .. nli) its L part, w[nli] the pivot, then its U part.
    const i64 l0 = il(i) - 1, nli = il(i + 1) - 1 - l0, u0 = rs[i], nui = rs[i + 1] - u0;
    for (i64 t = 0; t < nli; ++t) {
      w[t] = lv[l0 + t];
      mark[jlp[l0 + t]] = t + 1;
    }
    w[nli] = d[i - 1];
    mark[i] = nli + 1;
    for (i64 t = 0; t < nui; ++t) {
      w[nli + 1 + t] = ruv[u0 + t];
      mark[ruj[u0 + t]] = nli + 2 + t;
    }
    for (i64 t = 0; t < nli; ++t) {
      const i64 k = jlp[l0 + t];
      const double dk = d[k - 1];
      const double lik = w[t] / dk;
      w[t] = lik;
      for (i64 y = rs[k]; y < rs[k + 1]; ++y) {
        const i64 m = mark[ruj[y]];
        if (m != 0) w[m - 1] -= lik * ruv[y] * dk;
      }
    }
    const double di = w[nli];
    for (i64 t = 0; t < nli; ++t) {
      lv[l0 + t] = w[t];
      mark[jlp[l0 + t]] = 0;
    }
    d[i - 1] = di;
    mark[i] = 0;
    for (i64 t = 0; t < nui; ++t) {
      ruv[u0 + t] = w[nli + 1 + t] / di;
      mark[ruj[u0 + t]] = 0;
    }
    if (bad_pivot(di)) return i;  // MARK is clear again
  }
  // Back to columns, in the order the rows were filled.
  for (i64 r = 1; r <= N; ++r) mark[r] = rs[r];
  for (i64 c = 1; c <= N; ++c)
    for (i64 x = ju(c); x < ju(c + 1); ++x) uv[x - 1] = ruv[mark[iu(x)]++];
  for (i64 r = 1; r <= N; ++r) mark[r] = 0;
  return 0;
}

/// s less lv(kl) uv(ku) d(k) for every k that the ascending lists jl(kl), kl in [l0, l1), and
/// iu(ku), ku in [u0, u1), both hold, in ascending k. On equal indices only the first
/// entries of the two lists pair up.
double less_merged(double s, V1<i64> jl, i64 l0, i64 l1, V1<i64> iu, i64 u0, i64 u1, V1<double> lv,
                   V1<double> uv, V1<double> d) {
  i64 kl = l0, ku = u0;
  while (kl < l1 && ku < u1) {
    i64 k1 = jl(kl), k2 = iu(ku);
    if (k1 < k2) ++kl;
    else if (k2 < k1) ++ku;
    else { s -= lv(kl) * uv(ku) * d(k1); ++kl; ++ku; }
  }
  return s;
}

/// Numeric factorisation in the merge form: for i = 2..N, row i of L, column i of U and
/// the pivot, each from the merge of two ascending index lists. Also right for repeated
/// positions. Returns 0 or the first bad pivot.
i64 factor_by_merges(i64 N, V1<i64> il, V1<i64> jl, V1<i64> iu, V1<i64> ju, V1<double> lv,
                     V1<double> d, V1<double> uv) {
  if (bad_pivot(d(1))) return 1;
  for (i64 i = 2; i <= N; ++i) {
    // Row i of L.
    for (i64 x = il(i); x < il(i + 1); ++x) {
      i64 j = jl(x);
      lv(x) = less_merged(lv(x), jl, il(i), x, iu, ju(j), ju(j + 1), lv, uv, d) / d(j);
    }
    // Column i of U.
    for (i64 x = ju(i); x < ju(i + 1); ++x) {
      i64 r = iu(x);
      uv(x) = less_merged(uv(x), jl, il(r), il(r + 1), iu, ju(i), x, lv, uv, d) / d(r);
    }
    // Pivot.
    d(i) = less_merged(d(i), jl, il(i), il(i + 1), iu, ju(i), ju(i + 1), lv, uv, d);
    if (bad_pivot(d(i))) return i;
  }
  return 0;
}

}  // namespace

i64 DILUFAC(i64 N, const i64* IA, const i64* JA, const double* A, i64 NL, i64* IL, i64* JL,
            double* LVAL, double* DINV, i64* IU, i64* JU, double* UVAL, i64* NROW, i64* NCOL) {
  return dilufac_form(N, IA, JA, A, IL, JL, LVAL, DINV, IU, JU, UVAL, NROW, NCOL, false);
}

i64 dilufac_form(i64 N, const i64* IA, const i64* JA, const double* A, i64* IL, i64* JL,
                 double* LVAL, double* DINV, i64* IU, i64* JU, double* UVAL, i64* NROW,
                 i64* NCOL, bool MERGES) {
  V1<const i64> ja = v1(JA, N + 1);
  i64 nnz = ja(N + 1) - 1;
  V1<const i64> ia = v1(IA, nnz);
  V1<const double> a = v1(A, nnz);
  V1<i64> il = v1(IL, N + 1), ju = v1(JU, N + 1), nrow = v1(NROW, N), ncol = v1(NCOL, N);
  V1<double> d = v1(DINV, N);

  for (i64 i = 1; i <= N; ++i) { nrow(i) = 0; ncol(i) = 0; }
  for (i64 c = 1; c <= N; ++c)
    for (i64 p = ja(c) + 1; p < ja(c + 1); ++p) {
      i64 r = ia(p);
      if (r < c) ++ncol(c);
      else ++nrow(r);
    }
  il(1) = 1;
  ju(1) = 1;
  for (i64 c = 1; c <= N; ++c) {
    il(c + 1) = il(c) + nrow(c);
    ju(c + 1) = ju(c) + ncol(c);
  }
  for (i64 c = 1; c <= N; ++c) { nrow(c) = il(c); ncol(c) = ju(c); }

  i64 nlv = il(N + 1) - 1, nuv = ju(N + 1) - 1;
  V1<i64> jl = v1(JL, nlv), iu = v1(IU, nuv);
  V1<double> lv = v1(LVAL, nlv), uv = v1(UVAL, nuv);

  // Fill: columns in ascending order, rows of a column ascending after the diagonal, so
  // each row of L and each column of U comes out in ascending order. A row repeated within
  // a column is a position given twice.
  bool repeated = false;
  for (i64 c = 1; c <= N; ++c) {
    d(c) = a(ja(c));
    i64 prev = 0;
    for (i64 p = ja(c) + 1; p < ja(c + 1); ++p) {
      i64 r = ia(p);
      repeated = repeated || r == prev;
      prev = r;
      if (r < c) {
        iu(ncol(c)) = r; uv(ncol(c)) = a(p); ++ncol(c);
      } else {
        jl(nrow(r)) = c; lv(nrow(r)) = a(p); ++nrow(r);
      }
    }
  }

  // The row form needs distinct positions and room in its scratch; anything else takes
  // the merge form.
  const bool by_rows = !MERGES && !repeated && N <= MPRIM && nuv <= MNZ;
  i64 bad = by_rows ? factor_by_rows(N, il, jl, iu, ju, LVAL, DINV, UVAL, nuv)
                    : factor_by_merges(N, il, jl, iu, ju, lv, d, uv);
  if (bad != 0) return bad;
  for (i64 i = 1; i <= N; ++i) d(i) = 1.0 / d(i);
  return 0;
}

void DILUSOL(i64 N, const double* R, double* Z, i64 NNZ, const i64* IA, const i64* JA,
             const double* A, const double* RWORK, const i64* IWORK) {
  IluView f = ilu_view(N, RWORK, IWORK);
  ilu_solve(N, R, Z, f.il, f.jl, f.lval, f.ju, f.iu, f.uval, f.dinv);
}

void DILUSOLT(i64 N, const double* R, double* Z, i64 NNZ, const i64* IA, const i64* JA,
              const double* A, const double* RWORK, const i64* IWORK) {
  // The transpose: U^T by rows of U's columns, then L^T by columns of L's rows.
  IluView f = ilu_view(N, RWORK, IWORK);
  ilu_solve(N, R, Z, f.ju, f.iu, f.uval, f.il, f.jl, f.lval, f.dinv);
}

void DCOLMV(i64 N, const double* X, double* Y, i64 NNZ, const i64* IA, const i64* JA,
            const double* A) {
  V1<const i64> ja = v1(JA, N + 1);
  V1<const i64> ia = v1(IA, ja(N + 1) - 1);
  V1<const double> a = v1(A, ja(N + 1) - 1), x = v1(X, N);
  V1<double> y = v1(Y, N);
  for (i64 i = 1; i <= N; ++i) y(i) = 0.0;
  for (i64 c = 1; c <= N; ++c) {
    double xc = x(c);
    for (i64 p = ja(c); p < ja(c + 1); ++p) y(ia(p)) += a(p) * xc;
  }
}

void DCOLMTV(i64 N, const double* X, double* Y, i64 NNZ, const i64* IA, const i64* JA,
             const double* A) {
  V1<const i64> ja = v1(JA, N + 1);
  V1<const i64> ia = v1(IA, ja(N + 1) - 1);
  V1<const double> a = v1(A, ja(N + 1) - 1), x = v1(X, N);
  V1<double> y = v1(Y, N);
  for (i64 c = 1; c <= N; ++c) {
    double s = 0.0;
    for (i64 p = ja(c); p < ja(c + 1); ++p) s += a(p) * x(ia(p));
    y(c) = s;
  }
}
