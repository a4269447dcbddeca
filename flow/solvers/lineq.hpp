#pragma once
/// Layer 3 of 11 (flow/solvers): includes its own headers and those of props/ and common/.
/// Linear-equation interface of the flow Newton iteration.
///
/// How LINEQ reports a failed solve: it sets STEPSTATE.IERFLG = IERFLG_LINSOLV (4) after
/// printing the solver's message to flow.out, and leaves the Newton increments DX as they
/// were. The time step already tests IERFLG right after LINEQ and reduces the step when it
/// is not 0, so a failed solve (work arrays too short, iteration limit, breakdown, matrix
/// outside the storage contract, a solution that is not finite) reduces the step at once
/// instead of passing as an increment. LINEQST.IERR keeps the solver's own code.
#include "common/types.hpp"

/// IERFLG value of a failed linear solve.
inline constexpr i64 IERFLG_LINSOLV = 4;

/// State LINEQ keeps from call to call (the time loop sets ICALL to 0 at its start, which
/// makes the next call a first call again).
struct LineqState {
  i64 ICALL;   ///< calls of LINEQ in the run
  i64 N;       ///< number of equations NELA * NEQ, fixed at the first call
  i64 IZLAST;  ///< the last reported count of zero diagonal entries
  i64 ITC;     ///< iterations of the iterative solvers over the run
  i64 KL;      ///< lower bandwidth of the banded solve (first call)
  i64 KU;      ///< upper bandwidth
  i64 LDAB;    ///< leading dimension of the band storage, 2 KL + KU + 1
  i64 IERR;    ///< error code of the last solve (0 or 4: converged)
  double ERR;  ///< error estimate of the last solve
  i64 IT;      ///< iterations of the last solve
};
extern LineqState LINEQST;

/// Settle, check and print the linear-solver settings (LSOLV) from MOP(21) or the SOLVR
/// block; out-of-range choices are reset with a warning. Prints to flow.out.
void SIN();
/// Solve CO s = R for the Newton increment (preprocessing, chosen solver) and add WNR s
/// to DX; a failed solve sets IERFLG = 4 (see above). Prints to flow.out and LINEQ.
void LINEQ();
