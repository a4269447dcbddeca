/// Time-step control of the coupled run and of the transport-only loop.
#include "run/stepctl.hpp"

#include <algorithm>
#include <cmath>

#include "chemin/chemin.hpp"
#include "common/conntab.hpp"
#include "common/couplestate.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowres.hpp"
#include "common/params.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/steptarget.hpp"
#include "common/version.hpp"
#include "run/conver.hpp"

namespace {
constexpr std::string_view FMT_VERS_CONVER2 =
    "(6X,'CONVER2  2.1      28 August  2014',6X,'UPDATE PRIMARY VARIABLES AFTER CONVERGENCE IS ACHIEVED',/,45X,'   /(Used when coupled with reactive geochemistry)')";
constexpr std::string_view FMT_VERS_CONVER3 =
    "(6X,'CONVER3  2.2      11 May    2017',6X,'Adjust timestep for reactive transport')";
constexpr std::string_view FMT_VERS_MAX_DELT =
    "(6X,'MAX_DELT    2.1     12 Sept    2013',6X,'CALCULATE MAXIMUM TIME STEP BASED ON COURANT NUMBER')";
constexpr std::string_view FMT_VERS_CONVER1 =
    "(6X,'CONVER1  2.0      20 December  2011',6X,'UPDATE PRIMARY VARIABLES AFTER CONVERGENCE IS ACHIEVED',/,45X,'   /(Used after steady-state flow is reached)')";
constexpr std::string_view FMT_VERS_TSTEPT =
    "(6X,'TSTEPT   1.0       4 MARCH     1991',6X,'ADJUST TIME STEPS TO COINCIDE WITH USER-DEFINED TARGET',' TIMES')";

/// Labels of the six chemistry-iteration classes.
constexpr std::string_view CLASS_LABEL[6] = {"Chem_iter0_dtinc", "Chem_iter1_dtinc", "Chem_iter2_dtinc",
                                             "Chem_iter3_dtcut", "Chem_iter4_dtcut", "Chem_maxit_dtcut"};

/// Class 1..6 of a chemistry iteration count: the first of ITCH < ITCHT(1..4), ITCH < MXITCH.
i64 iteration_class(i64 itch) {
  const SoluCtl& S = soluctl;
  // A count equal to a limit belongs to the next class: with limits 2 and 4, ITCH = 2 or 3 gives
  // class 2.
  for (i64 k = 1; k <= 4; ++k)
    if (itch < S.ITCHT(k)) return k;
  return itch < S.MXITCH ? 5 : 6;
}

/// The user step of this step number when the list applies: for KC up to 99 a zero entry
/// means the default rule (returns false), later entries are used as they are. Entries
/// beyond the capacity of the list are not consulted.
bool user_step(double& d) {
  const ParamsTab& P = PARAMS;
  const i64 kc = STEPSTATE.KC;
  // KC counts from 0 and the list from 1. With NDLT = 1, KC = 0 to 7 use entries 1 to 8.
  if (P.NDLT == 0 || kc >= 8 * P.NDLT || kc >= MDLT) return false;
  d = P.DLT(kc + 1);
  // On false, d may hold the zero entry, so callers must replace it.
  return !(kc <= 99 && d == 0);
}

/// The label "Vliq"/"Vgas", a blank and the two element names, then a blank.
void courant_label(std::string_view phase, i64 k, i64 l) {
  // Phase, blank, two five-character names and a closing blank fill the 16 characters of the
  // label.
  STEPSTATE.DTLIMIT = std::string(phase) + " " + ELEMTAB.ELEM(k).str() + ELEMTAB.ELEM(l).str() + " ";
}
}  // namespace

void CONVER2() {
  QV_VERSION(FMT_VERS_CONVER2);
  advance_converged_step();
  StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  double d;
  // Flow that converged within MOP(16) iterations doubles the last step, so 100 s becomes 200 s.
  // Otherwise the step is kept.
  if (!user_step(d)) d = S.ITER <= P.MOP(16) ? 2 * S.DELTEX : S.DELTEX;
  S.DELT = bound_step(d);
  // The labels go by the step just taken, not by the new DELT. A later match replaces an earlier
  // one, and without a match the old label stays.
  if (S.DELTEX == P.DELTMX) S.DTLIMIT = "Max_Delta_t";
  if (S.DELTEX == P.DELTMN) S.DTLIMIT = "Min_Delta_t";
  if (P.TIMAX != 0 && P.TIMAX - S.SUMTIM <= 1e-6) S.DTLIMIT = "Tot_time_Dt";
}

void CONVER3(const i64& ITCH) {
  QV_VERSION(FMT_VERS_CONVER3);
  StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  // dprop is the step already proposed for the next advance, and dlast is the step just completed.
  const double dprop = S.DELT, dlast = S.DELTEX;
  const bool flow_cut = S.ITER > P.MOP(16);
  // Starting from the proposal leaves DELT to the bounds alone when no branch below picks another
  // candidate.
  double cand = dprop;
  if (OPTIONS.MOPR(1) == 4) {
    S.DTLIMIT = "Chem_dt";
  } else if (!flow_cut) {
    S.DTLIMIT = "Flow_dt";
    if (OPTIONS.MOPR(10) != 1) {
      const i64 k = iteration_class(ITCH);
      // The factor applies to the last step, not to the proposal. With a factor of 0.5, a last
      // step of 100 s and a proposal of 200 s, the result is 50 s before the common bounds.
      cand = std::max(soluctl.DTFAC(k) * dlast, P.DELTMN);
      S.DTLIMIT = CLASS_LABEL[k - 1];
    }
  }
  // Comes last so that slow flow convergence overrides the label, even when MOPR(1) = 4.
  if (flow_cut) {
    S.DTLIMIT = "Flow_dtcut";
    cand = std::max(dlast, P.DELTMN);
  }
  // The minimum means that chemistry can lower the proposed step but not raise it.
  S.DELT = bound_step(std::min(dprop, cand));
}

void MAX_DELT() {
  QV_VERSION(FMT_VERS_MAX_DELT);
  StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  const ConnTab& C = CONNTAB;
  const FlowChem& F = FLOWCHEM;
  const double smin = soluctl.SLMINC, rc = P.RCOUR;
  // A negative RCOUR limits the aqueous phase by its absolute value and leaves the gas phase out.
  const bool gas = rc > 0 && soluctl.IGASTR > 0;
  const i64 nph = DIMS.NPH;
  double t = S.DELT;
  for (i64 c = 1; c <= DIMS.NCON; ++c) {
    const i64 k = C.NEX1(c), l = C.NEX2(c);
    double d1 = C.DEL1(c), d2 = C.DEL2(c);
    // An element of zero volume takes the distance of its neighbour: with 5 m on the other side,
    // len becomes 10 m.
    if (ELEMTAB.EVOL(k) == 0) d1 = d2;
    if (ELEMTAB.EVOL(l) == 0) d2 = d1;
    const double len = d1 + d2;
    // The phases of a connection lie next to each other in VEL, so connections are NPH entries
    // apart.
    const double vl = std::fabs(FLOWRES.VEL(IPLIQ + (c - 1) * nph));
    // For len = 10 m, RCOUR = 0.5 and a velocity of 1.E-5 m/s the limit is 5.E5 s. Only a smaller
    // limit replaces t, so the label names the tightest connection.
    if (F.sl_chem(k) > smin && F.sl_chem(l) > smin && vl > 1e-15 && len * std::fabs(rc) / vl < t) {
      t = len * std::fabs(rc) / vl;
      courant_label("Vliq", k, l);
    }
    const double vg = std::fabs(FLOWRES.VEL(IPGAS + (c - 1) * nph));
    if (gas && F.sg_chem(k) > smin && F.sg_chem(l) > smin && vg > 1e-15 && len * rc / vg < t) {
      t = len * rc / vg;
      courant_label("Vgas", k, l);
    }
  }
  double d = std::min(t, S.DELT);
  if (P.DELTMX > 0) d = std::min(d, P.DELTMX);
  // Applied last, so DELTMN wins even over a smaller Courant limit.
  d = std::max(d, P.DELTMN);
  // A changed step no longer ends on the time recorded as its target.
  if (d != S.DELT) step_target_clear();
  S.DELT = d;
  if (P.DELTMX > 0 && d == P.DELTMX)
    S.DTLIMIT = "Max_Delta_t";
  else if (d == P.DELTMN)
    S.DTLIMIT = "Min_Delta_t";
}

void CONVER1(const i64& ITCH) {
  QV_VERSION(FMT_VERS_CONVER1);
  StepState& S = STEPSTATE;
  const ParamsTab& P = PARAMS;
  S.SUMTIM = step_end(S.SUMTIM, S.DELTEX);
  if (P.TIMAX != 0 && S.SUMTIM >= P.TIMAX) S.IPRTIM = 1;
  double d;
  if (!user_step(d)) {
    // While ISTEADY is 1 the next step is a hundredth of the last, so 100 s becomes 1 s, but not
    // less than DELTMN.
    if (COUPLESTATE.ISTEADY == 1)
      d = std::max(0.01 * S.DELTEX, P.DELTMN);
    else if (OPTIONS.MOPR(10) == 1)
      d = S.DELTEX;
    else
      d = std::max(soluctl.DTFAC(iteration_class(ITCH)) * S.DELTEX, P.DELTMN);
  }
  S.DELT = bound_step(d);
}

void TSTEPT() {
  QV_VERSION(FMT_VERS_TSTEPT);
  StepState& S = STEPSTATE;
  const OptionsTab& O = OPTIONS;
  const double dmin = PARAMS.DELTMN;
  const i64 np = O.NPRT;
  auto set_delt = [&S](double d) {
    if (d != S.DELT) step_target_clear();
    S.DELT = d;
  };
  // A step shortened to a print time: IPRTIM, not below DELTMN, and the target when it
  // ends there (ends: d is the whole way to tend).
  auto land = [&S, dmin](double d, double tend, bool ends) {
    S.IPRTIM = 1;
    S.DELT = std::max(d, dmin);
    if (ends && S.DELT == d)
      step_target_set(d, tend);
    else
      step_target_clear();
  };
  // No print time lies ahead. Returning here also guarantees that the search below ends and that
  // TPRINT(i + 1) exists when SUMTIM equals TPRINT(i).
  if (S.SUMTIM >= O.TPRINT(np)) {
    STEPTGT.IPRNXT = np;
    set_delt(std::max(S.DELT, dmin));
    return;
  }
  i64 i = 1;
  while (O.TPRINT(i) < S.SUMTIM) ++i;
  if (S.SUMTIM == O.TPRINT(i)) {
    STEPTGT.IPRNXT = i;
    // DTPRT, if given, caps the first step after a print time.
    double s = O.DTPRT > 0 ? std::min(S.DELT, O.DTPRT) : S.DELT;
    s = std::max(s, dmin);
    const double gap = O.TPRINT(i + 1) - O.TPRINT(i);
    // With print times 100 and 250, a step of 60 is kept, while one of 200 is cut to 150 and lands
    // on 250. When rounding lets the sum reach the print time although s is below the gap, no
    // target is set.
    if (O.TPRINT(i + 1) > O.TPRINT(i) + s)
      set_delt(s);
    else
      land(std::min(s, gap), O.TPRINT(i + 1), s >= gap);
  } else {
    // Zero before the first print time.
    STEPTGT.IPRNXT = i - 1;
    // At SUMTIM = 90 with a print time of 100, a DELT of 30 becomes 10. With DELTMN = 20 it
    // becomes 20, which overshoots, so the target is cleared although IPRTIM is set.
    if (O.TPRINT(i) <= S.SUMTIM + S.DELT) land(O.TPRINT(i) - S.SUMTIM, O.TPRINT(i), true);
    // After a landing DELT is already at least DELTMN, so this changes nothing and the target
    // survives.
    set_delt(std::max(S.DELT, dmin));
  }
}
