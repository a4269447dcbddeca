/// Placeholders of the pieces of the coupling step that land with the chemistry of the grid
/// blocks and the medium feedback: the chemistry loop reports no block solved, dry-out,
/// porosity, permeability and tortuosity leave their tables as they are, and the
/// medium-property laws the time loop calls leave the start values (at the start of a run
/// porosity and permeability are unchanged, so the capillary scaling is 1; without minerals
/// the mineral laws change nothing).
#include "coupling/couplecalls.hpp"
#include "coupling/couplesteps.hpp"

/// The call point of the chemistry of all grid blocks. Until it lands the coupling step runs
/// as without chemistry (the totals give the dissolved concentrations, no block is
/// solved); the run modes that need it (0 and 4) stop at the start of the run meanwhile
/// (run/flowcalls.hpp).
void COUPLE_omp7(ChemPassResult& r) {
  r = ChemPassResult{};
  totals_without_chemistry();
}
void DRY_MAP() {}
void DRY_MIN(Arr2<double, MNEL, MPRI>&, const Arr2<double, MNEL, MPRI>&, Arr2<double, MNEL, mmin>&) {}
void phichg(const double*, Arr1<double, MNEL>&, Arr2<double, MNEL, MSWMIN>&, double&, double&) {}
void permchg() {}
void TORTCALC(i64, const Arr1<double, MNEL>&, Arr1<double, MNEL>&) {}

void levscale() {}
void tds_update() {}
void RKHEATCAP(i64, const Arr1<i64, MNEL>&, const Arr1<i64, MNROCK>&, const Arr1<double, MNEL>&,
               const Arr2<double, 4, MNROCK>&, Arr2<double, MNEL, 4>&, Arr1<double, MNEL>&) {}
void RKTHCOND(i64, const Arr1<i64, MNEL>&, const Arr1<i64, MNROCK>&, const Arr1<double, MNROCK>&,
              const Arr1<double, MNEL>&, const Arr1<double, MNEL>&, const Arr1<double, MNEL>&,
              const Arr2<double, 3, MNROCK>&, Arr1<double, MNEL>&) {}
void MINHEATCAP(i64, const Arr1<double, MNEL>&, Arr1<double, MNEL>&, Arr2<double, MNEL, 4>&) {}
void MINTHCOND(i64, const Arr1<double, MNEL>&, const Arr1<double, MNEL>&, const Arr1<double, MNEL>&,
               Arr1<double, MNEL>&) {}
