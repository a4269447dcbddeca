/// The flow balances (being built).
#include "run/out.hpp"

void BALLA() {}
