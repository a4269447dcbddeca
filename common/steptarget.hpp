#pragma once
/// Where the proposed step is meant to end. A routine that shortens DELT so that the step
/// ends on a print time or on TIMAX records the target; the step completion sets SUMTIM to
/// the target itself when the step made is that step, so the end lands bit for bit (a sum
/// SUMTIM + (T - SUMTIM) may differ from T in the last bit). Any other DELT clears it.
#include "common/types.hpp"

struct StepTarget {
  double DELT;  ///< the step length that ends on TEND (0: no target)
  double TEND;  ///< the time it ends on [s]
  i64 IPRNXT;   ///< index of the last print time reached (transport-only print control)
};
extern StepTarget STEPTGT;

/// Record that the proposal delt ends on the time tend.
inline void step_target_set(double delt, double tend) {
  STEPTGT.DELT = delt;
  STEPTGT.TEND = tend;
}
inline void step_target_clear() {
  STEPTGT.DELT = 0;
  STEPTGT.TEND = 0;
}
/// The time reached by a step of length deltex from sumtim: the target when the step is the
/// one recorded, else the sum.
inline double step_end(double sumtim, double deltex) {
  if (STEPTGT.DELT != 0 && deltex == STEPTGT.DELT) return STEPTGT.TEND;
  return sumtim + deltex;
}

/// The bounds every step proposal passes, in this order: at most TIMAX - SUMTIM when TIMAX
/// is not 0, at most DELTMX when that is not 0, at least DELTMN. Records the target when the
/// result ends on TIMAX, clears it otherwise. Returns the bounded step [s].
double bound_step(double d);
