#!/usr/bin/env python3
"""Expected texts of the Pitzer, grid-database, echo and mineral-fraction tests, written by
gfortran's run-time library (through tools/fmt_oracle.py) from the layouts as this script
types them, never from the program's own constants.

Writes into tests/thermodb/data/:
  readpitz_section.dat  a Pitzer section (the input of the reader's echo test);
  pitzer_texts.txt      the expected blocks ("@block name" ... "@end"):
    readpitz_runlog     runlog.out of reading readpitz_section.dat for the system
                        h2o na+ k+ ca+2 cl- so4-2 co2(aq), MOPR(22) = MOPR(23) = 0;
    pitz_pairs_5041     the message of 71 cations with 71 anions;
    pt_warning          the warning of an item outside the grid;
    echotherm_native    chemical.out of the echo for the kernel's fixture system
                        (tests/chemistry/data/fixture.dat: h2o h+ ca+2 hco3- na+ cl-, the five
                        complexes selected, calcite, co2(g));
    echotherm_grid      the same system with the grid twin (ptgrid_fixture.dat);
    min_volf_out        min_volf.out of two blocks with 47 mineral fractions.
    python3 tools/oracles/pitzer_texts.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import fmt_oracle as fo  # noqa: E402

TOP = os.path.join(HERE, "..", "..")
DATA = os.path.join(TOP, "tests", "thermodb", "data")
SEP = "+" + "-" * 70

# ---- the Pitzer section of the reader's echo test -------------------------------------------

TEMPS = [0.01, 25.0, 60.0, 100.0, 150.0, 200.0, 250.0, 300.0]
APHI = 0.3915
CA = [("na+", "cl-", [0.0765, -777.2, 0.0, 0.0, 1e-5, 0.0], [0.2664, 0, 0, 0, 0, 0], [0] * 6,
       [0.00127, 0, 0, 0, 0, 0], 1),
      ("mg+2", "cl-", [0.35] + [0] * 5, [1.65] + [0] * 5, [0] * 6, [0.00651] + [0] * 5, None),  # no mg+2 in the run
      ("ca+2", "so4-2", [0.2] + [0] * 5, [3.1973] + [0] * 5, [-54.24] + [0] * 5, [0] * 6, 6)]
THETA = [("na+", "k+", [-0.012, 0, 0, 0, 0, 0], "cc", 1), ("cl-", "so4-2", [0.02, 0, 0, 1.5e-4, 0, 0], "aa", 1)]
LAMBDA = [("co2(aq)", "na+", [0.1, 0, 0, 0, 0, 0], 10), ("co2(aq)", "so4-2", [0.075, 0, 0, 0, 0, 0], 16)]
PSI = [("na+", "k+", "cl-", [-0.0018, 0, 0, 0, 0, 0], "cca", 1), ("na+", "cl-", "so4-2", [0.0014, 0, 0, 0, 0, 0], "caa", 1)]
ZETA = [("co2(aq)", "na+", "cl-", [-0.01, 0, 0, 0, 0, 0], 1)]
HEADS = ["cc' and aa' combinations: theta(cc') and theta(aa')", "nc and na combinations: lambda(nc) and lambda(na)",
         "nn combinations: lambda(nn) and mu(nnn)", "nn' combinations: lambda(nn')",
         "cc'a and aa'c combinations: psi(cc'a) and psi(aa'c)", "nca combinations: zeta(nca)",
         "nnn' combinations: mu(nnn')"]


def coef_lines(c):
    return ["     a%d = %s" % (k + 1, repr(float(v))) for k, v in enumerate(c)]


def section():
    L = ["Pitzer parameters of the reader's echo test (tools/oracles/pitzer_texts.py)", "StartPitzerParams", SEP,
         "Miscellaneous parameters", SEP, "temperature limits (degC)", "  0.0100  300.0000", "temperatures",
         "  0.0100  25.0000  60.0000 100.0000", "150.0000 200.0000 250.0000 300.0000", "debye huckel aphi",
         "  0.3915 0.3915 0.3915 0.3915", "  0.3915 0.3915 0.3915 0.3915", SEP,
         "ca combinations: beta(n)(ca) and Cphi(ca)", SEP]
    for k, (c, a, b0, b1, b2, cp, _) in enumerate(CA):
        if k == 1:
            L.append("* an entry of an ion the run does not have")
        L += ["%s %s" % (c, a), "  alpha(1) = 2.0", "  alpha(2) = 12.0", "  beta(0):"] + coef_lines(b0)
        L += ["  beta(1):"] + coef_lines(b1) + ["  beta(2):"] + coef_lines(b2) + ["  Cphi:"] + coef_lines(cp) + [SEP]
    L += [HEADS[0], SEP]
    for i, j, v, _, _ in THETA:
        L += ["%s %s" % (i, j), "  theta:"] + coef_lines(v) + [SEP]
    L += [HEADS[1], SEP]
    for n, ion, v, _ in LAMBDA:
        L += ["%s %s" % (n, ion), "  lambda:"] + coef_lines(v) + [SEP]
    L += [HEADS[2], SEP, "co2(aq) co2(aq)", "  lambda:"] + coef_lines([-0.0134, 0, 0, 0, 0, 0]) + [SEP]
    L += [HEADS[3], SEP, HEADS[4], SEP]
    for i, j, k, v, _, _ in PSI:
        L += ["%s %s %s" % (i, j, k), "  psi:"] + coef_lines(v) + [SEP]
    L += [HEADS[5], SEP]
    for n, c, a, v, _ in ZETA:
        L += ["%s %s %s" % (n, c, a), "  zeta:"] + coef_lines(v) + [SEP]
    L += [HEADS[6], SEP, "'null'"]
    return L


def a80(s):
    return ("w", "(A80)", [s.ljust(80)])


def lst(*v):
    return ("l", list(v))


def name(s):
    return s.ljust(20)


def readpitz_block():
    st = [("w", "(5X,/,'************************************',/)", []),
          ("w", "('    --> Now reading ',A20,' for ion interaction parameters',/)", [name("data0.ypf")]), lst(),
          lst("  Temperature Points:"), ("w", "(5X,4F10.4)", TEMPS), lst(), lst("  Debel Huckel Aphi:"),
          ("w", "(5X,4F10.4)", [APHI] * 8), ("w", "(5X,'  fitted data  ',12X,8F10.4)", [APHI] * 8),
          a80(SEP), a80("ca combinations: beta(n)(ca) and Cphi(ca)"), a80(SEP)]
    for c, a, b0, b1, b2, cp, p in CA:
        if p is None:
            continue
        st.append(("w", "(I5,2(3X,A20),/,3X,A20,6(1X,E10.4),/,3X,A20,6(1X,E10.4),/,3X,A20,6(1X,E10.4),/,3X,A20,"
                        "6(1X,E10.4),/)",
                   [p, name(c), name(a), "betat0: "] + [float(x) for x in b0] + ["betat1: "] + [float(x) for x in b1]
                   + ["betat2: "] + [float(x) for x in b2] + ["cmxt: "] + [float(x) for x in cp]))

    def heading(h):
        return [a80(SEP), a80(h), a80(SEP)]

    st += heading(HEADS[0])
    for i, j, v, kind, n in THETA:
        if kind == "cc":
            st.append(("w", "(I5,2(3X,A20),/,3X,A20,6(1X,E10.4),/,3X,A70)",
                       [n, name(i), name(j), "theta_cc: "] + [float(x) for x in v] + [" "]))
        else:
            st.append(("w", "(I5,2(3X,A20),/,3X,A20,6(1X,E10.4),/)",
                       [n, name(i), name(j), "theta_aa: "] + [float(x) for x in v]))
    st += heading(HEADS[1])
    for n, ion, v, p in LAMBDA:
        st.append(("w", "(I5,2(3X,A20),/,3X,A20,4(1X,E10.4),/)", [p, name(n), name(ion), "lambda: "]
                   + [float(x) for x in v]))
    st += heading(HEADS[2]) + [("w", "('  These combinations are not accounted for in the present',' model',/)", [])]
    st += heading(HEADS[3]) + [("w", "('  These combinations are not accounted for in the present',' model',/)", [])]
    st += heading(HEADS[4])
    for i, j, k, v, kind, n in PSI:
        if kind == "cca":
            st.append(("w", "(I5,3(3X,A20),/,3X,A20,6(1X,E10.4),/)", [n, name(i), name(j), name(k), "psit_cca: "]
                       + [float(x) for x in v]))
        else:
            st.append(("w", "(I5,3(3X,A20),/,3X,A20,4(1X,E10.4),/)", [n, name(i), name(j), name(k), "psi_caa: "]
                       + [float(x) for x in v]))
    st += heading(HEADS[5])
    for nn, c, a, v, n in ZETA:
        st.append(("w", "(I5,3(3X,A20),/,3X,A20,4(1X,E10.4),/)", [n, name(nn), name(c), name(a), "zeta_nca: "]
                   + [float(x) for x in v]))
    st += heading(HEADS[6]) + [("w", "('  These combinations are not accounted for in the present',' model',/)", [])]
    stars = "*" * 52
    st += [a80(SEP), lst(" >>>> Finished reading Pitzer interaction parameters"), a80(SEP), lst(),
           lst(), lst(stars), lst(), lst("    END READING ION-INTERACTION DATA"), lst(), lst(stars), lst(), lst(),
           lst("Pitzer Model formulation options:"), lst(), lst("    >>Full Harvie-Moller-Weare formulation installed"),
           lst()]
    return st


# ---- the echo of the thermodynamic data -----------------------------------------------------


def parse_native(path):
    """Primary species (name, a0, z) and reactions (name, head values, comps, coefs) of a native file."""
    lines = open(path).read().split("\n")
    k = lines.index("!end-of-header") + 3
    pri = []
    while lines[k] != "'null'":
        f = lines[k].split()
        pri.append((f[0].strip("'"), float(f[1]), float(f[2])))
        k += 1
    k += 1
    secs = []
    for nhead in (3, 2, 2):
        rx = []
        while lines[k] != "'null'":
            f = lines[k].split()
            n = int(f[1 + nhead])
            comps = [(float(f[2 + nhead + 2 * m]), f[3 + nhead + 2 * m].strip("'")) for m in range(n)]
            coefs = [float(x) for x in lines[k + 2].split()[1:6]]
            rx.append((f[0].strip("'"), [float(x) for x in f[1:1 + nhead]], comps, coefs))
            k += 3
        secs.append(rx)
        k += 1
    return pri, secs


def tfun6_25(c):
    T = 298.15
    lnT, rT = math.log(T), 1.0 / T
    rT2 = rT * rT
    return c[0] * lnT + c[1] + c[2] * T + c[3] * rT + c[4] * rT2 + 0.0 * T * T


def row_of(comps, pri):
    r = [0.0] * len(pri)
    names = [p[0] for p in pri]
    for nu, n in comps:
        r[names.index(n)] = nu
    return r


def echo_tables(pri, aqx, mins, gases, aq_ref, min_ref, gas_ref):
    heads = [p[0][:7].ljust(7) for p in pri]
    st = [("w", "(/,' Derived Species Reactions')", []),
          ("w", "(2X,'species',8X,'a0',3X,'charge',2X,'logK(',F3.0,' C)',2X,50A7)", [25.0] + heads)]
    for (n, head, comps, _), ref in zip(aqx, aq_ref):
        mw, a0, z = head
        st.append(("w", "(' ',A12,F8.3,1X,F5.1,3X,F10.3,50(F7.2))", [name(n), a0, z, ref] + row_of(comps, pri)))
    st += [("w", "(/,' Mineral Reactions')", []),
           ("w", "(2X,'minerals',4X,'m.vol(L/mol)',2X,'logK(',F3.0,' C)',2X,50A7)", [25.0] + heads)]
    for (n, vmol, comps), ref in zip(mins, min_ref):
        st.append(("w", "(' ',A12,2X,F10.4,2X,F10.3,1X,50(F7.2))", [name(n), vmol, ref] + row_of(comps, pri)))
    st += [("w", "(/,' Gas Reactions')", []),
           ("w", "(2X,'gases   ',18X,'logK(',F4.0,'C)',2X,50A7)", [25.0] + heads)]
    for (n, comps), ref in zip(gases, gas_ref):
        st.append(("w", "(' ',A12,14X,F10.3,1X,50(F7.2))", [name(n), ref] + row_of(comps, pri)))
    return st


def echotherm_native():
    pri, (aqx, mins, gases) = parse_native(os.path.join(TOP, "tests", "chemistry", "data", "fixture.dat"))
    mins = [m for m in mins if m[0] == "calcite"]
    st = [lst()] + [("w", "(2X,A10,2X,F8.3,2X,F5.1)", [n.ljust(20), a0, z]) for n, a0, z in pri]
    st += [("w", "(/,/,' Log K interpolation coefficients as a function',' of temperature (K) (a,b,c,d,e)')", []),
           ("w", "(' valid temperature range (deg.C.): ',F5.1,' to ',F5.1)", [0.01, 300.0]),
           ("w", "(' ',15X,'        a*ln(TK)       b          c*TK','     d*(TK)**-1  e*(TK)**-2')", [])]
    for n, _, _, c in aqx + mins + gases:
        st.append(("w", "(' ',A20,6(1P,E12.4))", [name(n)] + c))
    st += [("w", "(/,' dV interpolation coefficients as a function of temperature',' (K) (a,b,c,d,e) for log(K) "
                 "pressure dependency ')", []),
           ("w", "(' valid temperature range (deg.C.): ',F5.1,' to ',F5.1)", [0.01, 300.0]),
           ("w", "(' ',15X,'        a              b*TK       c*TK**2','     d*(TK)**-1  e*(TK)**-2')", [])]
    st += echo_tables(pri, aqx, [(n, h[1] * 0.001, c) for n, h, c, _ in mins], [(n, c) for n, _, c, _ in gases],
                      [tfun6_25(c) for *_, c in aqx], [tfun6_25(c) for *_, c in mins], [tfun6_25(c) for *_, c in gases])
    return st


def echotherm_grid():
    pri, (aqx, mins, gases) = parse_native(os.path.join(TOP, "tests", "chemistry", "data", "fixture.dat"))
    mins = [m for m in mins if m[0] == "calcite"]
    lines = open(os.path.join(TOP, "tests", "chemistry", "data", "ptgrid_fixture.dat")).read().split("\n")

    def slab(n):
        k = [i for i, l in enumerate(lines) if l.startswith(n + " ") and "P-T:" in l][0]
        vals = lines[k + 3].split()
        return [float(v) for v in vals], lines[k][90:93] == "L-V"

    st = [lst()] + [("w", "(2X,A10,2X,F8.3,2X,F5.1)", [n.ljust(20), a0, z]) for n, a0, z in pri]
    st.append(("w", "(/,/,' Log K will be interpolated from P-T grid',' at valid P-T ranges given below',/,"
                    "'                        Tmin (C) Tmax (C)  ','Pmin (bar) Pmax (bar)    ')", []))
    refs = {}
    for n, *_ in aqx + mins + gases:
        v, lv = slab(n)
        if lv:
            st.append(("w", "(A20,1X,2F10.2,5X,'at H2O Psat')", [name(n), 25.0, 150.0]))
            refs[n] = v[0]
        else:
            st.append(("w", "(A20,1X,4F10.2)", [name(n), 25.0, 150.0, 1.0, 300.0]))
            refs[n] = v[1]
    vm = {"calcite": 36.934 * 0.001}
    st += echo_tables(pri, aqx, [(n, vm[n], c) for n, _, c, _ in mins], [(n, c) for n, _, c, _ in gases],
                      [refs[a[0]] for a in aqx], [refs[m[0]] for m in mins], [refs[g[0]] for g in gases])
    return st


def min_volf():
    st = [("w", "(A)", ["block  fractions of 47 minerals"])]
    for k, nm in enumerate(["A1  1", "A1  2"]):
        f = [0.01 * ((m + k) % 7) + 0.001 * m for m in range(47)]
        st.append(("w", "(A,45(7X,F6.4))", [nm] + f))
    return st


def main():
    with open(os.path.join(DATA, "readpitz_section.dat"), "w") as f:
        f.write("\n".join(section()) + "\n")
    blocks = [("readpitz_runlog", readpitz_block()),
              ("pitz_pairs_5041", [("w", "(/,2X,'Possible number of ion pairs, ',I5,', exceeds maximum of: ',I5,/,2X,"
                                         "'Increase mpair in chempar file')", [5041, 5000])]),
              ("pt_warning", [("w", "(1X,A20,' point outside valid thermo P-T range ','(P=',F8.3,' T=',F8.3,'); Log(K) "
                                    "is taken at highest',' T available for the current P',F8.3)",
                               [name("oh-"), 1.0, 10.0, 14.260338])]),
              ("echotherm_native", echotherm_native()), ("echotherm_grid", echotherm_grid()),
              ("min_volf_out", min_volf())]
    fo.LISTINGS[:] = blocks
    texts = fo.run_fortran(fo.build_listing_program(), "pitzer_texts")
    with open(os.path.join(DATA, "pitzer_texts.txt"), "w", encoding="latin-1", newline="\n") as f:
        f.write("# Generated by tools/oracles/pitzer_texts.py from gfortran output (RC rounding). Do not edit.\n")
        for (n, _), t in zip(blocks, texts):
            f.write("@block " + n + "\n" + t + "@end\n")
    print(len(blocks), "blocks")


if __name__ == "__main__":
    main()
