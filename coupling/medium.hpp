#pragma once
/// The medium feedback of the reactions: dry-out (DRY_MAP, DRY_MIN), porosity and swelling
/// (phichg), permeability (permchg), capillary scaling and tortuosity (levscale, TORTCALC),
/// the dissolved-solids fraction of the flow (tds_update) and the rock thermal properties
/// (RKHEATCAP, RKTHCOND, MINHEATCAP, MINTHCOND). Each writes only the entries of its own
/// element in its per-element loop (parallel where the loop is long enough); none reports a
/// failure. Tables: BLOCKCHEM, COUPLEWORK, FLOWCHEM, ELEMTAB, ELEMCOPY, ROCKTAB.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"

constexpr i64 MSWMIN = 60;  ///< minerals of the swelling state handed through COUPLE

/// Dried-out blocks of the step: drymark 1 where the liquid saturation fell to SLMINC in the
/// step or where a wet neighbour touches a dry block, drystore the solutes the vanished and
/// the inflowing water leave [mol/dm3 medium]. Connections with EVOL 0 on the dry side add
/// nothing.
void DRY_MAP();
/// Salt precipitation in the marked blocks: dryres = dryresold + drystore, then the salt
/// minerals in list order take what they can (the minimum over their positive coefficients);
/// the precipitate of the step into drymin and pre. Blocks not marked keep their minerals.
void DRY_MIN(Arr2<double, MNEL, MPRI>& dryres, const Arr2<double, MNEL, MPRI>& dryresold,
             Arr2<double, MNEL, mmin>& drymin);
/// Swelling (when a domain "SWELL"/"swell" exists: minerals "swell..." take up volume as the
/// ionic strength falls below the critical value of the block's own domain, 0 <= swfrac <=
/// Smax) and the porosity change PHI -= sum (pre - preold) vmol_blk (floor 1e-30; halite left
/// out when IE(11) >= 1; domain "NoPor" unchanged). phiref (the caller's reference porosity,
/// from its entry 1) and swcrit, swmax (the set-up's values) are not needed by the laws.
void phichg(const double* phiref, Arr1<double, MNEL>& ionstr_sw, Arr2<double, MNEL, MSWMIN>& swfrac,
            double& swcrit, double& swmax);
/// Permeability PERM of every block from its porosity by the block's law perm_law (0 the
/// run-start values; 1 to 6 from phit0, permt0; smallest value 1e-80). A law whose
/// parameters give no value leaves its blocks unchanged, with one warning per law and run
/// in runlog.out.
void permchg();
/// Capillary-pressure scaling PCSCALE of every element by the law of MOPR(6) from the
/// porosity and permeability against the domain's POR and PER.
void levscale();
/// Tortuosity of elements 1..n from the saturation s of a phase by the domain's TORT (0:
/// Millington-Quirk form, negative: critical-porosity law, positive: the value); 0 where s is
/// not in (0, 1], and where the critical-porosity law has no value (at or below the critical
/// porosity, or an initial porosity equal to it).
void TORTCALC(i64 n, const Arr1<double, MNEL>& s, Arr1<double, MNEL>& tort);
/// Dissolved-solids mass fraction S/(1000+S) of every element (S the grams of dissolved
/// species per kg water); with IDENRX 1 into the salt primary variable, except where that
/// holds a solid saturation (+10).
void tds_update();

/// Grain specific heat SPHEATE by the heat-capacity law CPOPT of the element's domain (a
/// result not finite and above 0 is not stored); CPCOEFEL keeps the law's coefficients.
void RKHEATCAP(i64 nel, const Arr1<i64, MNEL>& EMAT, const Arr1<i64, MNROCK>& CPOPT,
               const Arr1<double, MNEL>& tk_chem, const Arr2<double, 4, MNROCK>& CPCO,
               Arr2<double, MNEL, 4>& CPCOEFEL, Arr1<double, MNEL>& SPHEATE);
/// Wet-rock conductivity CWETE by the conductivity law KTHOPT of the element's domain,
/// K^(1 + phit0 - PHI); only finite positive values are written (none for K exactly 1).
void RKTHCOND(i64 nel, const Arr1<i64, MNEL>& EMAT, const Arr1<i64, MNROCK>& KTHOPT,
              const Arr1<double, MNROCK>& CWET, const Arr1<double, MNEL>& phit0,
              const Arr1<double, MNEL>& PHI, const Arr1<double, MNEL>& tc_chem,
              const Arr2<double, 3, MNROCK>& KTHCO, Arr1<double, MNEL>& CWETE);
/// Grain specific heat SPHEATE from the mineral composition of each element (the amount-
/// weighted heat capacities per kg, mw_min [g/mol]); cp_min_blk the heat capacity of each
/// mineral [J/mol/K], CPCOEFEL the weighted coefficients. Only finite values are written,
/// SPHEATE only when positive.
void MINHEATCAP(i64 nel, i64 nmin, const Arr1<double, mmin>& mw_min, const Arr2<double, mmin, 4>& cp_min_coef,
                Arr2<double, MNEL, mmin>& cp_min_blk, const Arr2<double, MNEL, mmin>& pre,
                const Arr1<double, MNEL>& tk_chem, Arr1<double, MNEL>& SPHEATE,
                Arr2<double, MNEL, 4>& CPCOEFEL);
/// Wet-rock conductivity CWETE from the volume-weighted geometric mean of the mineral
/// conductivities 1/(a + bT) (volumes pre vmol_blk), times g^(phit0 - PHI); vmol_min (the
/// database molar volumes) is part of the argument list and not read. Only finite positive
/// values are written.
void MINTHCOND(i64 nel, i64 nmin, const Arr1<double, MNEL>& tk_chem,
               const Arr2<double, mmin, 2>& kth_min_coef, const Arr1<double, mmin>& vmol_min,
               const Arr2<double, MNEL, mmin>& pre, const Arr2<double, MNEL, mmin>& vmol_blk,
               const Arr1<double, MNEL>& phit0, const Arr1<double, MNEL>& PHI, Arr1<double, MNEL>& CWETE);
