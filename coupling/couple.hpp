#pragma once
/// The coupling step and the medium-property services the time loop calls. The medium-
/// property laws do the least their callers rely on until they land
/// (coupling/pending_couple.cpp).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

constexpr i64 MSWMIN = 60;  ///< minerals of the swelling state handed through COUPLE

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
/// Capillary-pressure scaling PCSCALE of every element by the law of MOPR(6).
void levscale();
/// Dissolved-solids mass fraction of every element for the density feedback.
void tds_update();
/// Grain specific heat SPHEATE by the heat-capacity law CPOPT of the element's domain (a
/// result not above 0 is not stored); CPCOEFEL keeps the law's coefficients per element.
void RKHEATCAP(i64 nel, const Arr1<i64, MNEL>& EMAT, const Arr1<i64, MNROCK>& CPOPT,
               const Arr1<double, MNEL>& tk_chem, const Arr2<double, 4, MNROCK>& CPCO,
               Arr2<double, MNEL, 4>& CPCOEFEL, Arr1<double, MNEL>& SPHEATE);
/// Wet-rock conductivity CWETE by the conductivity law KTHOPT of the element's domain.
void RKTHCOND(i64 nel, const Arr1<i64, MNEL>& EMAT, const Arr1<i64, MNROCK>& KTHOPT,
              const Arr1<double, MNROCK>& CWET, const Arr1<double, MNEL>& phit0,
              const Arr1<double, MNEL>& PHI, const Arr1<double, MNEL>& tc_chem,
              const Arr2<double, 3, MNROCK>& KTHCO, Arr1<double, MNEL>& CWETE);
/// Grain specific heat SPHEATE from the mineral composition of each block (the mineral
/// tables of the chemistry are read in place).
void MINHEATCAP(i64 nel, const Arr1<double, MNEL>& tk_chem, Arr1<double, MNEL>& SPHEATE,
                Arr2<double, MNEL, 4>& CPCOEFEL);
/// Wet-rock conductivity CWETE from the mineral composition of each block.
void MINTHCOND(i64 nel, const Arr1<double, MNEL>& tk_chem, const Arr1<double, MNEL>& phit0,
               const Arr1<double, MNEL>& PHI, Arr1<double, MNEL>& CWETE);
