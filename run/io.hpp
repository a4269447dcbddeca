#pragma once
#include "common/types.hpp"
/// IO: opens the auxiliary flow files (VERS, MESH, INCON, GENER, FIXPT, SAVE, LINEQ, TABLE),
/// each as old when it exists and as new otherwise, and reports them in the listing.
void IO();
/// FLOP: reports the arithmetic precision and fixes the derivative increment DFAC.
void FLOP();
/// THYME: wall-clock timer; flag 0 starts it (T = T2 = 0), any other flag returns in T and
/// T2 the seconds since the last start.
void THYME(i64 flag, double& T, double& T2);
