#pragma once
/// Flow time-step control: completion of a converged step and the print-time control.

/// Completes a converged step in the flow-only modes: advance_converged_step, then the next
/// proposal DELT (the user step list up to KC 98, else doubling while ITER <= MOP(16)) with
/// the common bounds (bound_step).
void CONVER();
/// Shortens DELT so that the step ends on the next print time TPRINT and then sets IPRTIM;
/// DTPRT caps the first step after a print time. Called when NPRT is not 0.
void TSTEP();
/// The part of a step completion shared by the flow-only and the coupled modes: for the
/// active elements PHI += (COMPR DX1 + EXPAN (T - TREF)) PHI, PREF = X1 + DX1, X += DX
/// (NEQ variables), TREF = T; SUMTIM advanced by DELTEX (to the recorded target exactly when
/// the step was cut to end there); IPRTIM = 1 when TIMAX is not 0 and has been reached.
void advance_converged_step();
