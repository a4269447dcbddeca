#pragma once
/// STEPSTATE: the state of the time stepping.
#include <atomic>

#include "common/fstr.hpp"
#include "common/types.hpp"

struct StepState {
  i64 KCYC;     ///< time-step number (continues across restarts)
  i64 KC;       ///< steps made in this run
  i64 ITER;     ///< Newton iteration of the step
  i64 ITERC;    ///< total Newton iterations (capped at 9999999)
  i64 ITFLO;    ///< Newton iterations of the current step
  double TZERO;   ///< start time [s]
  double SUMTIM;  ///< simulated time [s]
  double DELT;    ///< proposed step [s]
  double DELTEX;  ///< step in use [s]
  double FORD;    ///< FOR * DELTEX
  i64 KON;      ///< 1 iterating, 2 converged
  /// Failure flag of the flow calculation: 0 none, 2 property routine, 3 primary variable
  /// or source out of range, 4 linear solve failed (set by LINEQ). Written from worker
  /// threads too (the water saturation routine).
  std::atomic<i64> IERFLG;
  double RESMAX;  ///< largest relative residual
  i64 NER;      ///< its element
  i64 KER;      ///< its equation
  i64 IPRTIM;   ///< print time reached
  i64 IPRNT;    ///< print-out due
  i64 IRSTOR;   ///< 1 while the fluid-property module restores the state after a reduction
  FStr<16> DTLIMIT;  ///< what limited the time step
};
extern StepState STEPSTATE;

/// Wall-clock time [s] right after start-up: origin of the timing lines and of MSEC.
extern double TWALL0;
