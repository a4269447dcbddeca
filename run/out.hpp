#pragma once
/// Flow output: the print-out of a time step, the interblock diffusive flows, the balances
/// and the time series of elements, sources and connections.

/// Print-out of the current state to flow.out (or the plot files in plot mode).
void OUT();
/// Interblock diffusive flow rates (called by OUT when diffusion is on).
void OUTDF();
/// Volume, mass and heat balances to flow.out.
void BALLA();
/// One row of each FOFT, COFT and GOFT time series after a converged step.
void FGTAB_BRIMA();
