#pragma once
/// The heat capacity of each mineral in each element, kept by the mineral heat-capacity law
/// of the rock thermal properties for the thermal-properties plot file (0 where the law has
/// not run or the mineral is absent from the element).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"

struct MineralHeat {
  Arr2<double, MNEL, mmin> cp_min_blk;  ///< (element, mineral): heat capacity [J/mol/K]
};
extern MineralHeat MINERALHEAT;
