#pragma once
/// FLOWFEED: the options of the reaction feedback that the flow assembly reads, and the two
/// module flags it sets for the coupling step. The per-block feedback itself is RXFEED
/// (common/rxfeed.hpp).
#include "common/types.hpp"

struct FlowFeed {
  i64 IRXSRC;     ///< reaction-source option: > 0 CO2 source, > 1 also the water source
  double SLMINC;  ///< smallest liquid saturation of the chemistry (solute.inp), for area factors
  i64 ICO2MOD;    ///< 1 while the fluid-property module is a CO2 module (always; set by MULTI)
  i64 IALTMOD;    ///< 1 only for property modules this program does not have (MULTI sets 0)
};
extern FlowFeed FLOWFEED;
