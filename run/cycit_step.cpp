/// One pass of the time loop up to the converged flow state: counters and stop tests, the
/// Newton iteration with its convergence test, step reductions and the fatal stop after too
/// many of them, and the work done at convergence.
#include <omp.h>

#include <algorithm>
#include <cmath>

#include "chemin/chemin.hpp"
#include "chemout/chemout.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/heatexch.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/steptarget.hpp"
#include "common/stop.hpp"
#include "coupling/couple.hpp"
#include "run/conver.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"
#include "run/inputstate.hpp"
#include "run/out.hpp"
#include "run/stepctl.hpp"
#include "run/wrifi.hpp"

namespace {
constexpr std::string_view FMT_STEP_TRACE =
    "(/,' CYCIT ..........  KC =',I7,'  KCYC =',I8,'  DELT = ',ES13.6,'  SUMTIM = ',ES13.6,/)";
constexpr std::string_view FMT_ITERATING =
    "(' ...ITERATING... AT [',I7,',',I3,'] --- DELTEX = ',ES13.6,'   MAX. RES. = ',ES13.6,'  AT ELEMENT ',A5,'  EQUATION ',I3)";
constexpr std::string_view FMT_ITERATING_ELEMENT =
    "(31X,'     AT *',A5,'* ...   DX1= ',ES12.5,' DX2= ',ES12.5,' T = ',F9.3,' P = ',F9.0,' S = ',ES13.6)";
constexpr std::string_view FMT_CONVERGED =
    "(1X,A5,'(',I6,',',I3,')',' ST = ',ES12.5,' DT = ',ES12.5,' DX1= ',ES12.5,' DX2= ',ES12.5,' T = ',F9.3,' P = ',ES12.5,' S = ',ES12.5)";
constexpr std::string_view FMT_ITER1_RUN =
    "(' +++++++++ FOR 10000000 CONSECUTIVE TIME STEPS HAVE',' CONVERGENCE ON ITER = 1',/,'           WRITE OUT CURRENT DATA, THEN STOP EXECUTION')";
constexpr std::string_view FMT_FAIL_AFTER_ITER1 =
    "(/,' +++++++++ CONVERGENCE FAILURE ON TIME STEP #',I7,' WITH DT = ',ES13.6,' SECONDS, FOLLOWING TWO STEPS THAT CONVERGED ON ITER = 1',/,'           STOP EXECUTION AFTER NEXT TIME STEP')";
constexpr std::string_view FMT_REDUCE =
    "('+++++++++ REDUCE TIME STEP AT ',I7,I3,' ++++++++++++++++',' NEW DELT = ',ES13.6)";
constexpr std::string_view FMT_NO_CONVERGENCE =
    "(/,/,' NO CONVERGENCE AFTER 25 REDUCTIONS OF TIME STEP SIZE',/,' LAST TIME STEP WAS ',ES13.6,' SECONDS ',/,/,' !!!!!!!!!! STOP EXECUTION !!!!!!!!!!')";
constexpr std::string_view MSG_STOPPING = "Stopping in main due to flow nonconvergence";
constexpr std::string_view FMT_STEP_NO_ADVANCE =
    "(/,/,' TIME STEP OF ',ES13.6,' SECONDS AT TIME ',ES13.6,' SECONDS DOES NOT ADVANCE THE TIME',/,/,' !!!!!!!!!! STOP EXECUTION !!!!!!!!!!')";
constexpr std::string_view FMT_STEP_NOT_FINITE =
    "(/,/,' TIME STEP OF ',ES13.6,' SECONDS AT TIME ',ES13.6,' SECONDS WOULD END AT A TIME THAT IS NOT FINITE',/,/,' !!!!!!!!!! STOP EXECUTION !!!!!!!!!!')";
constexpr i64 ITERC_CAP = 9999999;
constexpr i64 ITER1_LIMIT = 10000000;
constexpr i64 MAX_REDUCTIONS = 25;

/// The element of the trace lines: the ELST element when there is one, else the element of
/// the largest residual; 0 when the assembly named none.
i64 trace_element() {
  const i64 n = NELST > 0 ? NELST : STEPSTATE.NER;
  return n >= 1 && n <= DIMS.NEL ? n : 0;
}

/// Temperature and first value (gas saturation) of the current set of element n.
double set_temp(i64 n) { return SECPAR.PAR(par_temp(par_set(n, 1))); }
double set_first(i64 n) { return SECPAR.PAR(par_set(n, 1) + 1); }
double dx_of(i64 n, i64 k) { return PRIMVAR.DX((n - 1) * DIMS.NK1 + k); }
double x_of(i64 n, i64 k) { return PRIMVAR.X((n - 1) * DIMS.NK1 + k); }

/// The print flag by the end time and the step limit: SUMTIM equal to TIMAX (also both 0 at
/// the start of a run), TIMAX reached or passed, or KCYC = MCYC.
void print_flag_by_end() {
  StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  if (S.SUMTIM == P.TIMAX || (P.TIMAX != 0 && S.SUMTIM >= P.TIMAX) || (S.KCYC == P.MCYC && P.MCYPR != 9999))
    S.IPRNT = 1;
}

bool stop_test() {
  const StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  if (CYST.STOPRQ != 0) return true;
  if (P.TIMAX != 0 && S.SUMTIM >= P.TIMAX) return true;
  if (S.KC > P.MCYC && P.MCYC < 9999) return true;
  if (P.MSEC != 0 && omp_get_wtime() - TWALL0 > static_cast<double>(P.MSEC)) return true;
  return step_length_stop();
}

void iterating_lines() {
  const StepState& S = STEPSTATE;
  const i64 mop1 = PARAMS.MOP(1);
  if (mop1 == 0) return;
  const i64 ner = S.NER >= 1 && S.NER <= DIMS.NEL ? S.NER : 0;
  fio::write(UNIT_OUT, FMT_ITERATING,
             {S.KCYC, S.ITER, S.DELTEX, S.RESMAX, ner > 0 ? ELEMTAB.ELEM(ner) : FStr<5>{}, S.KER});
  const i64 n = trace_element();
  if (mop1 >= 2 && n > 0)
    fio::write(UNIT_OUT, FMT_ITERATING_ELEMENT,
               {ELEMTAB.ELEM(n), dx_of(n, 1), dx_of(n, 2), set_temp(n), x_of(n, 1), set_first(n)});
}

/// Step 26 fails, or a reduced step would not advance the time: the print-out, SAVE (with TABLE of the heat exchange), savechem (coupled
/// modes), the iteration-file line, and the stop.
[[noreturn]] void fatal_nonconvergence(bool no_advance) {
  StepState& S = STEPSTATE;
  CycitState& C = CYST;
  if (no_advance)
    fio::write(UNIT_OUT, FMT_STEP_NO_ADVANCE, {S.DELT, S.SUMTIM});
  else
    fio::write(UNIT_OUT, FMT_NO_CONVERGENCE, {S.DELTEX});
  FLOWCALLS.OUT();
  WRIFI();
  if (flow_only_mode()) {
    C.ITCHMX = 0;
    C.AVITCH = 0;
    C.ELEMLB = "";
  } else {
    write_savechem();
  }
  WRITE_ITER(S.KCYC, S.SUMTIM, C.ITCHMX, C.AVITCH, C.ELEMLB);
  fio::write_list(fio::STDOUT, {MSG_STOPPING});
  stop_run(EXIT_FAILED);
}

/// Reduce the step after a failure; the state of the step start is restored for the next
/// attempt. A restore that fails counts as a failure of the reduced step.
void reduce_step() {
  StepState& S = STEPSTATE;
  CycitState& C = CYST;
  for (;;) {
    S.IERFLG = 0;
    S.DELT = std::max(S.DELTEX / PARAMS.REDLT, PARAMS.DELTMN);
    step_target_clear();
    if (C.NCONV1 >= 2 && PARAMS.MOP(16) != 0) {
      // The run ends before its end on a convergence failure: a failed run.
      fio::write(UNIT_OUT, FMT_FAIL_AFTER_ITER1, {S.KCYC, S.DELTEX});
      C.STOPRQ = 1;
      C.IFAIL = 1;
    }
    if (OPTIONS.MOPR(5) == 0) fio::write(UNIT_OUT, FMT_REDUCE, {S.KCYC, S.ITER, S.DELT});
    if (++C.NRED > MAX_REDUCTIONS) fatal_nonconvergence(false);
    // A reduced step too short to advance the time (a smallest step DELTMN below 0 lets
    // the reductions go to nothing) cannot be made.
    if (!(S.SUMTIM + S.DELT > S.SUMTIM)) fatal_nonconvergence(true);
    S.ITER = 0;
    S.IRSTOR = 1;
    FLOWCALLS.EOS();
    S.IRSTOR = 0;
    if (S.IERFLG == 0) return;
    S.DELTEX = S.DELT;
  }
}

/// Newton iterations from the current iterate; true at convergence, false on a failure
/// that reduces the step. clear_dx: the iterate starts from X (DX = 0).
bool newton_iterations(bool clear_dx) {
  StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  for (;;) {
    if (S.ITER == 0 && clear_dx) {
      for (i64 i = 1; i <= DIMS.NEL * DIMS.NK1; ++i) PRIMVAR.DX(i) = 0;
    }
    ++S.ITER;
    if (S.ITERC < ITERC_CAP) ++S.ITERC;
    ++S.ITFLO;
    S.FORD = P.FOR * S.DELTEX;
    prescribed_states();
    if (!held_states()) return false;
    FLOWCALLS.MULTI();
    if (S.IERFLG != 0) return false;
    if (S.RESMAX <= P.RE1) {
      S.ITFLO = S.ITER;
      if (OPTIONS.MOPR(4) == 1 || CYST.ICPL == 0 || S.ITER > 1) return true;
    }
    iterating_lines();
    if (S.ITER > P.NOITE) return false;
    FLOWCALLS.LINEQ();
    if (S.IERFLG != 0) return false;
    FLOWCALLS.EOS();
    if (S.IERFLG != 0) return false;
    print_flag_by_end();
  }
}

}  // namespace

bool step_length_stop() {
  const StepState& S = STEPSTATE;
  const double d = std::max(S.DELT, PARAMS.DELTMN), t = S.SUMTIM + d;
  std::string_view layout;
  if (!std::isfinite(t))
    layout = FMT_STEP_NOT_FINITE;
  else if (!(t > S.SUMTIM))
    layout = FMT_STEP_NO_ADVANCE;
  else
    return false;
  for (i64 u : {UNIT_OUT, fio::STDOUT}) fio::write(u, layout, {d, S.SUMTIM});
  CYST.IFAIL = 1;
  return true;
}

void rock_thermal_laws(bool minerals) {
  ElemTab& E = ELEMTAB;
  const RockTab& R = ROCKTAB;
  const FlowChem& F = FLOWCHEM;
  const i64 mop14 = PARAMS.MOP(14), mopr9 = OPTIONS.MOPR(9), nel = DIMS.NEL;
  if (mop14 == 1 || mop14 == 3)
    RKHEATCAP(nel, E.EMAT, R.CPOPT, F.tk_chem, R.CPCO, ELEMCOPY.CPCOEFEL, E.SPHEATE);
  if (mop14 >= 2)
    RKTHCOND(nel, E.EMAT, R.KTHOPT, R.CWET, BLOCKCHEM.phit0, E.PHI, F.tc_chem, R.KTHCO, E.CWETE);
  if (!minerals) return;
  const ChemProps& P = chemprops;
  const BlockChem& B = BLOCKCHEM;
  const i64 nmin = chemsys.nmin;
  if (mopr9 == 1 || mopr9 == 3)
    MINHEATCAP(nel, nmin, P.mw_min, P.cp_min_coef, ELEMCOPY.cp_min_blk, B.pre, F.tk_chem, E.SPHEATE,
               ELEMCOPY.CPCOEFEL);
  if (mopr9 >= 2)
    MINTHCOND(nel, nmin, F.tk_chem, P.kth_min_coef, P.vmol_min, B.pre, B.vmol_blk, B.phit0, E.PHI, E.CWETE);
}

bool step_begin() {
  StepState& S = STEPSTATE;
  ++S.KCYC;
  SAVACC();
  if (flow_only_mode())
    soluctl.IDENRX = 0;
  else if (soluctl.IDENRX > 0 && (DIMS.IEOS == 7 || DIMS.IEOS == 12 || DIMS.IEOS == 14))
    tds_update();
  ++S.KC;
  if (PARAMS.MOP(2) != 0) fio::write(UNIT_OUT, FMT_STEP_TRACE, {S.KC, S.KCYC, S.DELT, S.SUMTIM});
  if (stop_test()) return false;
  CYST.NRED = 0;
  CYCIT_omp1();
  rock_thermal_laws(true);
  return true;
}

void newton_step(bool repeat) {
  StepState& S = STEPSTATE;
  bool fresh = !repeat;
  for (;;) {
    if (fresh) {
      S.ITER = 0;
      S.IPRNT = 0;
      S.ITFLO = 0;
      S.IPRTIM = 0;
      if (OPTIONS.NPRT != 0) TSTEP();
      S.DELTEX = std::max(S.DELT, PARAMS.DELTMN);
      if (CYST.ICPL != 2) CYST.ICPL = 1;
    } else {
      S.ITER = 0;
    }
    S.KON = 1;
    if (newton_iterations(fresh)) return;
    reduce_step();
    fresh = true;
  }
}

void step_converged() {
  StepState& S = STEPSTATE;
  CycitState& C = CYST;
  S.KON = 2;
  const i64 mode = OPTIONS.MOPR(1);
  const bool coupled = mode == 0 || mode == 3;
  if (coupled) keep_step_start();
  if (PARAMS.MOP(15) > 0) FLOWCALLS.QLOSS();
  if (flow_only_mode())
    CONVER();
  else
    CONVER2();
  if (S.ITER == 1) {
    if (++C.NCONV1 == ITER1_LIMIT) {
      fio::write(UNIT_OUT, FMT_ITER1_RUN);
      C.STOPRQ = 1;
    }
  } else {
    C.NCONV1 = 0;
  }
  const i64 n = trace_element();
  if (OPTIONS.MOPR(5) == 0 && n > 0)
    fio::write(UNIT_OUT, FMT_CONVERGED,
               {ELEMTAB.ELEM(n), S.KCYC, S.ITER, S.SUMTIM, S.DELTEX, dx_of(n, 1), dx_of(n, 2), set_temp(n),
                x_of(n, 1), set_first(n)});
  // In the coupled modes the rows wait until the coupling step has accepted the step.
  if (!coupled) step_rows();
  const ParamsTab& P = PARAMS;
  if ((S.KCYC % P.MCYPR == 0 && P.MCYPR != 9999) || S.IPRTIM == 1 || C.STOPRQ != 0) S.IPRNT = 1;
  print_flag_by_end();
  if (S.IPRNT == 1) FLOWCALLS.BALLA();
}

void step_rows() {
  gasobs_rows();
  const InputState& I = INPST;
  if (I.NFOFTK > 0 || I.NCOFTK > 0 || I.NGOFTK > 0 || I.NGOFT == -1) FGTAB_BRIMA();
}
