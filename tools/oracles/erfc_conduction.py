#!/usr/bin/env python3
"""Conduction into a half-space whose face is held at T0 + dT from t = 0 (Carslaw and Jaeger,
Conduction of Heat in Solids, 2nd ed., 1959, section 2.4):

    T(x, t) = T0 + dT erfc(x / (2 sqrt(kappa t))),   kappa = K / (rho c),

with the heat into the half-space per unit area 2 K dT sqrt(t / (pi kappa)) (section 2.5).
erfc is checked against Abramowitz and Stegun, Table 7.1.

Writes tests/flow/data/erfc_conduction.txt: erfc on a grid of eta = x / (2 sqrt(kappa t)) and
the profile of the reference case of the whole-run conduction test (K = 2.5 W/m/C,
rho c = 2600 * 920 J/m3/C of rock without pore space, dT = 50 C) at 1e6 s and 1e7 s.
    python3 tools/oracles/erfc_conduction.py
"""
import math
import os
import sys

CHECKS = [(0.5, 0.4795001222), (1.0, 0.1572992071), (1.5, 0.0338948535), (2.0, 0.004677734981)]
K, RHOC, DT = 2.5, 2600.0 * 920.0, 50.0


def main():
    for x, want in CHECKS:
        if abs(math.erfc(x) - want) > 1e-9:
            sys.exit(f"erfc({x}) = {math.erfc(x)!r}, table {want!r}")
    kappa = K / RHOC
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "tests", "flow", "data", "erfc_conduction.txt")
    with open(out, "w") as f:
        f.write("# T = T0 + dT erfc(x / (2 sqrt(kappa t))); written by tools/oracles/erfc_conduction.py\n")
        f.write("# eta erfc(eta)\n")
        for i in range(0, 81):
            eta = i * 0.05
            f.write(f"eta {eta:.4f} {math.erfc(eta):.12e}\n")
        f.write(f"# reference case: K = {K} W/m/C, rho c = {RHOC} J/m3/C, kappa = {kappa:.10e} m2/s, dT = {DT} C\n")
        f.write("# t[s] x[m] T-T0[C] heat-in[J/m2]\n")
        for t in (1e6, 1e7):
            q = 2.0 * K * DT * math.sqrt(t / (math.pi * kappa))
            for j in range(0, 41):
                x = 0.25 * j
                f.write(f"profile {t:.1e} {x:.2f} {DT * math.erfc(x / (2.0 * math.sqrt(kappa * t))):.10e} {q:.10e}\n")
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()
