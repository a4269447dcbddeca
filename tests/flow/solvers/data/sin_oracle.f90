! Renders the solver-settings listing of the cases of test_sin.cpp with the Fortran
! run-time library: gfortran -ffree-line-length-none sin_oracle.f90 && ./a.out > sin_listing.txt
program sin_oracle
  implicit none
  character(len=*), parameter :: EJECT = &
    "(A1)"
  character(len=*), parameter :: SIN_HEAD = &
    "(130('*'),/,'*',T130,'*',/,'*',T29,'M A T R I X   S O L V E R   A N D   ','R E L E V A N T   I N F O" // &
    " R M A T I O N',T130,'*',/,'*',T130,'*',/,130('*'),/)"
  character(len=*), parameter :: SIN_FROM_MOP = &
    "(T5,'The solver is determined from MOP(21)')"
  character(len=*), parameter :: SIN_FROM_SOLVR = &
    "(T5,'The solver is determined from the SOLVR ','data block - MOP(21) IS OVERRIDEN !!!',/)"
  character(len=*), parameter :: SIN_MATSLV_RESET = &
    "(T5,'The solution method indicator MATSLV = ',I2,5X,'- reset internally to the default, MATSLV = 3')"
  character(len=*), parameter :: SIN_SOLVERS = &
    "(/,T5,'The solution method indicator MATSLV = ',I2,/,T10,'MATSLV = 1: SUBROUTINE DSLUCS (DEFAULT)  -" // &
    " ','Direct solver using LU decomposition ',/,T10,'MATSLV = 2: SUBROUTINE DSLUBC - ','BI-CONJUGATE GR" // &
    "ADIENT SOLVER',/,T42,'Incomplete LU factorization preconditioning',/,T10,'MATSLV = 3: SUBROUTINE DSL" // &
    "UCS (DEFAULT) - ','Lanczos-type Conjugate Gradient Squared solver ',/,T52,'Incomplete LU factorizati" // &
    "on preconditioning',/,T10,'MATSLV = 4: SUBROUTINE DSLUGM - ','Generalized Minimum Residual Conjugate" // &
    " Gradient ','solver',/,T42,'Incomplete LU factorization preconditioning',/,T10,'MATSLV = 5: SUBROUTI" // &
    "NE DLUSTB - ','STABILIZED BI-CONJUGATE GRADIENT SOLVER ',/,T42,'Incomplete LU factorization precondi" // &
    "tioning',/,T10,'MATSLV = 6: SUBROUTINE LUBAND - ','Direct solver using LU decomposition ',/)"
  character(len=*), parameter :: SIN_ITERS = &
    "(T5,'RITMAX: Maximum # of CG iterations as fraction of ','the total number of equations ',T95,'= ',1" // &
    "P,E12.5,/,T10,'(0.0 < RITMAX <= 1.0,   Default = 0.1)',/,T5,'CLOSUR: Convergence criterion for the C" // &
    "G ','iterations  ',T95,'= ',1P,E12.5,/,T10,'(1.0e-12 <= CLOSUR <= 1.0e-6,  Default = 1.0e-6)',/,T5,'" // &
    "NMAXIT: Maximum # of CG iterations - not to exceed ','the total number of equations NELA*NEQ',T95,'=" // &
    " ',I5,/,T10,'(20 < NMAXIT <= NREDM)',/)"
  character(len=*), parameter :: SIN_BAND_NOZ = &
    "(/,' ',15('WARNING-'),/,/,T14,'For MATSLV = ',I1,', no Z-','preprocessing can be used.',/,T14,'Actio" // &
    "n taken: reset ZPROCS = ',A2,' to *Z0*; continue execution')"
  character(len=*), parameter :: SIN_BAND_NOO = &
    "(/,' ',15('WARNING-'),/,/,T14,'For MATSLV = ',I1,', no O-','preprocessing can be used.',/,T14,'Actio" // &
    "n taken: reset OPROCS = ',A2,' to *O0*; continue execution')"
  character(len=*), parameter :: SIN_ZUNKNOWN = &
    "(/,' ',15('WARNING-'),/,/,T14,'Unknown matrix preprocessing',' option ZPROCS = ',A2,/,T14,'Action ta" // &
    "ken: reset ZPROCS to',' *Z1*; continue execution')"
  character(len=*), parameter :: SIN_OUNKNOWN = &
    "(/,' ',15('WARNING-'),/,/,T14,'Unknown matrix preprocessing',' option OPROCS = ',A2,/,T14,'Action ta" // &
    "ken: reset OPROCS to',' *O0*; continue execution')"
  character(len=*), parameter :: SIN_NEQ1 = &
    "(' !!!!! NEQ=1; do not perform any matrix preprocessing')"
  character(len=*), parameter :: SIN_ZLIST = &
    "(/,T5,'The matrix Z-preprocessing system is ZPROCS = ',A2,/,/,T10,'ZPROCS = Z0: No Z-preprocessing; " // &
    "','default for NEQ = 1 and for MATSLV = 6',/,T10,'ZPROCS = Z1: Replacement of zeros on ','the main-d" // &
    "iagonal by a small number; ',/,T24,'default for NEQ > 1 and for 0 < MATSLV < 6',/,T10,'ZPROCS = Z2: " // &
    "Linear combination of equations ','in each element to produce non-zero ','main diagonal entries',/,T" // &
    "10,'ZPROCS = Z3: Normalization of equations, ','followed by Z2',/,T10,'ZPROCS = Z4: Same as in OPROC" // &
    "S = O4',/)"
  character(len=*), parameter :: SIN_OLIST = &
    "(/,T5,'The matrix O-preprocessing system is OPROCS = ',A2,/,/,T10,'OPROCS = O0: No O-preprocessing; " // &
    "','default for NEQ = 1 and for MATSLV = 6',/,T10,'OPROCS = O1: Elimination of lower half of ','the m" // &
    "ain-diagonal submatrix with center ','pivoting',/,T10,'OPROCS = O2: O1+Elimination of upper half of " // &
    "','the main-diagonal submatrix with center ','pivoting',/,T10,'OPROCS = O3: O2+Normalization - Resul" // &
    "ts in ','unit main-diagonal submatrices ',/,T10,'OPROCS = O4: pre-processing which results ','in uni" // &
    "t main-diagonal submatrices without center ','pivoting',/)"
  character(len=*), parameter :: SIN_CLOSUR_NEG = &
    "(/,' ',15('WARNING-'),/,/,T14,'Negative convergence criterion CLOSUR = ',1P,E12.5,/,T14,'Action take" // &
    "n: reset CLOSUR to',' *1.0e-6*; continue execution')"
  character(len=1) :: ff
  ff = achar(12)
  write(*,'(A)') '==== A'
  write(*,EJECT) ff
  write(*,SIN_HEAD) 
  write(*,SIN_FROM_MOP) 
  write(*,SIN_SOLVERS) 5
  write(*,SIN_ITERS) 0.1d0, 1.0d-6, 40
  write(*,SIN_ZLIST) 'Z1'
  write(*,SIN_OLIST) 'O0'
  write(*,'(A)') '==== B'
  write(*,EJECT) ff
  write(*,SIN_HEAD) 
  write(*,SIN_FROM_SOLVR) 
  write(*,SIN_MATSLV_RESET) 7
  write(*,SIN_SOLVERS) 3
  write(*,SIN_ITERS) 0.1d0, 1.0d-12, 20
  write(*,SIN_ZLIST) 'Z2'
  write(*,SIN_OLIST) 'O1'
  write(*,'(A)') '==== C'
  write(*,EJECT) ff
  write(*,SIN_HEAD) 
  write(*,SIN_FROM_SOLVR) 
  write(*,SIN_SOLVERS) 6
  write(*,SIN_BAND_NOZ) 6, 'Z1'
  write(*,SIN_BAND_NOO) 6, 'O2'
  write(*,SIN_ZLIST) 'Z0'
  write(*,SIN_OLIST) 'O0'
  write(*,'(A)') '==== D'
  write(*,EJECT) ff
  write(*,SIN_HEAD) 
  write(*,SIN_FROM_SOLVR) 
  write(*,SIN_MATSLV_RESET) 0
  write(*,SIN_SOLVERS) 3
  write(*,SIN_CLOSUR_NEG) -1.0d-8
  write(*,SIN_ITERS) -0.5d0, 1.0d-6, 20
  write(*,SIN_ZUNKNOWN) 'Z9'
  write(*,SIN_OUNKNOWN) '  '
  write(*,SIN_ZLIST) 'Z1'
  write(*,SIN_OLIST) 'O0'
  write(*,'(A)') '==== E'
  write(*,EJECT) ff
  write(*,SIN_HEAD) 
  write(*,SIN_FROM_MOP) 
  write(*,SIN_SOLVERS) 2
  write(*,SIN_ITERS) 0.1d0, 1.0d-6, 100
  write(*,SIN_NEQ1) 
  write(*,SIN_ZLIST) 'Z0'
  write(*,SIN_OLIST) 'O0'
  write(*,'(A)') '==== F'
  write(*,EJECT) ff
  write(*,SIN_HEAD) 
  write(*,SIN_FROM_SOLVR) 
  write(*,SIN_SOLVERS) 4
  write(*,SIN_ITERS) 1.0d0, 3.0d-7, 15000
  write(*,SIN_ZUNKNOWN) 'z1'
  write(*,SIN_ZLIST) 'Z1'
  write(*,SIN_OLIST) 'O4'
  write(*,'(A)') '==== G'
  write(*,EJECT) ff
  write(*,SIN_HEAD) 
  write(*,SIN_FROM_MOP) 
  write(*,SIN_SOLVERS) 6
  write(*,SIN_ZLIST) 'Z0'
  write(*,SIN_OLIST) 'O0'
  write(*,'(A)') '==== END'
end program sin_oracle
