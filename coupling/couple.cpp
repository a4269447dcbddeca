/// COUPLE: the reactive-transport half of one time step.
///
/// Outline of a call:
///  1. first call: version record, module flags, rates cleared, the initial chemistry output
///     (not after a chemical restart), the swelling domain, the first-call initialisation,
///     the osmosis files;
///  2. the time of the reactive transport;
///  3. a new time step (status 1 or 2): flow-state import, counters and sums cleared,
///     step-start preparation, sedimentation;
///  4. diffusion set-up; 5. osmosis preparation; 6. the advective system, assembled once and
///     kept;
///  7. transport-chemistry passes: aqueous and gas transport, dry-out map, chemistry (or,
///     without chemistry, the total concentrations), the block with the most chemistry
///     iterations, capillary scaling, the convergence test; the fully iterative scheme
///     returns status 0 when its pass has not converged;
///  8. dry-out precipitation, iteration sums, porosity and permeability by IPOROP, mass
///     balance, end-of-step copies, recirculated waters, the liquid saturation of IPOROP 3,
///     the steady-state test, the plot files, time series and iteration file; status 1.
#include "coupling/couple.hpp"

#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/conntab.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowfeed.hpp"
#include "common/fortio.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/team.hpp"
#include "common/version.hpp"
#include "coupling/couplecalls.hpp"
#include "coupling/couplesteps.hpp"
#include "coupling/formats.hpp"
#include "coupling/transport.hpp"
#include "coupling/transport_util.hpp"

using namespace cpl_fmt;

namespace {

constexpr double SAT_MAX = 0.99999;  ///< liquid saturation kept by the pore-volume update of IPOROP 3

/// The run modes without the chemistry of the grid blocks.
bool transport_only() { return OPTIONS.MOPR(1) == 3 || OPTIONS.MOPR(1) == 5; }

/// The chemistry's grid blocks are the flow's elements, and every connection joins two of
/// them; otherwise the transport would solve a system the tables do not describe.
void check_counts() {
  const i64 nel = FLOWCHEM.nel;
  bool ends = true;
  for (i64 c = 1; c <= DIMS.NCON && ends; ++c) {
    const i64 k = CONNTAB.NEX1(c), l = CONNTAB.NEX2(c);
    ends = k >= 1 && k <= DIMS.NEL && l >= 1 && l <= DIMS.NEL;
  }
  if (nel == DIMS.NEL && ends) return;
  fio::write(UNIT_RUNLOG, FMT_NEL_MISMATCH, {nel, DIMS.NEL});
  fio::write(fio::STDOUT, FMT_NEL_MISMATCH, {nel, DIMS.NEL});
  stop_run(EXIT_FAILED);
}

/// The work of the first call (item 1 of the outline).
void first_call(i64 icpl, Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac, double& swcrit,
                double& swmax) {
  QV_VERSION(FMT_VERS_COUPLE);
  check_counts();
  const i64 ieos = DIMS.IEOS;
  FLOWFEED.ICO2MOD = ieos == 2 || ieos == 5 || ieos == 12 || ieos == 13 || ieos == 14 ? 1 : 0;
  FLOWFEED.IALTMOD = ieos == 1 || ieos == 3 || ieos == 4 || (ieos >= 7 && ieos <= 9) ? 1 : 0;
  BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  const ChemSys& S = chemsys;
  for (i64 m = 1; m <= S.nmin; ++m)
    for (i64 n = 1; n <= FLOWCHEM.nel; ++n) B.rate_blk(n, m) = W.rate_prev(n, m) = 0;
  for (i64 m = 1; m <= S.nmequ; ++m)
    for (i64 n = 1; n <= FLOWCHEM.nel; ++n) W.dpre(n, m) = 0;
  if (icpl != 2) {
    COUPLECALLS.WRITE_PLOT();
    COUPLECALLS.WRITE_TIME_TARNIK();
  }
  W.swell_flag = 0;
  for (i64 d = 1; d <= ROCKTAB.NM; ++d) {
    if (!(ROCKTAB.MAT(d) == "SWELL" || ROCKTAB.MAT(d) == "swell")) continue;
    W.swell_flag = 1;
    swcrit = ROCKTAB.DROK(d);
    swmax = ROCKTAB.POR(d);
  }
  COUPLE_omp1(ionstr_sw, swfrac);
  if (OPTIONS.MOPR(25) != 0) osmosis_open();
}

/// Without transport (ITRSOLV 0) the solutes stay in their block while its water content
/// changes: each wet block keeps its dissolved amounts (the totals of a transport without
/// fluxes and sources), a dry block its old totals.
void keep_dissolved_amounts() {
  BlockChem& B = BLOCKCHEM;
  const CoupleWork& W = COUPLEWORK;
  const ChemSys& S = chemsys;
  const double slmin = soluctl.SLMINC;
  const i64 nel = FLOWCHEM.nel;
#pragma omp parallel for schedule(static) num_threads(team_size(nel, TEAM_GRAIN_ELEMENT))
  for (i64 n = 1; n <= nel; ++n) {
    const bool wet = active_row(n, FLOWCHEM.sl_chem(n), slmin) && W.wcont(n) > 0;
    const double f = wet ? W.wcont_old(n) / W.wcont(n) : 1.0;
    for (i64 j = 1; j <= S.npri; ++j)
      if (j != S.nw) B.ut(n, j) = B.utold(n, j) * f;
  }
}

/// The start of a new time step (item 3 of the outline).
void new_step(i64& itch, Arr1<double, MNEL>& rtgas_old, Arr1<double, MNEL>& ionstr_sw,
              Arr2<double, MNEL, MSWMIN>& swfrac, double& swcrit, double& swmax) {
  CoupleWork& W = COUPLEWORK;
  Get_FENRO_HT_Variables();
  COUPLESTATE.ITSQ = 0;
  itch = 0;
  W.nsolved = 0;
  W.niter = 0;
  W.avitch = 0;
  W.elemw = "NoMax";
  COUPLE_omp2(rtgas_old, ionstr_sw);
  if (OPTIONS.MOPR(11) == 1 && chemzones.VSED0 > 0)
    SED_ADVECT(ELEMTAB.PHIOLD.data(), ionstr_sw, swfrac, swcrit, swmax);
  if (soluctl.ITRSOLV == 0) keep_dissolved_amounts();
}

/// Some block holds less liquid than 1 - SLMINC (the gas transport has something to move).
bool some_gas_room() {
  const double lim = 1 - soluctl.SLMINC;
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n)
    if (FLOWCHEM.sl_chem(n) < lim) return true;
  return false;
}

/// The block with the most chemistry iterations of the pass (the first of equal
/// counts), into ITCH, the working name, ITCHMX and the element field.
void most_iterations(i64& itch, i64& itchmx, FStr<5>& elem) {
  CoupleWork& W = COUPLEWORK;
  i64 best = 0, at = 0;
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n)
    if (W.itch_blk(n) > best) {
      best = W.itch_blk(n);
      at = n;
    }
  itch = best;
  W.elemw = "NoMax";
  if (at > 0) W.elemw = ELEMTAB.ELEM(at);
  if (itch >= itchmx) {
    itchmx = itch;
    elem = W.elemw;
  }
}

/// One transport-chemistry pass (item 7 of the outline, up to its convergence test);
/// returns the largest relative change.
double one_pass(bool counted, i64& itch, i64& itchmx, FStr<5>& elem, const Arr1<double, MNEL>& rtgas_old) {
  CoupleWork& W = COUPLEWORK;
  const SoluCtl& C = soluctl;
  const bool gases = C.IGASTR != 0 && chemsys.ngas != 0;
  if (counted) ++COUPLESTATE.ITSQ;
  if (C.ITRSOLV != 0) {
    aqueous_pass();
    if (gases && some_gas_room()) gas_pass(rtgas_old);
  }
  if (gases || C.ITRSOLV == 0) gas_rescale();
  COUPLECALLS.DRY_MAP();
  double change = 0;
  if (transport_only()) {
    totals_without_chemistry();
  } else {
    ChemPassResult r{};
    COUPLECALLS.chemistry(r);
    W.nsolved += r.nsolved;
    W.niter += r.niter;
    change = r.maxchg;
    most_iterations(itch, itchmx, elem);
  }
  if (OPTIONS.MOPR(6) > 0) COUPLECALLS.levscale();
  return change;
}

/// Porosity and permeability by IPOROP.
void porosity_feedback(Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac, double& swcrit,
                       double& swmax) {
  ElemTab& E = ELEMTAB;
  const i64 ip = soluctl.IPOROP, nel = FLOWCHEM.nel;
  if (ip == 1 || ip == 3) {
    COUPLECALLS.phichg(E.PHIOLD.data(), ionstr_sw, swfrac, swcrit, swmax);
    COUPLECALLS.permchg();
  } else if (ip == 2) {
    // Monitor only: the chemistry sees the change in PHIMON, PERMMON; the flow never does.
    for (i64 n = 1; n <= nel; ++n) E.PHI(n) = PHIMON(n);
    COUPLECALLS.phichg(ELEMCOPY.PHICPY.col(2), ionstr_sw, swfrac, swcrit, swmax);
    COUPLECALLS.permchg();
    for (i64 n = 1; n <= nel; ++n) {
      PHIMON(n) = E.PHI(n);
      E.PHI(n) = PHISTART(n);
      for (i64 d = 1; d <= 3; ++d) {
        PERMMON(d, n) = E.PERM(d, n);
        E.PERM(d, n) = PERMSTART(d, n);
      }
    }
  }
}

/// End-of-step copies, recirculated injection waters, and the liquid
/// saturation that keeps the liquid volume of IPOROP 3.
void end_of_step() {
  BlockChem& B = BLOCKCHEM;
  FlowChem& F = FLOWCHEM;
  CoupleWork& W = COUPLEWORK;
  const ChemSys& S = chemsys;
  const i64 nel = F.nel;
  for (i64 j = 1; j <= S.npri; ++j)
    for (i64 n = 1; n <= nel; ++n) {
      B.utold(n, j) = B.ut(n, j);
      B.dryresold(n, j) = B.dryres(n, j);
    }
  for (i64 n = 1; n <= nel; ++n) {
    F.SGOLD(n) = F.sg_chem(n);
    F.SLOLD(n) = F.sl_chem(n);
    F.TCOLD(n) = F.tc_chem(n);
  }
  // The water of the supplying block enters the next step per kg of water, as the
  // injection waters' totals are given.
  for (i64 w = 1; w <= S.nbwat && w <= MBOUND; ++w) {
    const i64 b = chemzones.ibw_src(w);
    if (b < 1) continue;
    for (i64 j = 1; j <= S.npri; ++j) W.ub(w, j) = B.ctot(b, j);
  }
  if (soluctl.IPOROP != 3) return;
  const ElemTab& E = ELEMTAB;
  for (i64 n = 1; n <= nel; ++n) {
    if (!(E.PHI(n) > 0 && F.sl_chem(n) < SAT_MAX)) continue;
    double s = E.PHIOLD(n) * F.sl_chem(n) / E.PHI(n);
    if (s > SAT_MAX) s = SAT_MAX;
    par_word(n, 1, IPLIQ, PW_SAT) = s;
    par_word(n, 1, IPGAS, PW_SAT) = 1 - s;
    F.sl_chem(n) = s;
    F.sg_chem(n) = 1 - s;
  }
}

/// The output of the step: plot files, time series, iteration file.
void step_output(i64& itchmx, FStr<5>& elem) {
  const StepState& T = STEPSTATE;
  const i64 nf = soluctl.NWFREQ, kcyc = T.KCYC;
  // A writing frequency of 0 means no periodic output (only the first 20 steps).
  const bool periodic = (nf > 0 && kcyc % nf == 0) || kcyc <= 20;
  if (T.IPRNT == 1) COUPLECALLS.WRITE_PLOT();
  if (periodic) COUPLECALLS.WRITE_TIME_TARNIK();
  if (periodic || FLOWCHEM.TIMETOT >= PARAMS.TIMAX || soluctl.ITERALL == 1)
    COUPLECALLS.WRITE_ITER(kcyc, FLOWCHEM.TIMETOT, itchmx, COUPLEWORK.avitch, elem);
}

}  // namespace

void totals_without_chemistry() {
  BlockChem& B = BLOCKCHEM;
  const CoupleWork& W = COUPLEWORK;
  for (i64 j = 1; j <= chemsys.npri; ++j)
    for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
      const double kgw = FLOWCHEM.dliq_chem(n) * W.wfrac(n);
      B.ctot(n, j) = kgw > 0 ? B.ut(n, j) / kgw : 0.0;
    }
}

void COUPLE(i64& icpl, i64& itch, i64& itchmx, i64& itchtot, Arr2<double, MNEL, MSWMIN>& swfrac,
            Arr1<double, MNEL>& ionstr_sw, double& swcrit, double& swmax, Arr1<double, MNEL>& rtgas_old,
            FStr<5>& elem, i64& ireserved) {
  (void)ireserved;  // kept 0 by the caller, read by nothing
  CoupleWork& W = COUPLEWORK;
  StepState& T = STEPSTATE;
  const SoluCtl& C = soluctl;
  if (++W.NCALL == 1) first_call(icpl, ionstr_sw, swfrac, swcrit, swmax);
  // With the flow frozen the transport keeps its own time; a repeated call of the same step
  // (status 0) has advanced it already.
  if (COUPLESTATE.IFROZEN == 1) {
    if (icpl != 0) FLOWCHEM.TIMETOT += T.DELTEX;
    T.SUMTIM = FLOWCHEM.TIMETOT;
  } else {
    FLOWCHEM.TIMETOT = T.SUMTIM;
  }
  if (icpl != 0) new_step(itch, rtgas_old, ionstr_sw, swfrac, swcrit, swmax);
  diffusion_setup();
  if (OPTIONS.MOPR(25) != 0) osmosis_prepare();
  assemble_advective_system();

  // Without a transport solver the first pass is not counted.
  bool counted = C.ITRSOLV != 0;
  for (;;) {
    const double change = one_pass(counted, itch, itchmx, elem, rtgas_old);
    counted = true;
    const i64 it = COUPLESTATE.ITSQ;
    if (C.MXITTR == 1 || (it > 1 && it >= C.MXITTR && C.ICOUPL != 2) || change <= C.TOLTR) break;
    if (C.ICOUPL == 3) {
      icpl = 0;
      return;
    }
    if (C.ICOUPL == 2) break;
  }

  COUPLECALLS.DRY_MIN(BLOCKCHEM.dryres, BLOCKCHEM.dryresold, W.drymin);
  W.avitch = W.nsolved > 0 ? static_cast<double>(W.niter) / W.nsolved : 0.0;
  itchtot += W.niter;
  icpl = 1;
  porosity_feedback(ionstr_sw, swfrac, swcrit, swmax);
  const i64 ip = C.IPOROP;
  if ((ip == 1 || ip == 3) && OPTIONS.MOPR(6) > 0 && OPTIONS.MOPR(1) != 4) COUPLECALLS.levscale();
  double dt = T.DELTEX;
  COUPLECALLS.COMPUTE_MASS(W.NCALL, dt, W.gasinj);
  if (OPTIONS.MOPR(8) >= 4 && T.IPRNT == 1) COUPLECALLS.WRITE_MASS();
  end_of_step();
  if (COUPLESTATE.IFROZEN == 1 && C.TOLSSC > 0 && C.TOLSSR > 0) steady_state_test();
  step_output(itchmx, elem);
}
