#pragma once
/// FLOWFEED: the two module flags the flow assembly sets for the coupling step. The options
/// of the reaction feedback are soluctl's (common/solucontrol.hpp), the per-block feedback
/// itself is RXFEED (common/rxfeed.hpp).
#include "common/types.hpp"

struct FlowFeed {
  i64 ICO2MOD;    ///< 1 while the fluid-property module is a CO2 module (always; set by MULTI)
  i64 IALTMOD;    ///< 1 only for property modules this program does not have (MULTI sets 0)
};
extern FlowFeed FLOWFEED;
