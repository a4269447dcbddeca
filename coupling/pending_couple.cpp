/// Placeholders of the reactive-transport coupling until it is part of the program. The
/// coupling step only keeps the two clocks in step and reports a completed step without
/// chemistry; the flow-state import copies the flow state; the medium-property laws leave
/// the start values (at the start of a run porosity and permeability are unchanged, so the
/// capillary scaling is 1, and without minerals the mineral laws change nothing).
#include "common/couplestate.hpp"
#include "common/dims.hpp"
#include "common/flowchem.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "coupling/couple.hpp"

void COUPLE(i64& icpl, i64& itch, i64&, i64&, Arr2<double, MNEL, MSWMIN>&, Arr1<double, MNEL>&, double&,
            double&, Arr1<double, MNEL>&, FStr<5>&, i64&) {
  StepState& S = STEPSTATE;
  if (COUPLESTATE.IFROZEN == 1) {
    FLOWCHEM.TIMETOT += S.DELTEX;
    S.SUMTIM = FLOWCHEM.TIMETOT;
  } else {
    FLOWCHEM.TIMETOT = S.SUMTIM;
  }
  itch = 0;
  icpl = 1;
}

void Get_FENRO_HT_Variables() {
  FlowChem& F = FLOWCHEM;
  for (i64 n = 1; n <= F.nel; ++n) {
    const i64 off = par_set(n, 1);
    F.tc_chem(n) = SECPAR.PAR(par_temp(off));
    F.tk_chem(n) = F.tc_chem(n) + 273.15;
    F.sl_chem(n) = par_word(n, 1, IPLIQ, PW_SAT);
    F.sg_chem(n) = par_word(n, 1, IPGAS, PW_SAT);
    F.dliq_chem(n) = par_word(n, 1, IPLIQ, PW_DEN) * 1e-3;
  }
}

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
