/// The pieces the coupling step calls, as the program has them.
#include "coupling/couplecalls.hpp"

#include "chemout/chemout.hpp"

CoupleCalls COUPLECALLS = {COUPLE_omp7, DRY_MAP,    DRY_MIN,           phichg,       permchg,    levscale,
                           TORTCALC,    WRITE_PLOT, WRITE_TIME_TARNIK, COMPUTE_MASS, WRITE_MASS, WRITE_ITER};
