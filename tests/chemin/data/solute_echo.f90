! The echo solute.out of solute_echo.inp on the grid A1  1, A1  2, A1  3, written by the
! Fortran run-time library from the layouts of the reactive-transport controls (make_expected.sh).
program solute_echo
  implicit none
  character(len=82) :: title
  character(len=5) :: el(3) = (/ 'A1  1', 'A1  2', 'A1  3' /)
  integer :: iz(3, 10), j
  character(len=20) :: nm(7)
  nm = (/ 'thermok.dat         ', 'iter.out            ', 'aqconc.tec          ', 'minerals.tec        ', &
        & 'gases.tec           ', 'timeser.out         ', 'calcite             ' /)
  title = 'Echo test: sequential partly-iterative, solver 6, two print blocks'
  open (32, file='solute_echo.txt', status='replace')
  write (32, *) ' QUARVENTIS V4.13omp ', ': solute.out'
  write (32, *)
  write (32, *) ' ---> start reading solute.inp'
  write (32, '(1X,A82)') title
  write (32, '(/,17X,''****** Writing solute transport input ******'',/)')
  write (32, '(/,1X,''Options for controlling chemical calculations:'',/,1X,43(''*''))')
  write (32, '(2X,''Using sequential partly-iterative approach'')')
  write (32, '(4X,''between transport and chemistry (not flow)'')')
  write (32, '(2X,''WARNING: Transport Solver = '',I3,'' names no solver; the default solver 5 is used'')') 6
  write (32, '(2X,''BiConjugate Gradient Squared Solver (5 = default)'')')
  write (32, '(2X,''Iterations: DH and Chemical Solver'')')
  write (32, '(2X,''Flag for gas species transport (0=off/1=on)='',I3)') 1
  write (32, '(2X,''Print chemical speciation results'','' at specified grid blocks and specified times'')')
  write (32, '(2X,''Calculate porosity and permeability changes '',''and affect fluid flow '')')
  write (32, '(2X,''CO2 reaction sources included in'','' flow (CARVEL, HALVOR, or BRIMA modules)'')')
  write (32, '(2X,''Do not consider aqueous density changes due to '','' reactions'')')
  write (32, '(/,1X,''Constraints for chemistry solver:'',/,1X,33(''*''))')
  write (32, '(2X,''Minimum liquid saturation = '',ES11.4)') 1.0d-3
  write (32, '(2X,''Transport time steps for aq. species and gaslimited by '',F5.2,'' x  Courant number'')') 0.5d0
  write (32, '(2X,''Maximum stoichiometric ionic strength = '',ES11.4)') 6.0d0
  write (32, '(/,1X,''Input and output file names:'',/,1X,27(''*''))')
  write (32, '(2X,''Thermo. database: '',A20,1X)') nm(1)
  write (32, '(2X,''Iteration info:   '',A20)') nm(2)
  write (32, '(2X,''Plot aqueous:     '',A20)') nm(3)
  write (32, '(2X,''Plot minerals:    '',A20)') nm(4)
  write (32, '(2X,''Plot gas:         '',A20)') nm(5)
  write (32, '(2X,''Plot time series: '',A20)') nm(6)
  write (32, '(/,1X,''Time/space weighting factors and diffusion'','' coefficients:'',/,1X,55(''*''))')
  write (32, '(2X,''     WTIME      WUPC    DIFUN     DIFUNG '',/,2X,2F10.2,2ES11.3)') 0.5d0, 1.0d0, 1.0d-9, 1.0d-5
  write (32, '(/,1X,''Convergence tolerance data:'',/,1X,26(''*''))')
  write (32, '(2X,''Maximum iterations for solving transport    ='',I5)') 20
  write (32, '(2X,''Relative tolerance for solving transport    ='',ES10.3)') 1.0d-4
  write (32, '(2X,''Maximum iterations for whole chemical system='',I5)') 300
  write (32, '(2X,''Relative tolerance for whole chemical system='',ES10.3)') 1.0d-5
  write (32, '(2X,''(absolute mass action tolerance set at min. 1.E-6)'')')
  write (32, '(2X,''Absolute mass balance tolerance   ='',ES10.3)') 1.0d-8
  write (32, '(2X,''Rel. conc change tolerance for steady-state ='',ES10.3)') 1.0d-3
  write (32, '(2X,''Rel. diss/ppt rate change tolerance for steady-state ='',ES10.3)') 1.0d-3
  write (32, '(/,1X,''Printout/output control flags:'',/,1X,29(''*''))')
  write (32, '(2X,''Writing frequency in time           ='',I5,/,2X,''Number of nodes to output in time file ='',I5,/,2X,&
       &''Number of primary species (total amounts)'','' to output in time/plot files ='',I5,/,2X,&
       &''Number of minerals to output time/plot files ='',I5,/,2X,''Number of aqueous species to output time/plot files ='',&
       &I5,/,2X,''Number of adsorbed species to output time/plot files ='',I5,/,2X,&
       &''Number of exchange species to output time/plot files ='',I5,/,2X,&
       &''ICONFLAG(0=mol/kg H2O,1=mol/L,2=mg/L,3=mg/kg H2O(~ppm))='',I5,/,2X,&
       &''MINFLAG(0=change in mol/m3, 1=change in volume'','' fraction,'',/,10X,''2=current volume fraction,'',&
       &'' 3=change in volume%'','' 4=mol/m3 from prior time)'','' 5=current mol/m3)'',I5,/,2X,&
       &''IGASFLAG(0=partial pressure (bars),1=mol fraction) ='',I5)') 5, 2, 2, -1, 0, 0, 0, 1, 2, 0
  write (32, '(/,1X,''Elements for which to output time series:'')')
  write (32, '(15(1X,A5))') el(1), el(3)
  write (32, '(/,1X,''Aqueous components for which to output data: '')')
  write (32, '(15I5)') 1, 2
  write (32, '(/,1X,''Minerals for which to output data: '')')
  write (32, '(1X,A20)') nm(7)
  write (32, '(/,1X,''Individual aqueous species for which to'','' output molalities:'')')
  write (32, '(/,1X,''Surface complexes for which to'','' output molalities:'')')
  write (32, '(/,1X,''Exchanged species for which to'','' output data: '')')
  write (32, '(/,1X,''Default values for chemical zones:'',/,1X,33(''*''))')
  write (32, '(2X,''      IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG IZBOUT'',/,2X,&
       &''      ---- ---- ---- ---- ---- ---- ---- ---- ---- ----'')')
  write (32, '(4X,10I5)') 1, 0, 1, 1, 0, 0, 0, 0, 0, 0
  write (32, '(/,1X,''Data for chemical zones:'',/,1X,23(''*''))')
  write (32, '(''ELEM NSEQ NADD IZIW IZBW IZMI IZGS IZAD IZEX IZPP IZKD IZBG'','' IZBOUT'',/,&
       &'' ---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ----'','' -----'')')
  iz = 0
  iz(:, 1) = 1; iz(:, 3) = 1; iz(:, 4) = 1
  iz(2, 1) = 2; iz(2, 3) = 3; iz(2, 4) = 1
  do j = 1, 3
    write (32, '(A5,2I5,10I5)') el(j), 0, 0, iz(j, :)
  end do
  write (32, *)
  write (32, *) 'end'
  write (32, *)
  write (32, *) ' ---> finished reading solute.inp '
  close (32)
end program solute_echo
