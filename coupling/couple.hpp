#pragma once
/// Layer 10 of 11 (coupling): includes its own headers and those of chemout/ and the layers below.
/// The coupling step and the medium-property services the time loop calls
/// (coupling/medium.hpp).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"
#include "coupling/medium.hpp"

/// One coupled reactive-transport step after a converged flow step.
/// icpl: in 1 a new step, 2 the first call after a chemical restart, 0 the same step again;
///   out 1 the step is done, 0 the flow step is to be solved again (fully iterative scheme).
/// itch: out, largest chemistry iterations of a block in this call; itchmx: running maximum
/// (the caller clears it with each iteration-file line); itchtot: run total. swfrac, ionstr_sw,
/// swcrit, swmax: swelling state; rtgas_old: gas pressure times molar volume per block
/// [bar L/mol]; elem: element with the most chemistry iterations; ireserved: kept 0.
/// Time: with COUPLESTATE.IFROZEN 1 it advances TIMETOT by DELTEX and sets SUMTIM to it,
/// otherwise it sets TIMETOT = SUMTIM. Reports no failure of its own; a wrong block count
/// (nel not NEL) stops the run at the first call.
void COUPLE(i64& icpl, i64& itch, i64& itchmx, i64& itchtot, Arr2<double, MNEL, MSWMIN>& swfrac,
            Arr1<double, MNEL>& ionstr_sw, double& swcrit, double& swmax, Arr1<double, MNEL>& rtgas_old,
            FStr<5>& elem, i64& ireserved);
/// Copies the flow state of every element into FLOWCHEM (temperature, liquid density,
/// liquid and gas saturation, dliq_old); from its second call on reconciles the flow's
/// dissolved CO2 with the chemistry's totals (ut, utold by the CO2 gas reaction), sets the
/// water source rsrc_h2o of that transfer and the CO2 partial pressure. Without the
/// carbonate species or the CO2 gas the transfer is skipped.
void Get_FENRO_HT_Variables();
