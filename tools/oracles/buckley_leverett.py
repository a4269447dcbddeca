#!/usr/bin/env python3
"""Buckley-Leverett displacement: gas injected into a 1D column of liquid (no capillarity, no
gravity, incompressible phases, no mass exchange between them).

The gas fractional flow is f(S) = (krg/mug) / (krg/mug + krl/mul) with S the gas saturation.
From an initial S = 0 the front saturation Sf is where the chord from the initial state
touches f (Welge 1952, Trans. AIME 195, 91-98): f(Sf)/Sf = f'(Sf). The front lies at
x_f = f'(Sf) * W, where W = (injected gas volume) / (A phi) is the pore length injected; behind
it the saturation S(x) obeys f'(S) = x / W (Buckley and Leverett 1942, Trans. AIME 146, 107-116).

The relative permeabilities are those of the rock-domain functions the run uses:
  corey  (function 3): Se = (SL - Slr)/(1 - Slr - Sgr); krl = Se^4, krg = (1-Se)^2 (1-Se^2);
                       S < Sgr: krl = 1, krg = 0; S >= 1 - Slr: krl = 0, krg = 1.
  vgm    (function 7 with a Corey gas curve, RP(4) = Sgr > 0, RP(3) = 1):
                       Se = (SL - Slr)/(1 - Slr); krl = sqrt(Se) (1 - (1 - Se^(1/lam))^lam)^2;
                       krg = 0 for S <= Sgr, else Sc = (SL - Slr)/(1 - Slr - Sgr) in 0..1 and
                       krg = (1 - Sc)^2 (1 - Sc^2).
Writes tests/flow/data/buckley_leverett.txt: for each curve set and each viscosity ratio
mug/mul, Sf, f(Sf) and f'(Sf); the whole-run test interpolates at its own PAR viscosities.
    python3 tools/oracles/buckley_leverett.py
"""
import math
import os


def corey(s, slr, sgr):
    sl = 1.0 - s
    if s < sgr:
        return 1.0, 0.0
    if s >= 1.0 - slr:
        return 0.0, 1.0
    se = (sl - slr) / (1.0 - slr - sgr)
    return se ** 4, (1.0 - se) ** 2 * (1.0 - se * se)


def vgm(s, lam, slr, sgr):
    sl = 1.0 - s
    if sl >= 1.0:
        return 1.0, 0.0
    se = (sl - slr) / (1.0 - slr)
    krl = 0.0 if se <= 0 else math.sqrt(se) * (1.0 - (1.0 - se ** (1.0 / lam)) ** lam) ** 2
    if s <= sgr:
        return krl, 0.0
    sc = min(1.0, max(0.0, (sl - slr) / (1.0 - slr - sgr)))
    return krl, (1.0 - sc) ** 2 * (1.0 - sc * sc)


def frac(kr, s, ratio):
    krl, krg = kr(s)
    mg = krg / ratio  # mobilities relative to mul = 1, mug = ratio
    ml = krl
    return mg / (mg + ml) if mg + ml > 0 else 0.0


def front(kr, ratio, smax):
    """Sf, f(Sf), f'(Sf) of the Welge tangent from (0, 0)."""
    n = 20000
    best, sbest = -1.0, 0.0
    for i in range(1, n + 1):
        s = smax * i / n
        v = frac(kr, s, ratio) / s
        if v > best:
            best, sbest = v, s
    lo, hi = max(1e-12, sbest - smax / n), min(smax, sbest + smax / n)
    g = (math.sqrt(5.0) - 1.0) / 2.0
    for _ in range(200):
        a, b = hi - g * (hi - lo), lo + g * (hi - lo)
        if frac(kr, a, ratio) / a > frac(kr, b, ratio) / b:
            hi = b
        else:
            lo = a
    sf = 0.5 * (lo + hi)
    fs = frac(kr, sf, ratio)
    return sf, fs, fs / sf  # at the tangent point f'(Sf) = f(Sf)/Sf


CURVES = [
    ("corey slr=0.30 sgr=0.05", lambda s: corey(s, 0.30, 0.05), 0.70),
    ("vgm lam=0.457 slr=0.30 sgr=0.05", lambda s: vgm(s, 0.457, 0.30, 0.05), 0.70),
]
RATIOS = [0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.10, 0.12, 0.15, 0.20]


def main():
    # Check: a linear curve pair (krl = 1 - S, krg = S) at equal viscosities gives f = S,
    # a straight line: the tangent from the origin touches it everywhere, f'(Sf) = 1.
    sf, fs, fp = front(lambda s: (1.0 - s, s), 1.0, 1.0)
    assert abs(fp - 1.0) < 1e-9, fp
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "tests", "flow", "data", "buckley_leverett.txt")
    with open(out, "w") as f:
        f.write("# Buckley-Leverett gas front from S = 0: x_f = f'(Sf) * (injected gas volume) / (A phi)\n")
        f.write("# written by tools/oracles/buckley_leverett.py (Welge tangent construction)\n")
        f.write("# curves | mug/mul | Sf | f(Sf) | f'(Sf)\n")
        for name, kr, smax in CURVES:
            for r in RATIOS:
                sf, fs, fp = front(kr, r, smax)
                f.write(f"{name} | {r:.4f} | {sf:.8f} | {fs:.8f} | {fp:.8f}\n")
    print("wrote", os.path.normpath(out))


if __name__ == "__main__":
    main()
