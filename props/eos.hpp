#pragma once
/// The fluid-property module of water, NaCl and CO2: phase state, primary-variable switching
/// and the secondary parameters PAR of every element from its primary variables X.
/// Called by the time loop with KC = 0 (start-up), after every Newton update and to restore
/// the state after a step reduction (IRSTOR = 1); failures reach the loop through IERFLG.
void EOS();
