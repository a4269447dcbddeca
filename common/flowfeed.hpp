#pragma once
/// RXFEED: what the reactive-transport side hands to the flow assembly. The coupling step
/// fills the per-block reaction sources of the current step; the solute-input reader sets
/// the options; the assembly sets the module flags at every call.
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct RxFeed {
  Arr1<double, MNEL> rsrc_gas;  ///< reaction source of the CO2 component [kg/m3 over the step]
  Arr1<double, MNEL> rsrc_h2o;  ///< reaction source of water [kg/m3 over the step]
  Arr1<double, MNEL> rxheat;    ///< reaction heat of the step [J]
  i64 IRXSRC;    ///< reaction-source option: > 0 CO2 source, > 1 also the water source
  double SLMINC; ///< smallest liquid saturation of the chemistry (fracture-matrix area factor)
  i64 ICO2MOD;   ///< 1 while the fluid-property module is a CO2 module (always, set by MULTI)
  i64 IALTMOD;   ///< 1 only for property modules this program does not have (MULTI sets 0)
};
extern RxFeed RXFEED;
