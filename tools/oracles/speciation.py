#!/usr/bin/env python3
"""Aqueous speciation oracle of the geochemical kernel, from published formulas.

Writes two files for the kernel tests (tests/chemistry/data/):
  fixture.dat   a small native thermodynamic database: primary species h2o h+ ca+2 hco3-
                na+ cl-, complexes oh- co2(aq) co3-2 cahco3+ caco3(aq), minerals calcite and
                halite, the gas co2(g);
  oracle.txt    the values the tests compare with ("key value" per line).

Data and formulas:
- log K of the carbonate system: L. N. Plummer and E. Busenberg, Geochim. Cosmochim. Acta 46
  (1982) 1011-1040, Table 5 (T in K, log = log10):
      log K1   = -356.3094 - 0.06091964 T + 21834.37/T + 126.8339 log T - 1684915/T^2
      log K2   = -107.8871 - 0.03252849 T + 5151.79/T + 38.92561 log T - 563713.9/T^2
      log KH   =  108.3865 + 0.01985076 T - 6919.53/T - 40.45154 log T + 669365/T^2
      log Kc   = -171.9065 - 0.077993 T + 2839.319/T + 71.595 log T             (calcite)
      log K(CaHCO3+) = 1209.120 + 0.31294 T - 34765.05/T - 478.782 log T
      log K(CaCO3o)  = -1228.732 - 0.299440 T + 35512.75/T + 485.818 log T
  re-based on the primary species (hco3-, h+): every reaction is the dissociation of one
  mole into h2o h+ ca+2 hco3- na+ cl-, its log K the sum of the fits above, the fits written
  in the native form a ln T + b + c T + d/T + e/T^2 (a = coefficient of log T / ln 10).
  Water: log Kw = 6.0875 - 0.01706 T - 4470.99/T (Harned and Owen, The Physical Chemistry of
  Electrolytic Solutions, 1958), so oh- = h2o - h+ has log K = -6.0875 + 0.01706 T + 4470.99/T.
  Halite: the constant log K 1.57.
- Activity coefficients: the extended Debye-Hueckel equation of H. C. Helgeson, D. H. Kirkham
  and G. C. Flowers, Am. J. Sci. 281 (1981) 1249-1516 (eqs. 298, 190): log g = Gamma -
  A z^2 sqrt(I)/(1 + a B sqrt(I)) + omega b_NaCl I + (b_Na+Cl- - 0.19(|z| - 1)) I, with
  Gamma = -log(1 + 0.018015 sum m), the effective radius a = 2(a0 + g|z|)/(|z| + 1)
  (g = 1.81 cations, 1.91 anions), omega = 166027 z^2/a0, the ion sizes a0 of their Table 3,
  A, B, b_NaCl/(2.303 RT), b_Na+Cl- from the temperature polynomials of the kernel's
  parameter routine; the water activity from their osmotic coefficient; dissolved CO2 by
  S. E. Drummond, PhD thesis, Pennsylvania State University (1981): ln g = (C + F T + G/T) I
  - (E + H T) I/(I + 1), C -1.0312, F 0.0012806, G 255.9, E 0.4445, H -0.001606.
- CO2 fugacity coefficient: ln phi = (a/T^2 + b/T + c) P + (d/T^2 + e/T + f) P^2/2 with the
  coefficients of the kernel's gas routine (a fit of the kind of N. Spycher and K. Pruess).
- Pressure correction of log K: -dV (P - Pref)/(R T ln 10), R = 83.144 cm3 bar/(mol K).

The speciation here is solved on its own terms: log molalities as unknowns, a Newton
iteration with a finite-difference Jacobian, activity coefficients by fixed point, Gaussian
elimination; nothing of the kernel's own formulation (relative changes, analytic
derivatives) is used.
    python3 tools/oracles/speciation.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import native_db  # noqa: E402

LN10 = math.log(10.0)
H2O = 55.50929781
GRID = [0.01, 25.0, 60.0, 100.0, 150.0, 200.0, 250.0, 300.0]

# ---- the fixture database -----------------------------------------------------------------

# name, a0, z, mw
PRIMARY = [("h2o", 0.0, 0.0, 18.015), ("h+", 3.08, 1.0, 1.008), ("ca+2", 2.87, 2.0, 40.078),
           ("hco3-", 2.10, -1.0, 61.017), ("na+", 1.91, 1.0, 22.990), ("cl-", 1.81, -1.0, 35.453)]


def pb(A, B, C, D, E=0.0):
    """A + B T + C/T + D log10 T + E/T^2 in the native order (a, b, c, d, e)."""
    return [D / LN10, A, B, C, E]


def add(*fits):
    return [sum(f[k] for f in fits) for k in range(5)]


def neg(f):
    return [-x for x in f]


K1 = pb(-356.3094, -0.06091964, 21834.37, 126.8339, -1684915.0)
K2 = pb(-107.8871, -0.03252849, 5151.79, 38.92561, -563713.9)
KH = pb(108.3865, 0.01985076, -6919.53, -40.45154, 669365.0)
KC = pb(-171.9065, -0.077993, 2839.319, 71.595)
KCAHCO3 = pb(1209.120, 0.31294, -34765.05, -478.782)
KCACO3 = pb(-1228.732, -0.299440, 35512.75, 485.818)
KW_OH = [0.0, -6.0875, 0.01706, 4470.99, 0.0]  # oh- = h2o - h+

# name, mw, a0, z, components, fit
SECONDARY = [
    ("oh-", 17.007, 1.40, -1.0, [(1.0, "h2o"), (-1.0, "h+")], KW_OH),
    ("co2(aq)", 44.009, 0.0, 0.0, [(1.0, "hco3-"), (1.0, "h+"), (-1.0, "h2o")], K1),
    ("co3-2", 60.009, 2.81, -2.0, [(1.0, "hco3-"), (-1.0, "h+")], neg(K2)),
    # a0 of CaHCO3+: the B-dot size 4 of llnl.dat as an HKF radius, 4 (|z|+1)/2 - 1.81
    ("cahco3+", 101.095, 2.19, 1.0, [(1.0, "ca+2"), (1.0, "hco3-")], neg(KCAHCO3)),
    ("caco3(aq)", 100.087, 0.0, 0.0, [(1.0, "ca+2"), (1.0, "hco3-"), (-1.0, "h+")], add(neg(KCACO3), neg(K2))),
]
# name, mw, molar volume (cm3/mol), components, fit
MINERALS = [
    ("calcite", 100.087, 36.934, [(1.0, "ca+2"), (1.0, "hco3-"), (-1.0, "h+")], add(KC, neg(K2))),
    ("halite", 58.443, 27.015, [(1.0, "na+"), (1.0, "cl-")], [0.0, 1.57, 0.0, 0.0, 0.0]),
]
GASES = [("co2(g)", 44.009, 3.3e-10, [(1.0, "h+"), (1.0, "hco3-"), (-1.0, "h2o")], add(KH, K1))]


def logk(fit, tc):
    T = tc + 273.15
    a, b, c, d, e = fit
    return a * math.log(T) + b + c * T + d / T + e / (T * T)


def write_db(path):
    native_db.write(path, ["Fixture database of the kernel tests, written by tools/oracles/speciation.py:",
                           "Plummer and Busenberg (1982) carbonate fits re-based on h+ and hco3-, Harned and Owen Kw,",
                           "halite constant 1.57, HKF (1981) ion sizes."],
                    GRID, logk, PRIMARY, SECONDARY, MINERALS, GASES)


# ---- the activity model (HKF 1981) --------------------------------------------------------


def hkfpar(t):
    TK = t + 273.15
    A = 0.49276542 + 3.1857945e-4 * t + 1.1628933e-5 * t**2 - 5.2038832e-8 * t**3 + 1.2633045e-10 * t**4
    B = 0.32476341 + 1.2018502e-4 * t + 7.9530646e-7 * t**2 - 3.0410531e-9 * t**3 + 5.6931304e-12 * t**4
    bnacl = (2.6538636 - 5.2889569e-3 * t - 1.1009615e-4 * t**2 + 4.6820513e-7 * t**3 - 1.1104895e-9 * t**4) \
        * 0.001 / (4.57061 * TK)
    bil = (-14.769091 + 0.22563951 * t - 1.0225385e-3 * t**2 + 3.034965e-6 * t**3 - 3.5468531e-9 * t**4) * 0.01
    return A, B, bnacl, bil


class Species:
    def __init__(self, name, a0, z):
        self.name, self.a0, self.z = name, a0, z
        g = 1.81 if z >= 0 else 1.91
        self.re = 2.0 * (a0 + g * abs(z)) / (abs(z) + 1.0)
        self.omega = 166027.0 * z * z / a0 if a0 != 0 else 0.0
        self.zfac = 0.19 * (abs(z) - 1.0)


def log_gammas(species, mol, stoich, t, dissolved_gases=("co2(aq)",)):
    """log10 gamma of every species (dict) and ln a_w, from molalities mol (dict, solvent
    excluded) and the stoichiometric molalities of the charged primary species (dict)."""
    A, B, bnacl, bil = hkfpar(t)
    TK = t + 273.15
    sm = sum(mol.values())
    I = 0.5 * sum(species[n].z ** 2 * m for n, m in mol.items())
    I = max(I, 1e-20)
    smc = sum(m for n, m in mol.items() if species[n].z != 0)
    su = sum(species[n].z ** 2 * m for n, m in stoich.items())
    Is = 0.5 * su if su > 0 else I
    Gam = -math.log10(1.0 + 0.018015 * sm)
    sq = math.sqrt(I)
    lg = {}
    for n in mol:
        s = species[n]
        if s.z != 0:
            lg[n] = Gam - A * s.z ** 2 * sq / (1 + s.re * B * sq) + s.omega * I * bnacl + (bil - s.zfac) * I
        else:
            lg[n] = 0.0
    if dissolved_gases:
        lng = (-1.0312 + 0.0012806 * TK + 255.9 / TK) * I - (0.4445 - 0.001606 * TK) * I / (I + 1)
        for n in dissolved_gases:
            if n in lg:
                lg[n] = lng / LN10
    # osmotic sum over the charged primary species
    sqs = math.sqrt(Is)
    S = 0.0
    for n, M in stoich.items():
        s = species[n]
        if s.z == 0:
            continue
        X = 1 + s.re * B * sqs
        sig = X - 2 * math.log(X) - 1 / X
        ratio = Gam / (0.018015 * sm) if sm > 0 else -1 / LN10
        S += M * (ratio - 0.5 * (s.omega * Is * bnacl + (bil - s.zfac) * smc / 2)
                  + A * s.z ** 2 / (s.re ** 3 * B ** 3 * Is) * sig)
    lnaw = 2.303 * S / H2O
    return lg, lnaw, I


def nacl(m, t=25.0):
    sp = {"na+": Species("na+", 1.91, 1.0), "cl-": Species("cl-", 1.81, -1.0)}
    mol = {"na+": m, "cl-": m}
    lg, lnaw, _ = log_gammas(sp, mol, dict(mol), t, dissolved_gases=())
    gpm = 10 ** (0.5 * (lg["na+"] + lg["cl-"]))
    phi = -H2O * lnaw / (2 * m)
    return gpm, phi


def co2_phi(P, T):
    a, b, c, d, e, f = -1430.87, 3.598, -0.00227376, 3.47644, -0.0104247, 8.46271e-06
    return math.exp((a / T ** 2 + b / T + c) * P + (d / T ** 2 + e / T + f) * P * P / 2)


def drummond(I, T):
    return math.exp((-1.0312 + 0.0012806 * T + 255.9 / T) * I - (0.4445 - 0.001606 * T) * I / (I + 1))


# ---- speciation ----------------------------------------------------------------------------


def solve_linear(a, b):
    n = len(b)
    a = [row[:] + [b[i]] for i, row in enumerate(a)]
    for k in range(n):
        p = max(range(k, n), key=lambda r: abs(a[r][k]))
        a[k], a[p] = a[p], a[k]
        for r in range(k + 1, n):
            f = a[r][k] / a[k][k]
            for c in range(k, n + 1):
                a[r][c] -= f * a[k][c]
    x = [0.0] * n
    for k in range(n - 1, -1, -1):
        x[k] = (a[k][n] - sum(a[k][c] * x[c] for c in range(k + 1, n))) / a[k][k]
    return x


class System:
    """A water of the fixture system at temperature t: primary species (no water) and their
    constraints ('total' value, 'charge', 'mineral' name, 'gas' name with log10 pressure)."""

    def __init__(self, t, P=1.0):
        self.t, self.P = t, P
        self.T = t + 273.15
        self.pri = [n for n, a0, z, mw in PRIMARY if n != "h2o"]
        self.sp = {n: Species(n, a0, z) for n, a0, z, mw in PRIMARY if n != "h2o"}
        for n, mw, a0, z, c, fit in SECONDARY:
            self.sp[n] = Species(n, a0, z)
        self.sec = [(n, c, logk(fit, t)) for n, mw, a0, z, c, fit in SECONDARY]
        self.mins = {n: (c, logk(fit, t)) for n, mw, vm, c, fit in MINERALS}
        self.gases = {n: (c, logk(fit, t)) for n, mw, dm, c, fit in GASES}
        self.phi_co2 = co2_phi(P, self.T)

    def species(self, x, lg, lnaw):
        """Molalities of all species from log10 molalities x of the primary ones."""
        la = {n: x[k] + lg.get(n, 0.0) for k, n in enumerate(self.pri)}
        la["h2o"] = lnaw / LN10
        mol = {n: 10 ** x[k] for k, n in enumerate(self.pri)}
        for n, c, lk in self.sec:
            mol[n] = 10 ** (sum(nu * la[i] for nu, i in c) - lk - lg.get(n, 0.0))
        return mol, la

    def stoich(self, mol):
        st = {n: mol[n] for n in self.pri}
        for n, c, lk in self.sec:
            if self.sp[n].z != 0:
                for nu, i in c:
                    if i in st:
                        st[i] += nu * mol[n]
        return st

    def totals(self, mol):
        tot = {n: mol[n] for n in self.pri}
        for n, c, lk in self.sec:
            for nu, i in c:
                if i in tot:
                    tot[i] += nu * mol[n]
        return tot

    def residuals(self, x, cons, lg, lnaw):
        mol, la = self.species(x, lg, lnaw)
        tot = self.totals(mol)
        r = []
        for n in self.pri:
            kind, val = cons[n]
            if kind == "total":
                r.append(math.log10(tot[n]) - math.log10(val))
            elif kind == "charge":
                pos = sum(self.sp[s].z * m for s, m in mol.items() if self.sp[s].z > 0)
                neg = sum(-self.sp[s].z * m for s, m in mol.items() if self.sp[s].z < 0)
                r.append(math.log10(pos) - math.log10(neg))
            elif kind == "mineral":
                c, lk = self.mins[val]
                r.append(sum(nu * la[i] for nu, i in c) - lk)
            elif kind == "gas":
                name, lp = val
                c, lk = self.gases[name]
                r.append(sum(nu * la[i] for nu, i in c) - lk - math.log10(self.phi_co2) - lp)
        return r

    def solve(self, cons, x0):
        x = list(x0)
        lg, lnaw = {}, 0.0
        for outer in range(200):
            for it in range(101):
                r = self.residuals(x, cons, lg, lnaw)
                if max(abs(v) for v in r) < 1e-13:
                    break
                if it == 100:
                    raise RuntimeError("the speciation did not converge")
                J = []
                for k in range(len(x)):
                    h = 1e-7
                    xp = list(x)
                    xp[k] += h
                    rp = self.residuals(xp, cons, lg, lnaw)
                    J.append([(rp[i] - r[i]) / h for i in range(len(r))])
                Jt = [[J[c][rr] for c in range(len(x))] for rr in range(len(r))]
                dx = solve_linear(Jt, [-v for v in r])
                step = max(abs(v) for v in dx)
                f = 1.0 if step < 1.0 else 1.0 / step
                x = [x[k] + f * dx[k] for k in range(len(x))]
            mol, la = self.species(x, lg, lnaw)
            lg_new, lnaw_new, I = log_gammas(self.sp, mol, self.stoich(mol), self.t)
            change = max(abs(lg_new[n] - lg.get(n, 0.0)) for n in lg_new) + abs(lnaw_new - lnaw)
            lg, lnaw = lg_new, lnaw_new
            if change < 1e-14:
                break
        else:
            raise RuntimeError("the activity coefficients did not converge")
        mol, la = self.species(x, lg, lnaw)
        return mol, la, lg, lnaw


def pure_water(t):
    s = System(t)
    tiny = 1e-15
    cons = {"h+": ("charge", None), "ca+2": ("total", tiny), "hco3-": ("total", tiny),
            "na+": ("total", tiny), "cl-": ("total", tiny)}
    mol, la, lg, lnaw = s.solve(cons, [-7.0, -15.0, -15.0, -15.0, -15.0])
    return -la["h+"]


def calcite_co2(lp, t=25.0):
    s = System(t)
    tiny = 1e-10
    cons = {"h+": ("charge", None), "ca+2": ("mineral", "calcite"), "hco3-": ("gas", ("co2(g)", lp)),
            "na+": ("total", tiny), "cl-": ("total", tiny)}
    mol, la, lg, lnaw = s.solve(cons, [-8.0, -3.5, -3.0, -10.0, -10.0])
    tot = s.totals(mol)
    c_t = mol["hco3-"] + mol["co2(aq)"] + mol["co3-2"] + mol["cahco3+"] + mol["caco3(aq)"]
    return -la["h+"], tot["ca+2"], c_t, s.phi_co2


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "tests", "chemistry", "data")
    os.makedirs(out, exist_ok=True)
    write_db(os.path.join(out, "fixture.dat"))
    v = []
    A, B, bn, bi = hkfpar(25.0)
    v += [("hkfpar_agamma", A), ("hkfpar_bgamma", B), ("hkfpar_binacl", bn), ("hkfpar_bil", bi)]
    for m in (0.1, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0):
        g, phi = nacl(m)
        v += [("nacl_gamma_%g" % m, g), ("nacl_phi_%g" % m, phi)]
    for t in (25.0, 60.0, 100.0):
        v.append(("purewater_ph_%g" % t, pure_water(t)))
    for lp in (-3.5, -2.0, 0.0):
        ph, ca, c, phi = calcite_co2(lp)
        v += [("calcite_ph_%g" % lp, ph), ("calcite_ca_%g" % lp, ca), ("calcite_ct_%g" % lp, c)]
    for P in (1.0, 10.0, 50.0, 100.0):
        v.append(("phi_co2_%g" % P, co2_phi(P, 298.15)))
    v.append(("drummond_1m", drummond(1.0, 298.15)))
    v.append(("dlogk_w1_m58_499bar", 58.0 * 499.0 / (83.144 * 298.15 * LN10)))
    for name, fit in [("oh-", KW_OH), ("co2(aq)", K1), ("co3-2", neg(K2)), ("cahco3+", neg(KCAHCO3)),
                      ("caco3(aq)", add(neg(KCACO3), neg(K2))), ("calcite", add(KC, neg(K2))),
                      ("co2(g)", add(KH, K1))]:
        v.append(("logk25_" + name, logk(fit, 25.0)))
    with open(os.path.join(out, "oracle.txt"), "w") as f:
        f.write("# written by tools/oracles/speciation.py (see its header for the sources)\n")
        for k, x in v:
            f.write("%s %.17e\n" % (k, x))
    for k, x in v:
        print("%-24s %.6g" % (k, x))
    return 0


if __name__ == "__main__":
    sys.exit(main())
