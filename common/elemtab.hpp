#pragma once
/// ELEMTAB: one entry per element (grid block).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

struct ElemTab {
  Arr1<FStr<5>, MNEL> ELEM;    ///< element name
  Arr1<i64, MNEL> EMAT;        ///< rock-domain index, 1..NM
  Arr1<double, MNEL> EVOL;     ///< volume [m3]
  Arr1<double, MNEL> AHT;      ///< heat-exchange area [m2]
  Arr1<double, MNEL> PMX;      ///< permeability modifier
  Arr1<double, MNEL> XC;       ///< centre x [m]
  Arr1<double, MNEL> YC;       ///< centre y [m]
  Arr1<double, MNEL> ZC;       ///< centre z [m]
  Arr2<double, 3, MNEL> PERM;  ///< permeabilities (direction, element) [m2]
  Arr1<double, MNEL> PHI;      ///< porosity now
  Arr1<double, MNEL> PHIOLD;   ///< porosity at the start of the step
  Arr1<double, MNEL> TREF;     ///< temperature at the last porosity update [deg C]
  Arr1<double, MNEL> PREF;     ///< pressure at the last porosity update [Pa]
  Arr1<double, MNEL> CWETE;    ///< wet-rock thermal conductivity [W/m/C]
  Arr1<double, MNEL> SPHEATE;  ///< grain specific heat [J/kg/C] (0 replaced by 1e-40)
  Arr1<double, MNEL> PCSCALE;  ///< capillary-pressure scaling factor (1 at the start)
  Arr1<double, MNEL> PZWT;     ///< zone weight of the initial permeabilities
  Arr1<double, MNEL> FUGCO2;   ///< CO2 fugacity coefficient of the last solubility evaluation
  Arr1<double, MNEL> KVERT;    ///< initial vertical permeability [m2]
};
extern ElemTab ELEMTAB;

/// PMODE: block-by-block permeability-modifier mode (0 none, 1 external, 2 linear, 3 log).
extern i64 PMODE;
/// NELST: index of the element named by ELST (0 when none).
extern i64 NELST;
