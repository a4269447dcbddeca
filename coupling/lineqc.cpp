/// LINEQC and LINEQC_DIAG: the solver interface of the transport. LINEQC solves one
/// component's system with an iterative driver of the flow's package in the flow's triplet
/// and work storage, with the flow's tolerance and iteration limit; LINEQC_DIAG solves the
/// diagonal systems of a mesh without connections and 2 x 2 systems directly.
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/lsolver.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport.hpp"
#include "flow/solvers/preproc.hpp"
#include "flow/solvers/solvpkg.hpp"

using namespace cpl_fmt;

LineqcState LINEQCST;

namespace {

/// Z option of ZPROCS ("Z1".."Z4" give 1..4, anything else 0).
i64 z_option(const FStr<2>& z) {
  if (z.at(0) != 'Z') return 0;
  const char d = z.at(1);
  return d >= '1' && d <= '4' ? d - '0' : 0;
}

[[noreturn]] void zero_divisor() {
  fio::write(UNIT_RUNLOG, FMT_DIAG_ZERO);
  stop_run(EXIT_FAILED);
}

}  // namespace

void LINEQC(i64 N, Arr1<double, MPRIM + 1>& B, Arr1<double, LICN + 1>& CO, Arr1<i64, LIRN>& IRN,
            Arr1<i64, LICN + 2>& ICN) {
  QV_VERSION(FMT_VERS_LINEQC);
  LinSolver& S = LSOLV;
  const StepState& T = STEPSTATE;
  i64 izerod = 0;
  for (i64 j = 1; j <= N; ++j)
    if (IRN(j) == ICN(j) && CO(j) == 0.0) ++izerod;
  if (N >= 1 && IRN(N) == ICN(N) && CO(N) == 0.0)
    fio::write(UNIT_LINEQ, FMT_LQC_TRACE, {T.KCYC, T.ITER, izerod, S.ZPROCS});
  i64 zopt = 0;
  if (izerod > 0) {
    zopt = z_option(S.ZPROCS);
    const double share = 100.0 * static_cast<double>(izerod) / static_cast<double>(N);
    if (!(S.OPROCS == "O0") && (S.ZPROCS == "Z0" || S.ZPROCS == "Z1") && share > 0.2) {
      fio::write(UNIT_OUT, FMT_LQC_OPROCS_OFF, {share, S.OPROCS});
      S.OPROCS = "O0";
    }
  }
  STEPSTATE.IERFLG = 0;
  CO(MNZ + 1) = 0.0;
  B(MPRIM + 1) = 0.0;
  // One equation per block: the Z options that combine the equations of an element act as
  // Z1 (a zero diagonal entry becomes 1e-25).
  if (izerod > 0 && N > 1 && !(S.ZPROCS == "Z0")) MTRXIN(zopt <= 1 ? zopt : 1);
  for (i64 i = 1; i <= N; ++i) S.SOLX(i) = 0.0;
  // The reader leaves 1..5 (0 skips the transport before any solve); any other value is
  // solved by the default solver.
  const i64 which = soluctl.ITRSOLV >= 1 && soluctl.ITRSOLV <= 5 ? soluctl.ITRSOLV : 5;
  double tol = S.CLOSUR;
  i64 it = 0;
  double err = 0.0;
  slv_pattern_slot(SLV_SLOT_TRANSPORT);
  const i64 ierr = slv_solve(which, N, B.data(), S.SOLX.data(), JACOBIAN.NZ, IRN.data(), ICN.data(),
                             CO.data(), tol, S.NMAXIT, it, err, S.RWORK.data(), LENW, S.IWORK.data(), LENIW);
  slv_pattern_slot(SLV_SLOT_FLOW);
  LINEQCST.IERR = ierr;
  LINEQCST.IT = it;
  LINEQCST.ERR = err;
  for (i64 i = 1; i <= N; ++i) B(i) = S.SOLX(i);
}

void LINEQC_DIAG(i64 N, i64 NCON, i64 NZ, const Arr1<i64, LIRN>& IRN, const Arr1<i64, LICN + 2>& ICN,
                 const Arr1<double, LICN + 1>& CO, Arr1<double, MPRIM + 1>& R) {
  if (N == 2) {
    double a = 0, b = 0, c = 0, d = 0;
    for (i64 k = 1; k <= NZ; ++k) {
      const i64 i = IRN(k), j = ICN(k);
      if (i == 1 && j == 1) a = CO(k);
      if (i == 1 && j == 2) b = CO(k);
      if (i == 2 && j == 1) c = CO(k);
      if (i == 2 && j == 2) d = CO(k);
    }
    const double det = a * d - b * c;
    if (a == 0 || d == 0 || det == 0) zero_divisor();
    const double x1 = (R(1) * d - b * R(2)) / det;
    const double x2 = (R(2) - c * x1) / d;
    R(1) = x1;
    R(2) = x2;
    return;
  }
  if (NCON != 0) return;
  for (i64 i = 1; i <= N; ++i) {
    if (CO(i) == 0) zero_divisor();
    R(i) = R(i) / CO(i);
  }
}
