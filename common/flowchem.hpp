#pragma once
/// flowchem: the flow state as the chemistry sees it. The time loop sets the block count and
/// the start values; the flow-state import refreshes the rest at every coupling step.
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct FlowChem {
  i64 nel;                       ///< grid blocks seen by the chemistry (= NEL)
  Arr1<double, MNEL> tc_chem;    ///< temperature [deg C], 1..nel
  Arr1<double, MNEL> tk_chem;    ///< temperature [K] (tc_chem + 273.15)
  Arr1<double, MNEL> sl_chem;    ///< liquid saturation
  Arr1<double, MNEL> sg_chem;    ///< gas saturation
  Arr1<double, MNEL> dliq_chem;  ///< liquid density [kg/L]
  Arr1<double, MNEL> dliq_old;   ///< dliq_chem of the previous import (1 where that was not in (0, 2])
  Arr1<double, MNEL> SLOLD;      ///< liquid saturation at the end of the previous coupling step
  Arr1<double, MNEL> SGOLD;      ///< gas saturation at the end of the previous coupling step
  Arr1<double, MNEL> TCOLD;      ///< temperature at the end of the previous coupling step [deg C]
  double TIMETOT;                ///< time of the reactive transport [s], kept by COUPLE
};
extern FlowChem FLOWCHEM;
