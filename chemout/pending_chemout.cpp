/// Placeholders of the reactive-transport output until it is part of the program: the
/// chemical restart files, the end-of-run water chemistry, the plot files, the time series
/// and the mass balance write nothing (the coupling step calls them at their moments).
#include "chemout/chemout.hpp"

void READ_RESTART() {}
void WRITE_RESTART() {}
void Waterchem() {}
void WRITE_PLOT() {}
void WRITE_TIME_TARNIK() {}
void COMPUTE_MASS(i64&, double&, Arr2<double, MNOGN, mgas>&) {}
void WRITE_MASS() {}
