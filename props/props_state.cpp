/// Global instances of the property module's shared state.
#include "props/props_state.hpp"

Co2Grid CO2GRID;
double TMXEOS;
thread_local double PHICO2;
thread_local double DWREF;
thread_local RkState RKSTATE;
