#pragma once
/// Flow output: the print-out of a time step, the interblock diffusive flows, the balances
/// and the time series of elements, sources and connections.
///
/// All four read the shared tables in place (PAR of the current state, the primary variables
/// and increments, the connection results of the last assembly, the source rates of the last
/// sink/source evaluation, the step state) and write flow.out, the plot files "flowdata.tec"
/// and "flowvector.tec" and the time-series files FOFT, COFT, GOFT. They report nothing
/// through IERFLG; a plot file that cannot be opened stops the run with a message.
#include "common/types.hpp"

/// State the flow output keeps from call to call.
struct FlowOutState {
  i64 NOUT;    ///< calls of OUT in this run (the first opens the plot files in plot mode)
  i64 NFGTAB;  ///< calls of FGTAB_BRIMA in this run (the first positions the time-series files)
  i64 NGOFTE;  ///< GOFT entries of a row, counted at the first call of FGTAB_BRIMA
};
extern FlowOutState OUTSTATE;

/// Print-out of the current state to flow.out (or the plot files in plot mode).
void OUT();
/// Interblock diffusive flow rates (called by OUT when diffusion is on).
void OUTDF();
/// Volume, mass and heat balances to flow.out.
void BALLA();
/// One row of each FOFT, COFT and GOFT time series after a converged step.
void FGTAB_BRIMA();
