/// Placeholders of routines that are not part of the program yet.
#include "run/pending.hpp"

void QLOSS() {}
