/// Placeholders of the chemistry-input services that are not part of the program yet.
#include "chemin/init_blocks.hpp"
#include "chemin/pending_chem.hpp"

/// The gas, permeability-porosity, adsorption, Kd and exchange zone blocks of chemical.inp:
/// nothing is read after the mineral zones until their readers are part of the program.
void read_other_zone_blocks() {}
