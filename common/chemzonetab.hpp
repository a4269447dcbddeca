#pragma once
/// chemzonetab: zone contents of chemical.inp that the coupling step looks up through the
/// zone numbers of chemzones (IZKD, IZBG) and the flow-state import reads: the Kd zones, the
/// injection gas zones and the counts of the initial gas zones giving CO2 or H2. Written by
/// the chemistry input, read-only afterwards.
#include "common/arr.hpp"
#include "common/chempar.hpp"

struct ChemZoneTab {
  Arr2<double, MKDZONE, MKDD> kdz_sden;  ///< (Kd zone, Kd entry): solid density [kg/dm3]
  /// (Kd zone, Kd entry): Kd [L/kg], or a retardation factor (>= 1) when kdz_sden is 0.
  Arr2<double, MKDZONE, MKDD> kdz_kd;
  Arr2<double, MINJGAS, mgas> inj_gas_x;  ///< (injection gas zone, gas): fraction of the injected gas
  i64 ngz_co2;                            ///< gas-zone records giving the CO2 gas a positive partial pressure
  i64 ngz_h2;                             ///< the same for the H2 gas
};
extern ChemZoneTab chemzonetab;
