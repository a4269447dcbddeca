#!/usr/bin/env python3
"""Expected texts of the reactive-transport output tests, rendered by the Fortran run-time library.

A small chemical state (four grid blocks, a system of seven primary species, two complexes,
three minerals, two gases, two surface complexes on two surfaces, two exchanged species on
two sites) is defined here and written to tests/chemout/data/chemout_fixture.txt, which the
tests load into the program's tables. For each case the values every file must show are
formed here from the rules of the output (the plot files, the time series with the CO2
trapping totals, the chemical restart file, the mass-balance table, the speciation dump and
the end-of-run water chemistry), and a generated gfortran program writes them under the
layouts typed here (RC rounding, as the engine rounds). The texts go to
tests/chemout/data/chemout_listing.txt; the tests compare the program's files with them byte
for byte.

Deliberate rules of this system beyond the bare layouts, formed here as the program forms them:
magnitudes below 1e-99 are written as 0 in the plot files and time series; the aqueous and
gas records use the mineral file's field widths and continue with their repeated group; the
time series writes Ssalt in ES12.4 and continues with its repeated group; "t_" and "X_"
labels of the aqueous file keep 10 characters of the name; the saturation-index, thermal
and reaction-heat records carry the listed minerals; kz/kz0 is 1 without an initial
permeability; a mole fraction is 0 without a pressure; H is the heat itself without water;
the area factor is 0 outside its cases; boundary blocks count in neither CO2 total.

The tests do not need gfortran: only this generator does. Run it again after changing it:
    python3 tools/chemout_oracle.py
"""
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from fmt_oracle import fortran_value, fstring, rc_layout  # noqa: E402

DATA = os.path.join(HERE, "..", "tests", "chemout", "data")

# ---- the fixture ----------------------------------------------------------------------------

NEL = 4
ELEM = ["A1  1", "A1  2", "B2  3", "B2  4"]
XPLOT = [10.0, 20.0, 30.5, -40.25]
YPLOT = [0.5, 0.5, 0.5, 0.5]
ZPLOT = [-2.5, -5.0, -7.5, -10.0]
EVOL = [1.0, 2.0, 0.5, 1.0e21]
PREF = [1.0e5, 2.5e6, 1.2e7, 0.0]
TREF = [25.0, 60.5, 99.999, 150.25]
PHI = [0.3, 0.25, 0.1, 0.2]
PHIOLD = [0.3, 0.25, 0.1, 0.2]
PHIT0 = [0.29, 0.25, 0.12, 0.2]
PHIMON = [0.31, 0.24, 0.11, 0.2]
PERM = [[1.0e-12, 2.0e-12, 3.0e-12, 4.0e-12], [1.5e-12, 2.5e-12, 3.5e-12, 4.5e-12], [5.0e-13, 6.0e-13, 7.0e-13, 8.0e-13]]
PERMT0 = [[1.0e-12, 1.0e-12, -1.0, 4.0e-12], [1.5e-12, 2.5e-12, 3.5e-12, 4.5e-12], [4.0e-13, 0.0, 7.0e-13, 1.6e-12]]
PERMMON = [[1.1e-12, 2.1e-12, 3.1e-12, 4.1e-12], [1.6e-12, 2.6e-12, 3.6e-12, 4.6e-12], [5.1e-13, 6.1e-13, 7.1e-13, 8.1e-13]]
SL = [1.0, 0.6, 0.7, 0.0]
SG = [0.0, 0.4, 0.3 + 1e-15, 0.9]
DLIQ = [1.0, 1.05, 0.98, 0.0]
FUGCO2 = [0.99, 0.95, 0.8, 0.7]
XW = [0.97, 0.95, 0.0, 0.9]      # liquid mass fraction of water (component 1)
XC = [0.01, 0.02, 0.015, 0.03]   # liquid mass fraction of CO2 (component 3)
WCONT = [SL[n] * PHI[n] for n in range(NEL)]
WFRAC = [0.99, 0.97, 0.95, 0.9]
AFRAC = [1.0, 0.3, 0.9, 0.5]
RHO_SOLID = [2.65, 2.7, 0.0, 2.6]
CWETE = [2.51, 2.0, 1.8, 3.0]
SPHEATE = [920.0, 850.0, 0.0, 1000.0]
CPCOEF = [[1.0, 2.0e-3, -3.0e5, 4.0], [0.0, 0.0, 0.0, 0.0], [5.5, 1.0e-2, 0.0, -2.0], [1.0, 1.0, 1.0, 1.0]]
RXHEAT = [1.5e3, -2.0e2, 0.0, 7.0]

NPRI, NPAQ, NAQX = 7, 6, 2
NAME_PRI = ["h2o", "h+", "ca+2", "tracer", "hco3-", "sio2_with_long_nm", "xoh"]
NAME_AQX = ["oh-", "cahco3+"]
NAME_AQ = NAME_PRI + NAME_AQX
Z_AQ = [0.0, 1.0, 2.0, 0.0, -1.0, 0.0, 0.0, -1.0, 1.0]
MW_AQ = [18.015, 1.008, 40.078, 1.0, 61.017, 60.08, 17.0, 17.007, 101.1]
TRFLAG = [1, 0, 0, 0, 0, 0, 2]
NW, NH, ICO2 = 1, 2, 5
NMIN, NMEQU, NMKIN = 3, 2, 1
NAME_MIN = ["calcite", "a_mineral_name_long", "quartz"]
VMOL_MIN = [0.03693, 0.1, 0.02269]
NGAS = 2
NAME_GAS = ["co2(g)", "h2(g)"]
NADS, NSURF = 2, 2
NAME_ADS = ["xoh2+", "xo-"]
ISURF_ADS = [1, 2]
SURF_NAME = ["surface_number_one", "surface_two"]
Z_ADS = [1.0, -1.0]
NEXC, NXSITE = 2, 2
NAME_EXC = ["x-ca", "x-h"]
STQ_EXC = {(1, 3): 1.0, (2, 2): 1.0}  # (exchanged species, component): coefficient
# Reactions (species: [(component, coefficient)]).
RX_AQX = [[(1, 1.0), (2, -1.0)], [(3, 1.0), (5, 1.0)]]
RX_MIN = [[(3, 1.0), (5, 1.0), (2, -1.0)], [(6, 1.0), (1, 2.0)], [(6, 1.0)]]
RX_GAS = [[(5, 1.0), (2, 1.0), (1, -1.0)], [(2, 2.0)]]
RX_ADS = [[(7, 1.0), (2, 1.0)], [(7, 1.0), (2, -1.0)]]
# Kd: the tracer (component 4) has entry 1; block 1 in zone 1 (Kd with a solid density),
# block 2 in zone 2 (retardation factor), blocks 3 and 4 without a zone.
IKD_PRI4 = 1
KDZ = {1: (2.65, 0.5), 2: (0.0, 3.0)}
IZKD = [1, 2, 0, 0]

# Per block and species (block-major lists).
C = [[55.50929781, 1.0e-7, 5.0e-4, 1.0e-3, 2.5e-3, 2.0e-4, 1.0e-6, 1.0e-7, 3.0e-5],
     [55.45379, 3.2e-6, 1.2e-3, 2.0e-3, 1.0e-2, 3.0e-4, 2.0e-6, 3.0e-9, 1.0e-4],
     [55.50929781, 1.0e-9, 4.0e-4, 0.0, 6.0e-2, 1.0e-120, 3.0e-6, 1.0e-5, 2.0e-5],
     [55.50929781, 2.0e-8, 1.0e-3, 5.0e-4, 1.0e-3, 1.0e-4, 4.0e-6, 5.0e-7, 6.0e-5]]
CTOT = [[55.50929781, -1.25e-4, 5.3e-4, 1.0e-3, 2.53e-3, 2.0e-4, 1.0e-6],
        [55.50929781, -2.0e-3, 1.3e-3, 2.0e-3, 1.01e-2, 3.0e-4, 2.0e-6],
        [55.50929781, 3.0e-5, 4.2e-4, 0.0, 6.0e-2, 1.0e-120, 3.0e-6],
        [55.50929781, -5.0e-7, 1.06e-3, 5.0e-4, 1.06e-3, 1.0e-4, 4.0e-6]]
UT = [[54.9, -1.24e-4, 5.2e-4, 9.9e-4, 2.5e-3, 1.98e-4, 1.0e-6],
      [55.1, -2.1e-3, 1.36e-3, 2.1e-3, 1.06e-2, 3.1e-4, 2.0e-6],
      [53.0, 2.9e-5, 4.1e-4, 0.0, 5.8e-2, 1.0e-120, 3.0e-6],
      [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]]
PH = [7.0, 5.49485, 9.0, 7.69897]
AW = [0.9998, 0.9991, 0.99, 1.0]
IONSTR = [1.5e-3, 4.0e-3, 3.1e-2, 0.0]
ECOND = [150.0, 420.5, 3100.0, 0.0]
CADS = [[1.0e-5, 2.0e-6], [3.0e-5, 4.0e-6], [5.0e-104, 6.0e-6], [0.0, 0.0]]
PSI = [[0.5, -0.25], [1.0, 0.0], [-2.0, 0.1], [0.0, 0.0]]
XEXC = [[[1.0e-3, 2.0e-4], [3.0e-4, 4.0e-5]], [[5.0e-3, 6.0e-4], [7.0e-4, 8.0e-5]],
        [[9.0e-3, 1.0e-4], [2.0e-4, 3.0e-5]], [[0.0, 0.0], [0.0, 0.0]]]  # [block][site][species]
CEC = [[10.0, 5.0], [12.0, 6.0], [8.0, 4.0], [0.0, 0.0]]
PRE = [[0.25, 1.0, 6.0], [0.3, 0.9, 5.5], [0.0, 1.2, 1.0e-103], [0.1, 0.1, 0.1]]
PRE0 = [[0.2, 1.0, 6.0, 0.45], [0.2, 1.0, 6.0, 0.5], [0.1, 1.0, 1.0e-103, 0.6], [0.1, 0.1, 0.1, 0.7]]
PREOLD = [[0.24, 1.0, 6.0], [0.31, 0.95, 5.6], [0.0, 1.1, 0.0], [0.1, 0.1, 0.1]]
VMOL_BLK = [[0.03693, 0.1, 0.02269], [0.037, 0.1, 0.0227], [0.03693, 0.11, 0.02269], [0.03693, 0.1, 0.02269]]
PGAS = [[0.01, 1.0e-5], [25.0, 0.0], [120.0, 3.0e-4], [0.5, 0.5]]
CGAS = [[0.0, 0.0], [1.2e-1, 0.0], [1.0, 2.0e-6], [0.0, 0.0]]
CO2TRAP = [0.0, 0.5, 1.25, 100.0]
SI = [[0.0, -1.5, -2.25], [0.1, 0.0, 1.0e-105], [-3.0, 2.0, 0.5], [0.0, 0.0, 0.0]]
RATE = [[1.0e-12], [-2.0e-11], [0.0], [0.0]]
AREA = [[10.0], [250.5], [0.0], [0.0]]
CPMIN = [[81.9, 44.6, 75.0], [82.0, 0.0, 75.5], [0.0, 0.0, 0.0], [1.0, 2.0, 3.0]]
DHRXN = {}  # (block, column): J/mol; columns 1..225 complexes, 226..285 minerals, 286.. gases
for n in range(NEL):
    for j in range(1, NAQX + 1):
        DHRXN[(n, j)] = -1.0e4 * j + 100.0 * n
    for m in range(1, NMIN + 1):
        DHRXN[(n, 225 + m)] = 2.0e4 * m - 50.0 * n
    for g in range(1, NGAS + 1):
        DHRXN[(n, 285 + g)] = -3.0e4 * g
DRYRES = [[0.0] * NPRI, [0.0, 0.0, 1.0e-3, 0.0, 2.0e-3, 0.0, 0.0], [0.0, 0.0, 0.0, 0.0, 5.0e-4, 0.0, 0.0],
          [0.0, 0.0, 7.0, 0.0, 0.0, 0.0, 0.0]]
NGRAIN = [[1.0e9], [2.5e8], [1.0], [0.0]]

# Output lists of solute.inp (indices), the time-series blocks.
IWAQ = [8, 9]
IWADS = [2]
IWEXC = [2, 1]
IWMIN = [3, 1]
IWNODE = [3, 1]


def lines_of_fixture():
    out = []

    def put(kind, table, idx, value):
        if kind == "name":
            out.append(f"name {table} {' '.join(map(str, idx))}|{value}|")
        elif kind == "int":
            out.append(f"int {table} {' '.join(map(str, idx))} {value}")
        else:
            out.append(f"real {table} {' '.join(map(str, idx))} {value!r}")

    for k, v in [("nel", NEL), ("npri", NPRI), ("npaq", NPAQ), ("naqx", NAQX), ("nmin", NMIN), ("nmequ", NMEQU),
                 ("nmkin", NMKIN), ("ngas", NGAS), ("nads", NADS), ("nads_surf", NSURF), ("nexc", NEXC),
                 ("nxsite", NXSITE), ("nw", NW), ("nh", NH), ("ico2_pri", ICO2)]:
        out.append(f"int {k} {v}")
    for n in range(NEL):
        i = n + 1
        put("name", "ELEM", [i], ELEM[n])
        for t, v in [("XPLOT", XPLOT), ("YPLOT", YPLOT), ("ZPLOT", ZPLOT), ("EVOL", EVOL), ("PREF", PREF),
                     ("TREF", TREF), ("PHI", PHI), ("PHIOLD", PHIOLD), ("phit0", PHIT0), ("PHIMON", PHIMON),
                     ("sl_chem", SL), ("sg_chem", SG), ("dliq_chem", DLIQ), ("FUGCO2", FUGCO2), ("XW", XW),
                     ("XC", XC), ("wcont", WCONT), ("wfrac", WFRAC), ("AFRAC", AFRAC), ("rho_solid", RHO_SOLID),
                     ("CWETE", CWETE), ("SPHEATE", SPHEATE), ("rxheat", RXHEAT), ("pH", PH), ("aw", AW),
                     ("ionstr", IONSTR), ("econd", ECOND), ("co2trap", CO2TRAP)]:
            put("real", t, [i], v[n])
        put("int", "IZKD", [i], IZKD[n])
        for d in range(3):
            put("real", "PERM", [d + 1, i], PERM[d][n])
            put("real", "permt0", [i, d + 1], PERMT0[d][n])
            put("real", "PERMMON", [d + 1, i], PERMMON[d][n])
        for j in range(4):
            put("real", "CPCOEFEL", [i, j + 1], CPCOEF[n][j])
        for k in range(NPRI + NAQX):
            put("real", "c", [i, k + 1], C[n][k])
        for k in range(NPRI):
            for t, v in [("ctot", CTOT), ("ut", UT), ("dryres", DRYRES)]:
                put("real", t, [i, k + 1], v[n][k])
        for a in range(NADS):
            put("real", "cads", [i, a + 1], CADS[n][a])
        for h in range(NSURF):
            put("real", "psi_sf", [i, h + 1], PSI[n][h])
        for s in range(NXSITE):
            put("real", "cec", [i, s + 1], CEC[n][s])
            for e in range(NEXC):
                put("real", "xexc", [i, s + 1, e + 1], XEXC[n][s][e])
        for m in range(NMIN):
            for t, v in [("pre", PRE), ("preold", PREOLD), ("vmol_blk", VMOL_BLK), ("si_blk", SI),
                         ("cp_min_blk", CPMIN)]:
                put("real", t, [i, m + 1], v[n][m])
        for m in range(NMIN + 1):
            put("real", "pre0", [i, m + 1], PRE0[n][m])
        for g in range(NGAS):
            put("real", "pgas", [i, g + 1], PGAS[n][g])
            put("real", "cgas", [i, g + 1], CGAS[n][g])
        for k in range(NMKIN):
            put("real", "rate_blk", [i, k + 1], RATE[n][k])
            put("real", "area_blk", [i, k + 1], AREA[n][k])
            put("real", "ngrain", [i, k + 1], NGRAIN[n][k])
    for (n, col), v in sorted(DHRXN.items()):
        put("real", "dhrxn_blk", [n + 1, col], v)
    for k in range(NPRI):
        put("name", "name_pri", [k + 1], NAME_PRI[k])
        put("int", "trflag", [k + 1], TRFLAG[k])
    for k in range(NPRI + NAQX):
        put("name", "name_aq", [k + 1], NAME_AQ[k])
        put("real", "z_aq", [k + 1], Z_AQ[k])
        put("real", "zz_aq", [k + 1], Z_AQ[k] * Z_AQ[k])
        put("real", "absz_aq", [k + 1], abs(Z_AQ[k]))
        put("real", "mw_aq", [k + 1], MW_AQ[k])
    for j in range(NAQX):
        put("name", "name_aqx", [j + 1], NAME_AQX[j])
    for m in range(NMIN):
        put("name", "name_min", [m + 1], NAME_MIN[m])
        put("real", "vmol_min", [m + 1], VMOL_MIN[m])
    for g in range(NGAS):
        put("name", "name_gas", [g + 1], NAME_GAS[g])
    for a in range(NADS):
        put("name", "name_ads", [a + 1], NAME_ADS[a])
        put("int", "isurf_ads", [a + 1], ISURF_ADS[a])
        put("real", "z_ads", [a + 1], Z_ADS[a])
    for h in range(NSURF):
        put("name", "surf_name", [h + 1], SURF_NAME[h])
    for e in range(NEXC):
        put("name", "name_exc", [e + 1], NAME_EXC[e])
    for (e, k), v in STQ_EXC.items():
        put("real", "stq_exc", [e, k], v)
    for table, rx in [("aqx", RX_AQX), ("min", RX_MIN), ("gas", RX_GAS), ("ads", RX_ADS)]:
        for r, slots in enumerate(rx):
            put("int", "ncomp_" + table, [r + 1], len(slots))
            for s, (k, v) in enumerate(slots):
                put("int", "icomp_" + table, [r + 1, s + 1], k)
                put("real", "stq_" + table, [r + 1, s + 1], v)
    put("int", "ikd_pri", [4], IKD_PRI4)
    for z, (sden, kd) in KDZ.items():
        put("real", "kdz_sden", [z, 1], sden)
        put("real", "kdz_kd", [z, 1], kd)
    for i, v in enumerate(IWAQ):
        put("int", "iwaq", [i + 1], v)
    for i, v in enumerate(IWADS):
        put("int", "iwads", [i + 1], v)
    for i, v in enumerate(IWEXC):
        put("int", "iwexc", [i + 1], v)
    for i, v in enumerate(IWMIN):
        put("int", "iwmin", [i + 1], v)
    for i, v in enumerate(IWNODE):
        put("int", "IWNODE", [i + 1], v)
    out.append(f"int NOGN {len(SOURCES)}")
    for s, (blk, typ, gx, ex, ff) in enumerate(SOURCES, start=1):
        put("int", "NEXG", [s], blk)
        put("int", "ITYPG", [s], typ)
        put("real", "GX", [s], gx)
        put("real", "EX", [s], ex)
        put("real", "FFLIQ", [s], ff)
    for n in range(NEL):
        put("int", "IZBW", [n + 1], IZBW[n])
    for k in range(NPRI):
        put("real", "ub", [1, k + 1], UB[k])
    for (s, g), v in GASINJ.items():
        put("real", "gasinj", [s, g], v)
    return out


# ---- the rules of the output ----------------------------------------------------------------

def fv(x):
    """A value as the plot files and the time series write it."""
    return 0.0 if x != 0 and -1e-99 < x < 1e-99 else x


def quoted(prefix, name, cut):
    s = name.rstrip()[:cut].rstrip()
    return '"' + prefix + s + '"'


ES = ["ES9.1", "ES10.2", "ES11.3", "ES12.4", "ES13.5", "ES14.6", "ES15.7", "ES16.8"]


def variant(mopr7):
    return {1: 0, 2: 1, 3: 2, 5: 4, 6: 5, 7: 6, 8: 7, 9: 7}.get(mopr7, 3)


TITLE_PREFIX = 'Title="QUARVENTIS V4.13omp '
ZONE = "('Zone T= \"',ES14.8,' sec\"',' I=',I8,' J=',I8,' K=',I8,' F=Point')"
HEAD3 = ['Variables= "X(m)"', '"Y(m)"', '"Z(m)"']


class Case:
    """Options of a case and the statements of each file."""

    def __init__(self, name, **opts):
        self.name = name
        self.o = dict(mopr7=0, mopr8=0, mopr9=0, mopr12=0, ioutpt=0, iconflag=0, minflag=0, igasflag=0,
                      iporop=0, swell=0, nwpri=0, nwaq=2, nwads=1, nwexc=2, nwmin=2, nwnode=2, nxp=NEL, nyp=1,
                      nzp=1, order="", times="0")
        self.o.update(opts)
        self.files = {}
        self.iwpri = []
        self.iwmin = list(IWMIN[:self.o["nwmin"]])
        self.iwaq = [IWAQ[i % len(IWAQ)] for i in range(self.o["nwaq"])]
        # A count given for the primary species lists 2, 3, 4, 5, 6, 2, ... (entries may repeat).
        self.iwpri = [2 + i % 5 for i in range(self.o["nwpri"])]

    def w(self, file, layout, *values):
        self.files.setdefault(file, []).append(("w", layout, list(values)))

    def l(self, file, *values):
        self.files.setdefault(file, []).append(("l", list(values)))

    def header_line(self):
        return " ".join(f"{k}={v}" for k, v in self.o.items())


def defaults(c):
    if not c.iwpri:
        c.iwpri = list(range(3, NPAQ + 1))
    if not c.iwmin:
        c.iwmin = list(range(1, NMIN + 1))


def shown_phi(c, n):
    return PHIMON[n] if c.o["iporop"] == 2 else PHI[n]


def shown_perm(c, d, n):
    return PERMMON[d][n] if c.o["iporop"] == 2 else PERM[d][n]


def relative(x, x0):
    return x / x0 if x0 > 0 else 1.0


def mineral(c, n, m):
    pre, pre0, vm = PRE[n][m - 1], PRE0[n][m - 1], VMOL_BLK[n][m - 1]
    chg = pre * vm - pre0 * VMOL_MIN[m - 1] if c.o["swell"] else (pre - pre0) * vm
    f = c.o["minflag"]
    v = {1: chg, 2: pre * vm, 3: 100.0 * chg, 4: 1000.0 * (pre - PREOLD[n][m - 1]), 5: 1000.0 * pre}.get(
        f, 1000.0 * (pre - pre0))
    return fv(v)


def mole_fraction(p, n):
    return p * 1.0e5 / PREF[n] if PREF[n] > 0 else 0.0


# ---- plot files

AQ_VARS = "(A17,2(1X,A8),9(1X,A12),250(1X,A14))"
AQ_REC = "(3ES19.11,ES13.5,F9.3,3ES12.4,2F8.4,250({}))"
AQ_COMMA = "(3(F13.4,','),ES13.5,',',F9.3,3(',',ES12.4),2(',',F8.4),250(',',ES12.4))"
MIN_REC = "(3ES19.11,F9.3,F9.5,ES13.5,2(ES13.5,ES12.4),80{})"
MIN_COMMA = "(3(F13.4,','),F9.3,',',F9.5,',',ES13.5,',',ES13.5,',',ES12.4,',',ES13.5,',',ES12.4,80(',',ES12.4))"
GAS_REC = "(3ES19.11,ES13.5,F9.3,2ES12.4,20({}))"
GAS_COMMA = "(3(F13.4,','),ES13.5,',',F9.3,2(',',ES12.4),20(',',ES12.4))"
CONC_UNITS = ["mol/kg H2O", "mol/L", "mg/L", "ppm"]
MIN_UNITS = ["Change in mol/m^3 medium", "Change in volume fraction", "Volume fraction", "Change in volume %",
             "mol/m^3 change from prior time", "mol/m^3 total"]


def conc_unit(c):
    f = c.o["iconflag"]
    return CONC_UNITS[f] if 0 <= f < 4 else ""


def min_unit(c):
    f = c.o["minflag"]
    return MIN_UNITS[f] if 0 <= f < 6 else ""


def comma(c):
    return c.o["ioutpt"] == 2 and c.o["mopr7"] in (0, 4)


def plot_headers(c):
    o = c.o
    titled = o["ioutpt"] != 2
    u = conc_unit(c).rstrip() + ","
    if titled:
        c.w("aq", "(A45,A26,A11,A32,A11,A28)", TITLE_PREFIX + ": Aqueous Total & ", "Species Concentrations in ", u,
            " Surface & Exchanged Species in ", u, ' Dry blocks in mol/L medium"')
    defaults(c)
    names = HEAD3 + ['"P(bar)"', '"T(C)"', '"SatGas"', '"SatLiq"', '"SatSalt"', '"pH"', '"Dwat(g_cc)"', '"IonStr"',
                     '"EC(uS_cm)"']
    names += [quoted("t_", NAME_PRI[k - 1], 10) for k in c.iwpri]
    names += [quoted("", NAME_AQ[m - 1], 12) for m in c.iwaq]
    names += [quoted("", NAME_ADS[m - 1], 12) for m in IWADS[:o["nwads"]]]
    names += [quoted("X_", NAME_EXC[m - 1], 10) for _s in range(NXSITE) for m in IWEXC[:o["nwexc"]]]
    c.w("aq", AQ_VARS, *names)
    if titled:
        c.w("min", "(A37,A56,A37)", TITLE_PREFIX + ": Mineral ",
            "Abundances (Total or Changes) and/or Exchanged Species: ", min_unit(c).rstrip() + '"')
    if o["mopr8"] >= 5:
        c.w("thermal", "(A55,A60,A59,A22)", TITLE_PREFIX + ": Thermal Properties: Grain ",
            "Density = kg/m^3, Therm Cond = W/m/K, Solid Therm Diff = m^2",
            "/s, Cp Rock = J/kg/K, Cp Coeff (a + bT + c/T^2 + d/sqrt(T),", ' Cp Mineral = J/mol/K"')
    if o["mopr12"] >= 1:
        c.w("heat", "(A38,A60,A62,A16)", TITLE_PREFIX + ": Heats of ",
            "Reaction for Minerals & Secondary Species Reactions: Source ",
            " Term = J, dH_Total = J/kg H2O, dH_Rctn (Minerals, Aq Species,", ' Gases) = J/mol"')
    names = HEAD3 + ['"T(C)"', '"Porosity"', '"Poros_Chg"', '"Permx(m^2)"', '"Kx/Kx0"', '"Permz(m^2)"', '"Kz/Kz0"',
                     '"SmCO2"']
    names += ['"exp(phi%d)"' % (h + 1) for h in range(NSURF)]
    names += [quoted("", NAME_MIN[m - 1], 14) for m in c.iwmin]
    c.w("min", "(A17,2(1X,A8),8(1X,A12),100(1X,A16))", *names)
    if o["mopr8"] >= 5:
        if o["mopr9"] < 1:
            c.l("thermal")
            c.w("thermal", "(A17,2(1X,A8),9(1X,A12))", *(HEAD3 + ['"T(C)"', '"Dens_Grain"', '"RkTCond"', '"RkTDiff"',
                                                                   '"RkHeatCap"', '"CpRkCfa"', '"CpRkCfb"',
                                                                   '"CpRkCfc"', '"CpRkCfd"']))
        else:
            names = HEAD3 + ['"T(C)"', '"DensGrain"', '"RkTCond"', '"RkTDiff"', '"RkHeatCap"', '"CpRkCfa"',
                             '"CpRkCfb"', '"CpRkCfc"', '"CpRkCfd"']
            names += [quoted("", NAME_MIN[m - 1], 12) for m in c.iwmin]
            c.w("thermal", "(A17,2(1X,A8),9(1X,A11),100(1X,A14))", *names)
    if o["mopr12"] >= 1:
        names = HEAD3 + ['"T(C)"', '"SrcTerm"', '"dH_Total"']
        names += [quoted("", NAME_MIN[m - 1], 12) for m in c.iwmin]
        names += [quoted("", NAME_AQ[NPRI + j], 12) for j in range(NAQX)]
        names += [quoted("", g, 12) for g in NAME_GAS]
        c.w("heat", "(A17,2(1X,A8),3(1X,A11),250(1X,A14))", *names)
    if titled:
        if o["igasflag"] == 1:
            c.w("gas", "(A28,A43)", TITLE_PREFIX + ":", ' Gas Species Concentrations: Mole fraction"')
        else:
            c.w("gas", "(A28,A53)", TITLE_PREFIX + ":", ' Gas Species Concentrations: Partial Pressure (bars)"')
    c.w("gas", "(A17,2(1X,A8),5(1X,A12),20(1X,A14))",
        *(HEAD3 + ['"P(bar)"', '"T(C)"', '"SatGas"', '"FugCoef"', '"Conc"'] + [quoted("", g, 12) for g in NAME_GAS]))
    kin = [quoted("", NAME_MIN[m - 1], 12) for m in range(NMEQU + 1, NMIN + 1)]
    if o["mopr8"] >= 1:
        c.w("si", "(A37,A28)", TITLE_PREFIX + ": Mineral ", 'Saturation Index (log[Q/K])"')
        c.w("si", "(A17,2(1X,A8),1(1X,A12),100(1X,A16))", *(HEAD3 + ['"T(C)"'] + [quoted("", NAME_MIN[m - 1], 14)
                                                                                 for m in c.iwmin]))
    if o["mopr8"] >= 2:
        c.w("rate", "(A45,A21)", TITLE_PREFIX + ": Mineral Reaction", ' Rate (mol/kg H2O/s)"')
        c.w("rate", "(A17,2(1X,A8),1(1X,A12),100(1X,A16))", *(HEAD3 + ['"T(C)"'] + kin))
    if o["mopr8"] >= 3:
        c.w("area", "(A45,A27)", TITLE_PREFIX + ": Mineral Reactive", ' Surface Area (m^2/kg H2O)"')
        c.w("area", "(A17,2(1X,A8),3(1X,A11),100(1X,A16))",
            *(HEAD3 + ['"SatLiq"', '"A_fracmtx"', '"A_Factor"'] + kin))


def area_factor(n):
    S, F, V, rho, phi = SL[n], AFRAC[n], WCONT[n], DLIQ[n], PHI[n]
    pore = phi * 1000.0 * rho
    if S > F and V > 0 and F > 0 and rho > 0:
        return F / (V * 1000.0 * rho)
    if S == 1:
        return 1 / pore if pore > 0 else 0.0
    if F > S and S != 0 and rho > 0:
        return 1 / pore if pore > 0 else 0.0
    return 0.0


def plot_records(c, t):
    o = c.o
    later = t > 0
    count = o["nxp"] * o["nyp"] * o["nzp"] if o["ioutpt"] == 1 else NEL
    order = [int(x) for x in o["order"].split(",")] if o["ioutpt"] == 1 else list(range(1, NEL + 1))
    grid = o["nxp"] * o["nyp"] * o["nzp"] == count
    zone = [t, o["nxp"] if grid else count, o["nyp"] if grid else 1, o["nzp"] if grid else 1]
    if o["ioutpt"] != 2:
        c.w("aq", ZONE, *zone)
    c.w("min", ZONE, *zone)
    c.w("gas", ZONE, *zone)
    if o["mopr8"] >= 1 and later:
        c.w("si", ZONE, *zone)
    if o["mopr8"] >= 2 and later:
        c.w("rate", ZONE, *zone)
    if o["mopr8"] >= 3 and later:
        c.w("area", ZONE, *zone)
    if o["mopr8"] >= 5:
        c.w("thermal", ZONE, *zone)
    if o["mopr12"] >= 1 and later:
        c.w("heat", ZONE, *zone)
    near = sum(1 for n in range(NEL) if abs(XPLOT[n]) < 0.001 and abs(YPLOT[n]) < 0.001 and abs(ZPLOT[n]) < 0.001)
    scale = 1.0e6 if near == NEL else 1.0
    es = ES[variant(o["mopr7"])]
    f = o["iconflag"]
    for k in order[:count]:
        n = k - 1
        xyz = [XPLOT[n] * scale, YPLOT[n] * scale, ZPLOT[n] * scale]
        d = DLIQ[n]
        v = xyz + [PREF[n] / 1.0e5, TREF[n], SG[n], SL[n], 1 - SG[n] - SL[n], 0.0 if d == 0 else PH[n], d, IONSTR[n],
                   ECOND[n]]
        per = d if f in (1, 2) else 1.0 if f in (0, 3, 4) else 0.0
        for j in c.iwpri:
            if f in (0, 4):
                v.append(CTOT[n][j - 1])
            elif f == 1:
                v.append(UT[n][j - 1])
            elif f == 2:
                v.append(UT[n][j - 1] if NAME_PRI[j - 1] == "tracer" else UT[n][j - 1] * 1000.0 * MW_AQ[j - 1])
            elif f == 3:
                v.append(CTOT[n][j - 1] * 1000.0 * MW_AQ[j - 1])
            else:
                v.append(0.0)
        for m in c.iwaq:
            v.append(C[n][m - 1] * 1000.0 * MW_AQ[m - 1] if f == 3 else C[n][m - 1] * per)
        solid = 1.0 if f == 3 else per
        for m in IWADS[:o["nwads"]]:
            v.append(CADS[n][m - 1] * solid)
        for s in range(NXSITE):
            for m in IWEXC[:o["nwexc"]]:
                v.append(XEXC[n][s][m - 1] * solid)
        c.w("aq", AQ_COMMA if comma(c) else AQ_REC.format(es), *[fv(x) for x in v])
        phi, kx, kz = shown_phi(c, n), shown_perm(c, 0, n), shown_perm(c, 2, n)
        v = xyz + [TREF[n], phi, phi - PHIT0[n], kx, relative(kx, PERMT0[0][n]), kz, relative(kz, PERMT0[2][n]),
                   CO2TRAP[n]]
        v += [math.exp(PSI[n][h]) for h in range(NSURF)]
        v += [mineral(c, n, m) for m in c.iwmin]
        c.w("min", MIN_COMMA if comma(c) else MIN_REC.format(es), *[fv(x) for x in v])
        if o["mopr8"] >= 5:
            rho, lam, cp = RHO_SOLID[n], CWETE[n], SPHEATE[n]
            v = xyz + [TREF[n], rho * 1000.0, lam, lam / (1000.0 * rho * cp) if cp != 0 and rho != 0 else lam, cp]
            v += CPCOEF[n]
            if o["mopr9"] >= 1:
                v += [CPMIN[n][m - 1] for m in c.iwmin]
            c.w("thermal", "(3ES19.11,F10.4,F10.2,F10.4,ES13.5,F11.4,4ES14.6,100ES13.5)", *[fv(x) for x in v])
        if o["mopr12"] >= 1 and later:
            water = WCONT[n] * 1000.0 * EVOL[n] * DLIQ[n]
            v = xyz + [TREF[n], RXHEAT[n], RXHEAT[n] / water if water != 0 else RXHEAT[n]]
            v += [DHRXN[(n, 225 + m)] for m in c.iwmin]
            v += [DHRXN[(n, j)] for j in range(1, NAQX + 1)]
            v += [DHRXN[(n, 285 + g)] for g in range(1, NGAS + 1)]
            c.w("heat", "(3ES19.11,F11.5,252(ES13.5))", *[fv(x) for x in v])
        xw = XW[n]
        conc = 0.0 if d == 0 or xw == 0 else XC[n] * 1000.0 / (44.0 * xw)
        v = xyz + [PREF[n] / 1.0e5, TREF[n], SG[n], FUGCO2[n], conc]
        v += [mole_fraction(p, n) if o["igasflag"] == 1 else p for p in PGAS[n]]
        c.w("gas", GAS_COMMA if comma(c) else GAS_REC.format(es), *[fv(x) for x in v])
        if o["mopr8"] >= 1 and later:
            c.w("si", "(3ES19.11,F11.3,80ES14.6)", *[fv(x) for x in xyz + [TREF[n]] + [SI[n][m - 1] for m in c.iwmin]])
        if o["mopr8"] >= 2 and later:
            c.w("rate", "(3ES19.11,F11.3,80ES14.6)", *[fv(x) for x in xyz + [TREF[n]] + RATE[n]])
        if o["mopr8"] >= 3 and later:
            c.w("area", "(3ES19.11,3ES12.5,80ES12.4)",
                *[fv(x) for x in xyz + [SL[n], AFRAC[n], area_factor(n)] + AREA[n]])


def plot_case(c):
    first = True
    for t in [float(x) for x in c.o["times"].split(",")]:
        if first or t == 0:
            plot_headers(c)
        first = False
        plot_records(c, t)


# ---- time series and CO2 trapping

TS_COLUMNS = ("('\"ELEM\"   \"Time(sec)\"     \"Time(yr)\"     \"P(MPa)\"    \"T(C)\"    \"SatGas\"    \"SatLiq\"    "
              "\"Ssalt\"     \"pH\"      \"I_STR\"   \"aH2O\"   \"EC(uS_cm)\"   \"SMco2\"   \"Porosity\" \"Delta_Por\"  "
              "\"PermX(m^2)\" \"PermY(m^2)\" \"PermZ(m^2)\"  \"kz/kz0\"',300(1X,A15))")
TS_REC = "(A5,2(1X,ES14.7),ES13.6,F9.3,2ES11.4,ES12.4,F9.4,F8.4,200({}))"


def time_headers(c):
    o = c.o
    u = conc_unit(c)
    c.w("time", "(10X,'----Time evolution at specified elements----')")
    u = u.ljust(10)  # the 10-character unit text
    c.w("time", "(4X,'- Aqueous species: Total and species ','concentrations in ',A10)", u)
    if o["nwads"] > 0:
        c.w("time", "(4X,'- Surface species: Concentrations in ',A10)", u)
    if o["nwexc"] > 0:
        c.w("time", "(4X,'- Exchanged species: Concentrations in ',A10)", u)
    c.w("time", "(4X,'- Component in dry nodes in mol/L medium')")
    defaults(c)
    if c.iwmin:
        c.w("time", "('    - SMco2: Total CO2 sequestered in',' mineral phases in  kg/m**3 medium')")
        c.w("time", "('    - Permeability in  m**2')")
        c.w("time", "('    - Minerals: ',A45)", min_unit(c).ljust(45))
    if NGAS > 0:
        c.w("time", "('    - Gas: mole fraction')" if o["igasflag"] == 1 else "('    - Gas: partial pressure (bar)')")
    c.l("time")
    names = [quoted("t_", NAME_PRI[k - 1], 11) for k in c.iwpri]
    names += [quoted("", NAME_AQ[m - 1], 11) for m in c.iwaq]
    names += [quoted("", NAME_ADS[m - 1], 11) for m in IWADS[:o["nwads"]]]
    names += [quoted("X_", NAME_EXC[m - 1], 11) for _s in range(NXSITE) for m in IWEXC[:o["nwexc"]]]
    names += [quoted("", NAME_MIN[m - 1], 11) for m in c.iwmin]
    names += [quoted("", g, 11) for g in NAME_GAS]
    names += ['"chgbal_eqv"']
    c.w("time", TS_COLUMNS, *names)
    if o["mopr8"] > 0:
        c.w("trap", "('    Time(yr)   SMco2_tot(kg)   AQco2_tot(kg)')")


def time_records(c, t):
    o = c.o
    f = o["iconflag"]
    es = ES[variant(o["mopr7"])]
    for k in IWNODE[:o["nwnode"]]:
        n = k - 1
        d = DLIQ[n]
        phi = shown_phi(c, n)
        v = [t, t / 31556900.0, PREF[n] / 1.0e6, TREF[n], SG[n], SL[n], 1 - SG[n] - SL[n], 0.0 if d == 0 else PH[n],
             IONSTR[n], AW[n], ECOND[n], CO2TRAP[n], phi, PHI[n] - PHIT0[n]]
        v += [shown_perm(c, dd, n) for dd in range(3)]
        v += [relative(PERM[2][n], PERMT0[2][n])]
        total = [0.0] * NPRI
        charge = 0.0
        if d != 0:
            total = [CTOT[n][j] if f in (0, 4) else UT[n][j] for j in range(NPRI)]
            charge = 0.0
            for j in range(min(NPRI, NPAQ)):
                charge += total[j] * Z_AQ[j]
            if f in (2, 3):
                total = [total[j] if NAME_PRI[j] == "tracer" else total[j] * (MW_AQ[j] * 1000.0) for j in range(NPRI)]
        per = 0.0 if d == 0 else 1.0 if f in (0, 4) else d
        v += [total[j - 1] for j in c.iwpri]
        v += [C[n][m - 1] * per for m in c.iwaq]
        v += [CADS[n][m - 1] * per for m in IWADS[:o["nwads"]]]
        v += [XEXC[n][s][m - 1] * per for s in range(NXSITE) for m in IWEXC[:o["nwexc"]]]
        v += [mineral(c, n, m) for m in c.iwmin]
        v += [mole_fraction(p, n) if o["igasflag"] == 1 else p for p in PGAS[n]]
        v += [charge]
        c.w("time", TS_REC.format(es), ELEM[n], *[fv(x) for x in v])
    if o["mopr8"] > 0:
        solid = dissolved = 0.0
        for n in range(NEL):
            if EVOL[n] >= 1e20:
                continue
            solid += EVOL[n] * CO2TRAP[n]
            if UT[n][ICO2 - 1] > 0.05:
                dissolved += 44.0 * EVOL[n] * SL[n] * PHI[n] * UT[n][ICO2 - 1]
        c.w("trap", "(ES12.6,2ES14.6)", t / 31556900.0, fv(solid), fv(dissolved))


def time_case(c):
    first = True
    for t in [float(x) for x in c.o["times"].split(",")]:
        if first or t == 0:
            time_headers(c)
        first = False
        time_records(c, t)


# ---- chemical restart file

def restart_case(c, sumtim):
    r = "restart"
    c.w(r, "('    Geochemical state variables at restart time',' (s):')")
    c.w(r, "(E14.8)", sumtim)

    def blocks(heading, layout, rows):
        c.l(r, heading)
        for row in rows:
            c.w(r, layout, *row)

    blocks("    Concentration of primary species mol/kgw :", "(6ES15.8)", [C[n][:NPRI] for n in range(NEL)])
    blocks("    pH :", "(F10.6)", [[PH[n]] for n in range(NEL)])
    blocks("    Concentration of secondary species mol/kgw :", "(6ES15.8)", [C[n][NPRI:] for n in range(NEL)])
    blocks("    Water Activity :", "(F12.8)", [[AW[n]] for n in range(NEL)])
    blocks("    Initial mineral amount mol/dm^3 :", "(4ES21.14)", [PRE0[n] for n in range(NEL)])
    blocks("    Current mineral amount mol/dm^3 :", "(4ES21.14)", [PRE[n] for n in range(NEL)])
    blocks("     Gas partial pressure :", "(6ES15.8)", [PGAS[n] for n in range(NEL)])
    c.l(r, "   CEC of ion exchange :")
    c.w(r, "(6ES15.8)", *[CEC[n][s] for n in range(NEL) for s in range(NXSITE)])
    blocks("    Exchange amount :", "(6ES15.8)",
           [[XEXC[n][s][e] for s in range(NXSITE) for e in range(NEXC)] for n in range(NEL)])
    blocks("  Residual Solute after Dryout moles/dm^3 :", "(6ES15.8)", [DRYRES[n] for n in range(NEL)])
    blocks(" UT   Concentration of primary species mol/L :", "(6ES15.8)", [UT[n] for n in range(NEL)])
    blocks("  CO2 trapped in the solid phase :", "(ES21.14)", [[CO2TRAP[n]] for n in range(NEL)])
    blocks(" Number of Grains :", "(4ES21.14)", [NGRAIN[n] for n in range(NEL)])
    blocks(" Initial porosity phit0 : ", "(ES15.8)", [[PHIT0[n]] for n in range(NEL)])
    blocks(" Initial permeability permt0: ", "(3ES15.8)", [[PERMT0[d][n] for d in range(3)] for n in range(NEL)])


# ---- mass balance

# The sources of the mass-balance case: (block, type, rate kg/s, enthalpy J/kg, liquid share)
SOURCES = [(1, 1, 2.0e-3, 1.0e5, 0.0), (2, 1, -1.5e-3, 1.0e5, 0.0), (3, 5, -4.0e-3, 1.0e5, 0.25),
           (4, 1, 9.0e-3, 1.0e5, 0.0), (1, 1, 5.0e-3, 2.5e6, 0.0)]
IZBW = [1, 0, 0, 1]
UB = [1.0e-2, -3.0e-4, 2.0e-3, 4.0e-3, 1.5e-3, 2.5e-4, 0.0]
GASINJ = {(1, 1): 0.25, (4, 2): 0.125}  # (source, gas): moles injected in the step
DELTEX = 86400.0
TIMETOT_MASS = 8.64e5


def holdings():
    aq, solid, gas, dry = ([0.0] * NPRI for _ in range(4))
    for n in range(NEL):
        if EVOL[n] >= 1e20:
            continue
        V = 1000.0 * EVOL[n]
        L = V * WCONT[n]
        wm = DLIQ[n] * WFRAC[n]
        for k in range(NPRI):
            aq[k] += UT[n][k] * L
            if k + 1 == 4 and IZKD[n] >= 1:
                sden, kd = KDZ[IZKD[n]]
                u = UT[n][k]
                s = 0.0
                if sden == 0 and kd >= 1:
                    s = u * WCONT[n] * (kd - 1)
                elif sden > 0 and kd >= 0:
                    s = u * (1 - PHI[n]) * sden * kd
                solid[k] += s * V
            dry[k] += DRYRES[n][k] * V
        for m in range(NMIN):
            for kk, q in RX_MIN[m]:
                solid[kk - 1] += PRE[n][m] * V * q
        for g in range(NGAS):
            for kk, q in RX_GAS[g]:
                gas[kk - 1] += CGAS[n][g] * V * q
        for a in range(NADS):
            for kk, q in RX_ADS[a]:
                solid[kk - 1] += CADS[n][a] * wm * L * q
        for s in range(NXSITE):
            for e in range(NEXC):
                x = XEXC[n][s][e] * L
                for k in range(NPRI):
                    solid[k] += x * STQ_EXC.get((e + 1, k + 1), 0.0)
    return aq, solid, gas, dry


def mass_case(c):
    """The account opened on the fixture, one step of flows through SOURCES, the table."""
    ia, isol, ig, idry = holdings()
    aq_in, aq_out, gas_in = [0.0] * NPRI, [0.0] * NPRI, [0.0] * NPRI
    for s, (blk, typ, gx, ex, ff) in enumerate(SOURCES, start=1):
        n = blk - 1
        if EVOL[n] >= 1e20:
            continue
        d = DLIQ[n]
        w = IZBW[n]
        if typ == 1 and gx > 0 and w > 0 and ex < 1.8e6:
            kg = gx * DELTEX  # of water; the injection water's totals per kg of water
            for k in range(NPRI):
                aq_in[k] += UB[k] * kg
        rate = 0.0
        if typ == 1 and gx < 0 and ex < 1.8e6:
            rate = gx
        elif typ == 5 and gx * ff < 0:
            rate = gx * ff
        out = (-rate * DELTEX) / d if d > 0 else 0.0
        if out > 0:
            for k in range(NPRI):
                aq_out[k] += UT[n][k] * out
        for g in range(NGAS):
            amount = GASINJ.get((s, g + 1), 0.0)
            for kk, q in RX_GAS[g]:
                gas_in[kk - 1] += amount * q
    ca, csol, cg, cdry = holdings()
    dmax, dvol = [0.0] * NPRI, [0.0] * NPRI
    for n in range(NEL):
        if EVOL[n] >= 1e20:
            continue
        for k in range(NPRI):
            dd = DRYRES[n][k]
            if dd > 0:
                dvol[k] += EVOL[n]
                dmax[k] = max(dmax[k], 1000.0 * dd)
    f = "mass"
    c.l(f, "  QUARVENTIS V4.13omp ", ": massbalance.out")
    rule = "(1X,'-----------------------------------------------------','---------------------------------------------------------------')"
    c.w(f, "(/,/,1X,'Mass (mol) balance for the whole system at time',ES12.5,' days:',/)", TIMETOT_MASS / 86400.0)
    c.l(f, "                       Total Moles    ")
    c.w(f, rule)
    c.w(f, "(1X,' Component  Aq_Input Aq_Output Gas_Input Gas_Output','            Initial                      Current','                Dryout Residual',/,54X,'Aqueous    Solid     Gas     Aqueous    Solid      Gas    ','   Total   Max(mol/m3)',/,1X,'-----------------------------------------------------------','---------------------------------------------------------------')")
    listed = [k for k in range(1, NPRI + 1) if k not in (NW, NH) and TRFLAG[k - 1] < 1]
    for k in listed:
        i = k - 1
        c.w(f, "(2X,A10,12ES10.3)", NAME_PRI[i].ljust(20)[:10], aq_in[i], aq_out[i], gas_in[i], 0.0, ia[i], isol[i], ig[i], ca[i],
            csol[i], cg[i], cdry[i], dmax[i])
    c.l(f)
    c.l(f, "            Total Moles and Mass Balances     ")
    c.w(f, "(14X,' Input+Initial  Output+Current',' Difference   RelDiff%   DSol/liq%  Tdry/Tvol(mol/m3)')")
    c.w(f, rule)
    for k in listed:
        i = k - 1
        inn = gas_in[i] + aq_in[i] + ig[i] + ia[i] + isol[i] + idry[i]
        out = aq_out[i] + 0.0 + cg[i] + ca[i] + csol[i] + cdry[i]
        diff = out - inn
        rel = diff * 100.0 / inn if inn != 0 else 1.0
        liq = aq_in[i] - ca[i] + ia[i]
        dsol = ((csol[i] - isol[i]) / liq - 1) * 100.0 if liq != 0 else 0.0
        tdry = cdry[i] / dvol[i] if dvol[i] > 0 else 0.0
        c.w(f, "(1X,A10,2X,ES12.4,4X,ES12.4,4ES13.4)", NAME_PRI[i].ljust(20)[:10], inn, out, diff, rel, dsol, tdry)
    c.w(f, rule)


# ---- speciation dump

# The arguments of the dumps (indexed from 1 in the names, lists from 0).
ARG = dict(
    si_min=[0.0, -1.25], qk_kin=[0.5], rate_kin=[2.0e-12], CG=[0.01, 0.0], si_gas=[0.0, -3.5], rxaq=[0.0] * NPRI,
    gamp=[0.9998, 0.95, 0.6, 1.0, 0.9, 1.0, 1.0], gams=[0.91, 0.92], fugc=[0.99, 1.0],
    cs=[1.0e-7, 3.0e-5], U2=[55.50929781, -1.25e-4, 5.3e-4, 1.0e-3, 2.53e-3, 2.0e-4, 1.0e-6],
    cmg=[1.0e-4, 0.0], dmin=[2.0e-5, -1.0e-6], utin=[55.50929781, -1.2e-4, 5.0e-4, 1.0e-3, 2.5e-3, 2.0e-4, 2.0e-6],
    cd=[1.0e-5, 2.0e-6], ypot=[0.5, -0.25], cp=[1.0, 1.0e-7, 5.0e-4, 1.0e-3, 2.5e-3, 2.0e-4, 1.0e-6],
    logk_aqx=[-13.99, 1.106], logk_mineq=[1.849, -3.5], logk_gas=[-7.8, 0.5], logk_ads=[7.29, -8.93],
    logk_minkin=[-3.998])
DUMP_DELTEX = 3600.0


def dump_case(c, block, iterch, time, temp, pres, xh2o, nsa, iwat_pos, iwat_num, niwat):
    """One dump (block 0: a water) with the arguments ARG; returns the changed arrays."""
    f = "dump"
    a = {k: list(v) for k, v in ARG.items()}
    n = block - 1
    if block == 0:
        c.w(f, "(2X,'INJECTION WATER NUMBER:',I5)" if iwat_pos > niwat else "(2X,'INITIAL WATER NUMBER:',I5)",
            iwat_num if iwat_pos > niwat else abs(iwat_num))
        c.w(f, "(2X,'TIME t = 0')")
        c.w(f, "(2X,'SPECIATION TEMPERATURE (C): ',F10.3,'    PRESSURE (bar): ',F10.3)", temp, pres)
    else:
        c.w(f, "(2X,'ELEMENT:         ',A5)", ELEM[n])
        c.w(f, "(2X,'TIME (s/d/yr)    ',2(ES12.5,'/'),ES12.5)", time, time / 86400.0, time / 86400.0 / 365.24)
        c.w(f, "(2X,'TIME STEP (s) :  ',ES12.5)", DUMP_DELTEX)
        c.w(f, "(2X,'TEMPERATURE (C): ',F10.3)", temp)
        c.w(f, "(2X,'PRESSURE (Pa):   ',ES12.5)", PREF[n])
        c.w(f, "(2X,'LIQ SATURATION:  ',F10.6)", SL[n])
        c.w(f, "(2X,'GAS SATURATION:  ',F10.6)", SG[n])
        c.w(f, "(2X,'SUM SATURATIONS: ',F10.6)", SL[n] + SG[n])
        c.w(f, "(2X,'POROSITY:        ',F10.6)", PHI[n])
    c.w(f, "(2X,'CHEM.ITERATIONS: ',I5)", iterch)
    cp, cs, U2 = a["cp"], a["cs"], a["U2"]
    ionic = 0.0
    for k in range(NPAQ):
        ionic += Z_AQ[k] * Z_AQ[k] * cp[k]
    for j in range(NAQX):
        ionic += Z_AQ[NPRI + j] * Z_AQ[NPRI + j] * cs[j]
    stoic = 0.0
    tw = U2[NW - 1]
    if tw != 0:
        for k in range(NPAQ):
            stoic += Z_AQ[k] * Z_AQ[k] * U2[k] / tw * 55.50929781
    c.w(f, "(2X,'IONIC STRENGTH:  ',ES11.4,4X,'STOIC. IONIC STRENGTH:  ',ES11.4)", 0.5 * ionic, 0.5 * stoic)
    S, sorbed, solid, gas = [0.0] * NPRI, [0.0] * NPRI, [0.0] * NPRI, [0.0] * NPRI
    wkg = cp[NW - 1]
    for j, slots in enumerate(RX_AQX):
        for k, q in slots:
            S[k - 1] += q * cs[j]
    for i, slots in enumerate(RX_ADS):
        for k, q in slots:
            sorbed[k - 1] += q * wkg * a["cd"][i]
    for l in range(NMEQU):
        for k, q in RX_MIN[l]:
            solid[k - 1] += q * a["dmin"][l]
    for l in range(NMKIN):
        for k, q in RX_MIN[NMEQU + l]:
            solid[k - 1] -= q * DUMP_DELTEX * xh2o * a["rate_kin"][l]
    for g in range(NGAS):
        for k, q in RX_GAS[g]:
            gas[k - 1] += q * a["cmg"][g]
    kin = [0.0] * NPRI
    c.w(f, "(145X,'input')")
    c.w(f, "(5X,'primary species  ',4X,' molality ',2X,'      gamma    ','log activ.  tot.aqueous  tot.aqueous  tot.solid    tot.gas  ','    tot.sorbed   ','aq.kinetics ',' tot.system  tot.balance  aq.balance',/,25X,'(water in kg)',1X,'(H2O activity)',14X,'molality',6X,'moles',7X,'moles',7X,'moles',10X,'moles',8X,'moles',8X,'moles',/,5X,174('-'))")

    def lg(x):
        return math.log10(x) if x > 0 else 0.0

    for k in range(1, NPRI + 1):
        i = k - 1
        mk = 55.50929781 if k == NW else cp[i]
        aqb = (mk + S[i]) * wkg - U2[i]
        if k > NPAQ:
            sorbed[i] += U2[i]
            U2[i] = 0.0
            if block == 0:
                c.w(f, "(1X,I3,1X,A20,' (Not part of initial speciation calculations)')", k, NAME_PRI[i].ljust(20))
                continue
        T = U2[i]
        act = lg(a["gamp"][i]) if k == NW else lg(cp[i] * a["gamp"][i])
        bal = solid[i] + gas[i] + sorbed[i] - kin[i] + T - a["utin"][i]
        c.w(f, "(1X,I3,1X,A20,ES12.5,ES15.5,F10.3,2X,9(ES12.5,1X))", k, NAME_PRI[i].ljust(20), cp[i], a["gamp"][i], act,
            T / wkg if wkg != 0 else 0.0, T, solid[i], gas[i], sorbed[i], kin[i], a["utin"][i], bal, aqb)
    c.w(f, "(/,5X,'secondary species',4X,' molality ',2X,'      gamma    log activ.  log(K)',/,5X,68('-'))")
    for j in range(NAQX):
        c.w(f, "(1X,I3,1X,A20,ES12.5,ES15.5,2F10.3,2X)", NPRI + j + 1, NAME_AQX[j].ljust(20), cs[j], a["gams"][j],
            lg(cs[j] * a["gams"][j]), a["logk_aqx"][j])
    if block == 0:
        for i in range(NADS):
            c.w(f, "(1X,I3,1X,A20,' See note below - ','linked to surface of: ',10A20)", i + 1, NAME_ADS[i].ljust(20),
                SURF_NAME[ISURF_ADS[i] - 1].ljust(20))
        c.w(f, "(/,1X,'Surface complexes are included but not yet',' equilibrated - use the ichdump option to see equilibration',' results on a gridblock-by-gridblock basis')")
    else:
        for i in range(NADS):
            g = math.exp(a["ypot"][ISURF_ADS[i] - 1]) ** Z_ADS[i]
            c.w(f, "(1X,I3,1X,A20,ES12.5,ES15.5,2F10.3,2X)", i + 1, NAME_ADS[i].ljust(20), a["cd"][i], g, lg(a["cd"][i] * g),
                a["logk_ads"][i])
        c.w(f, "(/,1X,'For surface species, activity coefficients',' are effective values equal to (exp{-F*psi/RT})**expz ',' for use in checking mass action')")
        if nsa != 0:
            for h in range(NSURF):
                c.w(f, "(1X,'Potential term (-F*psi/RT) for surface',I2,' (',A12,'): ',ES10.4)", h + 1,
                    SURF_NAME[h].ljust(20)[:12], a["ypot"][h])
    e = aa = 0.0
    for k in range(NPAQ):
        e += Z_AQ[k] * cp[k]
        aa += abs(Z_AQ[k]) * cp[k]
    for j in range(NAQX):
        e += Z_AQ[NPRI + j] * cs[j]
        aa += abs(Z_AQ[NPRI + j]) * cs[j]
    pct = 0.0 if abs(e) < 1e-30 or abs(aa) < 1e-30 else 100.0 * e / aa
    c.w(f, "(/,5X,'Solution charge imbalance = ',ES11.3,' equiv',2X,'(',ES11.3,'%)')", e, pct)
    rows = block == 0 or PHI[n] != 1
    c.w(f, "(/,5X,'eq.minerals             moles  ',6X,'log(K)     log(Q/K)   v.frac solid',/,5X,60('-'))")
    for l in range(NMEQU):
        if not rows:
            break
        if block == 0:
            a["dmin"][l] = 0.0
            c.w(f, "(1X,I3,1X,A20,ES12.5,F10.3,F15.5)", l + 1, NAME_MIN[l].ljust(20), 0.0, a["logk_mineq"][l], a["si_min"][l])
        else:
            vf = PRE[n][l] / (1 - PHI[n]) * VMOL_BLK[n][l]
            c.w(f, "(1X,I3,1X,A20,ES12.5,F10.3,F15.5,2X,ES11.4)", l + 1, NAME_MIN[l].ljust(20), a["dmin"][l],
                a["logk_mineq"][l], a["si_min"][l], vf)
    c.w(f, "(/,5X,'kin.minerals            moles  ',6X,'log(K)     log(Q/K)   v.frac solid rate(mol/sec)',/,5X,75('-'))")
    for l in range(NMKIN):
        if not rows:
            break
        m = NMEQU + l
        moles = -DUMP_DELTEX * xh2o * a["rate_kin"][l]
        if block == 0:
            c.w(f, "(1X,I3,1X,A20,ES12.5,F10.3,F15.5)", l + 1, NAME_MIN[m].ljust(20), moles, a["logk_minkin"][l],
                lg(a["qk_kin"][l]))
        else:
            vf = PRE[n][m] / (1 - PHI[n]) * VMOL_BLK[n][m]
            c.w(f, "(1X,I3,1X,A20,ES12.5,F10.3,F15.5,2X,ES11.4,2X,ES11.4)", l + 1, NAME_MIN[m].ljust(20), moles,
                a["logk_minkin"][l], lg(a["qk_kin"][l]), vf, a["rate_kin"][l])
    c.w(f, "(/,5X,' gases    ',2X,'            moles  ',3X,'log(K)     log(Q/K/fuga)    log(Pgas)   phi    ',/,5X,72('-'))")
    for g in range(NGAS):
        c.w(f, "(1X,I3,1X,A20,ES12.5,F10.3,2F15.5,F10.5)", g + 1, NAME_GAS[g].ljust(20), a["cmg"][g], a["logk_gas"][g],
            a["si_gas"][g], lg(a["CG"][g]), a["fugc"][g])
    c.w(f, "(/,/)")
    return a


# ---- end-of-run water chemistry

def waterchem_case(c, timetot):
    f = "water"
    c.l(f, " QUARVENTIS V4.13omp ", ": chdump.out")
    c.l(f)
    c.w(f, "(2X,'Write chemical speciation in chemical.inp format')")
    c.l(f)
    c.w(f, "('  Time = ',ES13.6,' yr')", timetot / 31556900.0)
    for i, k in enumerate(IWNODE):
        n = k - 1
        c.w(f, "(/,'# Grid block: ',A5)", ELEM[n])
        c.w(f, "(A28)", "# Index  Temp(C)  Press(bar)")
        c.w(f, "(I4,F10.3,2X,F10.4)", i + 1, TREF[n], PREF[n] / 100000.0)
        c.w(f, "('# component    icon      guess        ctotal    fix  log(Q/K)')")
        for kk in range(NPRI):
            name = NAME_PRI[kk].ljust(20)[:16]
            if kk + 1 == NW:
                c.w(f, "(A16,1X,'1',1X,ES13.4,2X,ES13.6,3X,'*',5X,'0.0')", name, C[n][kk] / 55.50929781, 1.0)
            else:
                c.w(f, "(A16,1X,'1',1X,ES13.4,2X,ES13.6,3X,'*',5X,'0.0')", name, C[n][kk], CTOT[n][kk])
        c.w(f, "('*')")


# ---- the cases ------------------------------------------------------------------------------

def cases():
    out = []
    c = Case("plot_default", mopr8=5, mopr12=1, times="0,3.15e7,0")
    plot_case(c)
    out.append(c)
    c = Case("plot_es14", mopr7=6, mopr8=3, iconflag=1, minflag=1, swell=1, igasflag=1, iporop=2, nwmin=0,
             nwpri=5, times="100")
    plot_case(c)
    out.append(c)
    c = Case("plot_comma", ioutpt=2, mopr7=4, mopr8=5, mopr9=1, iconflag=2, minflag=3, times="0,50")
    plot_case(c)
    out.append(c)
    c = Case("plot_order", ioutpt=1, mopr7=1, iconflag=3, minflag=2, nxp=2, nyp=2, nzp=1, order="2,1,4,3",
             times="7.5")
    plot_case(c)
    out.append(c)
    c = Case("plot_es16", mopr7=8, iconflag=4, minflag=5, nwpri=30, nwaq=225, times="1")
    plot_case(c)
    out.append(c)
    c = Case("plot_es13", mopr7=5, iconflag=7, minflag=4, nwads=0, nwexc=0, times="2")
    plot_case(c)
    out.append(c)
    c = Case("time_default", mopr8=1, nwmin=0, times="0,1e6")
    time_case(c)
    out.append(c)
    c = Case("time_tracer", mopr7=6, iconflag=2, igasflag=1, iporop=2, nwads=0, nwexc=0, nwpri=5, times="5")
    time_case(c)
    out.append(c)
    c = Case("time_long", mopr7=9, iconflag=1, nwaq=190, mopr8=1, times="3")
    time_case(c)
    out.append(c)
    c = Case("restart")
    restart_case(c, 1.23456789e5)
    out.append(c)
    c = Case("mass")
    mass_case(c)
    out.append(c)
    c = Case("dump")
    c.l("dump", " QUARVENTIS V4.13omp ", ": chdump.out")
    c.l("dump")
    changed = dump_case(c, 0, 7, 0.0, 25.0, 1.0, 0.98, 0, 2, 1, 1)
    c.changed_water = changed
    changed = dump_case(c, 2, 12, 3.15576e7, 60.5, 25.0, 0.97, 1, 0, 0, 1)
    c.changed_block = changed
    out.append(c)
    c = Case("water")
    waterchem_case(c, 6.3113851e8)
    out.append(c)
    return out


def fortran_program(all_cases):
    src = ["program chemout_oracle", "implicit none"]
    for c in all_cases:
        for name, statements in c.files.items():
            src.append(f"write(*,'(A)') '@file {name}'")
            for st in statements:
                if st[0] == "l":
                    args = ", ".join(fortran_value(v) for v in st[1])
                    src.append(f"write(*,*) {args}" if args else "write(*,*)")
                    continue
                _, layout, values = st
                args = ", ".join(fortran_value(float(v)) if isinstance(v, float) else fortran_value(v) for v in values)
                fmt = fstring(rc_layout(layout))
                src.append(f"write(*,{fmt}) {args}" if args else f"write(*,{fmt})")
            src.append("write(*,'(A)') '@end'")
    src.append("end program chemout_oracle")
    return "\n".join(src) + "\n"


def main():
    all_cases = cases()
    src = fortran_program(all_cases)
    with tempfile.TemporaryDirectory() as tmp:
        f90 = os.path.join(tmp, "oracle.f90")
        exe = os.path.join(tmp, "oracle")
        with open(f90, "w") as f:
            f.write(src)
        subprocess.run(["gfortran", "-ffree-line-length-none", "-fno-range-check", f90, "-o", exe], check=True)
        res = subprocess.run([exe], check=True, capture_output=True, cwd=tmp)
    text = res.stdout.decode("latin-1")
    chunks = text.split("@end\n")[:-1]
    os.makedirs(DATA, exist_ok=True)
    with open(os.path.join(DATA, "chemout_fixture.txt"), "w", newline="\n") as f:
        f.write("# Generated by tools/chemout_oracle.py. Do not edit.\n")
        f.write("\n".join(lines_of_fixture()) + "\n")
    at = 0
    with open(os.path.join(DATA, "chemout_listing.txt"), "w", encoding="latin-1", newline="\n") as f:
        f.write("# Generated by tools/chemout_oracle.py from gfortran output (RC rounding). Do not edit.\n")
        for c in all_cases:
            f.write(f"@case {c.name} {c.header_line()}\n")
            for name in c.files:
                chunk = chunks[at]
                at += 1
                head, body = chunk.split("\n", 1)
                assert head == f"@file {name}", head
                f.write(f"@file {name}\n{body}@end\n")
            for attr in ("changed_water", "changed_block"):
                if hasattr(c, attr):
                    a = getattr(c, attr)
                    f.write(f"@changed {attr} U2 " + " ".join(repr(x) for x in a["U2"]) + "\n")
                    f.write(f"@changed {attr} dmin " + " ".join(repr(x) for x in a["dmin"]) + "\n")
                    f.write(f"@changed {attr} utin " + " ".join(repr(x) for x in a["utin"]) + "\n")
    print(f"{len(all_cases)} cases, {at} files")


if __name__ == "__main__":
    sys.exit(main())
