#pragma once
/// ROCKTAB: one entry per rock domain.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

struct RockTab {
  i64 NM;                          ///< number of domains
  Arr1<FStr<5>, MNROCK> MAT;       ///< domain name
  Arr1<double, MNROCK> DROK;       ///< grain density [kg/m3]
  Arr1<double, MNROCK> POR;        ///< porosity
  Arr2<double, 3, MNROCK> PER;     ///< permeabilities [m2]
  Arr1<double, MNROCK> CWET;       ///< wet heat conductivity [W/m/C]
  Arr1<double, MNROCK> SPHEAT;     ///< grain specific heat [J/kg/C]
  Arr1<double, MNROCK> COMPR;      ///< pore compressibility [1/Pa]
  Arr1<double, MNROCK> EXPAN;      ///< pore expansivity [1/C]
  Arr1<double, MNROCK> CDRY;       ///< dry heat conductivity [W/m/C]
  Arr1<double, MNROCK> TORT;       ///< tortuosity factor
  Arr1<i64, MNROCK> IRP;           ///< relative-permeability function
  Arr2<double, 7, MNROCK> RP;      ///< its parameters
  Arr1<i64, MNROCK> ICP;           ///< capillary-pressure function
  Arr2<double, 7, MNROCK> CP;      ///< its parameters
};
extern RockTab ROCKTAB;
