#pragma once
#include "common/types.hpp"
/// The fluid-property module of water, NaCl and CO2: phase state, primary-variable switching
/// and the secondary parameters PAR of every element from its primary variables X.
/// Called by the time loop with KC = 0 (start-up), after every Newton update and to restore
/// the state after a step reduction (IRSTOR = 1); failures reach the loop through IERFLG.
void EOS();
/// The same evaluation for element n alone (its phase state, switching and all its sets of
/// PAR), for the time loop's elements held at a prescribed state. False on a failure (the
/// failure exit has been taken and IERFLG is left for the loop).
bool EOS_ELEMENT(i64 n);
