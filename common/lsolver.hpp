#pragma once
/// Linear-solver settings and storage (set up from the SOLVR block and MOP(21)).
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"

struct LinSolver {
  i64 ISOLVR;        ///< 1 when a SOLVR block was read
  i64 MATSLV;        ///< solver: 2 DSLUBC, 3 DSLUCS, 4 DSLUGM, 5 DLUSTB, 6 LUBAND
  FStr<2> ZPROCS;    ///< Z-preprocessing option
  FStr<2> OPROCS;    ///< O-preprocessing option
  double RITMAX;     ///< iteration limit as a fraction of the number of equations
  double CLOSUR;     ///< convergence tolerance
  i64 NMAXIT;        ///< iteration limit
  Arr1<double, MPRIM + 1> SOLX;  ///< solution vector
  Arr1<double, LENW> RWORK;      ///< real work array
  Arr1<i64, LENIW> IWORK;        ///< integer work array
};
extern LinSolver LSOLV;
