/// Completion of a converged flow step and the print-time control of the flow steps.
#include "run/conver.hpp"

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/steptarget.hpp"
#include "common/version.hpp"

namespace {
constexpr std::string_view FMT_VERS_CONVER =
    "(/,6X,'CONVER   1.0       4 MARCH     1991',6X,'UPDATE PRIMARY VARIABLES AFTER CONVERGENCE IS ACHIEVED')";
constexpr std::string_view FMT_VERS_TSTEP =
    "(6X,'TSTEP    1.0      4 MARCH      1991',6X,'ADJUST TIME STEPS TO COINCIDE WITH USER-DEFINED TARGET',' TIMES')";

/// DELT = d, a step that ends on the time tend.
void land_on(double d, double tend) {
  STEPSTATE.DELT = d;
  // The end time is recorded as well as the length, since s + (tend - s) can differ from tend by
  // rounding, and TSTEP later compares SUMTIM with TPRINT for equality.
  step_target_set(d, tend);
}

/// The step to the print time t from s, not below DELTMN; sets IPRTIM.
void cut_to_print_time(double s, double t) {
  STEPSTATE.IPRTIM = 1;
  const double d = t - s;
  if (d >= PARAMS.DELTMN)
    land_on(d, t);
  else {
    // With 0.5 s left and DELTMN = 1 the step ends 0.5 s past t, so no target may stay recorded;
    // the print flag stays set.
    STEPSTATE.DELT = PARAMS.DELTMN;
    step_target_clear();
  }
}
}  // namespace

void advance_converged_step() {
  const i64 nk1 = DIMS.NK1, neq = DIMS.NEQ;
  ElemTab& E = ELEMTAB;
  PrimVar& V = PRIMVAR;
  for (i64 n = 1; n <= DIMS.NELA; ++n) {
    const i64 m = E.EMAT(n), o = (n - 1) * nk1;
    const double phi = E.PHI(n), t = SECPAR.PAR(par_temp(par_set(n, 1)));
    // Needs TREF of the previous step, which is why TREF is renewed only afterwards.
    E.PHI(n) = phi + (ROCKTAB.COMPR(m) * V.DX(o + 1) + ROCKTAB.EXPAN(m) * (t - E.TREF(n))) * phi;
    // Must come before X is updated, or DX would be counted twice.
    E.PREF(n) = V.X(o + 1) + V.DX(o + 1);
    for (i64 k = 1; k <= neq; ++k) V.X(o + k) += V.DX(o + k);
  }
  for (i64 n = 1; n <= DIMS.NELA; ++n) E.TREF(n) = SECPAR.PAR(par_temp(par_set(n, 1)));
  StepState& S = STEPSTATE;
  S.SUMTIM = step_end(S.SUMTIM, S.DELTEX);
  if (PARAMS.TIMAX != 0 && S.SUMTIM >= PARAMS.TIMAX) S.IPRTIM = 1;
}

void CONVER() {
  QV_VERSION(FMT_VERS_CONVER);
  advance_converged_step();
  StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  double d;
  // KC < 8 * NDLT keeps the index inside the list: with NDLT = 2, KC = 15 reads DLT(16) and KC =
  // 16 goes to the automatic choice, as does a zero entry.
  if (P.NDLT != 0 && S.KC <= 98 && S.KC < 8 * P.NDLT && P.DLT(S.KC + 1) != 0)
    d = P.DLT(S.KC + 1);
  else
    d = S.ITER > P.MOP(16) ? S.DELTEX : 2 * S.DELTEX;
  S.DELT = bound_step(d);
}

void TSTEP() {
  QV_VERSION(FMT_VERS_TSTEP);
  StepState& S = STEPSTATE;
  const OptionsTab& O = OPTIONS;
  const i64 np = O.NPRT;
  // Past this test SUMTIM lies below TPRINT(np), so the search stops at np at the latest, and on
  // equality k < np, so TPRINT(k + 1) exists.
  if (S.SUMTIM >= O.TPRINT(np)) return;
  i64 k = 1;
  while (O.TPRINT(k) < S.SUMTIM) ++k;
  if (O.TPRINT(k) == S.SUMTIM) {
    if (O.DTPRT > 0 && O.DTPRT <= S.DELT) {
      S.DELT = O.DTPRT;
      step_target_clear();
    }
    // For print times 100 and 200, SUMTIM = 100 and DELT = 150 give a step of 100; a DTPRT of 10
    // gives 10 and no cut.
    if (S.SUMTIM + S.DELT >= O.TPRINT(k + 1)) cut_to_print_time(O.TPRINT(k), O.TPRINT(k + 1));
  } else if (S.SUMTIM + S.DELT >= O.TPRINT(k)) {
    cut_to_print_time(S.SUMTIM, O.TPRINT(k));
  }
}
