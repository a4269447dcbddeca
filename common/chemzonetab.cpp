/// The instance of the zone-content table of chemical.inp, in zero-initialised static storage.
#include "common/chemzonetab.hpp"

ChemZoneTab chemzonetab;
