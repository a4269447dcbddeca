#pragma once
/// Assembly of the flow equations: residuals R and the numerical Jacobian as coordinate
/// triplets (IRN, ICN, CO, NZ) of all active elements for the current iterate; fills the
/// connection results of common/flowres.hpp and RESMAX, NER, KER.
void MULTI();
