/// The instance of the pressure-temperature grid database, in zero-initialised static storage.
#include "common/ptgrid.hpp"

PtGrid ptgrid;
