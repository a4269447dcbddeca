#!/usr/bin/env python3
"""Expected texts of the formatted-I/O tests, printed by the Fortran run-time library itself.

The table of cases below is turned into a Fortran program, compiled with gfortran and run;
what gfortran writes (and reads, from a file of one record) becomes tests/common/data/fmt_write_cases.txt and
fmt_read_cases.txt, which the engine's tests compare with byte for byte. Every write layout
is given the RC edit mode (ties rounded away from zero), the rounding the engine implements.

The listings of whole runs (tests/cases/data/main_listing.txt) are rendered the same way:
each block is a sequence of statements with the layouts typed here as the listing prints
them, never taken from the program's own constants, so a layout mistyped in the program
shows up as a difference.

The tests do not need gfortran: only this generator does. Run it again after adding cases:
    python3 tools/fmt_oracle.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "common", "data")
CASES = os.path.join(HERE, "..", "tests", "cases", "data")

# (layout, [values]) ; a value is an int, a float, or a str (text).
WRITES = []


def w(layout, *values):
    WRITES.append((layout, list(values)))


REALS = [12345.0, 1.2345e4, 0.0, -0.0, 1.5e-300, 9.99995e99, 1e100, 1e-100, 0.99995,
         -12345.0, 1e305, 2.0 ** -26, 0.125, 2.5, 0.5, -0.5, 5e-4, 4.9e-4, -1e-4, 123.4565,
         1e10, 9999.5, 10000.0, 99999.5, 0.09999, 0.099995, 1.0, 3.14159, -3.14159, 1e-5,
         101325.0, 1.555e6, 997.05, 5.729e6, 1.4901161193847656e-08, 6.0221e23, 1.0e-310]
for lay in ["(E11.4)", "(ES11.4)", "(E10.4)", "(F8.4)", "(F10.3)", "(F5.3)", "(F6.2)",
            "(F4.2)", "(F3.0)", "(G10.4)", "(G12.5)", "(G14.7)", "(1PE12.4)", "(2PE12.4)",
            "(-1PE12.4)", "(E12.4E3)", "(D12.4)", "(EN12.3)", "(ES14.7)", "(E9.3)",
            "(F12.1)", "(ES9.2)", "(G10.3E3)", "(1PG12.4)", "(F20.3)", "(E15.8)", "(ES12.5E1)"]:
    for x in REALS:
        w(lay, x)

for lay in ["(I5)", "(I5.3)", "(I3)", "(I1)", "(I20)", "(I7)", "(I2)", "(I9)"]:
    for v in [42, -42, 0, 7, 123456, -100, 9223372036854775807, 55000]:
        w(lay, v)
w("(I5.0)", 0)
w("(I0)", 12345)
w("(I0)", -7)

for lay in ["(A5)", "(A2)", "(A)", "(A10)", "(A1)"]:
    for t in ["ab", "abcd", "QUARVENTIS", ""]:
        w(lay, t)

# Layouts of the listing, groups, reversion, positioning, literals.
w("(/,' MNEL =',I7,'   MNCON =',I7)", 55000, 165000)
w("(' X',3I4)", 1, 2, 3, 4, 5, 6, 7)
w("(' A',2(I3,F5.1))", 1, 1.5, 2, 2.5, 3, 3.5)
w("(2I3,2(1X,I2))", 1, 2, 3, 4, 5, 6, 7, 8)
w("(I3,(I4,I2))", 1, 2, 3, 4, 5)
w("(I2,2(I3,(I4)))", 1, 2, 3, 4, 5, 6, 7)
w("(A,T10,A)", "abc", "def")
w("(T5,A,T1,A)", "xyz", "ab")
w("(A,TL2,A)", "abcd", "XY")
w("(A,TR3,A)", "ab", "cd")
w("(A,5X)", "a")
w("(A,5X,A)", "a", "b")
w("(3(I3,:,','))", 1, 2)
w("(I3,' end')", 5)
w("(I3,' x',I3,' y')", 1)
w("(5HHELLO,I3)", 4)
w("(I3,2/,I3)", 1, 2)
w("(/)")
w("(' text only')")
w("(SP,I5,F8.2,SS,I4)", 5, 2.5, 3)
w("(26A5)", "ab", "cdefg", "hij")
w("(A1,/,' ',131('*'))", "\f")
w("(1X,131('='))")
w("(24X,'* DEFAULT VALUE FOR DFAC WILL BE USED',46X,'*')")
w("(24X,'*',' USER-SPECIFIED VALUE DFAC = ',E10.4,' WILL BE USED',30X,'*')", 1e-7)
w("(A27,I2)", "                       EOS ", 14)
w("(A46,I3)", "    *** maximum number of threads allotted  = ", 8)
w("(/,/,' END OF FENRO2 INPUT JOB --- ELAPSED TIME = ',F8.4,' SECONDS',/)", 0.0123456)
w("('ELEM ',A5,I5,2E10.4)", "A11 1", 3, 1.5e3, -2.25e-7)
w("(3(A6,ES14.7))", "P= ", 1.0e5, " Tx= ", 25.0, " PSAT= ", 3169.9)
w("(1P,E12.4,0P,F8.3)", 12345.0, 1.5)
w("(1PE12.4,F8.3)", 12345.0, 1.5)
w("(3G10.4)", 1.0, 0.001, 1e6)
w("(E10.4,E10.4)", 1234.5678, -0.0012345)
w("(2(I3),' |')", 1, 2, 3, 4)

# Fields read under a layout: (layout, record, kinds) with kinds a string of I/R/A<n>.
READS = []


def r(layout, record, kinds):
    READS.append((layout, record, kinds))


for rec in ["   42", "  -42", "     ", " 4 2 ", "+7   ", "00012"]:
    r("(I5)", rec, "I")
r("(I3)", "7", "I")
for rec in ["    5", "  5.0", "1.5E3", "1.5+3", "1.5D3", " -.5 ", "  1e5", "12345", "   -5", "5.   "]:
    r("(F5.3)", rec, "R")
for rec in ["1.0e-5    ", "      1234", "0.1       ", "1.2345E+04", "  -3.5E-07", "     1.E10", "          "]:
    r("(E10.4)", rec, "R")
r("(I5,I5)", "1,2", "II")
r("(F10.0,F10.0)", "1.5,2.5", "RR")
r("(A5)", "ab", "A5")
r("(A3)", "abcdef", "A5")
r("(A7)", "abcdefg", "A5")
r("(A)", "xyz", "A5")
r("(2I2,3I4,24I1,4E10.4)", " 8 1 100   0   1000000000000000000000000 1.0E-5   1.E-5    0.0       1.E0", "IIIII" + "I" * 24 + "RRRR")
r("(4E10.4,A5,F5.3,3E10.4)", "       0.0     1.E10       1.0     1.E09wdata   51.E-5    1.0          ", "RRRRA5RRRR")
r("(5X,I3,T2,I2)", "12345678", "II")
r("(2PF10.4)", "      1234", "R")
r("(2PF10.4)", "   12.34E0", "R")
r("(BZ,I5)", " 4 2 ", "I")
r("(F20.13)", "  0.3333333333333333", "R")
r("(E20.13)", " 0.1000000000000E+01", "R")
r("(3E10.4)", "1.0       2.0", "RRR")
r("(E10.4)", "      .E0 ", "R")
r("(I5)", "  1a ", "I")
r("(F10.2)", "  1.0.0   ", "R")
r("(2I3)", " 1", "II")

# Free-form writes: lists of values written with WRITE(*,*).
LISTS = []


def lw(*values):
    LISTS.append(list(values))


lw()
lw("     ----------- QUARVENTIS V4.13omp  -------")
lw("abc", 5, 1.0)
lw(5, "abc", "def", -3)
lw(1.0, 1e-300, 1.23456789e10, -0.5, 0.0, 1e100)
lw(1e16, 1e17, 0.05, 0.1, 1e-5, -1e17, 123456789012345678.0, 0.099999999999999999)
lw("tx=", 25.5, "in eos from X", 1.0e5, 0.1, 10.5, 30.0, " at n=", 17, 105.0)
lw("failed in sat")
lw(" Tx=", 400.25, " PSATW=", 2.2e7)
lw(-7, 0, 9223372036854775807)
lw(3.0e-8, 2.5, 1.0 / 3.0)

# Free-form reads: (record, kinds) read with READ(10,*).
LISTS_IN = []


def lr(record, kinds):
    LISTS_IN.append((record, kinds))


lr("1 2 3 4", "IIII")
lr("1,2,,4", "IIII")
lr("  5 , 6", "II")
lr("3*7 8", "IIII")
lr("1.5 2.5e3 -.5 4", "RRRR")
lr("1 2 / 9", "III")
lr("'abc de' xyz", "AA")
lr("ab,cd", "AA")
lr("2*", "II")
lr("1.0d2 1e-5", "RR")



def fortran_value(v):
    if isinstance(v, bool):
        raise ValueError
    if isinstance(v, int):
        return f"{v}_8"
    if isinstance(v, float):
        t = repr(v)
        if "e" in t:
            m, e = t.split("e")
            if "." not in m:
                m += ".0"
            return f"{m}d{e}"
        return t + "d0"
    return "'" + v.replace("'", "''") + "'"


def fstring(s):
    return '"' + s.replace('"', '""') + '"'


def rc_layout(layout):
    assert layout.startswith("(")
    return "(RC," + layout[1:] if layout != "()" else layout


def build_program():
    out = ["program oracle", "implicit none", "integer(8) :: iv(40)", "real(8) :: rv(40)",
           "character(len=5) :: a5", "character(len=5) :: t5(10)", "character(len=200) :: rec", "integer :: ios"]
    out.append("a5 = ' '")
    for layout, values in WRITES:
        args = ", ".join(fortran_value(v) for v in values)
        fmt = fstring(rc_layout(layout))
        out.append(f"write(*,{fmt}) {args}" if args else f"write(*,{fmt})")
        out.append("write(*,'(A)') '@@END'")
    for values in LISTS:
        args = ", ".join(fortran_value(v) for v in values)
        out.append(f"write(*,*) {args}" if args else "write(*,*)")
        out.append("write(*,'(A)') '@@END'")
    for record, kinds in LISTS_IN:
        items = []
        ni = nr = na = 0
        prints = []
        for kch in kinds:
            if kch == "I":
                ni += 1; items.append(f"iv({ni})"); prints.append(f"write(*,'(I0)') iv({ni})")
            elif kch == "R":
                nr += 1; items.append(f"rv({nr})"); prints.append(f"write(*,'(ES25.17E3)') rv({nr})")
            else:
                na += 1; items.append(f"t5({na})"); prints.append(f"write(*,'(A)') '[' // t5({na}) // ']'")
        out.append("iv = -1; rv = -1; t5 = '?'")
        out.append("open(10, file='oracle_record.txt', status='replace')")
        out.append(f"write(10,'(A)') {fstring(record)}")
        out.append("close(10)")
        out.append("open(10, file='oracle_record.txt', status='old')")
        out.append(f"read(10, *, iostat=ios) {', '.join(items)}")
        out.append("close(10, status='delete')")
        out.append("if (ios /= 0) then")
        out.append("write(*,'(A)') 'ERROR'")
        out.append("else")
        out.extend(prints)
        out.append("end if")
        out.append("write(*,'(A)') '@@END'")
    for layout, record, kinds in READS:
        items = []
        ni = nr = 0
        k = 0
        order = []
        while k < len(kinds):
            if kinds[k] == "I":
                ni += 1; items.append(f"iv({ni})"); order.append(("I", ni)); k += 1
            elif kinds[k] == "R":
                nr += 1; items.append(f"rv({nr})"); order.append(("R", nr)); k += 1
            else:
                items.append("a5"); order.append(("A", 0)); k += 2
        out.append("iv = 0; rv = 0; a5 = ' '")
        out.append(f"rec = {fstring(record)}")
        out.append("open(10, file='oracle_record.txt', status='replace')")
        out.append("write(10,'(A)') trim(rec)")
        out.append("close(10)")
        out.append("open(10, file='oracle_record.txt', status='old')")
        out.append(f"read(10, {fstring(layout)}, iostat=ios) {', '.join(items)}")
        out.append("close(10, status='delete')")
        prints = []
        for kind, idx in order:
            if kind == "I":
                prints.append(f"write(*,'(I0)') iv({idx})")
            elif kind == "R":
                prints.append(f"write(*,'(ES25.17E3)') rv({idx})")
            else:
                prints.append("write(*,'(A)') '[' // a5 // ']'")
        out.append("if (ios /= 0) then")
        out.append("write(*,'(A)') 'ERROR'")
        out.append("else")
        out.extend(prints)
        out.append("end if")
        out.append("write(*,'(A)') '@@END'")
    out.append("end program oracle")
    return "\n".join(out) + "\n"



# ---- Listings of whole runs -------------------------------------------------------------
# A block is a list of statements: ("w", layout, values) a formatted write, ("l", values) a
# free-form write, ("v", layout, values) a version record as the version summary shows it
# (written to the version file, read back with (26A5) into blank fields, written with (26A5)).
FF = "\f"
LISTINGS = []


def block(name, *statements):
    LISTINGS.append((name, list(statements)))


VERSION9 = "V4.13omp "
VDATE = "Jan 10, 2022"
# The title record as the program holds it: an 80-character variable.
TITLE = "Basic example: a column of five grid blocks with two rock domains".ljust(80)
# The number of processors differs from machine to machine: the test puts it in.
PROCS = 999


def banner(threads):
    return [("l", ["     ----------- QUARVENTIS V4.13omp " + " -------"]),
            ("w", "(A27,I2)", ["                       EOS ", 14]),
            ("l", ["          Ostervane   "]),
            ("l", ["                   Jan 10, 2022"]),
            ("w", "()", []),
            ("l", ["    ***** OpenMP Parallel Code Settings **** "]),
            ("w", "(A46,I3)", ["    *** maximum number of threads allotted  = ", threads]),
            ("w", "(A46,I3)", ["    *** maximum number of threads available = ", PROCS])]


block("console_head", ("w", "()", []), *banner(3), ("w", "()", []),
      ("l", ["   --> reading multiphase flow input (flow.inp)"]))
block("listing_head", ("w", "()", []), *banner(3), ("w", "(' ')", []))
block("program",
      ("w", "(20X,'QUARVENTIS ',A9,' IS A PROGRAM FOR NONISOTHERMAL',' MULTIPHASE MULTICOMPONENT REACTIVE TRANSPORT IN PERMEABLE ',/,17X,' MEDIA, DEVELOPED AT OSTERVANE.')", [VERSION9]),
      ("w", "(/,26X,80('*'),/,26X,19('*'),41X,20('*'),/,26X,19('*'),'   QUARVENTIS ',A9,' ',A12,'  ',20('*'),/,26X,19('*'),'          MERVO Solver Package           ',20('*'),/,26X,19('*'),41X,20('*'),/,26X,80('*'),/)", [VERSION9, VDATE]))
block("limits",
      ("w", "(/,/,' PARAMETERS FOR FLEXIBLE DIMENSIONING OF MAJOR ARRAYS ','(MAIN PROGRAM) ARE AS FOLLOWS',/,/,' MNEL =',I7,'   MNCON =',I7,'   MNEQ =',I3,'   MNK =',I3,'   MNPH =',I3,'   MNB =',I3,'   MNOGN =',I5,'   MGTAB =',I7,/,' ',131('='))",
       [55000, 165000, 4, 3, 3, 12, 2000, 1400000]),
      ("w", "(/,' MAXIMUM NUMBER OF VOLUME ELEMENTS (GRID BLOCKS):',12X,'MNEL  =',I9,/,' MAXIMUM NUMBER OF CONNECTIONS (INTERFACES):',17X,'MNCON =',I9,/,' MAXIMUM LENGTH OF PRIMARY VARIABLE ARRAYS:',18X,'MPRIM =',I9,/,' MAXIMUM NUMBER OF GENERATION ITEMS (SINKS/SOURCES):',9X,'MNOGN =',I9)",
       [55000, 165000, 220000, 2000]),
      ("w", "(' MAXIMUM NUMBER OF TABULAR (TIME-DEPENDENT) GENERATION DATA',': MGTAB =',I9,/,' LENGTH OF SECONDARY PARAMETER ARRAY:',24X,'MSEC  =',I10,/,' MAXIMUM NUMBER OF JACOBIAN MATRIX ELEMENTS:',17X,'MNZ   =',I10,/,/,' LARGE LINEAR EQUATION ARRAYS: LENGTH OF IRN IS',14X,'LIRN  =',I10,/,'                               LENGTH OF ICN AND CO IS',7X,'LICN  =',I10,/,/,' ',131('='))",
       [1400000, 12925000, 6160000, 6160000, 6160000]),
      ("w", "(/,' array dimensioning is made according to the needs of',' the conjugate gradient solvers',/,' when using LUBAND, only a smaller-size problem can be',' accommodated',/,' restriction with MA28 is: ','{number of elements} + 2 * {number of connections} < {MNEL',' + 2* MNCON}/4',/,/,' ',131('='))", []))

AUX = ["VERS", "MESH", "INCON", "GENER", "FIXPT", "SAVE", "LINEQ", "TABLE"]
EXISTS = {"VERS": " FILE *VERS*  EXISTS --- OPEN AS AN OLD FILE", "MESH": " FILE *MESH*  EXISTS --- OPEN AS AN OLD FILE",
          "INCON": " FILE *INCON* EXISTS --- OPEN AS AN OLD FILE", "GENER": " FILE *GENER* EXISTS --- OPEN AS AN OLD FILE",
          "FIXPT": " FILE *FIXPT* EXISTS --- OPEN AS AN OLD FILE", "SAVE": " FILE *SAVE*  EXISTS --- OPEN AS AN OLD FILE",
          "LINEQ": " FILE *LINEQ* EXISTS --- OPEN AS AN OLD FILE", "TABLE": " FILE *TABLE* EXISTS --- OPEN AS AN OLD FILE"}
MISSING = {n: " FILE *" + n + "* DOES NOT EXIST --- OPEN AS A NEW FILE" for n in AUX}
block("disk_new", ("w", "(/,/,' SUMMARY OF DISK FILES',/)", []), *[("w", "(A)", [MISSING[n]]) for n in AUX])
block("disk_old", ("w", "(/,/,' SUMMARY OF DISK FILES',/)", []), *[("w", "(A)", [EXISTS[n]]) for n in AUX])
block("title", ("w", "(/,1X,131('='),/,/,5X,'PROBLEM TITLE:  ',A80,/,/)", [TITLE]))

FLOP_BOX = "(/,24X,84('*'),/,24X,'*',23X,'EVALUATE FLOATING POINT',' ARITHMETIC',25X,'*',/,24X,84('*'),/,24X,'*',82X,'*',/,24X,'*',' FLOATING POINT PROCESSOR HAS APPROXIMATELY',I3,' SIGNIFICANT DIGITS',17X,'*',/,24X,'*',82X,'*',/,24X,'*',' DEFAULT VALUE OF INCREMENT FACTOR FOR NUMERICAL DERIVATIVES',' IS DFAC = ',E10.4,' *')"
FLOP_END = "(24X,'*',82X,'*',/,24X,84('*'),/)"
block("flop_default", ("w", FLOP_BOX, [15, 2.0 ** -26]),
      ("w", "(24X,'* DEFAULT VALUE FOR DFAC WILL BE USED',46X,'*')", []), ("w", FLOP_END, []))
block("flop_user", ("w", FLOP_BOX, [15, 2.0 ** -26]),
      ("w", "(24X,'*',' USER-SPECIFIED VALUE DFAC = ',E10.4,' WILL BE USED',30X,'*')", [1.234e-7]), ("w", FLOP_END, []))
block("mesh", ("w", "(/,' MESH HAS',I7,' ELEMENTS (',I7,' ACTIVE) AND',I7,' CONNECTIONS (INTERFACES)',' BETWEEN THEM',/,' GENER HAS',I6,' SINKS/SOURCES')", [5, 5, 4, 0]))
block("input_time", ("w", "(/,/,' END OF FENRO2 INPUT JOB --- ELAPSED TIME = ',F8.4,' SECONDS',/)", [0.0]))

OPTION_RECORDS = [
    ("(' ','  MOP(1)  =',I2,' *** ALLOWS TO GENERATE A SHORT PRINTOUT FOR',' EACH NEWTON-RAPHSON ITERATION',/,'           = 0, 1, OR 2: GENERATE 0, 1, OR 2 LINES OF PRINTOUT',/,/,12X,'MORE PRINTOUT IS GENERATED FOR MOP(I) > 0 IN THE FOLLOWING',' SUBROUTINES (THE LARGER MOP IS, THE MORE WILL BE PRINTED).',/)", [1]),
    ("(' ','  MOP(2)  =',I2,' *** CYCIT    ','   MOP(3) =',I2,' *** MULTI    ','   MOP(4) =',I2,' *** QU    ','   MOP(5) =',I2,' *** EOS    ','   MOP(6) =',I2,' *** LINEQ    ',/,'   MOP(8)  =',I2,' *** DISF (F2DM ONLY)',/)", [2, 3, 4, 5, 6, 8]),
    ("(' ','  MOP(7)  =',I2,' *** IF UNEQUAL ZERO, WILL GENERATE A PRINTOUT',' OF INPUT DATA',/)", [7]),
    ("(' ',8X,'   CALCULATIONAL CHOICES OFFERED BY MOP ARE AS FOLLOWS:',/,/,'   MOP(9)  =',I2,' *** CHOOSES FLUID COMPOSITION ON WITHDRAWAL',' (PRODUCTION).',/,'           = 0: ACCORDING TO RELATIVE MOBILITIES.',/,'           = 1: ACCORDING TO COMPOSITION IN PRODUCING ELEMENT.',/,/,'   MOP(10) =',I2,' *** CHOOSES INTERPOLATION FORMULA FOR DEPEN','DENCE OF THERMAL CONDUCTIVITY ON LIQUID SATURATION (SL).',/,'           = 0: K = KDRY + SQRT(SL)*(KWET-KDRY)',/,'           = 1: K = KDRY + SL*(KWET-KDRY)',/)", [9, 10]),
    ("(' ','  MOP(11) =',I2,' *** CHOOSES EVALUATION OF MOBILITY',' AND ABSOLUTE PERMEABILITY AT INTERFACES.',/,'           = 0: MOBILITIES ARE UPSTREAM WEIGHTED WITH WUP.',' (DEFAULT IS WUP = 1.0). PERMEABILITY IS UPSTREAM WEIGHTED.',/,'           = 1: MOBILITIES ARE AVERAGED BETWEEN',' ADJACENT ELEMENTS. PERMEABILITY IS UPSTREAM WEIGHTED.',/,'           = 2: MOBILITIES ARE UPSTREAM WEIGHTED WITH WUP.',' (DEFAULT IS WUP = 1.0). PERMEABILITY IS HARMONIC WEIGHTED.',/,'           = 3: MOBILITIES ARE AVERAGED BETWEEN',' ADJACENT ELEMENTS. PERMEABILITY IS HARMONIC WEIGHTED.',/,'           = 4: MOBILITY * PERMEABILITY PRODUCT IS HARMONIC',' WEIGHTED.',/)", [11]),
    ("('   MOP(12) =',I2,' *** CHOOSES PROCEDURE FOR INTERPOLATING ','GENERATION RATES FROM A TIME TABLE.',/,'           = 0: TRIPLE LINEAR INTERPOLATION.',/,'           = 1: \"STEP FUNCTION\" OPTION.',/,'           = 2: \"RIGOROUS STEP FUNCTION\" OPTION.',/,/,'   MOP(13) =',I2,' *** F2DM ONLY.  SPECIFIES ASSIGNMENT OF',' COMPONENTS OF BOUNDARY VELOCITY AND',' CONCENTRATION GRADIENT VECTORS.',/,'                   AFFECTS ONLY THE INTERPOLATED ',' COMPONENTS.  DIRECT COMPONENTS ARE USED WHERE AVAILABLE.',/,'           = 0: VELOCITY AND GRADIENT AT BOUNDARY ARE ZERO.',/,'           = 1: VELOCITY IS ZERO; GRADIENT AT BOUNDARY IS',' NEAREST-NEIGHBOR.',/,'           = 2: VELOCITY IS NEAREST NEIGHBOR; GRADIENT AT',' BOUNDARY IS ZERO.',/,'           = 3: VELOCITY AND GRADIENT AT BOUNDARY',' ARE NEAREST-NEIGHBOR.',/,/,'   MOP(14) =',I2,' *** SPECIFIES USE OF TEMPERATURE-DEPENDENT',' ROCK HEAT CAPACITY AND THERMAL CONDUCTIVITY',/,'           = 0: DO NOT USE TEMPERATURE-DEPENDENT ROCK HEAT',' CAPACITY AND THERMAL CONDUCTIVITY.',/,'           = 1: CALCULATE T-DEPENDENT HEAT CAPACITY.',/,'           = 2: CALCULATE T-DEPENDENT THERMAL CONDUCTIVITY',/,'           = 3: CALCULATE BOTH T-DEPENDENT Cp & k',/,/,'   MOP(15) =',I2,' *** ALLOWS TO SELECT A SEMI-ANALYTICAL HEAT',' EXCHANGE CALCULATION WITH CONFINING BEDS.',/,'           = 0: NO SEMI-ANALYTICAL HEAT EXCHANGE',/,'           > 0: SEMI-ANALYTICAL HEAT EXCHANGE ENGAGED (WHEN A',' SPECIAL SUBROUTINE MODULE *QLOSS* IS PRESENT)',/)", [12, 13, 14, 15]),
    ("(' ','  MOP(16) =',I2,' *** PERMITS TO CHOOSE TIME STEP SELECTION ','OPTION',/,'           = 0: USE TIME STEPS EXPLICITLY PROVIDED AS INPUT.',/,'           > 0: INCREASE TIME STEP BY AT LEAST A FACTOR 2, IF',' CONVERGENCE OCCURS IN .LE. MOP(16) ITERATIONS.',/,/,'   MOP(17) =',I2,' *** Wellbore Permeability Model',/,'           = 0: Wellbore Permeability Model Off',/,'           = 1: Wellbore Perm Model On (ISOX=5): Mean Wt',/,'           = 2: Wellbore Perm Model On (ISOX=5): Geom Mean Wt',/,/,'   MOP(18) =',I2,' *** ALLOWS TO SELECT HANDLING OF INTERFACE ','DENSITY.',/,'           = 0: PERFORM UPSTREAM WEIGHTING FOR INTERFACE DENSITY.',/,'           > 0: COMPUTE INTERFACE DENSITY AS AVERAGE OF',' THE TWO GRID BLOCK DENSITIES.',/,'                HOWEVER, WHEN ONE OF THE TWO PHASE SATURATIONS',' IS ZERO, DO UPSTREAM WEIGHTING.',/)", [16, 17, 18]),
    ("('   MOP(19) =',I2,' *** is used in some EOS-modules for',' selecting different options',/,/,'   MOP(20) =',I2,' *** is used in some EOS-modules for',' selecting different options',/,/,'   MOP(21) =',I2,' *** PERMITS TO SELECT LINEAR',' EQUATION SOLVER',/,'           = 0: DEFAULTS TO MOP(21) = 3',/,'           = 1: DEFAULTS TO MOP(21) = 3',/,'           = 2: SUBROUTINE DSLUBC: BI-CONJUGATE GRADIENT',' SOLVER; PRECONDITIONER: INCOMPLETE LU FACTORIZATION',/,'           = 3: SUBROUTINE DSLUCS: BI-CONJUGATE GRADIENT',' SOLVER - LANCZOS TYPE; PRECONDITIONER: INCOMPLETE LU',' FACTORIZATION',/,'           = 4: SUBROUTINE DSLUGM: GENERALIZED MINIMUM',' RESIDUAL CONJUGATE GRADIENTS; PRECONDITIONER: INCOMPLETE LU',' FACTORIZATION',/,'           = 5: SUBROUTINE DLUSTB: Stabilized bi-conjugate',' gradient solver; PRECONDITIONER: INCOMPLETE LU',' FACTORIZATION',/,'           = 6: SUBROUTINE LUBAND: Direct solver using',' LU decomposition',/,/)", [19, 20, 21]),
    ("('   MOP(22) =',I2,' *** F2DM ONLY.  SPECIFIES METHOD OF',' SUMMATION OF DUPLICATE ELEMENTS IN THE JACOBIAN. ***',/,'           = 0: USE SUMDUP2.',/,'           = 1: USE SUMDUP.',/,'           = 2:                                        ',/,/,'   MOP(23) =',I2,' *** F2DM ONLY.  HANDLES EFFECTS OF',' NON-CONNECTED NEIGHBOR GRID BLOCKS ON DISPERSIVE FLUX IN ',' DISF. ***',/,'           = 0: INCLUDE INFLUENCE OF NEIGHBOR GRID BLOCKS.','  (MORE ACCURATE JACOBIAN, SLOWER LINEAR EQUATION SOLUTION).',/,'           = 1: NEGLECT INFLUENCE OF NEIGHBOR GRID BLOCKS.','  (LESS ACCURATE JACOBIAN, FASTER LINEAR EQUATION SOLUTION).',/,/)", [22, 23]),
    ("('   MOP(24) =',I2,' *** PERMITS TO SELECT HANDLING OF',' MULTIPHASE DIFFUSIVE FLUXES AT INTERFACES',/,'           = 0: HARMONIC WEIGHTING OF FULLY-COUPLED EFFECTIVE ','MULTIPHASE DIFFUSIVITY',/,'           = 1: SEPARATE HARMONIC WEIGHTING OF GAS AND LIQUID ','PHASE DIFFUSIVITIES.',/,/,' ',131('*'))", [24]),
]
# The options of the basic case: all 0 but the solver, set to 5 by the input.
MOP = {m: 0 for m in range(1, 25)}
MOP[21] = 5
block("options",
      ("w", "(A1,/,' ',131('*'))", [FF]),
      ("w", "(' *          ARRAY *MOP*',' ALLOWS TO GENERATE MORE PRINTOUT IN VARIOUS SUBROUTINES, AND',' TO MAKE SOME CALCULATIONAL CHOICES.           *')", []),
      ("w", "(' ',131('*'),/)", []),
      *[("w", lay, [MOP[m] for m in mops]) for lay, mops in OPTION_RECORDS])
SUMMARY_HEAD = ("w", "(A1,/,' ',131('*'),/,' *',120X,'*',/,' *',49X,'SUMMARY OF PROGRAM UNITS',' USED',51X,'*',/,' *',120X,'*',/,' ',131('*'),/,/,'       UNIT    VERSION     DATE                 COMMENTS',/,1X,131('_'),/)", [FF])
block("units",
      SUMMARY_HEAD,
      ("v", "(6X,'IO       1.0      15 APRIL     1991',6X,'OPEN',' FILES *VERS*, *MESH*, *INCON*, *GENER*, *SAVE*, *LINEQ*,',' AND *TABLE*')", []),
      ("v", "('      QUARVENTIS ',A9,' ',A12,6X,' MAIN PROGRAM')", [VERSION9, VDATE]),
      ("v", "(6X,'FLOP     2.0      12 FEB       2012',6X,'CALCULATE NUMBER OF SIGNIFICANT DIGITS FOR FLOATING POINT',' ARITHMETIC')", []))
END_RULE = ("w", "(/,/,1X,131('*'))", [])
TIMES = ("w", "(/,'    END OF QUARVENTIS ',A9,' SIMULATION',/,/,'    ELAPSED TIME = ',F10.3,' SEC   CALCULATION TIME = ',F10.3,' SEC   DATA INPUT TIME = ',F9.3,' SEC',/,A1)", [VERSION9, 0.0, 0.0, 0.0, FF])
block("times", END_RULE, TIMES)
block("console_times", TIMES)
# A run without the version summary ends with the time loop's final SAVE, then the timing lines.
SAVE_MSG = ("w", "(/,' WRITE FILE *SAVE* AFTER',I7,' TIME STEPS  ---  THE',' TIME IS ',ES12.6,' SECONDS',/)", [20, 2.0e4])
block("save_then_times", SAVE_MSG, END_RULE, TIMES)

# The input echo of the basic case (MOP(7) = 1).
RULE = ("w", "(5X,117('*'))", [])
block("echo_head", ("w", "(A1,/,'     FENRO2 INPUT DATA',/)", [FF]), ("w", "(5X,'PROBLEM TITLE: ',A80,/)", [TITLE]))
block("echo_rock",
      ("w", "(/,5X,'ROCK PROPERTIES',/)", []),
      ("w", "(5X,'DOMAIN     MAT        DENSITY        POROSITY     CONDUCTIVITY     HEAT CAP       COMPR          EXPAN')", []),
      ("w", "(5X,I4,6X,A5,6(5X,E10.4),/)", [1, "SAND1", 2600.0, 0.3, 2.51, 920.0, 4.5e-10, 0.0]))
block("echo_last_element", ("w", "(14X,A5,8X,I5,10X,E10.4)", ["A11 5", 2, 10.0]), RULE)
block("echo_last_connection", ("w", "(5X,2(10X,A5),9X,I5,6X,4(5X,E10.4))", ["A11 4", "A11 5", 3, 5.0, 20.0, 1.0, 1.0]))
block("echo_first_incon", ("w", "(5X,10X,A5,5(5X,E10.4))", ["A11 1", 0.3, 1.0e7, 0.1, 0.0, 45.0]))
block("echo_end", RULE, ("w", "(/,5X,'END OF INPUT DATA',/)", []), RULE, RULE)


def listing_value(v):
    if v == FF:
        return "achar(12)"
    return fortran_value(v)


def build_listing_program():
    out = ["program listing", "implicit none", "character(len=5) :: f26(26)", "integer :: ios"]
    for name, statements in LISTINGS:
        for st in statements:
            if st[0] == "l":
                out.append("write(*,*) " + ", ".join(listing_value(v) for v in st[1]))
                continue
            kind, layout, values = st
            args = ", ".join(listing_value(v) for v in values)
            fmt = fstring(rc_layout(layout) if layout != "()" else layout)
            unit = "*" if kind == "w" else "11"
            if kind == "v":
                out.append("open(11, file='oracle_vers.txt', status='replace')")
            out.append(f"write({unit},{fmt}) {args}" if args else f"write({unit},{fmt})")
            if kind == "v":
                out += ["endfile(11)", "rewind(11)", "do", "f26 = ' '", "read(11,'(26A5)',iostat=ios) f26",
                        "if (ios /= 0) exit", "write(*,'(26A5)') f26", "end do", "close(11, status='delete')"]
        out.append("write(*,'(A)') '@@END'")
    out.append("end program listing")
    return "\n".join(out) + "\n"


def run_fortran(src, name):
    with tempfile.TemporaryDirectory() as tmp:
        f90 = os.path.join(tmp, name + ".f90")
        exe = os.path.join(tmp, name)
        with open(f90, "w") as f:
            f.write(src)
        subprocess.run(["gfortran", "-ffree-line-length-none", "-fno-range-check", f90, "-o", exe], check=True)
        res = subprocess.run([exe], check=True, capture_output=True, cwd=tmp)
    blocks = res.stdout.decode("latin-1").split("@@END\n")
    return blocks[:-1]


def write_listings():
    blocks = run_fortran(build_listing_program(), "listing")
    assert len(blocks) == len(LISTINGS)
    os.makedirs(CASES, exist_ok=True)
    with open(os.path.join(CASES, "main_listing.txt"), "w", encoding="latin-1", newline="\n") as f:
        f.write("# Generated by tools/fmt_oracle.py from gfortran output (RC rounding). Do not edit.\n")
        for (name, _), text in zip(LISTINGS, blocks):
            f.write("@block " + name + "\n" + text + "@end\n")
    print(f"{len(LISTINGS)} listing blocks")


def main():
    src = build_program()
    with tempfile.TemporaryDirectory() as tmp:
        f90 = os.path.join(tmp, "oracle.f90")
        exe = os.path.join(tmp, "oracle")
        with open(f90, "w") as f:
            f.write(src)
        subprocess.run(["gfortran", "-ffree-line-length-none", "-fno-range-check", f90, "-o", exe], check=True)
        res = subprocess.run([exe], check=True, capture_output=True, cwd=tmp)
    blocks = res.stdout.decode("latin-1").split("@@END\n")
    blocks = blocks[:-1]
    assert len(blocks) == len(WRITES) + len(LISTS) + len(LISTS_IN) + len(READS)
    os.makedirs(DATA, exist_ok=True)
    with open(os.path.join(DATA, "fmt_write_cases.txt"), "w", encoding="latin-1", newline="\n") as f:
        f.write("# Generated by tools/fmt_oracle.py from gfortran output (RC rounding). Do not edit.\n")
        for (layout, values), text in zip(WRITES, blocks):
            f.write("@layout " + layout + "\n")
            for v in values:
                if isinstance(v, int):
                    f.write(f"@int {v}\n")
                elif isinstance(v, float):
                    f.write(f"@real {v!r}\n")
                else:
                    f.write("@text " + v.replace("\f", "\\f") + "|\n")
            f.write("@expect\n" + text + "@end\n")
    with open(os.path.join(DATA, "fmt_read_cases.txt"), "w", encoding="latin-1", newline="\n") as f:
        f.write("# Generated by tools/fmt_oracle.py from gfortran output. Do not edit.\n")
        for (layout, record, kinds), text in zip(READS, blocks[len(WRITES) + len(LISTS) + len(LISTS_IN):]):
            f.write("@layout " + layout + "\n@record " + record + "|\n@kinds " + kinds + "\n")
            f.write("@expect\n" + text + "@end\n")
    lists = blocks[len(WRITES):len(WRITES) + len(LISTS)]
    with open(os.path.join(DATA, "list_write_cases.txt"), "w", encoding="latin-1", newline="\n") as f:
        f.write("# Generated by tools/fmt_oracle.py from gfortran output. Do not edit.\n")
        for values, text in zip(LISTS, lists):
            f.write("@list\n")
            for v in values:
                if isinstance(v, int):
                    f.write(f"@int {v}\n")
                elif isinstance(v, float):
                    f.write(f"@real {v!r}\n")
                else:
                    f.write("@text " + v + "|\n")
            f.write("@expect\n" + text + "@end\n")
    lin = blocks[len(WRITES) + len(LISTS):len(WRITES) + len(LISTS) + len(LISTS_IN)]
    with open(os.path.join(DATA, "list_read_cases.txt"), "w", encoding="latin-1", newline="\n") as f:
        f.write("# Generated by tools/fmt_oracle.py from gfortran output. Do not edit.\n")
        for (record, kinds), text in zip(LISTS_IN, lin):
            f.write("@record " + record + "|\n@kinds " + kinds + "\n@expect\n" + text + "@end\n")
    print(f"{len(WRITES)} write cases, {len(READS)} read cases, {len(LISTS)} + {len(LISTS_IN)} free-form cases")
    write_listings()


if __name__ == "__main__":
    sys.exit(main())
