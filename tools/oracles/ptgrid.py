#!/usr/bin/env python3
"""The pressure-temperature grid twin of the kernel's fixture database.

Writes tests/chemistry/data/ptgrid_fixture.dat, a database in the layout of the
pressure-temperature grid reader, from the same data as tools/oracles/speciation.py's
fixture.dat: the primary species h2o h+ ca+2 hco3- na+ cl- (and so4-2, in the file's list
only), the complexes oh- co2(aq) co3-2 cahco3+ caco3(aq) (and hso4-, whose component so4-2 a
run of these species lacks), calcite and halite, co2(g).
- Grid: 25, 60, 100, 150 deg C x 1, 100, 300 bar; the liquid-vapour line 25, 100, 150 deg C.
- Log K at a node: the fixture's fit at the node's temperature (the fits carry no pressure
  terms); co2(g) is designated "L-V" (its values at the three line temperatures), the others
  "All".
- Debye-Hueckel blocks at the nodes: A and B from the temperature polynomials of
  H. C. Helgeson, D. H. Kirkham and G. C. Flowers, Am. J. Sci. 281 (1981) 1249-1516, as the
  kernel's parameter routine and speciation.py have them; the BINACL and BIL blocks hold the
  raw polynomials (2.4597 and -9.72115 at 25 deg C), which the reader's user converts.
    python3 tools/oracles/ptgrid.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import speciation as sp  # noqa: E402

TEMPS = [25.0, 60.0, 100.0, 150.0]
PRESS = [1.0, 100.0, 300.0]
TLV = [25.0, 100.0, 150.0]
LV = {"co2(g)"}


def raw_binacl(t):
    return 2.6538636 - 5.2889569e-3 * t - 1.1009615e-4 * t ** 2 + 4.6820513e-7 * t ** 3 - 1.1104895e-9 * t ** 4


def raw_bil(t):
    return -14.769091 + 0.22563951 * t - 1.0225385e-3 * t ** 2 + 3.034965e-6 * t ** 3 - 3.5468531e-9 * t ** 4


def values(f):
    """ntemp x npress values, the temperature fastest, four to a line."""
    v = [f(t) for _ in PRESS for t in TEMPS]
    return ["  " + " ".join("%23.16E" % x for x in v[k:k + 4]) for k in range(0, len(v), 4)]


def head(name, desig, gas=False):
    rec = list(name.ljust(100))
    if gas:
        rec[80:83] = "GAS"
    rec[84:88] = "P-T:"
    rec[90:93] = desig
    return "".join(rec).rstrip()


def stoich(comps, dbpri):
    return "  %d " % len(comps) + " ".join("%6.2f %3d" % (nu, dbpri.index(n) + 1) for nu, n in comps)


def logk_lines(name, fit):
    if name in LV:
        return ["  " + " ".join("%23.16E" % sp.logk(fit, t) for t in TLV)]
    return values(lambda t: sp.logk(fit, t))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "tests", "chemistry", "data", "ptgrid_fixture.dat")
    L = ["Pressure-temperature grid twin of the kernel's fixture database, written by",
         "tools/oracles/ptgrid.py from the fits of tools/oracles/speciation.py.",
         "ntemp=   %d" % len(TEMPS), "npress=  %d" % len(PRESS), "ntempLV= %d" % len(TLV),
         "temperatures " + " ".join("%g" % t for t in TEMPS), "pressures " + " ".join("%g" % p for p in PRESS),
         "tempLV " + " ".join("%g" % t for t in TLV)]
    L += ["Debye-H A-gamma (pressure columns, the temperature fastest)"] + values(lambda t: sp.hkfpar(t)[0])
    L += ["Debye-H B-gamma"] + values(lambda t: sp.hkfpar(t)[1])
    L += ["HKF-ext BINACL"] + values(raw_binacl)
    L += ["HKF-ext BIL"] + values(raw_bil)
    L += ["Primary species     charge     a0         mw"]
    dbpri = []
    for n, a0, z, mw in sp.PRIMARY + [("so4-2", 3.15, -2.0, 96.063)]:
        dbpri.append(n)
        L.append("%-20s%2d      %3d        %7.4f" % (n, int(z), int(round(a0 * 100)), mw))
    L += ["", "(passed over)", "Secondary species"]
    # hso4-: a component outside the run, its values on one line right before the next block
    L += [head("hso4-", "L-V"), "charge: -1.0  ion size a0:  3.50", stoich([(1.0, "so4-2"), (1.0, "h+")], dbpri),
          "  " + " ".join("%23.16E" % v for v in (-1.99, -2.5, -3.0))]
    for n, mw, a0, z, comps, fit in sp.SECONDARY:
        L += [head(n, "All"), "charge: %4.1f  ion size a0: %5.2f" % (z, a0), stoich(comps, dbpri)]
        L += logk_lines(n, fit)
    L += ["B12 COE (end of the secondary species)", "Gases"]
    for n, mw, dm, comps, fit in sp.GASES:
        L += [head(n, "L-V" if n in LV else "All", gas=True), "mw (g/mol)  %9.3f %12.4E" % (mw, dm),
              stoich(comps, dbpri)] + logk_lines(n, fit)
    L += ["Minerals"]
    for n, mw, vm, comps, fit in sp.MINERALS:
        L += [head(n, "L-V" if n in LV else "All"),
              "mw (g/mol)  %9.3f  molar volume %8.3f  density    %7.3f" % (mw, vm, mw / vm),
              stoich(comps, dbpri)] + logk_lines(n, fit)
    L += ["**********", "(not read)"]
    with open(out, "w") as f:
        f.write("\n".join(L) + "\n")


if __name__ == "__main__":
    main()
