/// Placeholder of the gas, permeability-porosity, adsorption, Kd and exchange zone blocks of
/// chemical.inp until their readers are part of the program: nothing is read after the
/// mineral zones (the file is closed unread from there).
#include "chemin/init_blocks.hpp"

void read_other_zone_blocks() {}
