#!/usr/bin/env python3
"""Records of the chemistry of the grid blocks as the Fortran run-time library writes them.

The layouts are typed here as the chemistry's messages print them (never taken from the
program's constants), compiled with gfortran and run; the output becomes
tests/coupling/data/chemistry_texts.txt, blocks started by "@name" lines, which the tests of
tests/coupling compare with byte for byte. The tests do not need gfortran, only this
generator does:
    python3 tools/oracles/chemistry_texts.py
"""
import os
import sys

from gfortran_run import write_output

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "tests", "coupling", "data", "chemistry_texts.txt")

PROGRAM = r"""
program chemistry_texts
  implicit none
  character(len=*), parameter :: ISLIM = "(A5,2X,A4,ES10.3,2X,A10)"
  character(len=*), parameter :: ATIME = "(2X,'Time (seconds) = ',ES11.4)"
  character(len=*), parameter :: ALOG = "(/,2X,'More than 50 chemistry convergence ','failures in one time step'," // &
    "/,2X,'Abort')"
  character(len=*), parameter :: ASCREEN = "(/,2X,'More than 50 chemistry convergence ','failures in one time step'," // &
    "/,2X,'Abort: see chdump.out')"
  double precision :: cp(6), u2(6), cs(3)
  integer :: k
  cp = (/ 1.0d0, 5.0118723d-8, 1.6455d-3, 3.2d-3, 1.0d-10, -2.5d-11 /)
  u2 = (/ 55.50929781d0, -1.0d-7, 1.6455d-3, 3.61946d-3, 1.0d-10, 1.0d-10 /)
  cs = (/ 1.0d-7, 2.5d-4, 6.75d-300 /)
  write(*,'(A)') '@ionic_limit'
  write(*,ISLIM) 'A11 1', 'IS= ', 2.0d0, ' > stimax'
  write(*,ISLIM) 'A11 2', 'IS= ', 6.0000001d0, ' > stimax'
  write(*,ISLIM) 'B 999', 'IS= ', 123.456d0, ' > stimax'
  write(*,'(A)') '@abort_runlog'
  write(*,ATIME) 1.0d5
  write(*,ALOG)
  write(*,'(A)') '@abort_screen'
  write(*,ASCREEN)
  write(*,'(A)') '@debug'
  write(*,*) 'grid block'
  write(*,'(I5)') 7
  write(*,*) '        --- cp ----  '
  write(*,'(5ES12.4)') cp
  write(*,*) '        --- U2 ----  '
  write(*,'(5ES12.4)') u2
  write(*,*) '        --- cs ----  '
  write(*,'(ES12.4)') (cs(k), k = 1, 3)
end program
"""


def main():
    write_output(PROGRAM, "chemistry_texts", OUT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
