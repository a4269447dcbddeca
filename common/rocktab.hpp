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
  Arr1<double, MNROCK> RKGK;       ///< Klinkenberg parameter [Pa] of the gas permeability
  Arr1<double, MNROCK> RKC3;       ///< coefficient of mass component 3 in the flow assembly
  Arr1<double, MNROCK> RKC4;       ///< coefficient of mass component 4 in the flow assembly
  Arr1<double, MNROCK> TORTN;      ///< exponent of the porosity ratio in the tortuosity law
  Arr1<double, MNROCK> TORTPC;     ///< critical porosity of the tortuosity law
  Arr1<i64, MNROCK> KTHOPT;        ///< option of the rock thermal-conductivity law
  Arr2<double, 3, MNROCK> KTHCO;   ///< its coefficients
  Arr1<i64, MNROCK> CPOPT;         ///< option of the rock heat-capacity law
  Arr2<double, 4, MNROCK> CPCO;    ///< its coefficients
  Arr2<double, MDEP, MNROCK> XINDOM;  ///< initial primary variables by domain (slot 1 = 0: none)
  // Default characteristic curves (RPCAP), for domains without functions of their own.
  i64 IRPD;                        ///< relative-permeability function (5 before any RPCAP)
  Arr1<double, 7> RPD;             ///< its parameters
  i64 ICPD;                        ///< capillary-pressure function (1 before any RPCAP)
  Arr1<double, 7> CPD;             ///< its parameters (0, 0, 1 before any RPCAP)
};
extern RockTab ROCKTAB;
