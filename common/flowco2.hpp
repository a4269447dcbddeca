#pragma once
/// FLOWCO2: the CO2 that the flow-state import of the current coupling step moved from the
/// flow into the chemistry of each grid block. Under the built-in CO2 module the flow carries
/// the CO2: at each new step a block takes the flow's dissolved CO2 (where it has a gas phase,
/// or where the flow holds more) and the flow's gas, so that the mass balance counts what
/// the flow brought as the input of the CO2 gas.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chemsys.hpp"
#include "common/dims.hpp"

struct FlowCo2 {
  /// Moles of the CO2 gas (in units of its reaction) that the import moved into block n,
  /// dissolved and as gas; negative where the block gave CO2 back to the flow.
  Arr1<double, MNEL> moved;
  i64 fresh;  ///< 1 when moved holds this step's values (set by the import, cleared by COMPUTE_MASS)
};
extern FlowCo2 FLOWCO2;

/// Largest fluid-property module number whose state the import brings.
constexpr i64 MAX_CO2_MODULE = 14;

/// The flow carries the CO2 gas of the chemistry and the import sets it: a module with CO2
/// as its third mass component (module numbers 2, 5, 12, 13 and 14; the built-in module is
/// 14), the carbonate species and the CO2 gas in the chemical system.
inline bool flow_sets_co2_gas() {
  const i64 m = DIMS.IEOS;
  const bool co2_module = m == 2 || m == 5 || m == 12 || m == 13 || m == 14;
  return co2_module && DIMS.NK >= 3 && chemsys.ico2_pri >= 1 && chemsys.igas_co2 >= 1;
}
