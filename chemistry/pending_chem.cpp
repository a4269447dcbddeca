/// Placeholder of the initial surface complexation until the kernel is part of the program.
#include "chemistry/pending_chem.hpp"

void surfequil(Arr1<i64, MIWORK>&) {}
