#pragma once
#include "common/thyme.hpp"  // THYME, the wall-clock timer, is kept in common/
#include "common/types.hpp"
/// IO: opens the auxiliary flow files (VERS, MESH, INCON, GENER, FIXPT, SAVE, LINEQ, TABLE),
/// each as old when it exists and as new otherwise, and reports them in the listing.
void IO();
/// FLOP: reports the arithmetic precision and fixes the derivative increment DFAC.
void FLOP();
