/// The instance of the water-constraint table, in zero-initialised static storage.
#include "common/watercons.hpp"

WaterCons watercons;
