#!/usr/bin/env python3
"""Records of the transport of the coupling step as the Fortran run-time library writes them.

The layouts are typed here as the transport's listing prints them (never taken from the
program's constants), compiled with gfortran and run; the output becomes
tests/coupling/data/transport_texts.txt, blocks started by "@name" lines, which the tests of
tests/coupling compare with byte for byte. The tests do not need gfortran, only this
generator does:
    python3 tools/oracles/transport_texts.py
"""
import os
import sys

from gfortran_run import write_output

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "tests", "coupling", "data", "transport_texts.txt")

PROGRAM = r"""
program transport_texts
  implicit none
  character(len=*), parameter :: WARN = "(/,/,' ',15('WARNING-'),/,/,T14,F5.2,'% of the elements on '," // &
    "'the main diagonal of the Jacobian matrix are zeros',/,'The matrix preprocessor OPROCS = ',A2," // &
    "' cannot be used',/,' continue execution.')"
  character(len=*), parameter :: TRACE = "(/,T2,'At KCYC=',I7,' and ITER=',I5,', IZEROD=',I5,' and ZPROCS = ',A2)"
  character(len=*), parameter :: DIAG = "(2X,'Error: divided by zero in solving',' solute transport equations')"
  character(len=*), parameter :: OSMOHEAD = "('    X(m)           Y(m)         Z(m)       ','H2O_cumul(kg) " // &
    "H2O_flux(kg/s)','    aw(n)       aterm(n)    ')"
  character(len=*), parameter :: PERMHEAD = "('   Time(s)     Total H2O (kg/s)     L/day  ')"
  character(len=*), parameter :: STEPTIME = "(I7,2X,ES13.5)"
  character(len=*), parameter :: COUNTS = "(11I5)"
  character(len=*), parameter :: ROW5 = "(5ES12.4)"
  character(len=*), parameter :: TRIP = "(I6,I6,E12.4)"
  write(*,'(A)') '@warn_030_O1'
  write(*,WARN) 0.30d0, 'O1'
  write(*,'(A)') '@trace_3'
  write(*,TRACE) 7, 2, 3, 'Z1'
  write(*,'(A)') '@diag_zero'
  write(*,DIAG)
  write(*,'(A)') '@osmo_heads'
  write(*,OSMOHEAD)
  write(*,PERMHEAD)
  write(*,'(A)') '@listing_before'
  write(*,*) ' Timestep      Time(s)   '
  write(*,STEPTIME) 3, 2.5d4
  write(*,'(A)') '@counts'
  write(*,COUNTS) 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4
  write(*,'(A)') '@row5'
  write(*,ROW5) 1.0d-3, -2.5d-4, 0.0d0, 1.0d-300, 55.50929781d0, 7.0d0
  write(*,'(A)') '@triplet'
  write(*,TRIP) 12, 3, -0.5d-3
end program
"""


def main():
    write_output(PROGRAM, "transport_texts", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
