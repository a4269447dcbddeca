#pragma once
/// JACOBIAN: residuals and the Jacobian as coordinate triplets. After an iterative solve
/// IRN and CO are reordered by column and ICN holds column pointers (see the solvers).
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct JacobianTab {
  i64 NZ;                       ///< number of triplets
  Arr1<double, MPRIM> R;        ///< residuals, NEQ per active element
  Arr1<i64, LIRN> IRN;          ///< row index of each triplet
  Arr1<i64, LICN + 2> ICN;      ///< column index (column pointers after conversion)
  Arr1<double, LICN> CO;        ///< value (minus the derivative of the residual)
  Arr1<double, MPRIM> ACCOLD;   ///< old-time accumulation terms, NEQ per element
};
extern JacobianTab JACOBIAN;
