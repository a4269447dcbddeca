/// Linear-equation interface of the flow Newton iteration: counts zero diagonal entries,
/// preprocesses the Jacobian, solves CO s = R with the chosen iterative driver or the
/// banded LU of LAPACK, and adds WNR s to the Newton increments DX.
#include <cmath>
#include <cstddef>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/thyme.hpp"
#include "common/version.hpp"
#include "flow/solvers/formats.hpp"
#include "flow/solvers/lineq.hpp"
#include "flow/solvers/preproc.hpp"
#include "flow/solvers/solvpkg.hpp"

LineqState LINEQST;

// Reference LAPACK (Fortran symbols, 32-bit integers, hidden length of the character
// argument at the end).
extern "C" {
void dgbtrf_(const int* m, const int* n, const int* kl, const int* ku, double* ab,
             const int* ldab, int* ipiv, int* info);
void dgbtrs_(const char* trans, const int* n, const int* kl, const int* ku, const int* nrhs,
             const double* ab, const int* ldab, const int* ipiv, double* b, const int* ldb,
             int* info, std::size_t trans_len);

/// LAPACK's handler of a rejected argument. The library's own prints to the console and
/// ends the process with status 0, before the listings are flushed; this one returns, so
/// the routine comes back with INFO < 0 and the caller reports it and stops the run.
void xerbla_(const char* srname, const int* info, std::size_t srname_len) {}
}

namespace {

/// Pivots of the banded factorisation in LAPACK's integer kind.
Arr1<int, MPRIM> IPIV32;

/// The run's wall-clock timer THYME: flag 0 starts it, any other flag returns the seconds
/// since the last start.
double lineq_clock(i64 flag) {
  double t = 0.0, t2 = 0.0;
  THYME(flag, t, t2);
  return t;
}

/// Solver name for the failure message.
const char* solver_name(i64 matslv) {
  switch (matslv) {
    case 1: case 3: return "DSLUCS";
    case 2: return "DSLUBC";
    case 4: return "DSLUGM";
    case 5: return "DLUSTB";
    case 6: return "LUBAND";
    default: return "NONE";
  }
}

/// Report a failed solve: the message to flow.out and IERFLG = 4 for the Newton iteration.
void solve_failed(i64 ierr, std::string_view why) {
  fio::write(IUFLOW, FMT_LQ_FAILED,
             {solver_name(LSOLV.MATSLV), STEPSTATE.KCYC, STEPSTATE.ITER, ierr, LINEQST.ERR, why});
  STEPSTATE.IERFLG = IERFLG_LINSOLV;
}

/// Every value of the solution R(1..N) is a finite number.
bool solution_finite(i64 N) {
  for (i64 i = 1; i <= N; ++i)
    if (!std::isfinite(JACOBIAN.R(i))) return false;
  return true;
}

/// A LAPACK routine refused an argument (INFO = -its number): the box and the end of the run.
[[noreturn]] void lapack_refused(const char* routine, int info) {
  fio::write(IUFLOW, FMT_LU_ARGUMENT, {routine, static_cast<i64>(-info), static_cast<i64>(info)});
  stop_run(EXIT_FAILED);
}

/// Band of the triplets: largest row minus column and column minus row.
void measure_band() {
  i64 kl = 0, ku = 0;
  for (i64 k = 1; k <= JACOBIAN.NZ; ++k) {
    i64 d = JACOBIAN.IRN(k) - JACOBIAN.ICN(k);
    if (d > kl) kl = d;
    if (-d > ku) ku = -d;
  }
  LINEQST.KL = kl;
  LINEQST.KU = ku;
  LINEQST.LDAB = 2 * kl + ku + 1;
  if (LINEQST.LDAB > LENW / LINEQST.N) {
    fio::write(IUFLOW, FMT_LQ_BAND_WIDE,
               {LINEQST.LDAB, LENW / LINEQST.N, LINEQST.LDAB * LINEQST.N});
    stop_run(EXIT_FAILED);
  }
}

/// Banded LU solve of the triplets with DGBTRF/DGBTRS; the solution replaces R(1..N).
/// Returns false (after reporting) when a triplet lies outside the measured band.
bool LUBAND() {
  QV_VERSION(FMT_VERS_LUBAND);
  const i64 N = LINEQST.N, kl = LINEQST.KL, ku = LINEQST.KU, ldab = LINEQST.LDAB;
  auto& W = LSOLV.RWORK;
  for (i64 i = 1; i <= ldab * N; ++i) W(i) = 0.0;
  // Two connections between one pair of elements give two triplets at one position: the
  // matrix holds their sum.
  for (i64 k = 1; k <= JACOBIAN.NZ; ++k) {
    i64 i = JACOBIAN.IRN(k), j = JACOBIAN.ICN(k);
    if (i < 1 || i > N || j < 1 || j > N || i - j > kl || j - i > ku) {
      LINEQST.IERR = IERR_CONTRACT;
      solve_failed(IERR_CONTRACT, MSG_IERR[IERR_CONTRACT]);
      return false;
    }
    W((j - 1) * ldab + kl + ku + 1 + i - j) += JACOBIAN.CO(k);
  }
  const int n32 = static_cast<int>(N), kl32 = static_cast<int>(kl), ku32 = static_cast<int>(ku),
            ldab32 = static_cast<int>(ldab), one = 1;
  int info = 0;
  const bool timed = PARAMS.MOP(6) != 0;
  if (timed) lineq_clock(0);
  dgbtrf_(&n32, &n32, &kl32, &ku32, W.data(), &ldab32, IPIV32.data(), &info);
  if (timed)
    fio::write(IUFLOW, FMT_LU_DECTIME, {lineq_clock(1), static_cast<i64>(info)});
  if (info < 0) lapack_refused("DGBTRF", info);
  if (info != 0) {
    fio::write(IUFLOW, FMT_LU_SINGULAR, {static_cast<i64>(info)});
    stop_run(EXIT_FAILED);
  }
  for (i64 i = 1; i <= N; ++i) LSOLV.IWORK(i) = IPIV32(i);
  if (timed) lineq_clock(0);
  dgbtrs_("N", &n32, &kl32, &ku32, &one, W.data(), &ldab32, IPIV32.data(), JACOBIAN.R.data(),
          &n32, &info, 1);
  if (timed) fio::write(IUFLOW, FMT_LU_SOLTIME, {lineq_clock(1)});
  if (info != 0) lapack_refused("DGBTRS", info);
  return true;
}

/// Print all triplets, five a line (one record list).
void print_triplets() {
  fio::write(IUFLOW, FMT_LQ_MATRIX);
  fio::Out items[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  i64 cnt = 0;
  for (i64 k = 1; k <= JACOBIAN.NZ; ++k) {
    items[3 * cnt] = fio::Out(JACOBIAN.IRN(k));
    items[3 * cnt + 1] = fio::Out(JACOBIAN.ICN(k));
    items[3 * cnt + 2] = fio::Out(JACOBIAN.CO(k));
    if (++cnt == 5 || k == JACOBIAN.NZ) {
      fio::write(IUFLOW, FMT_LQ_TRIPLETS, std::span<const fio::Out>(items, 3 * cnt));
      cnt = 0;
    }
  }
}

/// Iterative solve with the driver of MATSLV; the solution replaces R(1..N).
void iterative_solve(i64 N) {
  auto& S = LSOLV;
  auto& J = JACOBIAN;
  for (i64 i = 1; i <= N; ++i) S.SOLX(i) = 0.0;
  const bool timed = PARAMS.MOP(6) != 0;
  if (timed) lineq_clock(0);
  i64 it = 0;
  double err = 0.0;
  const i64 ierr = slv_solve(S.MATSLV, N, J.R.data(), S.SOLX.data(), J.NZ, J.IRN.data(), J.ICN.data(),
                             J.CO.data(), S.CLOSUR, S.NMAXIT, it, err, S.RWORK.data(), LENW, S.IWORK.data(), LENIW);
  LINEQST.IT = it;
  LINEQST.ERR = err;
  LINEQST.IERR = ierr;
  LINEQST.ITC += it;
  for (i64 i = 1; i <= N; ++i) J.R(i) = S.SOLX(i);
  if (timed) {
    fio::write(IUFLOW, FMT_LQ_SOLTIME, {lineq_clock(1)});
    fio::write(IULINEQ, FMT_LQ_TRACE,
               {STEPSTATE.KCYC, STEPSTATE.ITER, STEPSTATE.DELTEX, ierr, err, it, LINEQST.ITC});
  }
}

}  // namespace

void LINEQ() {
  QV_VERSION(FMT_VERS_LINEQ);
  auto& S = LSOLV;
  auto& J = JACOBIAN;
  auto& st = LINEQST;
  const i64 neq = DIMS.NEQ;

  ++st.ICALL;
  if (st.ICALL == 1) st.N = DIMS.NELA * neq;
  const i64 N = st.N;

  // Zero main-diagonal entries of the diagonal blocks (stored first by the assembly).
  i64 izerod = 0;
  if (S.MATSLV != 6) {
    const i64 kmax = N * neq < J.NZ ? N * neq : J.NZ;
    for (i64 k = 1; k <= kmax; ++k)
      if (J.IRN(k) == J.ICN(k) && J.CO(k) == 0.0) ++izerod;
  }
  if (izerod != st.IZLAST) {
    fio::write(IULINEQ, FMT_LQ_IZEROD,
               {STEPSTATE.KCYC, STEPSTATE.ITER, izerod, S.ZPROCS, S.OPROCS});
    st.IZLAST = izerod;
  }
  const double share = 100.0 * static_cast<double>(izerod) / static_cast<double>(N);
  i64 iz = 0;
  if (izerod > 0) {
    if (S.ZPROCS == "Z1") iz = 1;
    else if (S.ZPROCS == "Z2") iz = 2;
    else if (S.ZPROCS == "Z3") iz = 3;
    else if (S.ZPROCS == "Z4") iz = 4;
    if (!(S.OPROCS == "O0") && (S.ZPROCS == "Z0" || S.ZPROCS == "Z1") && share > 20.0) {
      fio::write(IUFLOW, FMT_LQ_OPROCS_OFF, {share, S.OPROCS});
      S.OPROCS = "O0";
    }
  }
  STEPSTATE.IERFLG = 0;

  if (PARAMS.MOP(6) != 0) {
    fio::write(IUFLOW, FMT_LQ_HEAD,
               {STEPSTATE.KCYC, STEPSTATE.ITER, st.ICALL, N, J.NZ, izerod, share});
    if (PARAMS.MOP(6) >= 7) print_triplets();
  }

  if (st.ICALL == 1) {
    J.CO(MNZ + 1) = 0.0;
    J.R(MNEL * MNEQ + 1) = 0.0;
    if (S.MATSLV == 6) measure_band();
  }
  if (S.MATSLV == 6) {
    if (st.LDAB == 0) measure_band();
    st.IERR = 0;
    st.IT = 0;
    st.ERR = 0.0;
    if (!LUBAND()) return;
  } else {
    // The block tables are built at the first call that needs them.
    const bool need_tables = neq > 1 && (!(S.OPROCS == "O0") || (izerod > 0 && iz >= 2));
    if (need_tables && PREPROC.BUILT == 0) {
      ELINDX();
      REASSN();
    }
    if (izerod != 0 && neq > 1 && !(S.ZPROCS == "Z0")) MTRXIN(iz);
    if (!(S.OPROCS == "O0") && neq != 1) {
      if (S.OPROCS == "O1") MTRXPR(1);
      else if (S.OPROCS == "O2") MTRXPR(2);
      else if (S.OPROCS == "O3") MTRXPR(3);
      else if (S.OPROCS == "O4") MTRXIN(4);
    }
    iterative_solve(N);
    if (st.IERR < 0) {
      solve_failed(st.IERR, MSG_NO_SOLVER);
      return;
    }
    if (st.IERR != IERR_OK && st.IERR != IERR_TOLFLOOR) {
      solve_failed(st.IERR, st.IERR <= IERR_PIVOT ? MSG_IERR[st.IERR] : MSG_IERR[4]);
      return;
    }
  }
  if (!solution_finite(N)) {
    solve_failed(st.IERR, MSG_IERR[0]);
    return;
  }

  const i64 nk1 = DIMS.NK1;
  const double wnr = PARAMS.WNR;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    if (PARAMS.MOP(6) >= 5)
      fio::write(IUFLOW, FMT_LQ_ELEMENT,
                 {ELEMTAB.ELEM(n), fio::Out::reals(J.R.at(neq * (n - 1) + 1), neq)});
    for (i64 k = 1; k <= neq; ++k) PRIMVAR.DX(nk1 * (n - 1) + k) += wnr * J.R(neq * (n - 1) + k);
  }
}
