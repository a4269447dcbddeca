/// The choice of driver by number, shared by the flow and the transport interfaces.
#include "flow/solvers/solvpkg.hpp"

// Turns a driver number into one of four calls that share their arguments, apart from the restart
// length of DSLUGM, and hands back the status the driver leaves in ierr. ITS is cleared first, so
// it is defined even when no driver runs.
i64 slv_solve(i64 which, i64 N, const double* B, double* XSOL, i64 NNZ, i64* IA, i64* JA, double* A,
              double& TOL, i64 ITMAX, i64& ITS, double& ERR, double* RWORK, i64 LENW, i64* IWORK, i64 LENIW) {
  i64 ierr = 0;
  ITS = 0;
  switch (which) {
    case 1:
    case 3:
      DSLUCS(N, B, XSOL, NNZ, IA, JA, A, TOL, ITMAX, ITS, ERR, ierr, 0, RWORK, LENW, IWORK, LENIW);
      return ierr;
    case 2:
      DSLUBC(N, B, XSOL, NNZ, IA, JA, A, TOL, ITMAX, ITS, ERR, ierr, 0, RWORK, LENW, IWORK, LENIW);
      return ierr;
    case 4:
      DSLUGM(N, B, XSOL, NNZ, IA, JA, A, 30, TOL, ITMAX, ITS, ERR, ierr, 0, RWORK, LENW, IWORK, LENIW);
      return ierr;
    case 5:
      DLUSTB(N, B, XSOL, NNZ, IA, JA, A, TOL, ITMAX, ITS, ERR, ierr, 0, RWORK, LENW, IWORK, LENIW);
      return ierr;
    default:
      // Outside the driver codes 0 to 9, so a caller can tell it from a failed solve.
      return -1;
  }
}
