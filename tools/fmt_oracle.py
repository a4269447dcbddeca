#!/usr/bin/env python3
"""Expected texts of the formatted-I/O tests, printed by the Fortran run-time library itself.

The table of cases below is turned into a Fortran program, compiled with gfortran and run;
what gfortran writes (and reads, from a file of one record) becomes tests/common/data/fmt_write_cases.txt and
fmt_read_cases.txt, which the engine's tests compare with byte for byte. Every write layout
is given the RC edit mode (ties rounded away from zero), the rounding the engine implements.

The tests do not need gfortran: only this generator does. Run it again after adding cases:
    python3 tools/fmt_oracle.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "common", "data")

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


if __name__ == "__main__":
    sys.exit(main())
