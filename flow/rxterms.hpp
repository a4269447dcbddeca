#pragma once
/// The reaction feedback terms of the flow residuals: the CO2, water and heat that the
/// mineral reactions of the last coupling step released (RXFEED, common/rxfeed.hpp),
/// subtracted from the residual rows R of the elements, nothing added to the Jacobian (called
/// by the flow assembly MULTI after the sinks and sources). No failure.

/// R of the CO2 component of every element 1..NEL -= rsrc_gas (IRXSRC > 0, CO2 module);
/// with IRXSRC > 1 also R of water -= rsrc_h2o, unless the osmosis option (MOPR(25) 1) has
/// QLOSS_Rh2o subtract it already.
void QLOSS_Rco2();
/// R of water of every element 1..NEL -= rsrc_h2o.
void QLOSS_Rh2o();
/// R of the energy equation of every element 1..NEL with 0 < EVOL < 1e20 -= rxheat/EVOL
/// (non-isothermal runs only: an isothermal run has no energy row).
void Qreaction();
