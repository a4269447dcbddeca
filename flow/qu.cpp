/// Sinks and sources: fixed injection of a component or of heat, production at a given
/// rate (PHAS), wells on deliverability (PHASD) with the gravity correction of layered wells
/// (GCOR), and wells on flowing wellbore-pressure tables (PHASF, in phasf.cpp).
#include "flow/qu.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/jacobian.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/secpar.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "flow/formats.hpp"
#include "flow/ttab.hpp"

QuTab QUTAB;

namespace {

using namespace flow_fmt;

constexpr double GRAV = 9.80665;  ///< standard gravity of the wellbore correction [m/s2]

inline double& residual(i64 m, i64 i) { return JACOBIAN.R(DIMS.NEQ * (m - 1) + i); }
inline double& diagonal(i64 m, i64 i, i64 j) {
  i64 neq = DIMS.NEQ;
  return JACOBIAN.CO(neq * neq * (m - 1) + neq * (i - 1) + j);
}

/// Add the source-term table S of a producing source at element m to R and to m's
/// diagonal block (difference quotients over the incremented sets).
void apply_source_terms(i64 m) {
  i64 neq = DIMS.NEQ, xoff = DIMS.NK1 * (m - 1);
  const auto& S = QUTAB.S;
  for (i64 i = 1; i <= neq; ++i) residual(m, i) += S(i, 1);
  for (i64 i = 1; i <= neq; ++i)
    for (i64 j = 1; j <= neq; ++j) diagonal(m, i, j) -= (S(i, j + 1) - S(i, 1)) / PRIMVAR.DELX(xoff + j);
}

/// Clear column s of S.
void clear_set(i64 s) {
  for (i64 i = 1; i <= MNEQ; ++i) QUTAB.S(i, s) = 0.0;
}

/// Withdraw -rate*fac of fluid with phase shares FF(., n) from the set at offset off into
/// column s of S; returns the flowing enthalpy.
double withdraw(i64 n, i64 off, i64 s, double rate, double fac) {
  double h = 0.0;
  for (i64 p = 1; p <= DIMS.NPH; ++p) {
    i64 b = par_phase(off, p);
    double ff = GENTAB.FF(p, n);
    for (i64 k = 1; k <= DIMS.NK; ++k) QUTAB.S(k, s) -= ff * rate * fac * SECPAR.PAR(b + pw_mass(k));
    h += ff * SECPAR.PAR(b + PW_ENTH);
  }
  QUTAB.S(DIMS.NK1, s) -= h * rate * fac;
  return h;
}

/// Whether items n .. n+L-1 are the L layers of one deliverability well: the items after
/// the first are deliverability items with no layer count of their own or the same one
/// (the set-up refuses other wells).
bool layered_well(i64 n, i64 L) {
  if (n + L - 1 > DIMS.NOGN) return false;
  for (i64 j = n + 1; j <= n + L - 1; ++j) {
    i64 lj = std::llabs(GENTAB.LTAB(j));
    if (GENTAB.ITYPG(j) != DIMS.NK1 + 1 || (lj > 1 && lj != L)) return false;
  }
  return true;
}

/// Gravity correction of the flowing bottomhole pressures of the layered well of items
/// n .. n+L-1 (deepest first; the top item's PWB is given): each deeper PWB is the one above
/// plus the head of the mobility-weighted fluid density over the mean of the two layer
/// thicknesses. A layer that no mobile phase reaches takes the density of the nearest layer
/// above that has one, 0 when none has.
void gcor(i64 n, i64 L) {
  QV_VERSION(FMT_VERS_GCOR);
  GenTab& G = GENTAB;
  std::array<double, MNPH> c{};
  std::array<double, MNOGN> rg{};
  std::array<bool, MNOGN> known{};
  for (i64 l = n; l <= n + L - 1; ++l) {
    i64 ml = G.NEXG(l);
    double num = 0.0, den = 0.0;
    if (ml >= 1) {
      i64 off = par_set(ml, 1);
      double p = PRIMVAR.X(DIMS.NK1 * (ml - 1) + 1);
      for (i64 ph = 1; ph <= DIMS.NPH; ++ph) {
        i64 b = par_phase(off, ph);
        double mu = SECPAR.PAR(b + PW_VIS);
        c[ph - 1] += G.GPI(l) * p * (mu != 0.0 ? SECPAR.PAR(b + PW_KREL) / mu : 0.0);
        num += SECPAR.PAR(b + PW_DEN) * c[ph - 1];
        den += c[ph - 1];
      }
    }
    known[l - n] = den != 0.0;
    rg[l - n] = known[l - n] ? GRAV * num / den : 0.0;
  }
  double above = 0.0;
  for (i64 l = n + L - 1; l >= n; --l) {
    if (known[l - n])
      above = rg[l - n];
    else
      rg[l - n] = above;
  }
  for (i64 l = n + L - 2; l >= n; --l)
    G.PWB(l) = G.PWB(l + 1) + 0.5 * (G.HX(l + 1) * rg[l + 1 - n] + G.HX(l) * rg[l - n]);
}

/// Rate (and enthalpy) of source n at this step: from its time table when it has one.
/// False when the table does not cover the step (IERFLG = 3).
bool current_rate(i64 n, double& rate) {
  GenTab& G = GENTAB;
  i64 L = std::llabs(G.LTAB(n));
  if (L <= 1) {
    rate = G.GX(n);
    return true;
  }
  char letter = G.GTYPE(n).at(4);
  double enth = G.EX(n);
  TTAB(n, L, letter, rate, enth);
  if (STEPSTATE.IERFLG == 3) return false;
  G.GX(n) = rate;
  if (G.ITYPG(n) <= DIMS.NK) {
    if (letter == ' ') {
      if (rate != 0.0) G.EX(n) = G.EXREAD(n);
    } else {
      G.EX(n) = enth;
    }
  }
  return true;
}

}  // namespace

double source_weight(i64 b) {
  const auto& par = SECPAR.PAR;
  switch (PARAMS.MOP(9)) {
    case 0: {
      double mu = par(b + PW_VIS);
      return mu != 0.0 ? par(b + PW_KREL) * par(b + PW_DEN) / mu : 0.0;
    }
    case 1:
      return par(b + PW_SAT) * par(b + PW_DEN);
    default:
      return 0.0;
  }
}

void PHAS(const i64& n, const i64& poff, const double& rate, const double& fac) {
  QV_VERSION(FMT_VERS_PHAS);
  const auto& par = SECPAR.PAR;
  for (i64 s = 1; s <= DIMS.NEQ1; ++s) {
    clear_set(s);
    i64 off = par_set_from(poff, s);
    std::array<double, MNPH> w{};
    double wsum = 0.0;
    for (i64 p = 1; p <= DIMS.NPH; ++p) {
      i64 b = par_phase(off, p);
      w[p - 1] = source_weight(b);
      wsum += w[p - 1];
      if (PARAMS.MOP(4) >= 5)
        fio::write(UNIT_OUT, FMT_PHAS_PHASE,
                   {s, p, par(b + PW_KREL), par(b + PW_VIS), par(b + PW_DEN), w[p - 1], wsum});
    }
    for (i64 p = 1; p <= DIMS.NPH; ++p) GENTAB.FF(p, n) = wsum != 0.0 ? w[p - 1] / wsum : w[p - 1];
    GENTAB.EX(n) = withdraw(n, off, s, rate, fac);
  }
}

void PHASD(const i64& n, const i64& xoff, const i64& poff, const double& fac) {
  QV_VERSION(FMT_VERS_PHASD);
  const auto& par = SECPAR.PAR;
  GenTab& G = GENTAB;
  for (i64 s = 1; s <= DIMS.NEQ1; ++s) {
    clear_set(s);
    i64 off = par_set_from(poff, s);
    double drive =
        PRIMVAR.X(xoff + 1) + PRIMVAR.DX(xoff + 1) + (s == 2 ? PRIMVAR.DELX(xoff + 1) : 0.0) - G.PWB(n);
    std::array<double, MNPH> q{};
    double qsum = 0.0;
    for (i64 p = 1; p <= DIMS.NPH; ++p) {
      i64 b = par_phase(off, p);
      double dp = std::max(0.0, drive + par(b + PW_PCAP));
      q[p - 1] = source_weight(b) * G.GPI(n) * dp;
      qsum += q[p - 1];
      if (PARAMS.MOP(4) >= 5)
        fio::write(UNIT_OUT, FMT_PHASD_PHASE,
                   {s, p, par(b + PW_KREL), par(b + PW_VIS), par(b + PW_DEN), dp, q[p - 1], -qsum});
    }
    double rate = -qsum;
    G.GX(n) = rate;
    for (i64 p = 1; p <= DIMS.NPH; ++p) G.FF(p, n) = qsum != 0.0 ? q[p - 1] / qsum : 0.0;
    G.EX(n) = withdraw(n, off, s, rate, fac);
  }
}

void QU() {
  QV_VERSION(FMT_VERS_QU);
  GenTab& G = GENTAB;
  const i64 nk = DIMS.NK, nk1 = DIMS.NK1, neq = DIMS.NEQ;
  if (QUTAB.STARTED == 0) {
    for (i64 n = 1; n <= DIMS.NOGN; ++n)
      if (G.ITYPG(n) == nk1 + 2) QUTAB.GSTART(n) = 10.0;
    QUTAB.STARTED = 1;
  }
  if (PARAMS.MOP(4) > 0) fio::write(UNIT_OUT, FMT_QU_HEAD, {STEPSTATE.KCYC, STEPSTATE.ITER});
  i64 layers_left = 0;  // further layers of the deliverability well met last
  for (i64 n = 1; n <= DIMS.NOGN; ++n) {
    i64 m = G.NEXG(n);
    i64 code = G.ITYPG(n);
    if (code == nk1 + 1) {
      i64 L = std::llabs(G.LTAB(n));
      if (layers_left > 0) {
        --layers_left;
      } else if (L > 1 && layered_well(n, L)) {
        layers_left = L - 1;
        if (STEPSTATE.ITER == 1) gcor(n, L);
      }
    }
    if (m >= 1 && m <= DIMS.NELA) {
      double fac = STEPSTATE.FORD / ELEMTAB.EVOL(m);
      i64 poff = par_set(m, 1), xoff = nk1 * (m - 1);
      if (code >= 1 && code <= nk) {
        double rate = 0.0;
        if (!current_rate(n, rate)) return;
        G.GRATE(n) = rate;
        if (rate >= 0.0 || G.GTYPE(n).at(4) != ' ') {
          residual(m, code) -= fac * rate;
          if (neq == nk1) residual(m, nk1) -= fac * rate * G.EX(n);
        } else {
          PHAS(n, poff, rate, fac);
          apply_source_terms(m);
        }
      } else if (code == nk1) {
        if (nk1 <= neq) {
          double rate = 0.0;
          if (!current_rate(n, rate)) return;
          G.GRATE(n) = rate;
          residual(m, nk1) -= fac * rate;
        }
      } else if (code == nk1 + 1) {
        PHASD(n, xoff, poff, fac);
        G.GRATE(n) = G.GX(n);
        apply_source_terms(m);
      } else if (code == nk1 + 2) {
        PHASF(n, xoff, poff, fac);
        G.GRATE(n) = G.GX(n);
        if (STEPSTATE.IERFLG == 0) apply_source_terms(m);
      }
    }
    if (PARAMS.MOP(4) >= 2)
      fio::write(UNIT_OUT, FMT_QU_SOURCE,
                 {G.ELEG(n), G.SOURCE(n), G.GX(n), G.EX(n), fio::Out::reals(G.FF.col(n), DIMS.NPH)});
  }
}
