#!/usr/bin/env python3
"""Expected texts of the fluid-property module's listings, printed by gfortran itself.

Each case below is a layout of the module as the system prints it, with sample values; the
layouts are typed here from the system's description, independently of the C++ sources. The
cases become a Fortran program, compiled with gfortran and run, and what it writes becomes
tests/props/data/eos_layouts.txt. The tests render the module's own layout constant of the
same name with the same values and compare byte for byte.

The tests do not need gfortran: only this generator does. Run it again after adding cases:
    python3 tools/props/eos_layouts_oracle.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from fmt_oracle import fortran_value  # noqa: E402
OUT = os.path.join(HERE, "..", "..", "tests", "props", "data", "eos_layouts.txt")

CASES = []


def c(name, layout, *values):
    CASES.append((name, layout, list(values)))


c("FMT_TRACE", "(/,' %%%%%%%%%% E O S %%%%%%%%%% E O S %%%%%%%%%%','  [KCYC,ITER] = [',I7,',',I3,']',/)", 12, 3)
c("FMT_HEAD_1", "(A1,/,' ',131('*'),/,' *',32X,'TARNIK: EQUATION',' OF STATE FOR MIXTURES OF WATER/SODIUM CHLORIDE/CO2',32X,'*',/,' ',131('*'))", "\f")
c("FMT_HEAD_2", "(/,'    OPTIONS SELECTED ARE: (NK,NEQ,NPH,NB) = (',3(I1,','),I2,')',/)", 3, 4, 3, 6)
c("FMT_HEAD_3", "(26X,'NK  = ',I2,'   - NUMBER OF FLUID COMPONENTS',/,26X,'NEQ = ',I2,'   - NUMBER OF EQUATIONS PER GRID BLOCK',/,26X,'NPH = ',I2,'   - NUMBER OF PHASES THAT CAN BE PRESENT',/,26X,'NB  = ',I2,'   - NUMBER OF SECONDARY PARAMETERS (OTHER THAN',' COMPONENT MASS FRACTIONS)',/,/,19X,'FOR NB = 6, DIFFUSION IS \"OFF\", FOR ','NB = 8, DIFFUSION IS \"ON\"',/)", 3, 3, 3, 8)
c("FMT_HEAD_4", "(/,'    AVAILABLE OPTIONS: (NK,NEQ,NPH,NB)=','(3,4,3,6 OR 8) -WATER, NACL, CO2; NON-ISOTHERMAL;     ',' VAR. (P, XS OR SS+10, X3 OR SG+10, T)',/,39X,'(3,3,3,6 OR 8) -WATER, NACL, CO2; ISOTHERMAL;         ',' VAR. (P, XS OR SS+10, X3 OR SG+10, T)',/,/,4X,'DEFAULT OPTIONS ARE (3,4,3,6) - NON-ISOTHERMAL, DIFFUSION \"OFF\"')")
c("FMT_HEAD_5", "(/,' ',131('*'),/)")
c("FMT_HEAD_6", "(/,' THE PRIMARY VARIABLES ARE',/,'  P   - PRESSURE',/,'  XSM - SALT MASS FRACTION IN TWO-COMPONENT H2O-NaCl (XS)  OR',' SOLID SATURATION  (SS+10.)',/,'  X3  - CO2 MASS FRACTION  OR  SG+10. - GAS PHASE SATURATION',' + 10.',/,'  T   - TEMPERATURE')")
c("FMT_HEAD_7", "(/,' ',30('*'),40X,57('*'),/,' *         COMPONENTS         *',39X,' *   FLUID PHASE CONDITION        PRIMARY VARIABLES      *',/,' ',30('*'),40X,57('*'),/,' *',28X,'*',40X,'*',55X,'*',/,' *       # 1  -  WATER        *',39X,' *   SINGLE-PHASE GAS           P,     XSM,      X3,   T *',/,' *',28X,'*',40X,'*',55X,'*')")
c("FMT_HEAD_8", "(' *       # 2  -  NACL         *',39X,' *   SINGLE-PHASE AQUEOUS       P,     XSM,      X3,   T *',/,' *',28X,'*',40X,'*',55X,'*',/,' *       # 3  -  CO2          *',39X,' *   TWO-PHASE                  P,     XSM,  SG+10.,   T *',/,' *',28X,'*',40X,'*',55X,'*',/,' *       # 4  -  HEAT         *',39X,' ',57('*'),/,' *',28X,'*')")
c("FMT_HEAD_9", "(' ',30('*'),/)")
c("FMT_IE_HEAD", "(' ',131('*'),/,' *',27X,'ARRAY *IE* ',' ALLOWS TO MAKE CHOICES AMONG DIFFERENT EOS OPTIONS',40X,'*',/,' ',131('*'),/)")
c("FMT_IE_END", "(/,' ',131('*'),/)")
c("FMT_BAD_XS", "(' erroneous initial conditions at element *',A5,'* --- salt mass fraction xs = ',E20.13)", "A11 1", 1.25)
c("FMT_BAD_SUM", "(' INPUT PRIMARY VARIABLES SPECIFIED AT ELEMENT *',A5,'* ARE NOT CONSISTENT:',/,' THE SUM OF SOLID AND GAS SATURA','TION = ',E20.13,' EXCEEDS 1.',/)", "B 2", 1.0000001)
c("FMT_BAD_GAS_SALT", "(' SPECIFICATION OF SALT MASS FRACTION XSM = ',ES12.5,' AT ELEMENT ','*',A5,'* IS ERRONEOUS: THE ELEMENT IS IN GAS CONDITIONS')", 0.1, "GAS99")
c("FMT_CONV_FIRST", "(/,' Found non-standard primary variables and ','performed conversion to internal useage',/,' List converted',' variables for first ten occurrences',/,/,' ELEMENT *',A5,'*  --- ',4(1X,ES20.13))", "A11 1", 1.0e7, 0.05522, 10.3, 45.0)
c("FMT_CONV_NEXT", "(' ELEMENT *',A5,'*  --- ',4(1X,ES20.13))", "ZZ  9", 2.5e6, 10.00000000001, 0.0, 3.5)
c("FMT_CONV_TOTAL", "(/,' A total of',I4,' elements were converted')", 1)
c("FMT_CHECK_PV", "(/,' CHECK PRIMARY VARIABLE GIVEN IN INPUT',/)")
c("FMT_ERR_INIT", "(' }}}}}}}}}}} ERRONEOUS DATA INITIALIZATION }}}}}}}}}}',11X,'STOP EXECUTION----------')")
c("FMT_PV_HEAD", "(/,' PRIMARY VARIABLES',/)")
c("FMT_PV_ELEM", "(' AT ELEMENT *',A5,'* --- ',1(7(2X,ES12.5)))", "E001 ", 1.0e7, 0.1, 10.5, 45.0)
c("FMT_EXCESS_SALT", "(' >>>>EXCESSIVE NACL MASS FRACTION INCREASE :','  XX(2)=',ES12.5,' =======PRECIPITATION STARTS AT ELEMENT *',A5,'*')", 10.09, "E001 ")
c("FMT_LIQ_EVOLVES", "(' $$$$$$$$ LIQUID PHASE EVOLVES AT ELEMENT *',A5,'*  $$$$$    X3 = ',ES12.5,'  Y2M = ',ES12.5)", "E002 ", 0.99, 0.998)
c("FMT_GAS_EVOLVES", "(' $$$$$$$$$$$ GAS PHASE EVOLVES AT ELEMENT *',A5,'*  $$$$$',3X,' X3 = ',ES12.5,'   XCO2aq = ',ES12.5,' PX = ',ES12.5,' PA')", "E003 ", 0.06, 0.0512, 1.0e7)
c("FMT_GAS_GOES", "(' $$$$$$$$ GAS PHASE DISAPPEARS AT ELEMENT *',A5,'*  $$$$$    SG = ',ES12.5)", "E004 ", -0.0005)
c("FMT_LIQ_GOES", "(' $$$$$ LIQUID PHASE DISAPPEARS AT ELEMENT *',A5,'*  $$$$$    SG = ',ES12.5)", "E005 ", 1.0)
c("FMT_PRECIP", "(' ======== PRECIPITATION STARTS AT (gas) ELEMENT *',A5,'*',2X,'=====    XS = ',ES12.5,'      XEQ = ',ES12.5)", "E006 ", 0.3, 0.265)
c("FMT_DISSOLVE", "(' ====== SOLID PHASE DISAPPEARS AT (gas) ELEMENT *',A5,'*',2X,'=====    XS = ',ES12.5,'      XEQ = ',ES12.5)", "E007 ", 0.0, 0.265)
c("FMT_CANNOT", "(' +++++++++   CANNOT FIND PARAMETERS AT ELEMENT *',A5,'*          XX(M) =',4(1X,ES12.5))", "E008 ", 5.0e7, 0.0, 0.01, 20.0)
c("FMT_SATB_FAIL", "(3(A6,ES14.7))", "P= ", 1.0e5, " Tx= ", 25.0, " PSAT= ", 3169.9)
c("FMT_DUMP_HEAD", "(/,' SECONDARY PARAMETERS')")
c("FMT_DUMP_ELEM", "(/,' ELEMENT *',A5,'* ... MASS FRACTIONS: salt in two-component system water-salt is',ES12.5,';',10X,' CO2 in fluid is',ES12.5,/,1(10(1X,ES12.5)))",
  "E009 ", 0.1, 0.05, *[0.5 + k for k in range(12)])
c("FMT_DUMP_SET", "(/,1(10(1X,ES12.5)))", *[-1.5e-3 * k for k in range(11)])
c("RELP_VERSION", "(6X,'RELP     1.11      30 November   2015',6X,'LIQUID AND GAS PHASE RELATIVE PERMEABILITIES AS FUNCTIONS',' OF SATURATION',/,47X,'for IRP=7, use Corey-krg when RP(4).ne.0, with Sgr',' = RP(4)')")
c("PCAP_VERSION", "(6X,'PCAP     1.1      14 April     2009',6X,'CAPILLARY PRESSURE AS FUNCTION OF SATURATION')")
c("SIGMA_VERSION", "(6X,'SIGMA    1.0      19 OCTOBER   1990',6X,'SURFACE TENSION OF WATER AS FUNCTION OF TEMPERATURE')")


def value(v):
    """A value as Fortran source: the oracle's own form, the form feed as char(12)."""
    return "char(12)" if v == "\f" else fortran_value(v)


def main():
    lines = ["program oracle", "implicit none"]
    for _, layout, values in CASES:
        fmt = '"(RC,' + layout[1:].replace('"', '""') + '"'
        args = ", ".join(value(v) for v in values)
        lines.append(f"write(*,{fmt}) {args}" if args else f"write(*,{fmt})")
        lines.append("write(*,'(A)') '@@END'")
    lines.append("end program oracle")
    with tempfile.TemporaryDirectory() as tmp:
        f90 = os.path.join(tmp, "oracle.f90")
        exe = os.path.join(tmp, "oracle")
        with open(f90, "w") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run(["gfortran", "-ffree-line-length-none", f90, "-o", exe], check=True)
        res = subprocess.run([exe], check=True, capture_output=True, cwd=tmp)
    blocks = res.stdout.decode("latin-1").split("@@END\n")[:-1]
    assert len(blocks) == len(CASES)
    with open(OUT, "w", encoding="latin-1", newline="\n") as f:
        f.write("# Generated by tools/props/eos_layouts_oracle.py from gfortran output (RC rounding). Do not edit.\n")
        for (name, _, values), text in zip(CASES, blocks):
            f.write("@name " + name + "\n")
            for v in values:
                if isinstance(v, int):
                    f.write(f"@int {v}\n")
                elif isinstance(v, float):
                    f.write(f"@real {v!r}\n")
                else:
                    f.write("@text " + v.replace("\f", "\\f") + "|\n")
            f.write("@expect\n" + text + "@end\n")
    print(f"{len(CASES)} layouts")


if __name__ == "__main__":
    sys.exit(main())
