#pragma once
/// JACOBIAN: residuals and the Jacobian as coordinate triplets. After an iterative solve
/// IRN and CO are reordered by column and ICN holds column pointers (see the solvers).
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct JacobianTab {
  i64 NZ;                       ///< number of triplets
  Arr1<double, MPRIM + 1> R;    ///< residuals, NEQ per active element; R(MPRIM+1) spare, kept 0
  Arr1<i64, LIRN> IRN;          ///< row index of each triplet
  Arr1<i64, LICN + 2> ICN;      ///< column index (column pointers after conversion)
  Arr1<double, LICN + 1> CO;    ///< value (minus the derivative); CO(LICN+1) the null position, 0
  Arr1<double, MPRIM> ACCOLD;   ///< old-time accumulation terms, NEQ per element
};
extern JacobianTab JACOBIAN;
