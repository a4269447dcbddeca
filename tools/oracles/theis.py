#!/usr/bin/env python3
"""Theis (1935) line-source solution for constant-rate injection into a confined aquifer.

Pressure rise at radius r and time t of a well injecting the volumetric rate q [m3/s] into a
homogeneous layer of thickness h, permeability k, porosity phi and total compressibility ct:

    dP(r, t) = q mu / (4 pi k h) * E1(u),   u = phi mu ct r^2 / (4 k t),

E1 being the exponential integral (Theis, Trans. AGU 16 (1935) 519-524; in the petroleum form
of Matthews and Russell, Pressure Buildup and Flow Tests in Wells, 1967, eq. 2.2). The solution
depends on r and t only through r^2/t (self-similarity), and for small u,
E1(u) = -0.5772156649 - ln u + u - ... (the Cooper-Jacob straight line).

E1 is evaluated here on its own, by the power series for u <= 1 and the continued fraction
for u > 1 (Abramowitz and Stegun 5.1.11 and 5.1.22), and checked against the tabulated values
of Abramowitz and Stegun, Table 5.1.

Writes tests/flow/data/theis_e1.txt (u, E1(u)) for the whole-run Theis test, which reads the
run's q, mu, rho, k, h, phi and ct, forms u and compares.
    python3 tools/oracles/theis.py
"""
import math
import os
import sys

EULER = 0.57721566490153286061


def e1(u):
    if u <= 0:
        raise ValueError("E1 needs u > 0")
    if u <= 1.0:
        s, term, k = 0.0, 1.0, 1
        while True:
            term *= -u / k
            add = -term / k
            s += add
            if abs(add) < 1e-17 * max(1.0, abs(s)):
                break
            k += 1
        return -EULER - math.log(u) + s
    # Modified Lentz evaluation of e^-u / (u + 1/(1 + 1/(u + 2/(1 + 2/(u + ...))))).
    tiny = 1e-300
    b = u + 1.0
    c = 1.0 / tiny
    d = 1.0 / b
    h = d
    i = 1
    while True:
        a = -i * i
        b += 2.0
        d = 1.0 / (a * d + b)
        c = b + a / c
        de = c * d
        h *= de
        if abs(de - 1.0) < 1e-16:
            break
        i += 1
    return h * math.exp(-u)


# Abramowitz and Stegun, Table 5.1 (E1(x)), and 5.1.11 at small x.
CHECKS = [(0.01, 4.0379295765), (0.1, 1.8229239584), (0.5, 0.5597735948), (1.0, 0.2193839344),
          (2.0, 0.0489005107), (5.0, 0.001148295591), (10.0, 4.156968929e-6)]


def main():
    for u, want in CHECKS:
        got = e1(u)
        if abs(got - want) > 1e-9 * max(1.0, want) + 1e-15:
            sys.exit(f"E1({u}) = {got!r}, table {want!r}")
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "tests", "flow", "data", "theis_e1.txt")
    with open(out, "w") as f:
        f.write("# Theis line source: dP = q mu / (4 pi k h) E1(u), u = phi mu ct r^2 / (4 k t)\n")
        f.write("# written by tools/oracles/theis.py; E1 checked against Abramowitz and Stegun Table 5.1\n")
        f.write("# u E1(u)\n")
        for i in range(0, 141):
            u = 10.0 ** (-6.0 + i * 0.05)
            f.write(f"{u:.10e} {e1(u):.12e}\n")
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()
