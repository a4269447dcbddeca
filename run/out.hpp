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

/// Print-out of the current state to flow.out at the print level KDATA mod 10: step header,
/// element, connection and source tables, or in plot mode (4 to 9) a zone of each plot file
/// followed by the diffusive flows and the source table. Counts its calls in OUTSTATE.NOUT.
void OUT();
/// Interblock diffusive mass flows FLOD [kg/s] of every connection with both elements, by
/// MOP(24): 1 per phase and component, 0 per component; other values print the heading only.
void OUTDF();
/// Pore volume [m3] and mass [kg] of each phase, components and heat [J, from 0 deg C] in
/// place, per rock domain (NM > 1) and for the whole system; active elements only, without
/// boundary domains (SPHEAT >= 1e4) and prescribed-state elements (EVOL > 1e50).
void BALLA();
/// One row of each FOFT, COFT and GOFT time series with entries, after a converged step;
/// its first call starts the files anew, or appends when the run continues a restart record.
void FGTAB_BRIMA();
