/// The flow-equation assembly (being built).
#include "flow/multi.hpp"

void MULTI() {}
