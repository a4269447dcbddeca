#!/usr/bin/env python3
"""Oracle of the kinetic minerals, cation exchange, aqueous kinetics and surface complexation
of the geochemical kernel, from published formulas.

Writes two files for the kernel tests (tests/chemistry/data/):
  kinetics.dat          a small native thermodynamic database: primary species h2o h+ na+ ca+2
                        la+3 cl- sio2(aq) a(aq) b(aq) co2(aq) h2(aq) and the surface sites >soh,
                        >qoh; the gases co2(g) and h2(g); the
                        complex oh-; minerals quartz, portlandite and the two solid-solution
                        members nacl_ss, cacl2_ss; surface complexes >soh2+ >so- >soca+ >so2ca
                        >qoh2+ >qo- (the last two with constants of the fixture's own);
  kinetics_oracle.txt   the values the tests compare with ("key value" per line).

Data and formulas:
- Quartz solubility: J. D. Rimstidt, Geochim. Cosmochim. Acta 61 (1997) 2553-2558:
  log m(SiO2(aq)) = -0.0254 - 1107.12/T (T in K). Quartz dissolution (neutral mechanism):
  log k25 = -13.99 mol/m2/s, Ea = 87.7 kJ/mol (J. L. Palandri and Y. K. Kharaka, USGS Open-File
  Report 2004-1068, Table 2, after Tester et al. 1994).
- Transition-state rate law (A. C. Lasaga, J. Geophys. Res. 89 (1984) 4009-4025):
  r = k A (1 - Omega), k(T) = k25 exp(-Ea/R (1/T - 1/298.15)), R = 8.3144 J/(mol K). For
  quartz in water at unit activity coefficients, Omega = m/Ceq with Ceq = K; a closed batch
  dm/dt = kA (1 - m/Ceq) gives m(t) = Ceq - (Ceq - m0) exp(-kA t/Ceq); one backward-Euler step
  gives m1 = (m0 + dt kA)/(1 + dt kA/Ceq).
- Portlandite: Ca(OH)2 + 2 H+ = Ca+2 + 2 H2O, log K 22.5552 (llnl.dat, 25 C).
- Cation exchange, Gaines-Thomas (equivalent fractions) and Vanselow (mole fractions)
  conventions (C. A. J. Appelo and D. Postma, Geochemistry, Groundwater and Pollution, 2nd ed.
  2005, ch. 6): for a master cation M of charge zM and cation j of charge zj with selectivity
  K_j, beta_j = beta_M^(zj/zM) K_j^(-zj) a_j / a_M^(zj/zM), sum beta = 1; half-reaction
  form (equivalent fractions with 1/z powers): beta_j proportional to a_j^(1/zj)/(a_M^(1/zM) K_j).
  Exchanged moles: Gaines-Thomas CEC beta_j/zj; Vanselow CEC beta_j/sum(z beta).
- Aqueous kinetics: equilibrium factors of x = log10(IAP/K); cardinal temperature model of
  L. Rosso, J. R. Lobry and J. P. Flandrois, J. Theor. Biol. 162 (1993) 447-463 (CTMI, n = 2
  form as written by the kernel's rate law): k = kopt (T - Tmin)^2 (T - Tmax) /
  ((Topt - Tmin) [(Topt - Tmin)(T - Topt) - (Topt - Tmax)(Topt + Tmin - 2T)]); Monod factor
  v/(K + v) (J. Monod, Annu. Rev. Microbiol. 3 (1949) 371-394).
- Surface complexation: D. A. Dzombak and F. M. M. Morel, Surface Complexation Modeling:
  Hydrous Ferric Oxide (Wiley 1990): >SOH2+ = >SOH + H+ log K -7.29, >SO- + H+ = >SOH log K
  8.93 (intrinsic), >SOH + Ca+2 = >SOCa+ + H+ log K -5.85; the electrostatic factor
  exp(-z F psi/(R T)); the constant-capacitance model sigma = C psi and the Gouy-Chapman
  relation sigma = sqrt(8000 eps R T I) sinh(F psi/(2 R T)), eps = 78.5 x 8.854e-12 F/m,
  F = 96485 C/mol. The site totals are area x site density.
The activity coefficients of the surface test water come from the HKF 1981 model of
speciation.py (same directory).
    python3 tools/oracles/kinetics.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import native_db  # noqa: E402
from speciation import GRID, KW_OH, LN10, Species, log_gammas, logk  # noqa: E402

R = 8.3144
F = 96485.0
EPS = 78.5 * 8.854e-12

# ---- the fixture database ------------------------------------------------------------------

# name, a0, z, mw
PRIMARY = [("h2o", 0.0, 0.0, 18.015), ("h+", 3.08, 1.0, 1.008), ("na+", 1.91, 1.0, 22.990),
           ("ca+2", 2.87, 2.0, 40.078), ("la+3", 2.75, 3.0, 138.905), ("cl-", 1.81, -1.0, 35.453),
           ("sio2(aq)", 0.0, 0.0, 60.084), ("a(aq)", 0.0, 0.0, 100.0), ("b(aq)", 0.0, 0.0, 100.0),
           (">soh", 0.0, 0.0, 1.0), (">qoh", 0.0, 0.0, 1.0), ("co2(aq)", 0.0, 0.0, 44.009),
           ("h2(aq)", 0.0, 0.0, 2.016)]
SECONDARY = [("oh-", 17.007, 1.40, -1.0, [(1.0, "h2o"), (-1.0, "h+")], KW_OH)]
QUARTZ = [0.0, -0.0254, 0.0, -1107.12, 0.0]
MINERALS = [
    ("quartz", 60.0843, 22.688, [(1.0, "sio2(aq)")], QUARTZ),
    ("portlandite", 74.093, 33.06, [(1.0, "ca+2"), (2.0, "h2o"), (-2.0, "h+")], [0.0, 22.5552, 0.0, 0.0, 0.0]),
    ("nacl_ss", 58.443, 27.015, [(1.0, "na+"), (1.0, "cl-")], [0.0, 1.0, 0.0, 0.0, 0.0]),
    ("cacl2_ss", 110.98, 51.6, [(1.0, "ca+2"), (2.0, "cl-")], [0.0, 2.0, 0.0, 0.0, 0.0]),
]
# Henry constants at 25 C: CO2 log KH -1.468 (Plummer and Busenberg 1982), H2 -3.105
# (Wilhelm, Battino and Wilcock, Chem. Rev. 77 (1977) 219), as constant log K
GASES = [("co2(g)", 44.009, 3.3e-10, [(1.0, "co2(aq)")], [0.0, -1.468, 0.0, 0.0, 0.0]),
         ("h2(g)", 2.016, 2.89e-10, [(1.0, "h2(aq)")], [0.0, -3.105, 0.0, 0.0, 0.0])]
# name, charge, components, log K of the dissociation of one mole of the complex
SURFACE = [(">soh2+", 1.0, [(1.0, ">soh"), (1.0, "h+")], -7.29),
           (">so-", -1.0, [(1.0, ">soh"), (-1.0, "h+")], 8.93),
           (">soca+", 1.0, [(1.0, ">soh"), (1.0, "ca+2"), (-1.0, "h+")], 5.85),
           (">so2ca", 0.0, [(2.0, ">soh"), (1.0, "ca+2"), (-2.0, "h+")], 10.0),
           (">qoh2+", 1.0, [(1.0, ">qoh"), (1.0, "h+")], -5.0),
           (">qo-", -1.0, [(1.0, ">qoh"), (-1.0, "h+")], 7.0)]


def write_db(path):
    surface = [(n, z, c, [0.0, lk, 0.0, 0.0, 0.0]) for n, z, c, lk in SURFACE]
    native_db.write(path, ["Fixture database of the kinetics, exchange and surface tests, written by",
                           "tools/oracles/kinetics.py: Rimstidt (1997) quartz, llnl.dat portlandite, Harned and Owen Kw,",
                           "Dzombak and Morel (1990) surface constants, HKF (1981) ion sizes."],
                    GRID, logk, PRIMARY, SECONDARY, MINERALS, GASES, surface)


# ---- kinetic minerals ----------------------------------------------------------------------


def arrhenius(k25, ea, t):
    return k25 * math.exp(-ea / (R / 1000.0) * (1.0 / (t + 273.15) - 1.0 / 298.15))


def quartz_cases(out):
    k25, ea = 10 ** -13.99, 87.7
    ceq25 = 10 ** logk(QUARTZ, 25.0)
    out["quartz_logk25"] = logk(QUARTZ, 25.0)
    out["quartz_logk60"] = logk(QUARTZ, 60.0)
    out["quartz_k25"] = k25
    out["quartz_k60_over_k25"] = arrhenius(k25, ea, 60.0) / k25
    # one backward-Euler step at 25 C: area 100 m2/kg water, dt chosen so that dt kA = Ceq/2
    area, m0 = 100.0, 1.0e-6
    dt = 0.5 * ceq25 / (k25 * area)
    out["quartz_area"], out["quartz_m0"], out["quartz_dt"] = area, m0, dt
    out["quartz_m1"] = (m0 + dt * k25 * area) / (1.0 + dt * k25 * area / ceq25)
    # 200 steps of dt/50 (to kA t/Ceq = 2): backward Euler and the exact solution
    n, h, m = 200, dt / 50.0, m0
    for _ in range(n):
        m = (m + h * k25 * area) / (1.0 + h * k25 * area / ceq25)
    out["quartz_steps"], out["quartz_step_dt"] = n, h
    out["quartz_m_euler"] = m
    out["quartz_m_exact"] = ceq25 - (ceq25 - m0) * math.exp(-k25 * area * n * h / ceq25)
    # at 60 C: one step with the same area and dt
    ceq60, k60 = 10 ** logk(QUARTZ, 60.0), arrhenius(k25, ea, 60.0)
    out["quartz_m1_60"] = (m0 + dt * k60 * area) / (1.0 + dt * k60 * area / ceq60)


# ---- cation exchange ------------------------------------------------------------------------


def exchange_cases(out):
    aNa, aCa, aLa = 0.01, 0.001, 1.0e-4
    # conventions 1 and 2: x = beta_Na solves W x^3 + H x^2 + G x = 1
    G, H = 1.0, aCa / aNa ** 2
    x = (math.sqrt(G * G + 4 * H) - G) / (2 * H)
    out["ex_c1_beta_na"], out["ex_c1_beta_ca"] = x, H * x * x
    # convention 3: beta_j proportional to a_j^(1/z)
    u = {"na": 1.0, "ca": math.sqrt(aCa) / aNa}
    s = sum(u.values())
    out["ex_c3_beta_na"], out["ex_c3_beta_ca"] = u["na"] / s, u["ca"] / s
    # with la+3: the cubic, solved by bisection on (0, 1)
    W = aLa / aNa ** 3

    def f(x):
        return W * x ** 3 + H * x ** 2 + G * x - 1.0

    lo, hi = 0.0, 1.0
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if f(mid) < 0 else (lo, mid)
    x = 0.5 * (lo + hi)
    out["ex_cubic_beta_na"], out["ex_cubic_beta_ca"], out["ex_cubic_beta_la"] = x, H * x * x, W * x ** 3
    # Vanselow moles of the Na-Ca case on a capacity of 1 eq/kg water
    b = [out["ex_c1_beta_na"], out["ex_c1_beta_ca"]]
    zb = 1.0 * b[0] + 2.0 * b[1]
    out["ex_c2_xex_na"], out["ex_c2_xex_ca"] = b[0] / zb, b[1] / zb


# ---- aqueous kinetics -----------------------------------------------------------------------


def aqkin_cases(out):
    B = 0.5
    for tag, x in (("pos", 0.3), ("neg", -0.3)):
        out["aq_f1_" + tag] = 1.0 - 10 ** (B * x)
        out["aq_f2_" + tag] = -(1.0 - 10 ** (-B * x)) ** B if x > 0 else 1.0 - 10 ** (B * x)
        out["aq_f3_" + tag] = x / (B + x) if x > 0 else x / (B - x)
        out["aq_f4_" + tag] = 0.0 if x > 0 else 1.0 - 10 ** (B * x)
    kopt, tmax, tmin, topt = 2.0e-9, 45.0, 5.0, 35.0

    def ctmi(t):
        if t < tmin or t > tmax:
            return 0.0
        a = topt - tmin
        return kopt * (t - tmin) ** 2 * (t - tmax) / (a * (a * (t - topt) - (topt - tmax) * (topt + tmin - 2 * t)))

    for t in (4.0, 5.0, 20.0, 35.0, 40.0, 45.0, 46.0):
        out["aq_ctmi_%g" % t] = ctmi(t)
    # first-order decay a(aq) -> b(aq), r = k m_a, one backward-Euler step
    k, dt, m0 = 1.0e-6, 5.0e5, 1.0e-3
    out["aq_decay_k"], out["aq_decay_dt"], out["aq_decay_m0"] = k, dt, m0
    out["aq_decay_m1"] = m0 / (1.0 + k * dt)
    # a(aq) = b(aq), K = 10^0.5, r = k0 (1 - Q/K) (form 1, B = 1), one backward-Euler step from
    # m_a = 1e-3, m_b = 1e-12: m_b1 = m_b0 + dt k0 (1 - m_b1/(K m_a1)), m_a1 = m_a0 + m_b0 - m_b1
    k0, K, ma0, mb0, dt = 2.0e-9, 10 ** 0.5, 1.0e-3, 1.0e-12, 2.0e5
    out["aq_eq_k0"], out["aq_eq_logk"], out["aq_eq_mb0"], out["aq_eq_dt"] = k0, 0.5, mb0, dt

    def g(mb):
        return mb - mb0 - dt * k0 * (1.0 - mb / (K * (ma0 + mb0 - mb)))

    lo, hi = mb0, (ma0 + mb0) * K / (1 + K)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if g(mid) < 0 else (lo, mid)
    out["aq_eq_mb1"] = 0.5 * (lo + hi)
    # Monod consumption: r = k m_a/(K_s + m_a), K_s = 1e-4
    out["aq_monod_factor"] = 1.0e-3 / (1.0e-4 + 1.0e-3)
    out["aq_inhib_factor"] = 1.0e-4 / (1.0e-4 + 1.0e-3)


# ---- surface complexation -------------------------------------------------------------------


def nacl_water(mna, ah, t=25.0):
    """Ionic strength of a NaCl water at molality mna and H+ activity ah (Cl- by charge)."""
    sp = {"na+": Species("na+", 1.91, 1.0), "cl-": Species("cl-", 1.81, -1.0), "h+": Species("h+", 3.08, 1.0),
          "oh-": Species("oh-", 1.40, -1.0)}
    lkw = -logk(KW_OH, t)  # log10 of a_OH a_H / a_w
    lg = {n: 0.0 for n in sp}
    lnaw = 0.0
    for _ in range(100):
        mh = ah / 10 ** lg["h+"]
        moh = 10 ** (lkw + lnaw / LN10) / ah / 10 ** lg["oh-"]
        mol = {"na+": mna, "h+": mh, "oh-": moh, "cl-": mna + mh - moh}
        stoich = {"na+": mna, "h+": mh - moh, "cl-": mna + mh - moh}
        lg, lnaw, I = log_gammas(sp, mol, stoich, t, dissolved_gases=())
    return I


def surface_equilibrium(tot, area, ah, t, model, cap=0.0, I=0.0):
    """Free sites s and potential variable y = -F psi/(R T) of a site with >soh2+ and >so-."""
    T = t + 273.15
    k1, k2 = 10 ** 7.29, 10 ** -8.93  # cd1 = k1 s ah e^y, cd2 = k2 s / ah e^-y

    def charge(y):
        s = tot / (1.0 + k1 * ah * math.exp(y) + k2 / ah * math.exp(-y))
        return s, s * (k1 * ah * math.exp(y) - k2 / ah * math.exp(-y))

    def residual(y):
        s, q = charge(y)
        sigma = F * q / area
        if model == 1:
            psi = sigma / cap
        else:
            psi = 2 * R * T / F * math.asinh(sigma / math.sqrt(8000 * EPS * R * T * I))
        return y + F * psi / (R * T)

    lo, hi = -40.0, 40.0
    for _ in range(300):
        mid = 0.5 * (lo + hi)
        lo, hi = (mid, hi) if residual(mid) < 0 else (lo, mid)
    y = 0.5 * (lo + hi)
    s, q = charge(y)
    return s, y, k1 * s * ah * math.exp(y), k2 * s / ah * math.exp(-y)


def surface_cases(out):
    dens, area, ah, cap, mna = 3.7e-6, 1000.0, 1.0e-6, 1.06, 0.1
    tot = dens * area
    out["sf_site_dens"], out["sf_area"], out["sf_ah"], out["sf_cap"], out["sf_na"] = dens, area, ah, cap, mna
    s, y, c1, c2 = surface_equilibrium(tot, area, ah, 25.0, 1, cap=cap)
    out["sf_cc_free"], out["sf_cc_y"], out["sf_cc_soh2"], out["sf_cc_so"] = s, y, c1, c2
    I = nacl_water(mna, ah)
    out["sf_ionic_strength"] = I
    s, y, c1, c2 = surface_equilibrium(tot, area, ah, 25.0, 3, I=I)
    out["sf_gc_free"], out["sf_gc_y"], out["sf_gc_soh2"], out["sf_gc_so"] = s, y, c1, c2


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.join(here, "..", "..", "tests", "chemistry", "data")
    write_db(os.path.join(data, "kinetics.dat"))
    out = {}
    quartz_cases(out)
    exchange_cases(out)
    aqkin_cases(out)
    surface_cases(out)
    with open(os.path.join(data, "kinetics_oracle.txt"), "w") as f:
        f.write("# written by tools/oracles/kinetics.py: key value\n")
        for k, v in out.items():
            f.write("%s %.17g\n" % (k, v))


if __name__ == "__main__":
    main()
