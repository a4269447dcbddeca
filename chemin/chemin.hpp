#pragma once
/// Chemical input and initialisation: the reactive-transport controls of solute.inp
/// (READSOLU), the chemistry input chemical.inp (init) and the index lists of the output
/// selections (prtindex). All run once, on the main thread, before the first time step.
/// Failure contract: every input error ends the run through stop_run (exit status 1) after
/// its messages in solute.out / chemical.out, runlog.out and on the console.
#include <cstddef>

#include "common/arr.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"
#include "common/types.hpp"

/// Read solute.inp, echo it to solute.out, start runlog.out, open the result files of the
/// chemistry output (common/fileunits.hpp) and set soluctl,
/// chemzones and PARAMS.RCOUR. Needs ELEMTAB, ELEMINDEX and flowchem's nel (= NEL).
void READSOLU();
/// Read chemical.inp: the chemical system (chemsys, minkin_tab), the thermodynamic data of
/// its species (through readtherm_hkf) and its completion. mz_area, mz_par1 (60 each) go on
/// to get_het_vol_frac; itch_max, itch_last, avitch are the chemistry-iteration counts of
/// the water speciation; icon_w (45) the constraint types of the last water, for surfequil.
void init(Arr1<double, mmin>& mz_area, Arr1<double, mmin>& mz_par1, i64& itch_max, i64& itch_last,
          i64& avitch, Arr1<i64, MPRI>& icon_w);
/// Turn the output name lists of solute.inp into indices of the chemical system.
void prtindex();
/// Liquid density rho [kg/m3] (1000 for 0 or above 2000) and water mass fraction s (1 minus the
/// CO2 fraction when NK = 3, minus the NaCl fraction when the block holds liquid) of block n's
/// liquid from its flow state (PAR).
void block_liquid(i64 n, double& rho, double& s);

/// Blank text from its first "!" to its end ("!" included); text without "!" is unchanged.
void cut_comment(char* text, std::size_t len);
template <std::size_t N>
void cut_comment(FStr<N>& text) {
  cut_comment(text.c, N);
}

/// The records of aqueous kinetic reaction n of chemical.inp (unit 41).
void read_aqkin(const i64& n);
/// The component and species indices of the aqueous kinetic reactions.
void aqkin_stoichiometry();
