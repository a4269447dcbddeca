/// Global instances of the property module's shared state.
#include "props/props_state.hpp"

Co2Grid CO2GRID;
double TMXEOS;
double PHICO2;
double DWREF;
RkState RKSTATE;
