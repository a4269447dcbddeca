/// The rest of a pass after the converged flow step: the coupling step with its repeat
/// request, the Courant bound, the print-out, the iteration-file line of the flow-only
/// modes, the periodic saves with the wellbore table; and the transport-only loop of the
/// modes 4 and 5 on the flow field of the first step.
#include <omp.h>

#include <algorithm>

#include "chemout/chemout.hpp"
#include "common/conntab.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "run/cycit.hpp"
#include "run/flowcalls.hpp"
#include "run/stepctl.hpp"
#include "run/wrifi.hpp"

namespace {
constexpr std::string_view FMT_FLOW_SKIPPED = "(/,5X,'MOPR(1)=',I2,' Flow calcs are skipped',/)";
constexpr std::string_view FMT_WB_TIME = "(1(1X,A11),1(1X,ES14.7))";
constexpr std::string_view FMT_WB_HEAD = "(A58)";
constexpr std::string_view FMT_WB_ROW = "(2(1X,A5),4(1X,ES11.4))";
constexpr std::string_view TEXT_WB_HEAD = " ELEM1 ELEM2   Reynolds#   Friction    Perm_N1     Perm_N2";
constexpr i64 ISOX_WELLBORE = 5;
constexpr std::string_view FMT_CHEM_STOP =
    "(/,/,' CHEMISTRY NOT CONVERGED IN ',I4,' CONSECUTIVE TIME STEPS, THE LAST ',I4,' OF THEM OF THE',' SMALLEST LENGTH DELTMN = ',ES13.6,' SECONDS',/,' LAST TIME STEP WAS ',ES13.6,' SECONDS, ENDING AT ',ES13.6,' SECONDS',/,/,' !!!!!!!!!! STOP EXECUTION !!!!!!!!!!')";
constexpr std::string_view MSG_CHEM_STOPPING = "Stopping in main due to chemistry nonconvergence";
/// Consecutive steps whose chemistry failed in some block that end the run: at the smallest
/// step, where the step control has nothing left to cut, and at any step length.
constexpr i64 CHEM_FAIL_AT_FLOOR = 10;
constexpr i64 CHEM_FAIL_STEPS = 100;

/// The coupling step, once or (at its request) again for the same step; a repeat leaves
/// the flow frozen when with_flow is false, else solves the flow step again first.
void couple(bool with_flow) {
  CycitState& C = CYST;
  for (;;) {
    FLOWCALLS.COUPLE(C.ICPL, C.ITCH, C.ITCHMX, C.ITCHTOT, C.SWFRAC, C.IONSW, C.SWCRIT, C.SWMAX, C.RTGAS,
                     C.ELEMLB, C.IRESV);
    if (C.ICPL != 0) return;
    if (!with_flow) continue;
    // The step is solved again from its start, with the converged state as the first
    // iterate, so that it completes (time, history, porosity) once.
    C.ELEMLB = "NoCon";
    restore_step_start();
    newton_step(true);
    step_converged();
  }
}

/// The line of the flow-only modes in the iteration file.
void flow_iteration_line() {
  CycitState& C = CYST;
  C.ITCHMX = 0;
  C.AVITCH = 0;
  C.ELEMLB = "";
  WRITE_ITER(STEPSTATE.KCYC, STEPSTATE.SUMTIM, C.ITCHMX, C.AVITCH, C.ELEMLB);
  C.KITER = STEPSTATE.KCYC;
}

/// The wellbore connections (ISOX 5) at a save step.
void wellbore_table() {
  fio::write(UNIT_WELLBORE, FMT_WB_TIME, {"Time(sec)= ", STEPSTATE.SUMTIM});
  fio::write(UNIT_WELLBORE, FMT_WB_HEAD, {TEXT_WB_HEAD});
  const ConnTab& K = CONNTAB;
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    if (K.ISOX(c) != ISOX_WELLBORE) continue;
    fio::write(UNIT_WELLBORE, FMT_WB_ROW,
               {K.ELEM1(c), K.ELEM2(c), FLOWRES.REYNUM(c), FLOWRES.FRICT(c), FLOWRES.PERMWB(K.NEX1(c)),
                FLOWRES.PERMWB(K.NEX2(c))});
  }
}

void output_block() {
  StepState& S = STEPSTATE;
  CycitState& C = CYST;
  const bool flow_only = flow_only_mode();
  if (PARAMS.RCOUR != 0) MAX_DELT();
  if (S.IPRNT == 1 || S.KCYC == 1) FLOWCALLS.OUT();
  if (flow_only && S.KCYC < 100) flow_iteration_line();
  if (S.KCYC % C.ISAVPER != 0) return;
  C.KSAVE = S.KCYC;
  WRIFI();
  if (PARAMS.MOP(17) > 0) wellbore_table();
  if (flow_only)
    flow_iteration_line();
  else
    write_savechem();
}

bool transport_stop_test() {
  const StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  if (P.TIMAX != 0 && (S.SUMTIM >= P.TIMAX || FLOWCHEM.TIMETOT >= P.TIMAX)) return true;
  if (S.KC > P.MCYC && P.MCYC < 9999) return true;
  if (P.MSEC != 0 && omp_get_wtime() - TWALL0 > static_cast<double>(P.MSEC)) return true;
  return step_length_stop();
}

/// The transport-only loop on the frozen flow field, to the end of the run.
void transport_only_loop() {
  StepState& S = STEPSTATE;
  CycitState& C = CYST;
  const ParamsTab& P = PARAMS;
  for (;;) {
    ++S.KCYC;
    ++S.KC;
    if (transport_stop_test()) return;
    S.ITER = S.ITFLO = S.IPRNT = S.IPRTIM = 0;
    if (OPTIONS.NPRT != 0) TSTEPT();
    S.DELTEX = std::max(S.DELT, P.DELTMN);
    CONVER1(C.ITCH);
    if (S.KCYC % P.MCYPR == 0 || S.IPRTIM == 1 || (P.TIMAX != 0 && S.SUMTIM >= P.TIMAX) || S.KCYC == P.MCYC)
      S.IPRNT = 1;
    if (C.ICPL != 2) C.ICPL = 1;
    couple(false);
    chemistry_outcome();
    CONVER3(C.ITCH);
  }
}

}  // namespace

void chemistry_outcome() {
  CycitState& C = CYST;
  const StepState& S = STEPSTATE;
  if (COUPLEWORK.nfail == 0) {
    C.NCHFL = C.NCHFLMN = 0;
    return;
  }
  ++C.NCHFL;
  C.NCHFLMN = S.DELTEX <= PARAMS.DELTMN ? C.NCHFLMN + 1 : 0;
  if (C.NCHFLMN < CHEM_FAIL_AT_FLOOR && C.NCHFL < CHEM_FAIL_STEPS) return;
  // The blocks keep the kernel's last iterates: the print-out shows them, the restart
  // files keep the state of the last save.
  for (i64 u : {UNIT_OUT, UNIT_RUNLOG})
    fio::write(u, FMT_CHEM_STOP, {C.NCHFL, C.NCHFLMN, PARAMS.DELTMN, S.DELTEX, S.SUMTIM});
  FLOWCALLS.OUT();
  WRITE_ITER(S.KCYC, S.SUMTIM, C.ITCHMX, C.AVITCH, C.ELEMLB);
  fio::write_list(fio::STDOUT, {MSG_CHEM_STOPPING});
  stop_run(EXIT_FAILED);
}

bool after_flow_step() {
  const i64 mode = OPTIONS.MOPR(1);
  if (mode == 4 || mode == 5) {
    COUPLESTATE.IFROZEN = 1;
    FLOWCALLS.OUT();
    WRIFI();
    fio::write(UNIT_OUT, FMT_FLOW_SKIPPED, {mode});
    transport_only_loop();
    return false;
  }
  if (mode == 0 || mode == 3) {
    COUPLESTATE.IFROZEN = 0;
    couple(true);
    chemistry_outcome();
    step_rows();
    CONVER3(CYST.ITCH);
  }
  output_block();
  return true;
}
