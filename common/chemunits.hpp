#pragma once
/// Unit numbers of the chemistry input and its listings. The streams are named by what they
/// carry: solute.out and runlog.out share number 32, one after the other: solute.out while
/// READSOLU reads solute.inp (runlog.out is then started on its own number), runlog.out from
/// the chemistry input on, for the rest of the run.
#include "common/types.hpp"

constexpr i64 UNIT_SIDEFILE = 22;    ///< aqdiffusion.dat, electric_cond.dat (open while read)
constexpr i64 UNIT_SOLU_INP = 31;    ///< solute.inp
constexpr i64 UNIT_SOLU_OUT = 32;    ///< solute.out, inside READSOLU
constexpr i64 UNIT_RUNLOG = 32;      ///< runlog.out, after READSOLU
constexpr i64 UNIT_RUNLOG_NEW = 35;  ///< runlog.out while READSOLU starts it (33 is flow.inp)
constexpr i64 UNIT_CHEM_INP = 41;    ///< chemical.inp
constexpr i64 UNIT_CHEM_OUT = 42;    ///< chemical.out
constexpr i64 UNIT_THERMO = 45;      ///< the thermodynamic database (open while read)
