#pragma once
/// Time-step control of the coupled run and of the transport-only loop. Each routine keeps
/// the 16-character reason label DTLIMIT that the iteration file prints.
#include "common/types.hpp"

/// Completes a converged flow step in the coupled modes (as the flow-only completion, with
/// the user step list consulted up to 8 NDLT steps and the labels "Max_Delta_t",
/// "Min_Delta_t", "Tot_time_Dt").
void CONVER2();
/// After the coupling step: lowers DELT by the chemistry iterations ITCH of the step (the
/// classes of ITCHT, MXITCH and DTFAC) or to the last step when the flow needed more than
/// MOP(16) iterations; then the common bounds.
void CONVER3(const i64& ITCH);
/// Bounds DELT by the Courant number RCOUR over all connections (aqueous phase; gas phase
/// too when RCOUR > 0 and gas transport is on); connections touching dry blocks (saturation
/// at or below SLMINC) and pore velocities at or below 1e-15 m/s are left out.
void MAX_DELT();
/// Step completion of the transport-only loop: SUMTIM advanced by DELTEX and the next DELT
/// (user step list, or a factor of DELTEX by the chemistry iterations ITCH of the last
/// coupling step); the primary variables are not touched.
void CONVER1(const i64& ITCH);
/// Print-time control of the transport-only loop: shortens DELT to end on the next print
/// time and then sets IPRTIM; keeps IPRNXT, the last print time reached.
void TSTEPT();
