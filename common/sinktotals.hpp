#pragma once
/// SINKTOTALS: what the aqueous transport of the current coupling step withdrew through each
/// sink, so that the mass balance counts the produced water as the transport removed it.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"

struct SinkTotals {
  /// Transported totals of each source's block after the last transport pass of the step,
  /// before the block's chemistry [mol/L water], per source and primary species.
  Arr2<double, MNOGN, MPRI> ut;
  i64 fresh;  ///< 1 when ut holds this step's values (set by the transport, cleared by COMPUTE_MASS)
};
extern SinkTotals SINKTOTALS;
