#!/usr/bin/env python3
"""Expected texts of the flow-output tests, rendered by the Fortran run-time library.

The tables of tests/run/out_fixture.cpp are built again here from the same formulas; the
values each table, plot file, balance and time series must show are formed here, from the
layouts and rules of the flow output, and written by a generated gfortran program under
the layouts themselves (RC rounding, as the engine rounds). The texts go to
tests/run/data/out/, which the tests compare with byte for byte.

The tests do not need gfortran: only this generator does. Run it again after changing the
fixture:
    python3 tools/out_oracle.py
"""
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from fmt_oracle import fortran_value, fstring, rc_layout  # noqa: E402

DATA = os.path.join(HERE, "..", "tests", "run", "data", "out")
FF = "\f"

# ---- layouts, as the flow output uses them ------------------------------------------------

RULE = "(' ',131('@'),/,A1)"
PAGE_HEAD = "(A1,/,10X,A80,//,80X,'KCYC =',I5,'  -  ITER =',I5,'  -  TIME =',ES12.5)"
STEP_HEAD = ("(A1,/,' ',A80,//,10X,'OUTPUT DATA AFTER (',I4,',',I3,')-',I1,'-TIME STEPS',52(' '),"
             "'THE TIME IS ',ES12.5,' DAYS')")
SUMMARY = ("('  TOTAL TIME     KCYC   ITER  ITERC   KON        DX1M',9X,'DX2M',9X,'DX3M',10X,'MAX. RES.',"
           "6X,'NER    KER        DELTEX',/,1X,ES12.5,3I7,I6,5X,3E13.5,2X,E13.5,4X,I4,I6,5X,E13.5)")
E1_COLS0 = ("'ELEM.  INDEX   P',9X,'T',7X,'SG',10X,'SS',9X,'XNACL',7X,'YH2OG',7X,'XCO2aq',7X,'PCAP',7X,"
            "'k-red.',6X,'DG',7X,'DL'")
E1_COLS1 = ("'ELEM.  INDEX   P',9X,'T',7X,'SG',10X,'SS',9X,'XNACL',7X,'YH2OG',7X,'XCO2aq',7X,'PCAP',7X,"
            "'k-red.',5X,'DG',4X,'PER.MOD.'")
E1_UNITS0 = "(14X,'(Pa)',4X,'(deg-C)',64X,'(Pa)',6X,'       ',3X,'(kg/m3)',4X,'(kg/m3)',/)"
E1_UNITS1 = "(14X,'(Pa)',4X,'(deg.C)',64X,'(Pa)',6X,'       ',2X,'(kg/m3)',/)"
E1_LINE0 = "(1X,A5,I6,1X,E11.5,1X,F6.2,7(1X,E11.5),F8.2,2X,F8.2)"
E1_LINE1 = "(1X,A5,I6,1X,E11.5,1X,F6.2,6(1X,E11.5),1X,E10.4,F8.2,1X,E10.4)"
C_COLS = ("'ELEM1  ELEM2  INDEX   FLOH',6X,'FLOH/FLOF',7X,'FLOF',7X,'FLO(NaCl)',4X,'FLO(CO2)     ',"
          "'FLO(GAS)     FLO(aq.)     VEL(GAS)    VEL(LIQ.)'")
C_UNITS = ("(22X,'(W)',8X,'(J/kg)',8X,'(kg/s)',7X,'(kg/s)',7X,'(kg/s)',7X,'(kg/s)',7X,"
           "'(kg/s)       (m/s)',7X,'(m/s)',/)")
C_LINE = "(A6,A7,I6,(7(1X,ES12.5)),(2(1X,ES12.5)))"
E2_HEAD = ("(A1,'ELEM.  INDEX   X2',10X,'X3',10X,'DX1',9X,'DX2',9X,'DX3',9X,'DX4',8X,"
           "'K(GAS)      K(LIQ.)',4X,'VIS(GAS)    VIS(LIQ.)')")
E2_UNITS = "(111X,'(Pa s)      (Pa s)')"
E2_LINE = "(1X,A5,I6,10(1X,ES12.5))"
S_COLS = ("'ELEMENT SOURCE INDEX      GENERATION RATE','     ENTHALPY     FF(NaCl)     FF(CO2)',"
          "'      FF(GAS)      FF(aq.)       P(WB)'")
S_UNITS = "(29X,'(kg/s) OR (W)      (J/kg)',59X,'(Pa)',/)"
S_LINE = "(2X,A5,3X,A5,3X,I7,5X,ES12.5,2X,6(1X,ES12.5))"
S_LAYERS = "(' ***** SOURCE  <',A5,'>  ***** ',ES12.5,3X,ES12.6,1X,ES12.6,1X,ES12.6,/)"
DF_HEAD = ("(A1,/,10X,A80,//,80X,'KCYC =',I7,'  - ITER =',I5,'  -  TIME =',ES12.5,/,"
           "' MASS FLOW RATES (KG/S) FROM DIFFUSION',/)")
DF_COL1 = "(A1,'ELEM1 ELEM2',10A12)"
DF_COL1_PAGE = "(A1,/,' ELEM1 ELEM2',10A12)"
DF_COL2 = "(12X,10('   ',A3,2X,A3,' '),/)"
DF_LINE = "(1X,A5,1X,A5,(10(1X,ES12.5)))"
DF_END = "(' ',131('@'))"
VEC_TITLE = "(A45,A51,A24)"
VEC_VARS = "(A17,2(1X,A10,1X),30(1X,A12,1X))"
DATA_TITLE = "(A28,A41)"
DATA_VARS = "(A17,2(1X,A10,1X),27(1X,A12,1X))"
ZONE = "('Zone T= \"',ES14.8,' sec\"',' I=',I8,' J=',I8,' K=',I8,' F=Point')"
DATA_REC = "(3(1X,ES18.11),1X,25(ES14.6))"
VEC_REC = "(3(1X,ES18.11),1X,28(ES14.6))"
B_HEAD1 = "(A1,/,' ********** VOLUME- AND MASS-BALANCES **',91('*'),/)"
B_HEAD2 = ("(' ********** [KCYC,ITER] = [',I7,',',I3,'] *****',32X,'THE TIME IS ',ES12.5,"
           "' SECONDS, OR ',ES12.5,' DAYS',/)")
B_DOMAIN = "(/,' Balances for domain #',I3,', *',A5,'*')"
B_SYSTEM = "(/,' Balances for entire system')"
B_END = "(/,1X,130('*'),/)"
B_TABLE = ("(/,26X,'PHASES PRESENT',40X,'COMPONENT MASS IN PLACE (kg)',/,' ',57('*'),1X,72('*'),/,"
           "' PHASES     *      GAS          AQUEOUS        SOLID',7X,'COMPONENTS *     WATER          SALT"
           "             CO2','           HEAT',/,' ',57('*'),1X,72('*'),/,12X,'*',46X,'PHASES',5X,'*',/,"
           "' VOL. (m^3) *',3(1X,ES14.7),1X,'GAS PHASE  *',4(1X,ES14.7),/,' MASS (kg)  *',3(1X,ES14.7),1X,"
           "'AQUEOUS    *',4(1X,ES14.7),/,' ',57('*'),1X,'SOLID SALT *',4(1X,ES14.7),/,59X,'ROCK       *',"
           "4(1X,ES14.7),/,59X,'TOTAL      *',4(1X,ES14.7),/,59X,72('*'))")
FOFT = "(I7,' , ',ES13.6,100(' , ',I8,6(' , ',ES12.5)))"
COFT = "(I7,' , ',ES13.6,100(' , ',I8,4(' , ',ES12.5)))"
GOFT = "(I7,' , ',ES13.6,100(' , ',I8,5(' , ',ES12.5)))"

DATA_NAMES = ["P(Pa)", "T(C)", "SatGas", "SatLiq", "SatSalt", "XNaClliq", "XH2OGas", "XCO2Liq", "XH2OLiq",
              "Pcap(Pa)", "DGas_kg/m3", "DLiq_kg/m3", "Porosity", "Perm_X(m2)", "Perm_Y(m2)", "Perm_Z(m2)",
              "Krel_Gas", "Krel_Liq", "HGas(J/kg)", "HLiq(J/kg)", "VisGas_Pas", "VisLiq_Pas", "Cp(J/kg/C)",
              "TC(W/m/C)", "  K-red  "]
VEC_NAMES = ["FluxLiq", "FluxLiq_x", "FluxLiq_y", "FluxLiq_z", "PorVelLiq", "PorVelLiqX", "PorVelLiqY",
             "PorVelLiqZ", "FluxGas", "FluxGas_X", "FluxGas_Y", "FluxGas_Z", "PorVelGas", "PorVelGasX",
             "PorVelGasY", "PorVelGasZ", "CO2Flux", "CO2Flux_X", "CO2Flux_Y", "CO2Flux_Z", "NaClFlux",
             "NaClFlux_X", "NaClFlux_Y", "NaClFlux_Z", "HeatFlux", "HeatFlux_X", "HeatFlux_Y", "HeatFlux_Z"]

# ---- the fixture (tests/run/out_fixture.cpp) ----------------------------------------------

NEL, NELA, NRING, NSPOKE, NOGN = 170, 168, 170, 14, 170
NK, NEQ, NPH = 3, 4, 3
NK1 = NK + 1
T0 = 7.8894e7
TITLE = "Fixture of the flow output: a ring of 170 grid blocks".ljust(80)
MATS = ["SAND1", "SAND2", "DENSE", "BOUND"]
DROK = [2600.0, 2650.0, 2700.0, 2600.0]
SPHEAT = [920.0, 1000.0, 850.0, 1e4]


def name(n):
    return "E%04d" % n


class Fixture:
    def __init__(self, nb=8, kdata=3, pmode=0, mop24=0, kcyc=12, kon=2, plot_mesh=False,
                 ioutpt=0, nxp=0, nyp=0, nzp=0):
        self.nb, self.kdata, self.pmode, self.mop24 = nb, kdata, pmode, mop24
        self.kcyc, self.kon, self.iter, self.iterc = kcyc, kon, 3, 345
        self.sumtim, self.deltex, self.resmax, self.ner, self.ker = T0, 8.64e4, 3.2e-6, 17, 2
        self.ioutpt, self.nxp, self.nyp, self.nzp = ioutpt, nxp, nyp, nzp
        self.elements()
        self.connections(plot_mesh)
        self.sources()

    def elements(self):
        base = [1e-12, 2e-12, 5e-13]
        self.emat, self.evol, self.phi, self.perm, self.pmx = {}, {}, {}, {}, {}
        self.xc, self.yc, self.zc, self.spheate, self.cwete = {}, {}, {}, {}, {}
        self.x, self.dx, self.par, self.temp = {}, {}, {}, {}
        for n in range(1, NEL + 1):
            m = 4 if n % 25 == 0 else 1 + n % 3
            self.emat[n] = m
            self.evol[n] = float(1 + n % 7)
            if n == 7:
                self.evol[n] *= 1e55
            self.phi[n] = 0.0 if m == 3 else 0.1 + 0.002 * (n % 50)
            self.perm[n] = [b * (1 + n % 4) for b in base]
            self.pmx[n] = 0.5 + 0.1 * (n % 9)
            self.xc[n], self.yc[n], self.zc[n] = n - 0.5, 2.0 * (n % 3), -1.5 * (n % 5)
            self.spheate[n] = SPHEAT[m - 1]
            self.cwete[n] = 2.0 + 0.01 * n
            self.x[n] = [1e5 + 1000.0 * n, 0.01 * (n % 5), 10.0 + 0.1 * (n % 4), 20 + 0.25 * n]
            self.dx[n] = [12.5 * (n % 11 - 5), 1e-6 * (n % 3), -1e-5 * (n % 4), 1e-3 * (n % 7 - 3)]
            ss = 1e-120 if n == 10 else 0.01 * (n % 2)
            sg = 0.1 * (n % 4)
            if n % 13 == 0:
                sg, sl = 1 - ss, 0.0
            else:
                sl = 1 - sg - ss
            krg = 1e-120 if n == 3 else sg * sg * sg
            xn, xc = 0.05 + 1e-4 * n, 0.02
            # per phase: saturation, krel, viscosity, density, enthalpy, pcap, mass fractions
            self.par[n] = {
                1: [sg, krg, 1.5e-5 + 1e-8 * n, 600.0 + n, 5e5 + 100.0 * n, 0.0, [0.01, 0.0, 0.99]],
                2: [sl, sl * sl, 1e-3 - 1e-6 * n, 1000 + 0.1 * n, 1e5 + 50.0 * n, -1000.0 * (n % 6),
                    [1 - xn - xc, xn, xc]],
                3: [ss, 0.0, 1 - 0.5 * ss, 2165.0, 8e4, 0.0, [0.0, 1.0, 0.0]],
            }
            self.temp[n] = self.x[n][3]

    def connections(self, plot_mesh):
        self.ncon = NRING + NSPOKE if plot_mesh else NRING
        self.nex1, self.nex2, self.area = {}, {}, {}
        self.elem1, self.elem2 = {}, {}
        self.flo, self.floh, self.vel, self.flod = {}, {}, {}, {}
        for c in range(1, self.ncon + 1):
            a = c if c <= NRING else 1
            b = c % NRING + 1 if c <= NRING else c - NRING + 21
            self.elem1[c], self.elem2[c] = name(a), name(b)
            self.nex1[c] = a
            self.nex2[c] = 0 if (c == 111 and not plot_mesh) else b
            self.area[c] = 1 + 0.5 * (c % 3)
            self.flo[c] = [1e-4 * (c % 7 - 3), 0.0 if c == 24 else -2e-3 * (1 + c % 5), 0.0]
            self.floh[c] = 1e-120 if c == 24 else 50.0 * (c % 9 - 4)
            self.vel[c] = [1e-6 * (c % 7 - 3), 3e-7 * (c % 5 - 2), 0.0]
            self.flod[c] = [1e-9 * (k + 10 * p) * (c % 4 - 1.5) for p in (1, 2, 3) for k in (1, 2, 3)]

    def sources(self):
        types = [1, 2, 3, 4, 6]
        self.eleg, self.nexg, self.source, self.itypg = {}, {}, {}, {}
        self.grate, self.ex, self.ff, self.gpi, self.pwb = {}, {}, {}, {}, {}
        for s in range(1, NOGN + 1):
            e = 1 + (7 * s) % 168
            self.eleg[s] = name(e)
            self.nexg[s] = 0 if s == 111 else e
            self.source[s] = "WEL 1" if s <= 3 else "DEL 1" if s == 4 else "DEL 2" if s == 5 else "S%04d" % s
            self.itypg[s] = NK1 + 1 if s <= 5 else types[s % 5]
            sign = 1.0 if s % 2 == 0 else -1.0
            if s <= 5:
                self.grate[s] = -0.5 - 0.1 * s
            elif self.itypg[s] == 4:
                self.grate[s] = sign * (1000.0 + s)
            else:
                self.grate[s] = sign * 1e-3 * s
            self.ex[s] = 1e5 + 1000.0 * s
            self.ff[s] = [0.0, 0.0] if s == 5 else [0.1 * (s % 3), 0.2 * (s % 4)]
            self.gpi[s] = 1e-12 if s <= 4 else 0.0
            self.pwb[s] = 9e6 + 1e4 * s

    def next_step(self):
        self.kcyc += 1
        self.sumtim += self.deltex

    # words of the current state
    def w(self, n, ip, j):
        return self.par[n][ip][j - 1]

    def xm(self, n, ip, k):
        return self.par[n][ip][6][k - 1]

    def pressure(self, n):
        return self.x[n][0] + self.dx[n][0] if self.kon != 2 else self.x[n][0]

    def component_flows(self, c):
        fg, fl = self.flo[c][0], self.flo[c][1]
        ug = self.nex1[c] if fg <= 0 else self.nex2[c]
        ul = self.nex1[c] if fl <= 0 else self.nex2[c]
        f_nacl = fg * self.xm(ug, 1, 2) + fl * self.xm(ul, 2, 2)
        f_co2 = fg * self.xm(ug, 1, 3) + fl * self.xm(ul, 2, 3)
        return f_nacl, f_co2


# ---- the Fortran program ----------------------------------------------------------------

class Program:
    """Write statements to named files, run by gfortran."""

    def __init__(self):
        self.lines = []
        self.units = {}

    def unit(self, fname):
        if fname not in self.units:
            u = 20 + len(self.units)
            self.units[fname] = u
            self.lines.append(f"open({u}, file={fstring(fname)}, status='replace')")
        return self.units[fname]

    def w(self, fname, layout, *values):
        u = self.unit(fname)
        args = ", ".join("achar(12)" if v == FF else fortran_value(v) for v in values)
        fmt = fstring(rc_layout(layout))
        self.lines.append(f"write({u},{fmt}) {args}" if args else f"write({u},{fmt})")

    def run(self, outdir):
        src = "program out_oracle\nimplicit none\n" + "\n".join(self.lines) + "\nend program out_oracle\n"
        with tempfile.TemporaryDirectory() as tmp:
            f90 = os.path.join(tmp, "out_oracle.f90")
            exe = os.path.join(tmp, "out_oracle")
            with open(f90, "w") as f:
                f.write(src)
            subprocess.run(["gfortran", "-ffree-line-length-none", "-fno-range-check", "-Werror", f90, "-o", exe], check=True)
            subprocess.run([exe], check=True, cwd=outdir)


def fv(v):
    """A number as the plot files and the time series write it."""
    return 0.0 if v != 0 and abs(v) < 1e-99 else v


# ---- the print-out ----------------------------------------------------------------------

def out_rule(P, f):
    P.w(f, RULE, " ")


def page_head(P, f, F):
    P.w(f, PAGE_HEAD, FF, TITLE, F.kcyc, F.iter, F.sumtim)


def step_header(P, f, F):
    P.w(f, STEP_HEAD, FF, TITLE, F.kcyc, F.iter, F.kon, F.sumtim / 86400)
    out_rule(P, f)
    dxm = [max(abs(F.dx[n][k]) for n in range(1, NEL + 1)) for k in range(NK1)]
    P.w(f, SUMMARY, F.sumtim, F.kcyc, F.iter, F.iterc, F.kon, dxm[0], dxm[1], dxm[2], F.resmax, F.ner, F.ker,
        F.deltex)
    out_rule(P, f)


def element_table1(P, f, F):
    cols, units, line = (E1_COLS0, E1_UNITS0, E1_LINE0) if F.pmode == 0 else (E1_COLS1, E1_UNITS1, E1_LINE1)
    P.w(f, "(A1," + cols + ")", " ")
    P.w(f, units)
    for n in range(1, NEL + 1):
        if n % 57 == 45:
            P.w(f, "(A1,/,' " + cols[1:] + ")", FF)
            P.w(f, units)
        sl = F.w(n, 2, 1)
        xnacl = F.xm(n, 2, 2) if sl > 0 else 0.0
        last = F.w(n, 2, 4) if F.pmode == 0 else F.pmx[n]
        P.w(f, line, name(n), n, F.pressure(n), F.temp[n], F.w(n, 1, 1), F.w(n, 3, 1), xnacl, F.xm(n, 1, 1),
            F.xm(n, 2, 3), F.w(n, 2, 6), F.w(n, 3, 3), F.w(n, 1, 4), last)
    out_rule(P, f)


def connection_table(P, f, F):
    page_head(P, f, F)
    P.w(f, "(A1," + C_COLS + ")", " ")
    P.w(f, C_UNITS)
    for c in range(1, F.ncon + 1):
        if F.nex1[c] == 0 or F.nex2[c] == 0:
            continue
        if c % 57 == 54:
            P.w(f, "(A1,/,' " + C_COLS[1:] + ")", FF)
            P.w(f, C_UNITS)
        flof = F.flo[c][0] + F.flo[c][1]
        f_nacl, f_co2 = F.component_flows(c)
        P.w(f, C_LINE, F.elem1[c], F.elem2[c], c, F.floh[c], F.floh[c] / flof if flof != 0 else 0.0, flof, f_nacl,
            f_co2, F.flo[c][0], F.flo[c][1], F.vel[c][0], F.vel[c][1])
    out_rule(P, f)


def element_table2(P, f, F):
    page_head(P, f, F)
    P.w(f, E2_HEAD, " ")
    P.w(f, E2_UNITS)
    for n in range(1, NEL + 1):
        if n % 57 == 54:
            P.w(f, E2_HEAD, FF)
            P.w(f, E2_UNITS)
        v = F.x[n][1:3] + F.dx[n]
        P.w(f, E2_LINE, name(n), n, *v, F.w(n, 1, 2), F.w(n, 2, 2), F.w(n, 1, 3), F.w(n, 2, 3))
    out_rule(P, f)


def source_fractions(F, s):
    if F.grate[s] > 0:
        return (1.0 if F.itypg[s] == 2 else 0.0), (1.0 if F.itypg[s] == 3 else 0.0)
    f1, f2 = F.ff[s]
    wsum = f1 + f2
    if wsum == 0:
        return 0.0, 0.0
    n = F.nexg[s]
    return ((f1 * F.xm(n, 1, 2) + f2 * F.xm(n, 2, 2)) / wsum, (f1 * F.xm(n, 1, 3) + f2 * F.xm(n, 2, 3)) / wsum)


def source_table(P, f, F):
    page_head(P, f, F)
    P.w(f, "(A1," + S_COLS + ")", " ")
    P.w(f, S_UNITS)
    g = h = xn = xc = 0.0
    for s in range(1, NOGN + 1):
        if F.nexg[s] == 0:
            continue
        if s % 57 == 54:
            P.w(f, "(A1,/,' " + S_COLS[1:] + ")", FF)
            P.w(f, S_UNITS)
        ffn, ffc = source_fractions(F, s)
        items = [F.eleg[s], F.source[s], s, F.grate[s], F.ex[s], ffn, ffc]
        deliv = F.itypg[s] == NK1 + 1
        if F.grate[s] <= 0:
            items += F.ff[s]
            if deliv and F.gpi[s] > 1e-16:
                items.append(F.pwb[s])
        P.w(f, S_LINE, *items)
        if deliv and NOGN > 1:
            prev = s > 1 and F.source[s - 1] == F.source[s]
            nxt = s < NOGN and F.source[s + 1] == F.source[s]
            if prev or nxt:
                g += F.grate[s]
                h += F.grate[s] * F.ex[s]
                xn += F.grate[s] * ffn
                xc += F.grate[s] * ffc
            if (prev or nxt) and (s == NOGN or F.source[s + 1] != F.source[s]):
                if g != 0:
                    h, xn, xc = h / g, xn / g, xc / g
                P.w(f, S_LAYERS, F.source[s], g, h, xn, xc)
                g = h = xn = xc = 0.0


def outdf(P, f, F):
    P.w(f, DF_HEAD, FF, TITLE, F.kcyc, F.iter, F.sumtim)
    if F.mop24 not in (0, 1):
        return
    labels = "-1--2--3--4--5-"
    lab = lambda i: labels[3 * (i - 1):3 * i]  # noqa: E731
    if F.mop24 == 1:
        cols = [(p, k) for p in (1, 2, 3) for k in (1, 2, 3)]
        col2 = [t for p, k in cols for t in (lab(p), lab(k))]
        rows = lambda c: F.flod[c]  # noqa: E731
    else:
        cols = [(2, k) for k in (1, 2, 3)]
        col2 = [t for p, k in cols for t in ("all", lab(k))]
        rows = lambda c: F.flod[c][3:6]  # noqa: E731
    P.w(f, DF_COL1, " ", *(["  PHASE COMP"] * len(cols)))
    P.w(f, DF_COL2, *col2)
    for c in range(1, F.ncon + 1):
        if F.nex1[c] == 0 or F.nex2[c] == 0:
            continue
        if c % 57 == 53:
            P.w(f, DF_COL1_PAGE, FF, *(["  PHASE COMP"] * len(cols)))
            P.w(f, DF_COL2, *col2)
        P.w(f, DF_LINE, F.elem1[c], F.elem2[c], *rows(c))
    P.w(f, DF_END)


def out(P, f, F):
    level = F.kdata % 10
    diffusion = F.nb >= 8
    if level >= 4:
        plot_zone(P, F)
        if diffusion:
            outdf(P, f, F)
    else:
        step_header(P, f, F)
        element_table1(P, f, F)
        if level >= 2:
            connection_table(P, f, F)
            if diffusion:
                outdf(P, f, F)
        if level >= 3:
            element_table2(P, f, F)
    source_table(P, f, F)
    if level < 4:
        out_rule(P, f)


# ---- the plot files ---------------------------------------------------------------------

def plot_heads(P):
    q = lambda s: '"' + s + '"'  # noqa: E731
    P.w("flowvector.tec", VEC_TITLE, 'Title="QUARVENTIS V4.13omp : flowvector.tec: ',
        "Liq & Gas Fluxes (kg/s/m^2), Pore Velocities (m/s),", ' & Heat Fluxes (J/s/m2)"')
    P.w("flowvector.tec", VEC_VARS, 'Variables= "X(m)"', q("Y(m)"), q("Z(m)"), *[q(s) for s in VEC_NAMES])
    P.w("flowdata.tec", DATA_TITLE, 'Title="QUARVENTIS V4.13omp :', ' flowdata.tec: P,T,SAT & Other Variables"')
    P.w("flowdata.tec", DATA_VARS, 'Variables= "X(m)"', q("Y(m)"), q("Z(m)"), *[q(s) for s in DATA_NAMES])


def output_order(F):
    """Element of each output position: x fastest, then y, then z, of a mesh numbered x, z, y."""
    order = []
    for iz in range(F.nzp):
        for iy in range(F.nyp):
            for ix in range(F.nxp):
                order.append(1 + ix + F.nxp * iz + F.nxp * F.nzp * iy)
    return order


def element_connections(F):
    conns = {n: [] for n in range(1, NEL + 1)}
    for c in range(1, F.ncon + 1):
        conns[F.nex1[c]].append(c)
        conns[F.nex2[c]].append(c)
    return conns


def plot_zone(P, F):
    order = output_order(F) if F.ioutpt == 1 else list(range(1, NEL + 1))
    grid = F.nxp * F.nyp * F.nzp
    for fname, count in (("flowdata.tec", len(order)), ("flowvector.tec", NEL)):
        i, j, k = (F.nxp, F.nyp, F.nzp) if grid == count else (count, 1, 1)
        P.w(fname, ZONE, F.sumtim, i, j, k)
        if fname == "flowdata.tec":
            for n in order:
                data_record(P, F, n)
        else:
            conns = element_connections(F)
            for n in range(1, NEL + 1):
                vector_record(P, F, n, conns[n])


def data_record(P, F, n):
    sl, kred = F.w(n, 2, 1), F.w(n, 3, 3)
    xnacl = F.xm(n, 2, 2) if sl > 0 else 0.0
    xco2 = F.xm(n, 2, 3)
    d = [F.pressure(n), F.temp[n], F.w(n, 1, 1), sl, F.w(n, 3, 1), xnacl, F.xm(n, 1, 1), xco2, 1 - xco2 - xnacl,
         F.w(n, 2, 6), F.w(n, 1, 4), F.w(n, 2, 4), F.phi[n]] + [p * kred for p in F.perm[n]] + \
        [F.w(n, 1, 2), F.w(n, 2, 2), F.w(n, 1, 5), F.w(n, 2, 5), F.w(n, 1, 3), F.w(n, 2, 3), F.spheate[n],
         F.cwete[n], kred]
    P.w("flowdata.tec", DATA_REC, *[fv(v) for v in [F.xc[n], F.yc[n], F.zc[n]] + d])


def direction(F, c):
    a, b = F.nex1[c], F.nex2[c]
    d = [F.xc[a] - F.xc[b], F.yc[a] - F.yc[b], F.zc[a] - F.zc[b]]
    length = 2 * math.sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2])
    if length == 0:
        length = 1.0
    cdir = [x / length for x in d]
    return cdir, [x / F.area[c] for x in cdir]


def vector_record(P, F, n, conns):
    sums = [[0.0, 0.0, 0.0] for _ in range(7)]
    for c in conns:
        cdir, cdira = direction(F, c)
        f_nacl, f_co2 = F.component_flows(c)
        terms = [(F.flo[c][1], cdira), (F.vel[c][1], cdir), (F.flo[c][0], cdira), (F.vel[c][0], cdir),
                 (f_co2, cdira), (f_nacl, cdira), (F.floh[c], cdira)]
        for g, (t, d) in enumerate(terms):
            for j in range(3):
                sums[g][j] += t * d[j]
    v = [F.xc[n], F.yc[n], F.zc[n]]
    for x, y, z in sums:
        v += [math.sqrt(x * x + y * y + z * z), x, y, z]
    P.w("flowvector.tec", VEC_REC, *[fv(x) for x in v])


# ---- the balances -----------------------------------------------------------------------

def zero_balance():
    return {"volp": [0.0] * 3, "massp": [0.0] * 3, "pc": [[0.0] * 4 for _ in range(4)], "comp": [0.0] * 4}


def balla(P, f, F):
    P.w(f, B_HEAD1, FF)
    P.w(f, B_HEAD2, F.kcyc, F.iter, F.sumtim, F.sumtim / 86400)
    dom = {m: zero_balance() for m in range(1, 5)}
    for n in range(1, NELA + 1):
        m = F.emat[n]
        if SPHEAT[m - 1] >= 1e4 or F.evol[n] > 1e50:
            continue
        b = dom[m]
        phi, v, p = F.phi[n], F.evol[n], F.x[n][0]
        for ip in (1, 2, 3):
            s, rho = F.w(n, ip, 1), F.w(n, ip, 4)
            vp = phi * v * s
            mp = rho * vp
            b["volp"][ip - 1] += vp
            b["massp"][ip - 1] += mp
            for k in (1, 2, 3):
                mk = mp * F.xm(n, ip, k)
                b["pc"][ip - 1][k - 1] += mk
                b["comp"][k - 1] += mk
            if s > 0:
                hk = mp * (F.w(n, ip, 5) - p / rho)
                b["pc"][ip - 1][3] += hk
                b["comp"][3] += hk
        rock = (1 - phi) * v * F.spheate[n] * DROK[m - 1] * F.temp[n]
        b["pc"][3][3] += rock
        b["comp"][3] += rock
    total = zero_balance()
    for m in range(1, 5):
        if SPHEAT[m - 1] >= 1e4:
            continue
        b = dom[m]
        for key in ("volp", "massp", "comp"):
            total[key] = [a + c for a, c in zip(total[key], b[key])]
        total["pc"] = [[a + c for a, c in zip(ra, rb)] for ra, rb in zip(total["pc"], b["pc"])]
        if any(x != 0 for x in b["volp"]):
            P.w(f, B_DOMAIN, m, MATS[m - 1])
            balance_table(P, f, b)
    P.w(f, B_SYSTEM)
    balance_table(P, f, total)


def balance_table(P, f, b):
    P.w(f, B_TABLE, *b["volp"], *b["pc"][0], *b["massp"], *b["pc"][1], *b["pc"][2], *b["pc"][3], *b["comp"])
    P.w(f, B_END)


# ---- the time series --------------------------------------------------------------------

def fgtab(P, F, files, goft_all=False):
    foft = [3, 0, 10]
    coft = [5, 0, 24]
    goft = [1, 0, 4]
    items = [F.kcyc, fv(F.sumtim)]
    for n in foft:
        if n > 0:
            items += [n] + [fv(v) for v in (F.x[n][0], F.xm(n, 2, 3), F.w(n, 1, 1), F.xm(n, 2, 2), F.w(n, 3, 1),
                                            F.x[n][3])]
    P.w(files[0], FOFT, *items)
    items = [F.kcyc, fv(F.sumtim)]
    for c in coft:
        if c > 0:
            _, f_co2 = F.component_flows(c)
            items += [c] + [fv(v) for v in (F.flo[c][0], F.flo[c][1], f_co2, F.floh[c])]
    P.w(files[1], COFT, *items)
    items = [F.kcyc, fv(F.sumtim)]
    chosen = [s for s in range(1, NOGN + 1) if F.nexg[s] > 0] if goft_all else [s for s in goft if s > 0]
    for s in chosen:
        n = F.nexg[s]
        f1, f2 = F.ff[s]
        y = (f1 * F.xm(n, 1, 3) + f2 * F.xm(n, 2, 3)) / (f1 + f2) if f1 + f2 != 0 else 0.0
        items += [n] + [fv(v) for v in (F.grate[s], F.ex[s], y, f1, F.pwb[s])]
    P.w(files[2], GOFT, *items)


# ---- the cases --------------------------------------------------------------------------

def main():
    P = Program()
    out(P, "listing_k3.txt", Fixture(kdata=3))
    out(P, "listing_k1_permmod.txt", Fixture(kdata=1, pmode=2, nb=6, kcyc=12345, kon=1))
    out(P, "listing_k2_df1.txt", Fixture(kdata=2, mop24=1))
    F = Fixture(kdata=14, plot_mesh=True, ioutpt=1, nxp=17, nyp=5, nzp=2)
    plot_heads(P)
    out(P, "listing_plot.txt", F)
    F.next_step()
    out(P, "listing_plot.txt", F)
    balla(P, "balla.txt", Fixture())
    F = Fixture()
    fgtab(P, F, ("FOFT", "COFT", "GOFT"))
    F.next_step()
    fgtab(P, F, ("FOFT", "COFT", "GOFT"))
    fgtab(P, Fixture(), ("FOFT.all", "COFT.all", "GOFT.all"), goft_all=True)
    os.makedirs(DATA, exist_ok=True)
    P.run(DATA)
    for extra in ("FOFT.all", "COFT.all"):
        os.remove(os.path.join(DATA, extra))
    print(f"{len(P.lines)} statements, {len(P.units)} files written to {os.path.normpath(DATA)}")


if __name__ == "__main__":
    sys.exit(main())
