/// The global instance of the per-element mineral heat capacities.
#include "common/mineralheat.hpp"

MineralHeat MINERALHEAT;
