#!/usr/bin/env python3
"""Ogata-Banks solution of one-dimensional advection-dispersion with retardation and decay.

    R dC/dt = -v dC/dx + D d2C/dx2 - lambda R C,  C(0, t) = C0,  C(x, 0) = 0,  x >= 0

    C/C0 = 1/2 [ exp(x (v - u) / 2D) erfc((R x - u t) / (2 sqrt(D R t)))
               + exp(x (v + u) / 2D) erfc((R x + u t) / (2 sqrt(D R t))) ],
    u = v sqrt(1 + 4 lambda R D / v^2)

(Ogata and Banks, USGS Professional Paper 411-A, 1961; with first-order decay as in van
Genuchten and Alves, USDA Technical Bulletin 1661, 1982, solution A4), and its steady state
C/C0 = exp(x (v - sqrt(v^2 + 4 lambda R D)) / 2D). Here v is the pore velocity q / theta and
D = DIFUN x tortuosity.

Writes tests/coupling/data/ogata_banks.txt: per case a line "@name" and the profile at the
block centres x = (i - 1) dx, i = 1..n, one "x C/C0" pair per line. The discrete upwind,
backward-Euler scheme of the transport behaves as the continuum with the dispersion
D + v dx / 2 + v^2 dt / (2 R) (its modified equation), which the cases "numeric" take.
    python3 tools/oracles/ogata_banks.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "tests", "coupling", "data", "ogata_banks.txt")

# The cases of the test (tests/coupling/test_aqpass.cpp): q, theta, DIFUN, R, lambda, t;
# DIFUN_SHARP a dispersion small against the scheme's own.
Q, THETA, DIFUN, R, LAM, T = 1e-5, 0.25, 1e-6, 2.0, 4e-6, 25000.0
DIFUN_SHARP = 2e-8
V = Q / THETA


def ogata_banks(x, t, v, d, r, lam):
    if x == 0:
        return 1.0
    u = v * math.sqrt(1 + 4 * lam * r * d / v ** 2)
    s = 2 * math.sqrt(d * r * t)
    a = (r * x - u * t) / s
    b = (r * x + u * t) / s
    t1 = math.exp(x * (v - u) / (2 * d)) * math.erfc(a)
    # exp(+) erfc(+) of large arguments: the product is below any value of interest.
    e2 = x * (v + u) / (2 * d)
    t2 = 0.0 if b > 26 else math.exp(e2) * math.erfc(b)
    return 0.5 * (t1 + t2)


def steady(x, v, d, r, lam):
    return math.exp(x * (v - math.sqrt(v * v + 4 * lam * r * d)) / (2 * d))


def profile(name, n, dx, f, out):
    out.append("@" + name)
    for i in range(1, n + 1):
        x = (i - 1) * dx
        out.append("%.6e %.17e" % (x, f(x)))


def main():
    out = []
    for d, tag, grids in ((DIFUN_SHARP, "sharp_", ((200, 0.005, 50.0),)),
                          (DIFUN, "", ((300, 0.005, 50.0), (600, 0.0025, 25.0)))):
        for n, dx, dt in grids:
            deff = d + V * dx / 2 + V * V * dt / (2 * R)
            profile("numeric_%s%d" % (tag, n), n, dx, lambda x: ogata_banks(x, T, V, deff, R, LAM), out)
            profile("physical_%s%d" % (tag, n), n, dx, lambda x: ogata_banks(x, T, V, d, R, LAM), out)
    dx = 0.005
    profile("steady_300", 300, dx, lambda x: steady(x, V, DIFUN + V * dx / 2, R, LAM), out)
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")
    print("wrote", os.path.normpath(OUT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
