#pragma once
/// Layer 4 of 11 (flow): includes its own headers and those of flow/solvers/, props/, common/.
/// Assembly of the flow equations: residuals R and the numerical Jacobian as coordinate
/// triplets (IRN, ICN, CO, NZ) of all active elements for the current iterate; fills the
/// connection results of common/flowres.hpp and RESMAX, NER, KER.
#include "common/types.hpp"

/// MULTISTATE: what the assembly keeps from call to call.
struct MultiState {
  i64 NCALL;     ///< calls so far in the run (0 before the first)
  i64 MOP11PAR;  ///< parity of MOP(11), fixed at the first call
};
extern MultiState MULTISTATE;

/// The property evaluation that MULTI repeats at the first iteration of a step when
/// permeabilities are modified block by block or capillary pressures are scaled (EOS; a
/// test may put a double of the module here).
extern void (*MULTI_EOS)();

/// Assemble R, IRN, ICN, CO, NZ for the current iterate (PAR holds the NEQ1 sets of every
/// element, ACCOLD the step's old accumulation terms, FORD = FOR DELTEX), then RESMAX, NER,
/// KER. Returns early, with RESMAX as before, when a source routine has set IERFLG = 3 or
/// the repeated property evaluation fails (IERFLG not 0); the time loop reduces the step.
void MULTI();
