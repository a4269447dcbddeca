! The zone blocks of chemical.out for the case of tests/chemin/test_init_otherzones.cpp
! (gas, permeability-porosity, adsorption, Kd and exchange zones), and the echo of one
! aqueous kinetic reaction, written by the Fortran run-time library from the layouts of the
! chemistry input (make_expected.sh).
program zone_texts
  implicit none
  character(len=20) :: gas(2), site(2), kd
  character(len=100) :: text
  integer :: g
  gas = (/ 'co2(g)              ', 'h2(g)               ' /)
  site = (/ '>soh                ', '>qoh                ' /)
  kd = 'cl-'
  open (42, file='zone_texts.txt', status='replace')
  ! gas zones: initial zones 1 (co2 0.1, h2 0.01) and 3 (no record), injection zones 7 and 3
  write (42, '(/,80(''-''))')
  write (42, *) 'INITIAL AND INJECTION GAS ZONES'
  write (42, '(/,1X,''GAS ZONE= '',I3)') 1
  write (42, '(''gas      partial pressure'')')
  write (42, '(A25,ES12.5)') gas(1), 0.1d0
  write (42, '(A25,ES12.5)') gas(2), 0.01d0
  write (42, '(/,1X,''GAS ZONE= '',I3)') 3
  write (42, '(''gas      partial pressure'')')
  do g = 1, 2
    write (42, '(A25,ES12.5)') gas(g), 0.0d0
  end do
  write (42, '(/,1X,''INJECTION GAS ZONE= '',I3)') 7
  write (42, '(''gas   mole fraction'')')
  write (42, '(A25,ES12.5)') gas(1), 0.8d0
  write (42, '(A25,ES12.5)') gas(2), 0.2d0
  write (42, '(/,1X,''INJECTION GAS ZONE= '',I3)') 3
  write (42, '(''gas   mole fraction'')')
  write (42, '(A25,ES12.5)') gas(1), 0.0d0
  write (42, '(A25,ES12.5)') gas(2), 1.0d0
  write (42, '(/,5X,''Number of initial gas zones: '',I3,/)') 2
  write (42, '(/,5X,''Number of injection gas zones: '',I3,/)') 2
  ! permeability-porosity zone 1: law 1, a 0.5, b 2
  write (42, '(/,80(''-''))')
  write (42, *) 'INITIAL PERMEABILITY-POROSITY ZONES'
  write (42, '(/,1X,''PERMEABILITY ZONE= '',I3)') 1
  write (42, '(''perm law'',8X,''a-par'',17X,''b-par'')')
  write (42, '(I3,10X,ES11.4,5X,ES11.4)') 1, 0.5d0, 2.0d0
  write (42, '(/,5X,''Total number of permeability zones= '',I3,/)') 1
  ! adsorption zone 1, IEQUIL 2: >soh 1000 (flag 1), >qoh 10 (flag 0)
  write (42, '(/,80(''-''))')
  write (42, *) 'INITIAL SURFACE ADSORPTION ZONES'
  write (42, '(5X,/,''!!!! Note: species tied to same surface must use'','' same surface area value (or last input will prevail)'')')
  write (42, '(/,1X,''ADSORPTION ZONE='',I3,'' IEQUIL='',I3)') 1, 2
  write (42, '(3X,''Surface name'',10X,''Units Flag  Surface Area'')')
  write (42, '(A25,5X,I3,5X,ES11.4)') site(1), 1, 1000.0d0
  write (42, '(A25,5X,I3,5X,ES11.4)') site(2), 0, 10.0d0
  write (42, '(/,5X,''Total number of adsorption zones= '',I3,/)') 1
  ! Kd zone 1: cl- 2.65 kg/dm3, 0.5 L/kg
  write (42, '(/,80(''-''))')
  write (42, *) 'INITIAL LINEAR EQUILIBRIUM Kd ZONES'
  write (42, '(/,1X,''Kd ZONE= '',I3)') 1
  write (42, '(1X,''species   solid-density(Sden,kg/dm**3)'',''  Kd(l/kg=mass/kg solid / mass/l'')')
  write (42, '(1X,A15,ES11.4,15X,ES11.4)') kd, 2.65d0, 0.5d0
  write (42, '(/,5X,''Total number of Kd zones= '',I3,/)') 1
  ! exchange zone 1: 5 meq/100 g
  write (42, '(/,80(''-''))')
  write (42, *) 'INITIAL ZONES OF CATION EXCHANGE'
  write (42, '(''zone    ex. capacity(meq/100 g solid or cmol/kg)'')')
  write (42, '(1X,I3,11X,5ES11.4)') 1, 5.0d0
  write (42, '(/,5X,''Total number of exchange zones= '',I3,/)') 1
  write (42, '(/,/,1X,'' --> Finished reading chemical.inp file'',/)')
  close (42)
  ! one aqueous kinetic reaction (tests/chemin/test_read_aqkin.cpp)
  open (43, file='aqkin_texts.txt', status='replace')
  write (43, '(I3)') 1
  write (43, '(I5,10(F8.4,2X,A13))') 3, -1.0d0, 'a(aq)        ', 1.0d0, 'b(aq)        ', 0.5d0, 'h+           '
  write (43, '(2I5)') 2, 2
  write (43, '(4X,E12.4)') -1.0d0
  write (43, '(2X,E12.4)') 3.0d-9
  write (43, '(2X,E12.4)') 40.0d0
  write (43, '(2X,I5,10(15X,A13,I5,F6.2))') 1, 'a(aq)        ', 2, 1.0d0
  write (43, '(2X,I5,10(15X,A13,I5,F6.2))') -1
  write (43, '(2X,I5,10(15X,A13,I5,F6.2))') 1, 'b(aq)        ', 1, 1.0d-3
  write (43, '(2X,I5,10(15X,A13,I5,F6.2))') 2, 'a(aq)        ', 2, 1.0d-4, 'h+           ', 1, 2.0d0
  write (43, '(2X,I5,10(15X,A13,I5,F6.2))') 0
  text = 'the text record of model 2'
  write (43, '(A100)') text
  write (43, '(5E17.8)') 1.0d0, 2.0d0, 3.0d0, 4.0d0, 5.0d0
  write (43, '(4X,E12.4)') -2.0d0
  write (43, '(4X,E12.4)') 2.0d-9
  write (43, '(4X,E12.4)') 45.0d0
  write (43, '(4X,E12.4)') 5.0d0
  write (43, '(4X,E12.4)') 35.0d0
  write (43, '(2X,I5,10(15X,A13,I5,F6.2))') 0
  write (43, '(2X,I5,10(15X,A13,I5,F6.2))') 0
  write (43, '(2X,I5,10(15X,A13,I5,F6.2))') 0
  text = 'the second text record'
  write (43, '(A100)') text
  write (43, '(5E17.8)') 6.0d0, 7.0d0, 8.0d0, 9.0d0, 10.0d0
  close (43)
  ! twelve product terms: the list's layout starts a new line after ten
  open (44, file='aqkin_list12.txt', status='replace')
  write (44, '(2X,I5,10(15X,A13,I5,F6.2))') 12, ('a(aq)        ', 2, 0.5d0, g = 1, 12)
  close (44)
end program zone_texts
