/// Placeholders of the chemical restart files and of the end-of-run water chemistry until
/// the chemistry is part of the program: there is no chemical state to read or write.
#include "chemout/chemout.hpp"

void READ_RESTART() {}
void WRITE_RESTART() {}
void Waterchem() {}
