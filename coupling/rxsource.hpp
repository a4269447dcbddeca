#pragma once
/// Reaction feedback of the chemistry into the flow residuals (RXFEED): amounts and heats of
/// the coupling step subtracted from the residual rows R of the elements, nothing added to
/// the Jacobian. Called by the flow assembly MULTI after the sinks and sources.

/// R of the CO2 component of every element 1..NEL -= rsrc_gas (IRXSRC > 0, CO2 module);
/// with IRXSRC > 1 also R of water -= rsrc_h2o.
void QLOSS_Rco2();
/// R of water of every element 1..NEL -= rsrc_h2o.
void QLOSS_Rh2o();
/// R of the energy equation of every element 1..NEL with EVOL < 1e20 -= rxheat/EVOL
/// (non-isothermal runs only: an isothermal run has no energy row).
void Qreaction();
