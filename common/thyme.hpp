#pragma once
/// THYME: the wall-clock timer of the run (used by the linear-equation interface).
#include "common/types.hpp"

/// THYME: flag 0 starts the timer (T = T2 = 0); any other flag returns in T and T2 the
/// wall-clock seconds since the last start. Writes its version record at the first call.
void THYME(i64 flag, double& T, double& T2);
