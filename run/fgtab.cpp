/// The flow time series (being built).
#include "run/out.hpp"

void FGTAB_BRIMA() {}
