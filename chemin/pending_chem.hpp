#pragma once
/// Services of the chemistry input that the time loop calls, with the solute-input controls
/// and chemical-system counts it reads. Until the chemistry input is part of the program they
/// do the least their callers rely on (chemin/pending_chem.cpp, dropped when it lands).
#include "common/arr.hpp"
#include "common/types.hpp"

constexpr i64 MINITW = 60;  ///< entries of the two real arrays handed from init to get_het_vol_frac
constexpr i64 MIWORK = 45;  ///< entries of the work area handed from init to surfequil

/// Controls of solute.inp read by the time loop and the coupled step control.
struct SoluteOpts {
  i64 ICOUPL;             ///< coupling scheme 0..3 (3: the flow takes part in the iteration)
  i64 IPOROP;             ///< porosity-permeability feedback 0..3 (the time loop clears it first)
  i64 IDENRX;             ///< density feedback (the flow-only modes clear it at every step)
  i64 IGASTR;             ///< gas transport when above 0
  double SLMINC;          ///< liquid saturation at or below which a block counts as dry
  Arr1<i64, 4> ITCHT;     ///< chemistry-iteration thresholds of the step control
  Arr1<double, 6> DTFAC;  ///< step factors of the six chemistry-iteration classes
  i64 MXITCH;             ///< iteration limit of the whole chemical system
};
extern SoluteOpts SOLUOPT;

/// Reads solute.inp, starts runlog.out, opens the chemistry output files and the iteration
/// file, sets SOLUOPT.
void READSOLU();
/// Reads chemical.inp and the database, defines the chemical system and speciates the
/// waters. itch, itchmx, avitch: chemistry iterations of that speciation (step, largest,
/// average); a and b are handed on to get_het_vol_frac, work to surfequil.
void init(Arr1<double, MINITW>& a, Arr1<double, MINITW>& b, i64& itch, i64& itchmx, double& avitch,
          Arr1<i64, MIWORK>& work);
/// Turns the output name lists of solute.inp into indices of the chemical system.
void prtindex();
/// Modifies porosity and permeability of the elements by the seed values of the input.
void Modify_PoroPerm();
/// Reads the heterogeneous mineral volume fractions of min_volf.inp (a new run only).
void get_het_vol_frac(Arr1<double, MINITW>& a, Arr1<double, MINITW>& b);
/// Gases (ngas) and surface complexes (nads) of the chemical system.
i64 chem_ngas();
i64 chem_nads();
