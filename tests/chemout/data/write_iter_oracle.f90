! Renders the iteration-file records of the cases of test_write_iter.cpp with the Fortran
! run-time library: gfortran -ffree-line-length-none write_iter_oracle.f90 && ./a.out > write_iter_listing.txt
! Blocks start with a line "@name" (not part of the records).
program write_iter_oracle
  implicit none
  character(len=*), parameter :: PROG = "(A30,A9,A4,I2)"
  character(len=*), parameter :: LEGEND = &
    "(/,10X,'---- Modelling Progress and Iteration',' Messages ----',/,/,1X,'Description of column-headers and variables:',/," // &
    "1X,'  TIMESTEP = Total number of timesteps',/,1X,'  TIME     = Total simulation time (seconds and years)',/," // &
    "1X,'  ITFLO    = Iterations to solve flow',/,1X,'  ITSQ     = Sequential transport-chemistry iterations',/," // &
    "1X,'  MXITCH   = Maximum iterations to solve chemistry',/,1X,'  AVITCH   = Average iterations to solve chemistry',/," // &
    "1X,'  Dt(s)    = Current time step (seconds)',/,1X,'  Dt-LIMIT = Criterion limiting timestep',/," // &
    "1X,'  MXITCH-ID = Grid block: maximum chemical iterations')"
  character(len=*), parameter :: COLUMNS = &
    "(/,1X,'TIMESTEP     TIME(s)       TIME(y)  ITFLO ITSQ',' MXITCH AVITCH    Dt(s)      Dt-LIMIT     MXITCH-ID',/," // &
    "1X,'--------------------------------------------------','--------------------------------------------------')"
  character(len=*), parameter :: LINE = "(1X,I8,2(1X,ES13.6),I4,I4,I6,F9.3,1X,ES12.5,2X,A16,2X,A5)"
  character(len=*), parameter :: RUNLOG = &
    "(/,2X,'...running...',/,5X,'see output file: ',A20,' for time and time step information',/)"
  character(len=*), parameter :: TOTAL = "(A46,I11)"
  character(len=*), parameter :: DONE = "(A32,A20)"
  character(len=16) :: lab
  character(len=5) :: el
  character(len=20) :: fname
  character(len=32) :: d32
  integer(8) :: k, itflo, itsq, mx
  real(8) :: t, av, dt

  write(*,'(A)') '@heading'
  write(*,PROG) '                   QUARVENTIS ', 'V4.13omp ', 'EOS ', 14_8
  write(*,LEGEND)
  write(*,COLUMNS)

  write(*,'(A)') '@line1'
  k = 0; t = 0.0d0; itflo = 0; itsq = 0; mx = 7; av = 3.25d0; dt = 0.0d0; lab = '    ---'; el = 'InWat'
  write(*,LINE) k, t, t / 31556900.0d0, itflo, itsq, mx, av, dt, lab, el
  write(*,'(A)') '@line2'
  k = 12345; t = 3.15569d7; itflo = 3; itsq = 2; mx = 0; av = 0.0d0; dt = 8.64d4; lab = 'Chem_iter0_dtinc'; el = 'A11 7'
  write(*,LINE) k, t, t / 31556900.0d0, itflo, itsq, mx, av, dt, lab, el
  write(*,'(A)') '@line3'
  ! Too wide for the fields: asterisks.
  k = 123456789; t = 1.5d300; itflo = 12345; itsq = 0; mx = 1234567; av = 123456.789d0; dt = 1.0d-4; lab = 'Vliq A11 1A11 2 '
  el = '     '
  write(*,LINE) k, t, t / 31556900.0d0, itflo, itsq, mx, av, dt, lab, el

  write(*,'(A)') '@runlog'
  fname = 'iterchem.out'
  write(*,RUNLOG) fname

  write(*,'(A)') '@total'
  write(*,TOTAL) 'Total number of chemical iterations = ', 50_8
  write(*,'(A)') '@done'
  d32 = '  ...done! QUARVENTIS V4.13omp '
  write(*,DONE) d32, 'simulation finished'
end program write_iter_oracle
