#pragma once
/// CHDUMP: the speciation dump of one water of chemical.inp (block 0) or one grid block to
/// chdump.out (unit 20, opened at the first call and kept open). Arrays are indexed from 0
/// here (entry 1 of a species list is element 0). The dump changes three arguments: the
/// totals of the surface primary species (argument 15) become 0; the equilibrium mineral
/// amounts (17) of a water become 0; the sorbed amounts are added to the system totals (18)
/// of a block still awaiting its initial surface equilibration at time 0. Takes PRTLOCK for
/// the whole dump, so dumps of the chemistry loop never interleave. From the 1001st call
/// on, a grid block only logs the limit to runlog.out. No failure.
#include "chemin/chemincalls.hpp"
#include "common/types.hpp"

ChdumpRoutine CHDUMP;
/// Number of CHDUMP calls so far (waters included).
i64 chdump_calls();
/// Start the count again (a test's new run).
void chdump_reset();
/// Open chdump.out on unit 20 with its title lines unless it is open (the end-of-run water
/// chemistry uses it when no dump was written).
void chdump_open();
