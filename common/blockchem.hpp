#pragma once
/// blockchem: the chemical state per grid block. Only the fields that the flow side sets or
/// passes on are here; the chemistry adds the rest of the block state.
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct BlockChem {
  Arr1<double, MNEL> co2trap;    ///< CO2 held in the solid phase (0 at the start of a run)
  Arr1<double, MNEL> phit0;      ///< porosity at the start of the run, 1..nel
  Arr2<double, MNEL, 3> permt0;  ///< permeabilities at the start of the run (block, direction) [m2]
};
extern BlockChem BLOCKCHEM;
