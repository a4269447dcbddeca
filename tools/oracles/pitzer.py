#!/usr/bin/env python3
"""Oracle of the Pitzer activity model, from published formulas.

Writes, for the tests of the Pitzer model (tests/chemistry/data/):
  pitzer_nacl.dat     a native thermodynamic database with a Pitzer section: primary species
                      h2o h+ na+ cl-, the complex oh-, the mineral halite (log K 1.57), and the
                      NaCl parameters beta0 0.0765, beta1 0.2664, beta2 0, C-phi 0.00127 with
                      A-phi 0.3915 at all eight temperatures;
  pitzer_oracle.txt   the values the tests compare with ("key value" per line).

Formulas and data:
- The Pitzer equations in the Harvie-Moller-Weare form: C. E. Harvie, N. Moller and
  J. H. Weare, Geochim. Cosmochim. Acta 48 (1984) 723-751, eqs. 1-10 and the appendix
  (F, B, B', B-phi, C = C-phi/(2 sqrt|z_M z_X|), Phi = theta + E-theta, Phi' = E-theta',
  Phi-phi = Phi + I Phi', alpha 2 and 12, or 1.4 and 12 for 2-2 pairs, b = 1.2), with the
  neutral-ion terms of K. S. Pitzer, Activity Coefficients in Electrolyte Solutions, 2nd ed.,
  CRC Press (1991), chapter 3 (ln gamma_N = sum 2 m_c lambda_Nc + sum 2 m_a lambda_Na +
  sum m_c m_a zeta_Nca; the osmotic terms m_n m_c lambda, m_n m_a lambda, m_n m_c m_a zeta).
  As the program's model has it, the zeta terms enter the neutral species and the water only
  (not the ions), and every psi belongs to a like-sign pair that has a theta entry.
- The unsymmetrical mixing terms: K. S. Pitzer, J. Solution Chem. 4 (1975) 249-265:
  E-theta = z_i z_j/(4 I) [J(x_ij) - J(x_ii)/2 - J(x_jj)/2], E-theta' = z_i z_j/(8 I^2)
  [x_ij J'(x_ij) - x_ii J'(x_ii)/2 - x_jj J'(x_jj)/2] - E-theta/I, x_ij = 6 z_i z_j A-phi
  sqrt(I), and J(x) = x^-1 int_0^inf (1 + q + q^2/2 - e^q) y^2 dy, q = -(x/y) e^-y, here by
  adaptive quadrature in 30-digit arithmetic (mpmath), its derivative by differentiation of
  the quadrature.
- A-phi at 25 deg C from the density and the dielectric constant of water:
  A-phi = (1/3) (2 pi N_A rho_w)^(1/2) (e^2/(4 pi eps0 eps_r k T))^(3/2) with rho_w = 997.047
  kg/m3 (G. S. Kell, J. Chem. Eng. Data 20 (1975) 97-105), eps_r = 78.38 (D. J. Bradley and
  K. S. Pitzer, J. Phys. Chem. 83 (1979) 1599-1603) and the CODATA 2018 constants.
- The NaCl parameters at 25 deg C: K. S. Pitzer and G. Mayorga, J. Phys. Chem. 77 (1973)
  2300-2308 (beta0 0.0765, beta1 0.2664, C-phi 0.00127).
- Measured NaCl values at 25 deg C: R. A. Robinson and R. H. Stokes, Electrolyte Solutions,
  2nd ed., Butterworths (1959), Appendix 8.10.
- Halite log K 1.57 (the constant of the kernel's fixture database).
Nothing of the program's code is used.
    python3 tools/oracles/pitzer.py
"""
import math
import os

import mpmath as mp

mp.mp.dps = 30
H2O = 55.50929781
LN10 = math.log(10.0)
B = 1.2
GRID = [0.01, 25.0, 60.0, 100.0, 150.0, 200.0, 250.0, 300.0]
APHI25 = 0.3915

# ---- J(x) by quadrature ---------------------------------------------------------------------


def J(x):
    x = mp.mpf(x)

    def f(y):
        q = -(x / y) * mp.exp(-y)
        return (1 + q + q * q / 2 - mp.exp(q)) * y * y

    return mp.quad(f, [0, mp.mpf("0.001"), mp.mpf("0.01"), mp.mpf("0.1"), 1, 5, 20, mp.inf]) / x


def Jp(x):
    return mp.diff(J, mp.mpf(x))


def etheta(zi, zj, I, aphi):
    s = math.sqrt(I)
    xij, xii, xjj = 6 * zi * zj * aphi * s, 6 * zi * zi * aphi * s, 6 * zj * zj * aphi * s
    e = zi * zj / (4 * I) * (J(xij) - J(xii) / 2 - J(xjj) / 2)
    ep = zi * zj / (8 * I * I) * (xij * Jp(xij) - xii * Jp(xii) / 2 - xjj * Jp(xjj) / 2) - e / I
    return float(e), float(ep)


# ---- the Harvie-Moller-Weare equations -------------------------------------------------------


def g(x):
    return 2 * (1 - (1 + x) * math.exp(-x)) / (x * x)


def gp(x):
    return -2 * (1 - (1 + x + x * x / 2) * math.exp(-x)) / (x * x)


def alphas(zc, za):
    if zc == 1 or za == 1:
        return 2.0, 12.0
    if zc == 2 and za == 2:
        return 1.4, 12.0
    return 2.0, 50.0


def hmw(z, m, ca, theta, psi, lam, zeta, aphi):
    """ln gamma of every species and ln a_w.
    z, m: charge and molality by name (solutes only); ca: (c, a) -> (b0, b1, b2, cphi);
    theta: (i, j) -> value (like-sign pairs, each once); psi: (i, j, k) -> value with (i, j)
    the like-sign pair and k the third ion; lam: (n, ion) -> value; zeta: (n, c, a) -> value."""
    cat = [s for s in m if z[s] > 0]
    an = [s for s in m if z[s] < 0]
    neu = [s for s in m if z[s] == 0]
    I = 0.5 * sum(z[s] ** 2 * m[s] for s in m)
    sq = math.sqrt(I)
    Z = sum(abs(z[s]) * m[s] for s in m)
    Bx, Bp, Bphi, C = {}, {}, {}, {}
    for (c, a), (b0, b1, b2, cphi) in ca.items():
        a1, a2 = alphas(abs(z[c]), abs(z[a]))
        x1, x2 = a1 * sq, a2 * sq
        Bx[c, a] = b0 + b1 * g(x1) + b2 * g(x2)
        Bp[c, a] = (b1 * gp(x1) + b2 * gp(x2)) / I
        Bphi[c, a] = b0 + b1 * math.exp(-x1) + b2 * math.exp(-x2)
        C[c, a] = cphi / (2 * math.sqrt(abs(z[c] * z[a])))
    Phi, Phip, Phiphi = {}, {}, {}
    for (i, j), th in theta.items():
        e, ep = etheta(z[i], z[j], I, aphi) if z[i] != z[j] else (0.0, 0.0)
        Phi[i, j] = Phi[j, i] = th + e
        Phip[i, j] = Phip[j, i] = ep
        Phiphi[i, j] = Phiphi[j, i] = th + e + I * ep
    PSI = {}
    for (i, j, k), v in psi.items():
        PSI[i, j, k] = PSI[j, i, k] = v
    F = -aphi * (sq / (1 + B * sq) + (2 / B) * math.log(1 + B * sq))
    F += sum(m[c] * m[a] * Bp[c, a] for (c, a) in ca)
    F += sum(m[i] * m[j] * Phip[i, j] for (i, j) in theta)
    SC = sum(m[c] * m[a] * C[c, a] for (c, a) in ca)
    lam2 = {}
    for (n, ion), v in lam.items():
        lam2[n, ion] = v
    lng = {}

    def ion(M, opposite, same):
        v = z[M] ** 2 * F + abs(z[M]) * SC
        for X in opposite:
            key = (M, X) if z[M] > 0 else (X, M)
            if key in ca:
                v += m[X] * (2 * Bx[key] + Z * C[key])
        for c in same:
            if c == M or (M, c) not in Phi:
                continue
            v += m[c] * (2 * Phi[M, c] + sum(m[a] * PSI.get((M, c, a), 0.0) for a in opposite))
        for i, a in enumerate(opposite):
            for b in opposite[i + 1:]:
                v += m[a] * m[b] * PSI.get((a, b, M), 0.0)
        v += sum(m[n] * 2 * lam2.get((n, M), 0.0) for n in neu)
        return v

    for c in cat:
        lng[c] = ion(c, an, cat)
    for a in an:
        lng[a] = ion(a, cat, an)
    for n in neu:
        lng[n] = sum(m[c] * 2 * lam2.get((n, c), 0.0) for c in cat) + sum(m[a] * 2 * lam2.get((n, a), 0.0) for a in an)
        lng[n] += sum(m[c] * m[a] * zeta.get((n, c, a), 0.0) for c in cat for a in an)
    G = sum(m[c] * m[a] * (Bphi[c, a] + Z * C[c, a]) for (c, a) in ca)
    for group, opp in ((cat, an), (an, cat)):
        for i, s in enumerate(group):
            for t in group[i + 1:]:
                if (s, t) in Phiphi:
                    G += m[s] * m[t] * (Phiphi[s, t] + sum(m[k] * PSI.get((s, t, k), 0.0) for k in opp))
    G += sum(m[n] * m[c] * lam2.get((n, c), 0.0) for n in neu for c in cat)
    G += sum(m[n] * m[a] * lam2.get((n, a), 0.0) for n in neu for a in an)
    G += sum(m[n] * m[c] * m[a] * zeta.get((n, c, a), 0.0) for n in neu for c in cat for a in an)
    summ = sum(m.values())
    lnaw = -(summ + 2 * (G - aphi * I * sq / (1 + B * sq))) / H2O
    return lng, lnaw, I


NACL = (0.0765, 0.2664, 0.0, 0.00127)


def nacl(mol):
    lng, lnaw, _ = hmw({"na+": 1, "cl-": -1}, {"na+": mol, "cl-": mol}, {("na+", "cl-"): NACL}, {}, {}, {}, {},
                       APHI25)
    gpm = math.exp(0.5 * (lng["na+"] + lng["cl-"]))
    phi = -lnaw * H2O / (2 * mol)
    return gpm, phi


def halite_saturation():
    """Molality where log10(gamma+-^2 m^2) = 1.57, by bisection."""
    lo, hi = 5.0, 7.0
    for _ in range(100):
        mid = 0.5 * (lo + hi)
        gpm, _ = nacl(mid)
        if 2 * math.log10(gpm * mid) > 1.57:
            hi = mid
        else:
            lo = mid
    return 0.5 * (lo + hi)


# The mixed system of the tests: parameters at 25 deg C (constants), molalities.
MIX_Z = {"na+": 1, "ca+2": 2, "k+": 1, "cl-": -1, "so4-2": -2, "co2(aq)": 0}
MIX_M = {"na+": 1.0, "ca+2": 0.2, "k+": 0.1, "cl-": 1.4, "so4-2": 0.05, "co2(aq)": 0.03}
MIX_CA = {("na+", "cl-"): NACL, ("na+", "so4-2"): (0.01958, 1.113, 0.0, 0.00497),
          ("ca+2", "cl-"): (0.3159, 1.614, 0.0, -0.00034), ("ca+2", "so4-2"): (0.2, 3.1973, -54.24, 0.0),
          ("k+", "cl-"): (0.04835, 0.2122, 0.0, -0.00084), ("k+", "so4-2"): (0.04995, 0.7793, 0.0, 0.0)}
MIX_THETA = {("na+", "ca+2"): 0.07, ("na+", "k+"): -0.012, ("k+", "ca+2"): 0.0, ("cl-", "so4-2"): 0.02}
MIX_PSI = {("na+", "ca+2", "cl-"): -0.007, ("na+", "k+", "cl-"): -0.0018, ("na+", "ca+2", "so4-2"): -0.055,
           ("cl-", "so4-2", "na+"): 0.0014, ("cl-", "so4-2", "ca+2"): -0.018}
MIX_LAMBDA = {("co2(aq)", "na+"): 0.1, ("co2(aq)", "cl-"): -0.005, ("co2(aq)", "so4-2"): 0.075}
MIX_ZETA = {("co2(aq)", "na+", "cl-"): -0.01}


def aphi_from_water():
    NA, e, eps0, k = 6.02214076e23, 1.602176634e-19, 8.8541878128e-12, 1.380649e-23
    T, rho, eps = 298.15, 997.047, 78.38
    return (1.0 / 3.0) * math.sqrt(2 * math.pi * NA * rho) * (e * e / (4 * math.pi * eps0 * eps * k * T)) ** 1.5


def write_nacl_db(path):
    def grid(v):
        return " ".join("%10.4f" % x for x in v)
    kw = [0.0, -6.0875, 0.01706, 4470.99, 0.0]  # oh- = h2o - h+ (Harned and Owen), as the kernel's fixture

    def lk(fit, t):
        T = t + 273.15
        return fit[0] * math.log(T) + fit[1] + fit[2] * T + fit[3] / T + fit[4] / T ** 2

    lines = ["NaCl fixture database of the Pitzer tests, written by tools/oracles/pitzer.py:",
             "Pitzer and Mayorga (1973) NaCl parameters, A-phi 0.3915, halite constant 1.57.",
             "!end-of-header", "coefficients 5", "8 " + " ".join("%g" % t for t in GRID),
             "'h2o'  0.000  0.0   18.01500  0 0", "'h+'  3.080  1.0    1.00800  0 0",
             "'na+'  1.910  1.0   22.99000  0 0", "'cl-'  1.810 -1.0   35.45300  0 0", "'null'",
             "'oh-'   17.00700  1.400 -1.0 2   1.0000 'h2o'  -1.0000 'h+'",
             "'oh-' " + grid([lk(kw, t) for t in GRID]),
             "'oh-' " + " ".join("%22.15E" % x for x in kw) + "  0 0 0 0 0", "'null'",
             "'halite'   58.44300    27.0150 2   1.0000 'na+'   1.0000 'cl-'",
             "'halite' " + grid([1.57] * 8),
             "'halite' " + " ".join("%22.15E" % x for x in [0.0, 1.57, 0.0, 0.0, 0.0]) + "  0 0 0 0 0",
             "'null'", "'null'", "'null'"]
    lines += pitzer_section({("na+", "cl-"): NACL}, {}, {}, {}, {}, [APHI25] * 8)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


SEP = "+" + "-" * 68


def pitzer_section(ca, theta, lam, psi, zeta, aphi):
    """The Pitzer section in the layout the program reads."""
    out = ["StartPitzerParams", SEP, "Miscellaneous parameters", SEP, "temperature limits (degC)",
           "    0.0100  300.0000", "temperatures"]
    out += ["  " + " ".join("%9.4f" % t for t in GRID[:4]), "  " + " ".join("%9.4f" % t for t in GRID[4:])]
    out += ["debye huckel aphi", "  " + " ".join("%9.5f" % a for a in aphi[:4]),
            "  " + " ".join("%9.5f" % a for a in aphi[4:])]

    def coefs(c):
        c = list(c) + [0.0] * (6 - len(c))
        return ["     a%d = %15.8E" % (k + 1, c[k]) for k in range(6)]

    out += [SEP, "ca combinations: beta(n)(ca) and Cphi(ca)", SEP]
    for (c, a), (b0, b1, b2, cphi) in ca.items():
        a1, a2 = alphas(1 if "+2" not in c and "+3" not in c else 2, 1 if "-2" not in a else 2)
        out += ["'%s' '%s'" % (c, a), "  alpha(1) = %4.1f" % a1, "  alpha(2) = %4.1f" % a2, "  beta(0):"]
        out += coefs([b0]) + ["  beta(1):"] + coefs([b1]) + ["  beta(2):"] + coefs([b2]) + ["  Cphi:"]
        out += coefs([cphi]) + [SEP]
    for head, table, label in (("cc' and aa' combinations: theta(cc') and theta(aa')", theta, "theta"),
                               ("nc and na combinations: lambda(nc) and lambda(na)", lam, "lambda"),
                               ("nn combinations: lambda(nn) and mu(nnn)", {}, ""),
                               ("nn' combinations: lambda(nn')", {}, ""),
                               ("cc'a and aa'c combinations: psi(cc'a) and psi(aa'c)", psi, "psi"),
                               ("nca combinations: zeta(nca)", zeta, "zeta"),
                               ("nnn' combinations: mu(nnn')", {}, "")):
        out += [head, SEP]
        for names, v in table.items():
            out += [" ".join("'%s'" % n for n in names), "  %s:" % label] + coefs([v]) + [SEP]
    out += ["'null'"]
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.join(here, "..", "..", "tests", "chemistry", "data")
    write_nacl_db(os.path.join(data, "pitzer_nacl.dat"))
    rows = ["# Values of tools/oracles/pitzer.py (see its header for the formulas and data)."]
    for mol in (0.1, 0.5, 1.0, 2.0, 3.0, 4.0, 6.0):
        gpm, phi = nacl(mol)
        rows.append("nacl_gamma_%g %.10f" % (mol, gpm))
        rows.append("nacl_phi_%g %.10f" % (mol, phi))
    rows.append("halite_saturation_molality %.10f" % halite_saturation())
    rows.append("aphi25_rho_eps %.10f" % aphi_from_water())
    for x in (1e-4, 1e-3, 1e-2, 0.1, 0.5, 1.0, 1.5, 2.0, 5.0, 10.0, 30.0, 100.0):
        rows.append("J_%g %.15e" % (x, float(J(x))))
        rows.append("Jp_%g %.15e" % (x, float(Jp(x))))
    for I in (0.01, 1.0, 5.0):
        e, ep = etheta(1, 2, I, APHI25)
        rows.append("etheta_12_%g %.15e" % (I, e))
        rows.append("ethetap_12_%g %.15e" % (I, ep))
    lng, lnaw, _ = hmw(MIX_Z, MIX_M, MIX_CA, MIX_THETA, MIX_PSI, MIX_LAMBDA, MIX_ZETA, APHI25)
    for s, v in lng.items():
        rows.append("mix_lng_%s %.15e" % (s, v))
    rows.append("mix_lnaw %.15e" % lnaw)
    with open(os.path.join(data, "pitzer_oracle.txt"), "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
