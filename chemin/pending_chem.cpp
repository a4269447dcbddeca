/// Placeholders of the chemistry-input services that are not part of the program yet.
#include "chemin/init_blocks.hpp"
#include "chemin/pending_chem.hpp"

void Modify_PoroPerm() {}
void get_het_vol_frac(Arr1<double, MINITW>&, Arr1<double, MINITW>&) {}
