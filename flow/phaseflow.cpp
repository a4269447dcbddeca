/// Advective flow of one phase over a connection by Darcy's law: interface permeability and
/// mobility (MOP(11)), pressure, gravity and capillary driving force, upstream weighting
/// fixed by the current state, the fracture-matrix factors of negative ISOX, and the
/// component and heat flows the phase carries.
#include <cmath>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowfeed.hpp"
#include "common/solucontrol.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "flow/connflux.hpp"
#include "flow/formats.hpp"
#include "flow/multi.hpp"

namespace {

using namespace flow_fmt;

constexpr double VELD_FRICTION = 1.4e-5;  ///< Darcy speed from which friction acts [m/s]

/// The values of phase np in the set at PAR offset off.
void phase_vals(i64 off, i64 np, i64 nk, PhaseVals& v) {
  const i64 b = par_phase(off, np);
  const double* p = SECPAR.PAR.at(b + 1);
  v.S = p[PW_SAT - 1];
  v.R = p[PW_KREL - 1];
  v.mu = p[PW_VIS - 1];
  v.rho = p[PW_DEN - 1];
  v.h = p[PW_ENTH - 1];
  v.pc = p[PW_PCAP - 1];
  const double* x = p + pw_mass(1) - 1;
  // The sum is a number only when every term is (it may also overflow: then the terms are
  // taken as if one were not a number, which costs a little time and nothing else).
  double sum = v.h;
  if (nk == 3) {
    v.X[0] = x[0];
    v.X[1] = x[1];
    v.X[2] = x[2];
    sum += x[0] + x[1] + x[2];
  } else {
    for (i64 k = 0; k < nk; ++k) {
      v.X[k] = x[k];
      sum += x[k];
    }
  }
  v.b = b;
  v.finite = std::isfinite(sum);
}

/// Relative mobility kr/mu (0 without relative permeability).
inline double mobility(double kr, double mu) { return kr != 0.0 ? kr / mu : 0.0; }

/// a^b for a > 0, else 0.
inline double power_pos(double a, double b) { return a > 0.0 ? std::pow(a, b) : 0.0; }

/// (s - r)/(1 - r), 0 when r is 1 (no mobile range).
inline double scaled(double s, double r) { return r != 1.0 ? (s - r) / (1.0 - r) : 0.0; }

double residual_sat(i64 m) {
  i64 icp = ROCKTAB.ICP(m);
  if (icp == 11) return std::abs(ROCKTAB.RP(1, m));
  if (icp == 7 || icp == 10) return ROCKTAB.CP(2, m);
  return 0.0;
}
inline bool fracture_curve(i64 m) {
  i64 icp = ROCKTAB.ICP(m);
  return icp == 7 || icp == 10 || icp == 11;
}

/// The liquid-flow factor f and diffusion-area factor g of a fracture-matrix connection
/// (ISOX < 0); may change the permeabilities and relative permeabilities (ISOX -15..-13).
void fracture_matrix(ConnWork& w, double dr0, PhaseVals& e1, PhaseVals& e2, double& k1, double& k2,
                     double& f, double& g) {
  const i64 isox = w.isox, m1 = w.m1, m2 = w.m2;
  const bool up2 = dr0 > 0.0;
  const i64 mu = up2 ? m2 : m1;
  const PhaseVals& eu = up2 ? e2 : e1;
  const double slminc = soluctl.SLMINC;
  if ((isox >= -9 && isox <= -7) || PARAMS.MOP(8) == 1) {
    set_area_factor(w, 2, 1.0);
    f = ROCKTAB.RP(6, mu) != 0.0 ? ROCKTAB.RP(6, mu) : 1.0;
    return;
  }
  if (isox >= -12 && isox <= -10) {
    double se1 = scaled(e1.S, residual_sat(m1)), se2 = scaled(e2.S, residual_sat(m2));
    double x1 = 1.0 + ROCKTAB.CP(6, m1), x2 = 1.0 + ROCKTAB.CP(6, m2);
    bool fr1 = fracture_curve(m1), fr2 = fracture_curve(m2);
    if (dr0 >= 0.0 && w.D1 >= w.D2 && fr2)
      f = power_pos(se2, x2);
    else if (dr0 <= 0.0 && w.D1 <= w.D2 && fr1)
      f = power_pos(se1, x1);
    if (w.D1 >= w.D2 && fr2) {
      g = power_pos(se2, x2);
      set_area_factor(w, 2, power_pos(scaled(e2.S, slminc), x2));
    } else {
      set_area_factor(w, 2, 1.0);
      if (w.D1 <= w.D2 && fr1) {
        g = power_pos(se1, x1);
        set_area_factor(w, 1, power_pos(scaled(e1.S, slminc), x1));
      }
    }
    return;
  }
  set_area_factor(w, 2, 1.0);
  if (isox >= -15 && isox <= -13) {
    if (k1 <= k2) {
      k2 = k1 * e1.R / (e2.R + 1e-100);
      if (w.D2 == 0.0 && e2.R == 0.0) e2.R = e1.R;
    } else {
      k1 = k2 * e2.R / (e1.R + 1e-100);
      if (w.D1 == 0.0 && e1.R == 0.0) e1.R = e2.R;
    }
    return;
  }
  if (isox >= -3)
    f = eu.S;
  else if (isox >= -6)
    f = eu.R;
  if (PARAMS.MOP(8) == 2) f *= ROCKTAB.RP(7, mu);
}

/// The components (each followed by its diffusion) and the heat that phase np carries with
/// weights w1, w2 of the two sets a, b and mass flow q; the specific enthalpy carried.
[[gnu::always_inline]] inline double carry(ConnWork& w, i64 np, const PhaseVals* a, const PhaseVals* b, double w1,
                                            double w2, double q) {
  double* F = w.F.col(w.L);
  const i64 nk = w.nk;
  if (w.diffusion) {
    for (i64 k = 1; k <= nk; ++k) {
      F[k - 1] += (w1 * a->X[k - 1] + w2 * b->X[k - 1]) * q;
      conn_diffusion(w, np, k);
    }
  } else {
    if (nk == 3) {
      const double f0 = (w1 * a->X[0] + w2 * b->X[0]) * q, f1 = (w1 * a->X[1] + w2 * b->X[1]) * q,
                   f2 = (w1 * a->X[2] + w2 * b->X[2]) * q;
      F[0] += f0;
      F[1] += f1;
      F[2] += f2;
    } else {
      for (i64 k = 0; k < nk; ++k) F[k] += (w1 * a->X[k] + w2 * b->X[k]) * q;
    }
  }
  const double hf = w1 * a->h + w2 * b->h;
  F[nk] += q * hf;
  return hf;
}

/// The absolute permeability base k of element n for phase np at pressure p, in this order:
/// the permeability modifier, the Klinkenberg factor of the gas, the reduction by solid salt
/// of the set at offset off.
double phase_perm(double k, i64 n, i64 m, i64 np, double p, i64 off) {
  if (PMODE != 0) k *= ELEMTAB.PMX(n);
  if (np == IPGAS) k *= 1.0 + ROCKTAB.RKGK(m) / p;
  return k * SECPAR.PAR(par_phase(off, IPSOL) + PW_VIS);
}

}  // namespace

void side_phases(const ConnWork& w, i64 n, i64 m, i64 off, double p, SideSet& s) {
  double kb = 0.0;
  if (w.isox != 10 && !w.wellbore) kb = ELEMTAB.PERM(w.isox >= 1 && w.isox <= 3 ? w.isox : 3, n);
  const i64 nph = DIMS.NPH, nk = DIMS.NK;
  for (i64 np = 1; np <= nph; ++np) {
    PhaseVals& v = s.ph[np - 1];
    phase_vals(off, np, nk, v);
    s.k[np - 1] = phase_perm(kb, n, m, np, p, off);
    s.mob[np - 1] = mobility(v.R, v.mu);
  }
}

void conn_phases(ConnWork& w) {
  const i64 nph = DIMS.NPH, L = w.L;
  const bool later = L != 1 && w.mop3 < 9;  // not the current state, no print-out
  for (i64 np = 1; np <= nph; ++np) {
    const PhaseVals* e1 = &w.s1->ph[np - 1];
    const PhaseVals* e2 = &w.s2->ph[np - 1];
    if (!(later && e1->R == 0.0 && e2->R == 0.0)) {
      conn_phase(w, np);
      continue;
    }
    // Without relative permeability on either side the phase does not flow in this flux set
    // (the current state's driving force was kept at flux set 1).
    FLOWRES.FACFLO(w.I) = 1.0;
    FLOWRES.FACDIF(w.I) = 1.0;
    // Zero terms change nothing: the flows of a flux set start at +0 and never become -0,
    // except a heat flow of -0 that a zero term would turn into +0; without diffusion and
    // with finite values to carry they need not be added.
    const double fh = w.F(w.nk + 1, L);
    if (w.diffusion || !e1->finite || !e2->finite || (fh == 0.0 && std::signbit(fh)))
      carry(w, np, e1, e2, 0.0, 0.0, 0.0);
  }
}

void conn_phase(ConnWork& w, i64 np) {
  ElemTab& E = ELEMTAB;
  FlowRes& FR = FLOWRES;
  const i64 L = w.L, I = w.I;
  const bool first = L == 1;
  // The phase in the two sets; copies where the fracture-matrix rules change them.
  const PhaseVals* e1 = &w.s1->ph[np - 1];
  const PhaseVals* e2 = &w.s2->ph[np - 1];
  PhaseVals c1, c2;

  // Absolute permeabilities of the two elements; those of a wellbore change with the
  // friction model from one flux set to the next.
  double k1, k2;
  const bool wellbore = w.wellbore;
  if (wellbore) {
    k1 = phase_perm(E.KVERT(w.N1), w.N1, w.m1, np, w.P1, w.off1);
    k2 = phase_perm(E.KVERT(w.N2), w.N2, w.m2, np, w.P2, w.off2);
  } else {
    k1 = w.s1->k[np - 1];
    k2 = w.s2->k[np - 1];
  }
  const i64 ix = np + (I - 1) * DIMS.NPH;
  if (wellbore && np == IPLIQ) {
    // Friction acts once per connection and assembly, on the current state; the other flux
    // sets keep the permeabilities it gave, so no derivative holds a change of them.
    if (first) {
      w.fric = false;
      if (STEPSTATE.ITER <= 3 && std::abs(FR.VELD(ix)) > VELD_FRICTION) {
        double v = std::abs(FR.VELD(ix));
        FRICFAC(I, w.N1, w.N2, e1->b, e2->b, w.m1, w.m2, w.D1, w.D2, w.D, k1, k2, w.AREA, w.G, v, w.DPX);
        w.fric = true;
        w.K1f = k1;
        w.K2f = k2;
      }
      FR.PERMWB(w.N1) = k1;
      FR.PERMWB(w.N2) = k2;
    } else if (w.fric) {
      k1 = w.K1f;
      k2 = w.K2f;
    }
  }
  const i64 mop3 = w.mop3;
  const bool print = mop3 >= 7 && (mop3 >= 9 || first);

  // The permeabilities of the harmonic mean: those before the fracture-matrix rules.
  const double k1h = k1, k2h = k2;
  if (first) {
    FR.VEL(ix) = 0.0;
    FR.VELD(ix) = 0.0;
  }

  // Driving force; the direction is that of the current state for every flux set.
  double wg = e1->rho != 0.0 ? 0.5 : 0.0;
  if (e2->rho == 0.0) wg = 1.0;
  const double rhox = wg * e1->rho + (1.0 - wg) * e2->rho;
  const double dr = w.DPX - w.G * rhox + (e2->pc - e1->pc) / w.D;
  if (first) w.DR0(np) = dr;
  const double dr0 = w.DR0(np);

  bool flows = !(e1->R == 0.0 && e2->R == 0.0) && k1 != 0.0 && k2 != 0.0;
  if (flows && ((dr0 > 0.0 && e2->S == 0.0) || (dr0 < 0.0 && e1->S == 0.0))) flows = false;
  double w1 = 0.0, w2 = 0.0, q = 0.0, mob = 0.0, rhof = 0.0, f = 1.0, g = 1.0;
  auto interface_perm = [&] {
    double ki;
    if (w.mop11 < 2) {
      ki = dr0 > 0.0 ? k2 : k1;
    } else {
      double kden = w.WT * k1h + (1.0 - w.WT) * k2h;
      ki = kden != 0.0 ? k1h * k2h / kden : 0.0;  // harmonic
    }
    if (w.D1 == 0.0) ki = k2;
    if (w.D2 == 0.0) ki = k1;
    return ki;
  };
  double ki = 0.0;
  if (flows) {
    if (w.mop11par == 0)
      w1 = dr0 <= 0.0 ? w.wup : 1.0 - w.wup;
    else
      w1 = wg;
    if (e1->rho == 0.0) w1 = 0.0;
    if (e2->rho == 0.0) w1 = 1.0;
    w2 = 1.0 - w1;
    set_area_factor(w, 1, 1.0);
    double mb1 = w.s1->mob[np - 1], mb2 = w.s2->mob[np - 1];
    if (np != IPLIQ || w.isox >= 0) {
      set_area_factor(w, 2, 1.0);
    } else {
      c1 = *e1;
      c2 = *e2;
      e1 = &c1;
      e2 = &c2;
      fracture_matrix(w, dr0, c1, c2, k1, k2, f, g);
      // The rules may have changed the relative permeabilities.
      mb1 = mobility(c1.R, c1.mu);
      mb2 = mobility(c2.R, c2.mu);
    }
    ki = interface_perm();
    if (w.mop11 != 4) {
      mob = (w1 * mb1 + w2 * mb2) * ki;
    } else {
      double a1 = k1 * mb1, a2 = k2 * mb2;
      double den = w.WT * a1 + (1.0 - w.WT) * a2;
      mob = den != 0.0 ? a1 * a2 / den : 0.0;
    }
    if (first) {
      double pore = w1 * e1->S * E.PHI(w.N1) + w2 * e2->S * E.PHI(w.N2);
      if (pore != 0.0) {
        FR.VELD(ix) = mob * dr;
        FR.VEL(ix) = mob * dr / pore;
      }
    }
    rhof = (w.mop18 == 0 || e1->S == 0.0 || e2->S == 0.0) ? w1 * e1->rho + w2 * e2->rho : rhox;
    q = w.AREA * dr * f * mob * rhof;
  } else {
    ki = interface_perm();
  }
  FR.FACFLO(I) = f;
  FR.FACDIF(I) = g;
  // The transport takes the factors of the aqueous phase in the current state.
  if (first && np == IPLIQ) {
    FR.ADVFAC(I) = f;
    FR.DIFFAC(I) = g;
  }

  const double hf = carry(w, np, e1, e2, w1, w2, q);
  if (first) FR.FLO(ix) = q;

  if (print) {
    fio::write(UNIT_OUT, FMT_PHASE_IDX, {np, e1->b, e2->b, k1, k2, ki});
    fio::write(UNIT_OUT, FMT_PHASE_EL1, {e1->S, e1->R, e1->mu, e1->rho, e1->h, e1->pc});
    fio::write(UNIT_OUT, FMT_PHASE_EL2, {e2->S, e2->R, e2->mu, e2->rho, e2->h, e2->pc});
    fio::write(UNIT_OUT, FMT_PHASE_MOB, {mob, rhof, dr, q, hf});
    fio::write(UNIT_OUT, FMT_FLOW_TERMS, {fio::Out::reals(w.F.col(L), DIMS.NK1)});
  }
}
