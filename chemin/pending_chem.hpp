#pragma once
/// Services of the chemistry input that the time loop calls and that are not part of the
/// program yet: until they land they do the least their callers rely on
/// (chemin/pending_chem.cpp, dropped when they do).
#include "chemin/chemin.hpp"
#include "common/arr.hpp"
#include "common/chempar.hpp"
#include "common/types.hpp"

constexpr i64 MINITW = mmin;  ///< entries of the two real arrays handed from init to get_het_vol_frac
constexpr i64 MIWORK = MPRI;  ///< entries of the work area handed from init to surfequil

/// Modifies porosity and permeability of the elements by the seed values of the input.
void Modify_PoroPerm();
/// Reads the heterogeneous mineral volume fractions of min_volf.inp (a new run only).
void get_het_vol_frac(Arr1<double, MINITW>& a, Arr1<double, MINITW>& b);
