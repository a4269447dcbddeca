#pragma once
/// watercons: the constraints of the water of chemical.inp being speciated, per primary
/// species: the mineral or gas that fixes it and the log10(Q/K) (mineral) or log10 of the
/// partial pressure in bar (gas) it is held at. Written by the water reader of the chemistry
/// input before each speciation; read by the initial-water solver (nrinit). Main thread only.
#include "common/arr.hpp"
#include "common/chempar.hpp"

struct WaterCons {
  Arr1<i64, MPRI> imin_fix;      ///< mineral fixing primary species i (icon 2; 0 none)
  Arr1<i64, MPRI> igas_fix;      ///< gas fixing it when no mineral does (0 none)
  Arr1<double, MPRI> logqk_fix;  ///< its target: log10(Q/K) of the mineral, log10 of the gas pressure [bar]
};
extern WaterCons watercons;
