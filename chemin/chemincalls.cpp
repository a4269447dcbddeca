/// The table of the routines above the chemistry input, empty until the program connects it.
#include "chemin/chemincalls.hpp"

ChemInCalls CHEMINCALLS;
