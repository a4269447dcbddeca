/// The flow print-out (being built).
#include "run/out.hpp"

void OUT() {}
void OUTDF() {}
