#pragma once
/// The time loop CYCIT: the state it keeps for the whole run and the parts it is made of
/// (start and end of the run, one time step, the per-block work of a step, the coupling,
/// print-out and save block, and the transport-only loop).
#include "chemin/chemin.hpp"
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"
#include "common/gentab.hpp"
#include "coupling/couple.hpp"

/// The state of the time loop; the step state itself is STEPSTATE.
struct CycitState {
  i64 ICPL;        ///< coupling status for COUPLE: 0 at the start, 2 after a chemical restart, 1 a new step
  i64 ITCH;        ///< chemistry iterations of the step (from COUPLE, for CONVER3 and CONVER1)
  i64 ITCHMX;      ///< largest chemistry iterations since the last iteration-file line
  i64 AVITCH;      ///< average chemistry iterations (from init)
  i64 ITCHTOT;     ///< chemistry iterations of the run
  FStr<5> ELEMLB;  ///< element label of the iteration file ("InWat", "NoCon", blanks)
  i64 KSAVE;       ///< step of the last periodic save (0 at the start)
  i64 KITER;       ///< step of the last iteration-file line of the flow-only modes (-1: none yet)
  i64 ISAVPER;     ///< save period: 100 * 10**MOPR(14) steps
  i64 STOPRQ;      ///< stop request: 1 ends the run at the next stop test
  i64 IFAIL;       ///< 1: the run ends before its end on a failure (exit status 1)
  i64 NCHFL;       ///< consecutive coupling steps whose chemistry did not converge in some block
  i64 NCHFLMN;     ///< of them, the consecutive ones at the smallest step DELTMN
  i64 NCONV1;      ///< consecutive steps that converged in one Newton iteration
  i64 NRED;        ///< step reductions in the current step
  // Caller-owned arguments of COUPLE, kept for the whole run.
  Arr2<double, MNEL, MSWMIN> SWFRAC;  ///< swelling state per block and mineral
  Arr1<double, MNEL> IONSW;           ///< swelling state per block
  double SWCRIT, SWMAX;               ///< swelling state scalars
  Arr1<double, MNEL> RTGAS;           ///< gas term P M / rho of the previous coupling step [bar L/mol] (written by COUPLE)
  i64 IRESV;                          ///< reserved word, kept 0
  // Caller-owned arguments of init, get_het_vol_frac and surfequil.
  Arr1<double, MINITW> HETA, HETB;
  Arr1<i64, MIWORK> IWINIT;
  // Gas observations: the elements of OBSEL found in the mesh.
  i64 NOBS;
  Arr1<i64, MOBSEL> IOBS;
  // Prescribed-state tables: whether the table's element volume is scaled up now, and its volume before.
  Arr1<i64, MNFIX> FIXON;
  Arr1<double, MNFIX> FIXVOL;
  i64 NHELD;              ///< active elements held at their prescribed state in this step
  Arr1<i64, MNFIX> IHELD; ///< their element indices
  // A converged step as it started, for solving it again at the request of COUPLE.
  double SUMTIM0, TGTDELT0, TGTEND0;
  Arr1<double, MPRIM> X0, DX0;
  Arr1<double, MNEL> PHI0, PREF0, TREF0, AI0;
};
extern CycitState CYST;

/// Old-time accumulation terms ACCOLD of the active elements from PAR, X, PHI, SPHEATE and
/// DROK: per unit volume the mass of each component (kg/m3) and the heat (J/m3, the rock
/// included). The porosity is PHI as the step starts, for the fluid and the rock terms alike.
void SAVACC();
/// Per-step loop over the grid blocks 1..nel (parallel from 40 blocks, static chunks of 10):
/// PHIOLD = PHI. (The gas term of the coupling, RTGAS, is the coupling step's to write: it
/// keeps there the term of the previous step.)
void CYCIT_omp1();
/// Prescribed states of the FIXPT elements at the end of the step (SUMTIM + DELTEX); the
/// active elements held now are listed in CYST.IHELD(1..NHELD).
void prescribed_states();
/// The properties of the elements held now at their prescribed states and their old-time
/// terms from those states (their balances then hold at any state). False when the
/// property evaluation of one failed: the step is reduced.
bool held_states();

// Parts of CYCIT (run/cycit*.cpp).
void cycit_start();
/// The chemistry input of the modes with chemistry: READSOLU, init, prtindex (FLOWCALLS.CHEMIN).
void read_chemistry_input();
void cycit_end();
/// Start of a step: counters, SAVACC, stop tests, per-block loop, rock thermal laws. Returns
/// false when a stop test ends the run.
bool step_begin();
/// Newton iteration of the step with its reductions, to convergence (or the fatal stop).
/// repeat: the converged step is solved again from its current iterate (COUPLE's request).
void newton_step(bool repeat);
/// The work at convergence: QLOSS, step completion, counters, trace line, print flag.
void step_converged();
/// The rows of the step in GASOBS.DAT and the time series.
void step_rows();
/// What follows a converged flow step by run mode; false once the run has gone through the
/// transport-only loop of the modes 4 and 5.
bool after_flow_step();
/// The rock thermal-property laws by MOP(14) (and, at the steps, by MOPR(9)).
void rock_thermal_laws(bool minerals);
/// The gas-observation heading and the lookup of the observed elements (start of the run).
void gasobs_start();
/// One GASOBS.DAT row per observed element after a converged step.
void gasobs_rows();
/// Keep the converged step as it started (X, DX, PHI, PREF, TREF, SUMTIM, the step target,
/// the heat-exchange history), before the completion changes it.
void keep_step_start();
/// Put the step back as it started, with the converged increments as the iterate, so that
/// solving it again completes it once.
void restore_step_start();
/// The stop test of the step length: a next step (DELT, at least DELTMN) that would not
/// advance the time, or would end at a time that is not finite, ends the run before it is
/// made, with its message and the failure status. True when it ends the run.
bool step_length_stop();
/// After a coupling step: counts the steps whose chemistry did not converge and ends the
/// run (print-out, iteration line, the stop) when it keeps failing.
void chemistry_outcome();
/// Writes savechem through WRITE_RESTART.
void write_savechem();
/// The run mode does not use the chemistry (MOPR(1) 1 or 2).
bool flow_only_mode();
