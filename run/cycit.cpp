/// CYCIT, the time loop of the simulation: start and end of the run.
///
/// Outline: the start of the run (version record, chemistry availability, start values of the
/// step state and of the coupling tables, the initial secondary parameters and balances, the
/// hand-over to the chemistry, the chemistry input by run mode); then one pass per time step
/// (run/cycit_step.cpp: counters and stop tests, Newton iteration with its reductions, the
/// work at convergence; run/cycit_couple.cpp: coupling, print-out and saves, or the
/// transport-only loop of the modes 4 and 5); at the end the final restart files and the
/// closing lines of the iteration file.
#include "run/cycit.hpp"

#include <cmath>

#include "chemin/chemin.hpp"
#include "chemout/chemout.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/rxfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/steptarget.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "coupling/couple.hpp"
#include "flow/solvers/lineq.hpp"
#include "run/flowcalls.hpp"
#include "run/pending.hpp"
#include "run/wrifi.hpp"

CycitState CYST;

namespace {
constexpr std::string_view FMT_VERS_CYCIT =
    "(6X,'CYCIT    2.3     15 December  2015',6X,'EXECUTIVE ROUTINE FOR MARCHING IN TIME')";
constexpr std::string_view FMT_MOP23 =
    "(/,' WWWWW WARNING WWWWW: MOP(23) =',I3,' IS NEITHER 0 NOR 1; THE OLD-TIME ACCUMULATION TERMS',' ARE FORMED AS FOR MOP(23) = 0')";
constexpr std::string_view FMT_NO_INCHEM = "(' FILE *inchem* DOES NOT EXIST --- STOP EXECUTION')";
constexpr std::string_view FMT_SURF_START_FILE = "(/,5X,'...start initial surface complexation calcs',/)";
constexpr std::string_view FMT_SURF_START_SCREEN = "(/,5X,'...start initial surface complexation calcs')";
constexpr std::string_view FMT_SURF_DONE_FILE = "(/,5X,'...done initial surface complexation calcs',/)";
constexpr std::string_view FMT_SURF_DONE_SCREEN = "(/,5X,'...done initial surface complexation calcs')";
constexpr std::string_view FMT_TOTAL_CHEM = "(A46,I11)";
constexpr std::string_view FMT_DONE = "(A32,A20)";
constexpr std::string_view TEXT_TOTAL_CHEM = "Total number of chemical iterations = ";
constexpr std::string_view TEXT_DONE = "  ...done! QUARVENTIS V4.13omp  ";
constexpr std::string_view TEXT_FINISHED = "simulation finished";

/// The run-mode message on the screen and the reason label, by MOPR(1) (mode 0: none).
struct ModeText {
  i64 mode;
  std::string_view layout, label;
};
constexpr ModeText MODE_TEXTS[] = {
    {1, "(/,5X,'!! Run Flow: Skip transport and chemistry,',' MOPR(1) =',I3)", "Flo_Delta_t"},
    {3, "(/,5X,'!! Run Flow & Transport: Skip chemistry,',' MOPR(1) =',I3)", "Flo_Delta_t"},
    {4, "(/,5X,'!! Run Transport & Chemistry: Skip flow,',' MOPR(1) =',I3)", "Chm_Delta_t"},
    {5, "(/,5X,'!! Run Transport: Skip flow and chemistry,',' MOPR(1) =',I3)", "Transport"},
};

/// Start values of the state the loop keeps (Part of the start of the run).
void start_values() {
  StepState& S = STEPSTATE;
  S.SUMTIM = S.TZERO;
  S.DELT = PARAMS.DELTEN;
  S.KC = 0;
  S.KON = 1;
  LINEQST.ICALL = 0;
  S.IERFLG = 0;
  S.ITER = 0;
  S.IRSTOR = 0;
  CycitState& C = CYST;
  C.ICPL = 0;
  C.ITCH = C.ITCHMX = C.ITCHTOT = 0;
  C.AVITCH = 0;
  C.KSAVE = 0;
  C.KITER = -1;
  C.STOPRQ = 0;
  C.IFAIL = 0;
  C.NCHFL = C.NCHFLMN = 0;
  C.NCONV1 = 0;
  C.NRED = 0;
  C.IRESV = 0;
  C.ISAVPER = 100;
  for (i64 k = 1; k <= OPTIONS.MOPR(14); ++k) C.ISAVPER *= 10;
  for (i64 i = 1; i <= MNFIX; ++i) C.FIXON(i) = 0;
  COUPLESTATE.IFROZEN = 0;
  COUPLESTATE.ISTEADY = 0;
  COUPLESTATE.ITSQ = 0;
  step_target_clear();
}

/// Per-element start values of the flow side and the copies for the coupling side.
void element_copies() {
  ElemTab& E = ELEMTAB;
  ElemCopy& C = ELEMCOPY;
  const RockTab& R = ROCKTAB;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    const i64 m = E.EMAT(n);
    E.CWETE(n) = R.CWET(m);
    E.SPHEATE(n) = R.SPHEAT(m) == 0 ? 1e-40 : R.SPHEAT(m);
    C.PHICPY(n, 1) = C.PHICPY(n, 2) = BLOCKCHEM.phit0(n) = E.PHI(n);
    C.XPLOT(n) = E.XC(n);
    C.YPLOT(n) = E.YC(n);
    C.ZPLOT(n) = E.ZC(n);
    for (i64 j = 1; j <= 3; ++j)
      C.PERMCPY(j, n) = C.PERMCPY(j + 3, n) = BLOCKCHEM.permt0(n, j) = E.PERM(j, n);
    E.PHIOLD(n) = E.PHI(n);
    E.PCSCALE(n) = 1.0;
    FLOWCHEM.tk_chem(n) = E.TREF(n) + 273.15;
    FLOWCHEM.tc_chem(n) = E.TREF(n);
    RXFEED.rsrc_gas(n) = RXFEED.rsrc_h2o(n) = RXFEED.rxheat(n) = BLOCKCHEM.co2trap(n) = 0;
    const double rho = R.DROK(m) / 1000;
    C.rho_solid(n) = (rho <= 0 || rho > 100) ? 2.65 : rho;
  }
  FLOWCHEM.nel = DIMS.NEL;
}

/// A fatal start of the run: the message to flow.out and the screen, then the stop.
[[noreturn]] void stop_at_start(std::string_view layout, std::initializer_list<fio::Out> items) {
  fio::write(UNIT_OUT, layout, items);
  fio::write(fio::STDOUT, layout, items);
  stop_run(EXIT_FAILED);
}

/// The chemistry input of the modes other than 2: solute.inp, chemical.inp, the chemical
/// restart, the initial surface complexation, the first iteration-file line, the mode.
void chemistry_input() {
  CycitState& C = CYST;
  StepState& S = STEPSTATE;
  FLOWCALLS.CHEMIN();
  if (OPTIONS.MOPR(16) == 1 && S.KCYC == 0) get_het_vol_frac(C.HETA, C.HETB);
  if (S.KCYC > 0) {
    // A restart needs the chemical state of the earlier run; a missing file is not created.
    if (!fio::exists("inchem") ||
        fio::open(UNIT_CHEMRST, "inchem", fio::Status::Old, fio::Action::Read) != fio::IO_OK)
      stop_at_start(FMT_NO_INCHEM, {});
    READ_RESTART();
    fio::close(UNIT_CHEMRST);
    C.ICPL = 2;
  }
  if (chemsys.nads >= 1) {
    for (i64 u : {UNIT_CHEM_OUT, UNIT_RUNLOG}) fio::write(u, FMT_SURF_START_FILE);
    fio::write(fio::STDOUT, FMT_SURF_START_SCREEN);
    surfequil(C.IWINIT);
    for (i64 u : {UNIT_CHEM_OUT, UNIT_RUNLOG}) fio::write(u, FMT_SURF_DONE_FILE);
    fio::write(fio::STDOUT, FMT_SURF_DONE_SCREEN);
    fio::close(UNIT_CHEM_OUT);
  }
  S.ITFLO = S.ITER;
  if (S.KCYC == 0) WRITE_ITER(S.KCYC, S.SUMTIM, C.ITCHMX, C.AVITCH, FStr<5>::of("InWat"));
  for (const ModeText& m : MODE_TEXTS) {
    if (m.mode != OPTIONS.MOPR(1)) continue;
    fio::write(fio::STDOUT, m.layout, {m.mode});
    S.DTLIMIT = m.label;
  }
}

/// The closing line of the iteration file and of runlog.out.
void done_line(i64 unit) { fio::write(unit, FMT_DONE, {TEXT_DONE, TEXT_FINISHED}); }

}  // namespace

void read_chemistry_input() {
  CycitState& C = CYST;
  READSOLU();
  C.ITCH = C.ITCHMX = 0;
  C.AVITCH = 0;
  init(C.HETA, C.HETB, C.ITCH, C.ITCHMX, C.AVITCH, C.IWINIT);
  prtindex();
  // The transport injects the speciated injection waters [mol per kg of water] with the
  // mass of water of the sources.
  for (i64 w = 1; w <= chemsys.nbwat && w <= MBOUND; ++w)
    for (i64 j = 1; j <= chemsys.npri; ++j) COUPLEWORK.ub(w, j) = chemzones.ctot_inj(w, j);
}


bool flow_only_mode() { return OPTIONS.MOPR(1) == 1 || OPTIONS.MOPR(1) == 2; }

void write_savechem() {
  fio::open(UNIT_CHEMRST, "savechem", fio::Status::Replace);
  WRITE_RESTART();
  fio::close(UNIT_CHEMRST);
}

void cycit_start() {
  QV_VERSION(FMT_VERS_CYCIT);
  const i64 mode = OPTIONS.MOPR(1);
  if (PARAMS.MOP(23) != 0 && PARAMS.MOP(23) != 1) fio::write(UNIT_OUT, FMT_MOP23, {PARAMS.MOP(23)});
  gasobs_start();
  start_values();
  if (OPTIONS.MOPR(15) > 0) Modify_PoroPerm();
  if (PARAMS.MOP(17) > 0) fio::open(UNIT_WELLBORE, "wellbore.out", fio::Status::Replace);
  STEPSTATE.DTLIMIT = "    ---";
  CYST.ELEMLB = "InWat";
  if (flow_only_mode()) fio::open(UNIT_ITER, "iterflow.out", fio::Status::Replace);
  element_copies();
  if (OPTIONS.MOPR(6) > 0 && mode != 4) levscale();
  rock_thermal_laws(false);
  FLOWCALLS.EOS();
  FLOWCALLS.BALLA();
  COUPLESTATE.ICNIWK = 0;
  Get_FENRO_HT_Variables();
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    FLOWCHEM.SLOLD(n) = FLOWCHEM.sl_chem(n);
    FLOWCHEM.SGOLD(n) = FLOWCHEM.sg_chem(n);
    if (ELEMTAB.CWETE(n) == 0) ELEMTAB.CWETE(n) = ROCKTAB.CWET(ELEMTAB.EMAT(n));
  }
  soluctl.IPOROP = 0;
  if (mode != 2) chemistry_input();
  fio::write_list(fio::STDOUT, {});
  fio::write_list(fio::STDOUT, {"   --> performing simulation"});
  CycitState& C = CYST;
  C.ITCH = C.ITCHMX = C.ITCHTOT = 0;
  C.AVITCH = 0;
}

void cycit_end() {
  StepState& S = STEPSTATE;
  CycitState& C = CYST;
  --S.KCYC;
  if (S.KCYC != C.KSAVE) {
    WRIFI();
    if (flow_only_mode()) {
      // The last step's line is already there when that step wrote one.
      if (C.KITER != S.KCYC) {
        C.ITCHMX = 0;
        C.AVITCH = 0;
        C.ELEMLB = "";
        WRITE_ITER(S.KCYC, S.SUMTIM, C.ITCHMX, C.AVITCH, C.ELEMLB);
      }
    } else {
      write_savechem();
    }
  }
  fio::write_list(UNIT_ITER, {});
  const i64 mode = OPTIONS.MOPR(1);
  if (mode == 0 || mode == 4) {
    Waterchem();
    fio::write(UNIT_ITER, FMT_TOTAL_CHEM, {TEXT_TOTAL_CHEM, C.ITCHTOT});
    done_line(UNIT_RUNLOG);
    fio::close(UNIT_RUNLOG);
  }
  done_line(UNIT_ITER);
  fio::close(UNIT_ITER);
  if (PARAMS.MOP(17) > 0) fio::close(UNIT_WELLBORE);
}

bool CYCIT() {
  cycit_start();
  while (step_begin()) {
    newton_step(false);
    step_converged();
    if (!after_flow_step()) break;
  }
  cycit_end();
  return CYST.IFAIL == 0;
}
