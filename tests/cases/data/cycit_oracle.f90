! Renders the time-loop records that the whole-run tests of test_cycit_runs.cpp and
! test_cycit_coupled.cpp expect, with the Fortran run-time library:
!   gfortran -ffree-line-length-none cycit_oracle.f90 && ./a.out > cycit_listing.txt
! Blocks start with a line "@name" (not part of the records).
program cycit_oracle
  implicit none
  character(len=*), parameter :: REDUCE = &
    "('+++++++++ REDUCE TIME STEP AT ',I7,I3,' ++++++++++++++++',' NEW DELT = ',ES13.6)"
  character(len=*), parameter :: NOCONV = &
    "(/,/,' NO CONVERGENCE AFTER 25 REDUCTIONS OF TIME STEP SIZE',/,' LAST TIME STEP WAS ',ES13.6,' SECONDS ',/,/," // &
    "' !!!!!!!!!! STOP EXECUTION !!!!!!!!!!')"
  character(len=*), parameter :: TWOSTEPS = &
    "(/,' +++++++++ CONVERGENCE FAILURE ON TIME STEP #',I7,' WITH DT = ',ES13.6,' SECONDS, FOLLOWING TWO STEPS " // &
    "THAT CONVERGED ON ITER = 1',/,'           STOP EXECUTION AFTER NEXT TIME STEP')"
  character(len=*), parameter :: CONVERGED = &
    "(1X,A5,'(',I6,',',I3,')',' ST = ',ES12.5,' DT = ',ES12.5,' DX1= ',ES12.5,' DX2= ',ES12.5,' T = ',F9.3," // &
    "' P = ',ES12.5,' S = ',ES12.5)"
  character(len=*), parameter :: ITERATING = &
    "(' ...ITERATING... AT [',I7,',',I3,'] --- DELTEX = ',ES13.6,'   MAX. RES. = ',ES13.6,'  AT ELEMENT ',A5," // &
    "'  EQUATION ',I3)"
  character(len=*), parameter :: ITERATING2 = &
    "(31X,'     AT *',A5,'* ...   DX1= ',ES12.5,' DX2= ',ES12.5,' T = ',F9.3,' P = ',F9.0,' S = ',ES13.6)"
  character(len=*), parameter :: STEPTRACE = &
    "(/,' CYCIT ..........  KC =',I7,'  KCYC =',I8,'  DELT = ',ES13.6,'  SUMTIM = ',ES13.6,/)"
  character(len=*), parameter :: WBTIME = "(1(1X,A11),1(1X,ES14.7))"
  character(len=*), parameter :: WBHEAD = "(A58)"
  character(len=*), parameter :: WBROW = "(2(1X,A5),4(1X,ES11.4))"
  character(len=*), parameter :: GASHEAD = &
    "(1X,'ELEM',3X,' TIME(YRS)','    GAS PRES.','     GAS SAT.','    TEMPERATURE','   REL. HUM.','    CAP. PRES.'," // &
    "'    H2O PRES.')"
  character(len=*), parameter :: SKIPPED = "(/,5X,'MOPR(1)=',I2,' Flow calcs are skipped',/)"
  character(len=*), parameter :: TABLE = "(4ES20.13)"
  integer(8) :: k
  real(8) :: d, zero(2)

  write(*,'(A)') '@reduce'
  d = 1.0d0
  do k = 1, 26
    d = max(d / 4.0d0, 1.0d-4)
    write(*,REDUCE) 1_8, 9_8, d
  end do
  write(*,'(A)') '@noconv'
  write(*,NOCONV) 1.0d-4
  write(*,'(A)') '@reduce_multi'
  write(*,REDUCE) 1_8, 1_8, 0.25d0
  write(*,'(A)') '@reduce_restore'
  write(*,REDUCE) 1_8, 1_8, 0.25d0
  write(*,REDUCE) 1_8, 0_8, 0.0625d0
  write(*,'(A)') '@twosteps'
  write(*,TWOSTEPS) 3_8, 4.0d0
  write(*,'(A)') '@converged'
  write(*,CONVERGED) 'A11 1', 2_8, 2_8, 3.0d0, 2.0d0, 0.0d0, 0.0d0, 40.0d0, 1.0d7, 0.0d0
  write(*,'(A)') '@iterating'
  write(*,STEPTRACE) 1_8, 1_8, 1.0d0, 0.0d0
  write(*,ITERATING) 1_8, 1_8, 1.0d0, 0.5d0, 'A11 1', 1_8
  write(*,ITERATING2) 'A11 1', 0.0d0, 0.0d0, 40.0d0, 1.0d7, 0.0d0
  write(*,'(A)') '@wellbore'
  write(*,WBTIME) 'Time(sec)= ', 100.0d0
  write(*,WBHEAD) ' ELEM1 ELEM2   Reynolds#   Friction    Perm_N1     Perm_N2'
  write(*,WBROW) 'A11 1', 'A11 2', 123.4d0, 0.02d0, 1.0d-12, 2.5d-13
  write(*,WBTIME) 'Time(sec)= ', 200.0d0
  write(*,WBHEAD) ' ELEM1 ELEM2   Reynolds#   Friction    Perm_N1     Perm_N2'
  write(*,WBROW) 'A11 1', 'A11 2', 123.4d0, 0.02d0, 1.0d-12, 2.5d-13
  write(*,'(A)') '@gasobs_heading'
  write(*,GASHEAD)
  write(*,'(A)') '@skipped4'
  write(*,SKIPPED) 4_8
  write(*,'(A)') '@skipped5'
  write(*,SKIPPED) 5_8
  write(*,'(A)') '@table'
  zero = 0.0d0
  write(*,TABLE) zero
end program cycit_oracle
