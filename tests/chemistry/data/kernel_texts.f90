! Texts of the kernel tests written by the Fortran run-time library from the layouts as the
! kernel's warnings and the water reader give them (make_expected.sh).
program kernel_texts
  implicit none
  character(len=8) :: nctype
  character(len=10) :: name
  open (32, file='kernel_texts.txt', status='replace')
  ! newtoneq, no iteration allowed: block K0001 at 25 C, full liquid saturation, TOLCH 1e-10
  nctype = 'relative'
  name = ' '
  write (32, '(/,2X,''Warning: chemistry did not converge at node '',A5,'' (routine NEWTONEQ), Non-convergence type: '',A10,''  Node temperature (C): '',F10.3,''  Liq.sat.: '',ES10.4)') &
      & 'K0001', nctype, 25.0d0, 1.0d0
  write (32, '(2X,''Species: '',A10,'' Relative error = '',ES10.3,''  Tolerance= '',ES10.3,''  Program execution was not aborted.  Check results!'')') &
      & name, 0.0d0, 1.0d-10
  close (32)
  ! the water reader: 21 injection waters
  open (33, file='mbound.txt', status='replace')
  write (33, '(/,1X,''Error: MBOUND(parameter of adjustable array)'',/,1X,''  should be greater than____'',I4)') 21
  close (33)
end program kernel_texts
