#pragma once
/// History of the semi-analytical heat exchange with the confining beds: one integral per
/// active element, advanced once per converged step by QLOSS and carried to a restart in
/// TABLE. The time loop reads it to write TABLE and to restore it when a step is repeated.
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct HeatExch {
  Arr1<double, MNEL> AI;  ///< history integral [deg C m], 1..NELA
};
extern HeatExch HEATEXCH;
