#pragma once
/// Layouts and messages of the linear-equation interface, the Jacobian preprocessing and
/// the banded direct solve. Layouts are kept exactly as the listing prints them.
#include <string_view>

#include "common/fileunits.hpp"
#include "common/types.hpp"

/// The main listing flow.out (the unit of the program's unit table).
inline constexpr i64 IUFLOW = UNIT_OUT;
/// The linear-solver trace file LINEQ.
inline constexpr i64 IULINEQ = UNIT_LINEQ;

// ---- Version records --------------------------------------------------------
/// SIN routine
inline constexpr std::string_view FMT_VERS_SIN =
    "(6X,'SIN      1.00      1 October   1999',6X,'initialize parameters for the solver package, and generate',' informative printout')";
/// LINEQ routine
inline constexpr std::string_view FMT_VERS_LINEQ =
    "(6X,'LINEQ    2.00      4 October   1999',6X,'Interface for linear equation solvers MERVO',/,47X,'Can call a direct solver or a package of ','conjugate gradient solvers')";
/// Banded direct solve
inline constexpr std::string_view FMT_VERS_LUBAND =
    "(6X,'LUBAND   1.0      12 January   1997',6X,'Direct banded matrix solver using LU decomposition')";
/// ELINDX routine
inline constexpr std::string_view FMT_VERS_ELINDX =
    "(/,6X,'ELINDX   1.00     16 January   1998',6X,'Routine for neighbor element indexing')";
/// REASSN routine
inline constexpr std::string_view FMT_VERS_REASSN =
    "(6X,'REASSN   1.1      09 September 2000',6X,'Establish the sparsity pattern ','of the Jacobian for the Z preprocessors')";
/// MTRXIN routine
inline constexpr std::string_view FMT_VERS_MTRXIN =
    "(6X,'MTRXIN   1.1      10 September 2000',6X,'Routine for Z-preprocessing ','of the Jacobian')";
/// MTRXPR routine
inline constexpr std::string_view FMT_VERS_MTRXPR =
    "(6X,'MTRXPR   1.0      19 January   1997',6X,'Routine for O-preprocessing ','of the Jacobian')";

// ---- Solver settings listing (SIN) ------------------------------------------
/// Page-eject record
inline constexpr std::string_view FMT_EJECT =
    "(A1)";
/// Boxed heading
inline constexpr std::string_view FMT_SIN_HEAD =
    "(130('*'),/,'*',T130,'*',/,'*',T29,'M A T R I X   S O L V E R   A N D   ','R E L E V A N T   I N F O R M A T I O N',T130,'*',/,'*',T130,'*',/,130('*'),/)";
/// Settings from MOP(21)
inline constexpr std::string_view FMT_SIN_FROM_MOP =
    "(T5,'The solver is determined from MOP(21)')";
/// Settings from the SOLVR block
inline constexpr std::string_view FMT_SIN_FROM_SOLVR =
    "(T5,'The solver is determined from the SOLVR ','data block - MOP(21) IS OVERRIDEN !!!',/)";
/// MATSLV out of range
inline constexpr std::string_view FMT_SIN_MATSLV_RESET =
    "(T5,'The solution method indicator MATSLV = ',I2,5X,'- reset internally to the default, MATSLV = 3')";
/// List of the solvers
inline constexpr std::string_view FMT_SIN_SOLVERS =
    "(/,T5,'The solution method indicator MATSLV = ',I2,/,T10,'MATSLV = 1: SUBROUTINE DSLUCS (DEFAULT)  - ','Direct solver using LU decomposition ',/,T10,'MATSLV = 2: SUBROUTINE DSLUBC - ','BI-CONJUGATE GRADIENT SOLVER',/,T42,'Incomplete LU factorization preconditioning',/,T10,'MATSLV = 3: SUBROUTINE DSLUCS (DEFAULT) - ','Lanczos-type Conjugate Gradient Squared solver ',/,T52,'Incomplete LU factorization preconditioning',/,T10,'MATSLV = 4: SUBROUTINE DSLUGM - ','Generalized Minimum Residual Conjugate Gradient ','solver',/,T42,'Incomplete LU factorization preconditioning',/,T10,'MATSLV = 5: SUBROUTINE DLUSTB - ','STABILIZED BI-CONJUGATE GRADIENT SOLVER ',/,T42,'Incomplete LU factorization preconditioning',/,T10,'MATSLV = 6: SUBROUTINE LUBAND - ','Direct solver using LU decomposition ',/)";
/// RITMAX, CLOSUR, NMAXIT
inline constexpr std::string_view FMT_SIN_ITERS =
    "(T5,'RITMAX: Maximum # of CG iterations as fraction of ','the total number of equations ',T95,'= ',1P,E12.5,/,T10,'(0.0 < RITMAX <= 1.0,   Default = 0.1)',/,T5,'CLOSUR: Convergence criterion for the CG ','iterations  ',T95,'= ',1P,E12.5,/,T10,'(1.0e-12 <= CLOSUR <= 1.0e-6,  Default = 1.0e-6)',/,T5,'NMAXIT: Maximum # of CG iterations - not to exceed ','the total number of equations NELA*NEQ',T95,'= ',I5,/,T10,'(20 < NMAXIT <= NREDM)',/)";
/// No Z-preprocessing with the banded solver
inline constexpr std::string_view FMT_SIN_BAND_NOZ =
    "(/,' ',15('WARNING-'),/,/,T14,'For MATSLV = ',I1,', no Z-','preprocessing can be used.',/,T14,'Action taken: reset ZPROCS = ',A2,' to *Z0*; continue execution')";
/// No O-preprocessing with the banded solver
inline constexpr std::string_view FMT_SIN_BAND_NOO =
    "(/,' ',15('WARNING-'),/,/,T14,'For MATSLV = ',I1,', no O-','preprocessing can be used.',/,T14,'Action taken: reset OPROCS = ',A2,' to *O0*; continue execution')";
/// Unknown ZPROCS
inline constexpr std::string_view FMT_SIN_ZUNKNOWN =
    "(/,' ',15('WARNING-'),/,/,T14,'Unknown matrix preprocessing',' option ZPROCS = ',A2,/,T14,'Action taken: reset ZPROCS to',' *Z1*; continue execution')";
/// Unknown OPROCS
inline constexpr std::string_view FMT_SIN_OUNKNOWN =
    "(/,' ',15('WARNING-'),/,/,T14,'Unknown matrix preprocessing',' option OPROCS = ',A2,/,T14,'Action taken: reset OPROCS to',' *O0*; continue execution')";
/// One equation per element
inline constexpr std::string_view FMT_SIN_NEQ1 =
    "(' !!!!! NEQ=1; do not perform any matrix preprocessing')";
/// Z options
inline constexpr std::string_view FMT_SIN_ZLIST =
    "(/,T5,'The matrix Z-preprocessing system is ZPROCS = ',A2,/,/,T10,'ZPROCS = Z0: No Z-preprocessing; ','default for NEQ = 1 and for MATSLV = 6',/,T10,'ZPROCS = Z1: Replacement of zeros on ','the main-diagonal by a small number; ',/,T24,'default for NEQ > 1 and for 0 < MATSLV < 6',/,T10,'ZPROCS = Z2: Linear combination of equations ','in each element to produce non-zero ','main diagonal entries',/,T10,'ZPROCS = Z3: Normalization of equations, ','followed by Z2',/,T10,'ZPROCS = Z4: Same as in OPROCS = O4',/)";
/// O options
inline constexpr std::string_view FMT_SIN_OLIST =
    "(/,T5,'The matrix O-preprocessing system is OPROCS = ',A2,/,/,T10,'OPROCS = O0: No O-preprocessing; ','default for NEQ = 1 and for MATSLV = 6',/,T10,'OPROCS = O1: Elimination of lower half of ','the main-diagonal submatrix with center ','pivoting',/,T10,'OPROCS = O2: O1+Elimination of upper half of ','the main-diagonal submatrix with center ','pivoting',/,T10,'OPROCS = O3: O2+Normalization - Results in ','unit main-diagonal submatrices ',/,T10,'OPROCS = O4: pre-processing which results ','in unit main-diagonal submatrices without center ','pivoting',/)";

// ---- Linear-equation interface (LINEQ) and banded solve ---------------------
/// Zero-diagonal trace (LINEQ file)
inline constexpr std::string_view FMT_LQ_IZEROD =
    "(1X,'At KCYC=',I7,' and ITER=',I5,', IZEROD=',I5,', ZPROCS = ',A2,' and OPROCS = ',A2)";
/// Too many zero diagonals for O-preprocessing
inline constexpr std::string_view FMT_LQ_OPROCS_OFF =
    "(/,/,' ',15('WARNING-'),/,/,T14,F5.2,'% of the elements on ','the main diagonal of the Jacobian matrix are zeros',/,T14,'The matrix preprocessor OPROCS = ',A2,' cannot be used',/,T14,'Action taken: reset OPROCS to *O0* (no O-preprocessing);',' continue execution.')";
/// Call header (MOP(6))
inline constexpr std::string_view FMT_LQ_HEAD =
    "(' !!!!! L I N E Q !!!!!  at [KCYC, ITER] = [',I7,',',I3,']','   ICALL =',I5,'   N =',I6,'   NZ =',I8,'   IZEROD =',I7,'   or',F6.2,' % zeros')";
/// Matrix heading (MOP(6) >= 7)
inline constexpr std::string_view FMT_LQ_MATRIX =
    "(/,' MATRIX OF COEFFICIENTS',/)";
/// Triplets, five a line
inline constexpr std::string_view FMT_LQ_TRIPLETS =
    "(5(1X,2I5,E14.6))";
/// Band too wide for RWORK
inline constexpr std::string_view FMT_LQ_BAND_WIDE =
    "(/,/,20('ERROR-'),/,/,T33,'       S I M U L A T I O N   A B O R T E D',/,T40,'DECLARED BANDWIDTH SMALLER THAN NEEDED',/,T33,'        PLEASE CORRECT AND TRY AGAIN',/,/,T20,'THE NUMBER OF NEEDED DIAGONALS IS',I4,' WHILE THE AVAILABLE NUMBER IS ',I4,/,/,T27,'THE PARAMETER nrwork MUST BE INCREASED TO ','AT LEAST ',I10,/,/,20('ERROR-'))";
/// Solve time
inline constexpr std::string_view FMT_LQ_SOLTIME =
    "('LINEQ  SOLUTION TIME = ',1P,E12.4,'  SECONDS')";
/// Solver trace (LINEQ file)
inline constexpr std::string_view FMT_LQ_TRACE =
    "(T5,' At [',I4,',',I3,']',' DELT=',E12.6,' IERR=',I1,'& ERR=',1P,E12.6,' IT=',I5,' ITC=',I10)";
/// Solution of one element (MOP(6) >= 5)
inline constexpr std::string_view FMT_LQ_ELEMENT =
    "('       AT ELEMENT *',A5,'*   ',8(1X,E12.6))";
/// Factorisation time
inline constexpr std::string_view FMT_LU_DECTIME =
    "(' LU DECOMPOSITION TIME = ',1P,E12.4,'  SECONDS','   **********  INFO =',I4)";
/// Exactly singular band
inline constexpr std::string_view FMT_LU_SINGULAR =
    "(/,/,20('ERROR-'),/,/,T33,'       S I M U L A T I O N   A B O R T E D',/,T24,'THE UPPER TRIANGULAR MATRIX ELEMENT U(I,I) ','IS EXACTLY ZERO AT I = ',I5,/,T38,'THE FACTORIZATION IS COMPLETED BUT DIVISION',/,T38,'BY ZERO WILL OCCUR IF SOLUTION IS ATTEMPTED',/,/,20('ERROR-'))";
/// Banded solve time
inline constexpr std::string_view FMT_LU_SOLTIME =
    "('      SOLUTION TIME = ',1P,E12.4,'  SECONDS')";

// ---- Block-position tables (REASSN) -----------------------------------------
/// Upper pair table too small
inline constexpr std::string_view FMT_RA_PP_FULL =
    "(/,/,20('ERROR-'),/,/,T33,'       S I M U L A T I O N   A B O R T E D',/,T24,'THE FIRST DIMENSION OF THE isumpp ARRAY ','IS INSUFFICIENT FOR THIS PROBLEM',/,T12,'THE PARAMETER nconup MUST BE AT LEAST ',I10,/,/,T33,'               CORRECT AND TRY AGAIN',/,/,20('ERROR-'))";
/// Lower pair table too small
inline constexpr std::string_view FMT_RA_MM_FULL =
    "(/,/,20('ERROR-'),/,/,T33,'       S I M U L A T I O N   A B O R T E D',/,T24,'THE FIRST DIMENSION OF THE isummm ARRAY ','IS INSUFFICIENT FOR THIS PROBLEM',/,T12,'THE PARAMETER ncondn MUST BE AT LEAST ',I10,/,/,T33,'               CORRECT AND TRY AGAIN',/,/,20('ERROR-'))";

// ---- Resets and failures added to the listing --------------------------------------------

/// A negative convergence tolerance would never let the iterative solvers stop.
inline constexpr std::string_view FMT_SIN_CLOSUR_NEG =
    "(/,' ',15('WARNING-'),/,/,T14,'Negative convergence criterion CLOSUR = ',1P,E12.5,/,T14,'Action taken: reset CLOSUR to',' *1.0e-6*; continue execution')";
/// A linear solve that failed: the Newton iteration counts as failed (IERFLG = 4).
inline constexpr std::string_view FMT_LQ_FAILED =
    "(/,' WWWWW WARNING WWWWW: the linear solver ',A6,' failed at [KCYC, ITER] = [',I7,',',I3,'] with IERR =',I2,' and ERR =',1P,E12.5,/,T23,A,/,T23,'Action taken: the Newton iteration fails and the time step is reduced')";
/// Triplets that the block-position tables cannot place (no connection joins their elements).
inline constexpr std::string_view FMT_RA_UNPLACED =
    "(/,' WWWWW WARNING WWWWW: ',I8,' Jacobian entries join elements that share no connection',/,T23,'Action taken: block preprocessing replaced by *Z1* and *O0*; continue execution')";

/// A LAPACK routine of the banded solve refused one of its arguments.
inline constexpr std::string_view FMT_LU_ARGUMENT =
    "(/,/,20('ERROR-'),/,/,T33,'       S I M U L A T I O N   A B O R T E D',/,T24,'THE BANDED SOLVER ROUTINE ',A6,' REJECTED ITS ARGUMENT NUMBER',I3,' (INFO =',I4,')',/,/,20('ERROR-'))";

/// What each solver error code means, printed under FMT_LQ_FAILED (index = IERR).
inline constexpr std::string_view MSG_IERR[] = {
    "the solution holds values that are not finite numbers",
    "the work arrays RWORK or IWORK are too short for this matrix",
    "the iteration limit NMAXIT was reached without convergence",
    "the system has no equations or no matrix entries",
    "unexpected error code",
    "breakdown of the iteration: the inner product rho vanished",
    "breakdown of the iteration: the inner product sigma (or the step omega) vanished",
    "the matrix breaks the storage contract: an index out of range, or a column without its diagonal entry or with it twice",
    "a value of the iteration is not a finite number (NaN or infinity in the matrix, the right-hand side or an iterate)",
    "the incomplete LU factorisation met a pivot that is zero or not a finite number",
};
/// Printed when MATSLV selects no solver at all (SIN not run).
inline constexpr std::string_view MSG_NO_SOLVER = "no solver is selected by MATSLV";
