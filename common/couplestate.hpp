#pragma once
/// Words shared by the time loop and the coupling step.
#include "common/types.hpp"

struct CoupleState {
  i64 ITSQ;     ///< transport-chemistry passes of the current step (coupling step; iteration file)
  i64 ICNIWK;   ///< 1 while the transport keeps its column indices in IWORK; cleared at run start
  i64 IFROZEN;  ///< steady-flow flag: 1 once the modes 4 and 5 freeze the flow after the first step
  i64 ISTEADY;  ///< chemical steady-state flag of the transport-only loop (cleared by the time loop)
};
extern CoupleState COUPLESTATE;
