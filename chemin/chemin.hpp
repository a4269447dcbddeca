#pragma once
/// Layer 8 of 11 (chemin): includes its own headers and those of chemistry/ and the layers below.
/// Chemical input and initialisation: the reactive-transport controls of solute.inp
/// (READSOLU), the chemistry input chemical.inp (init), the index lists of the output
/// selections (prtindex) and the equilibration of the sorption surfaces of the grid blocks
/// with their initial waters (surfequil). All run once, on the main thread, before the first
/// time step.
/// Failure contract: every input error ends the run through stop_run (exit status 1) after
/// its messages in solute.out / chemical.out, runlog.out and on the console.
#include "common/arr.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"
#include "common/types.hpp"

/// Entries of the work area handed from init to surfequil (the constraint types of a water).
constexpr i64 MIWORK = MPRI;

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
/// Brings the sorption surfaces of every grid block into equilibrium with its water before the
/// first coupling step (main thread, blocks in order); icon_w are the constraint types of the
/// last water of chemical.inp. Stores c, pH, cads, psi_sf, ctot, ut, utold of every block
/// and clears iequil_blk. A block that does not converge ends the run after its message.
void surfequil(const Arr1<i64, MPRI>& icon_w);
/// Liquid density rho [kg/m3] (1000 for 0 or above 2000) and water mass fraction s (1 minus the
/// CO2 fraction when NK = 3, minus the NaCl fraction when the block holds liquid) of block n's
/// liquid from its flow state (PAR).
void block_liquid(i64 n, double& rho, double& s);

/// The records of aqueous kinetic reaction n of chemical.inp (unit 41).
void read_aqkin(const i64& n);
/// The component and species indices of the aqueous kinetic reactions.
void aqkin_stoichiometry();

/// Echo the thermodynamic data of the chemical system to chemical.out (ion data, the log K and
/// dV coefficients or the grid ranges, the reaction tables) and set the reference log K of
/// every secondary species, mineral, gas and surface complex (log K at 25 deg C of the fits,
/// or node (2, 1) of a grid slab, (1, 1) along the liquid-vapour line; surface complexes 0
/// with the grid database). No failure.
void echotherm(Arr1<double, MAQX>& logk_ref_aqx, Arr1<double, mmin>& logk_ref_min,
               Arr1<double, mgas>& logk_ref_gas, Arr1<double, mads>& logk_ref_ads);

constexpr i64 MINITW = mmin;  ///< entries of the two real arrays handed from init to get_het_vol_frac

/// Apply the permeability modifiers PMX of ELEMTAB (MOPR(15) 1: to the permeabilities; 2: to
/// the porosities, the permeabilities following from them), elements 1..NEL; PMX is 1.0 after.
void Modify_PoroPerm();
/// Replace the mineral state of every grid block by the volume fractions of min_volf.inp
/// (one record per block, in element order), echoed to min_volf.out: pre, pre0, preold,
/// ngrain and the inert solid fraction of BLOCKCHEM. mz_area, mz_par1: the kinetic values of
/// the last mineral zone (each block keeps its own zone's grain radius and area input). A
/// missing, short or unreadable min_volf.inp stops the run with a message.
void get_het_vol_frac(Arr1<double, MINITW>& mz_area, Arr1<double, MINITW>& mz_par1);
