/// Capillary pressure as a function of liquid saturation: linear, logarithmic, power forms,
/// a fixed curve, the Leverett function scaled by the surface tension of water, and van
/// Genuchten (1980) forms with straight, tangent or logarithmic extensions below a junction.
/// The surface tension is the IAPWS form 0.2358 tau^1.256 (1 - 0.625 tau) (IAPWS Release on
/// Surface Tension of Ordinary Water Substance, 1994) with tau = (374.15 - T)/647.3.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/rocktab.hpp"
#include "common/version.hpp"
#include "props/curves.hpp"

namespace {

constexpr std::string_view FMT_BAD_ICP =
    "(' CAPILLARY PRESSURE FUNCTION ICP =',I4,' OF ROCK DOMAIN *',A5,'* IS NOT AVAILABLE',' (FUNCTIONS 1 TO 8, 10 AND 11 ARE)')";
constexpr std::string_view FMT_BAD_TR =
    "(' CAPILLARY PRESSURE FUNCTION ICP = 11 OF ROCK DOMAIN *',A5,'* SCALES WITH THE SURFACE TENSION',' AT THE REFERENCE TEMPERATURE -CP(5) =',ES12.5,/,' AT OR ABOVE 374.15 DEG C WATER HAS NO SURFACE TENSION: GIVE A LOWER ONE')";

constexpr double TCRIT_SIGMA = 374.15;  ///< [deg C] no surface tension from here on
constexpr double CAP_NONE = 1e50;       ///< ICP 11: cap when none is given [Pa]

/// PC falls linearly to 0 between SL = 0.999 and 1.
double near_full(double pc, double sl) { return sl > 0.999 ? pc * (1.0 - sl) / 0.001 : pc; }

/// ICP 10: junction value PCJV and slope PCJS of domain M (minus PC and minus dPC/dSL at
/// SL = CPK(1)). The form (X^Q - 1)^(1 - LAMBDA) with Q = (CP(6) - 1)/LAMBDA is the curve's
/// own for every CP(6).
void pcap10_junction(i64 M) {
  const auto& R = ROCKTAB;
  const double lambda = R.CP(1, M), d = R.CP(5, M) - R.CP(2, M);
  const double eps = R.CP(4, M) > 0.0 ? R.CP(4, M) : 1e-5;
  const double x = eps / d, q = (R.CP(6, M) - 1.0) / lambda;
  const double a = std::abs(R.CP(3, M));
  const double g = std::pow(x, q) - 1.0;
  CURVES.PCJV(M) = std::pow(g, 1.0 - lambda) / a;
  CURVES.PCJS(M) = (1.0 - lambda) * (R.CP(6, M) - 1.0) / (a * lambda * d) * std::pow(g, -lambda) *
                   std::pow(x, q - 1.0);
}

/// ICP 11: the van Genuchten form, its extension below the junction L and the cap K.
double pcap11(double sl, double t, i64 M) {
  const auto& R = ROCKTAB;
  auto cp = [&](i64 i) { return R.CP(i, M); };
  auto cpk = [&](i64 i) { return CURVES.CPK(i, M); };
  const double mm = cpk(3), nn = cpk(4), a = cpk(5) / mm;
  const double slr = cp(7) > 0.0 ? cp(7) : cpk(2);
  const double h = std::min(cp(7), 0.0);
  const double d = 1.0 - slr;
  const double se = (sl - slr + h) / (d + h);
  double e, l, k;
  if (cp(3) <= 0.0) {
    e = cp(3), l = slr + std::abs(cp(3)), k = CAP_NONE;
  } else if (cp(3) >= 1.0) {
    e = -1.0, l = slr - 1.0, k = cp(3);  // no extension: capped at CP(3)
  } else {
    e = cp(3), l = slr + cp(3), k = CAP_NONE;
  }
  double pc;
  if (se >= 1.0) {
    pc = 0.0;
  } else if (sl > l) {
    pc = se <= 0.0 ? -k : -cpk(1) * std::pow(std::pow(se, -a) - 1.0, cpk(6));
  } else if (e > 0.0) {
    // Tangent to the curve at the junction SL = L, where the effective saturation is
    // (E + H)/(D + H) (E/D without the shift H).
    const double zj = (e + h) / (d + h);
    if (zj <= 0.0) {
      pc = -k;
    } else {
      const double hz = std::pow(zj, -a) - 1.0;
      pc = -cpk(1) * std::pow(hz, 1.0 / nn) +
           (sl - l) * std::pow(hz, 1.0 / nn - 1.0) * std::pow(zj, -(cpk(5) + mm) / mm) * cpk(5) * cpk(1) /
               (mm * (d + h) * nn);
    }
  } else if (e < 0.0) {
    // Logarithmic extension: log10(-PC) linear in SL below L, continuous at L.
    const double zl = (l - slr + h) / (h + d);
    const double g = std::pow(std::pow(zl, -a) - 1.0, 1.0 / nn);
    pc = -cpk(1) * g *
         std::pow(10.0, (sl - l) * (1.0 - mm) * 0.4342944819032518 * cpk(5) /
                            (std::abs(e) * mm * (std::pow(zl, a) - 1.0)));
  } else {
    pc = -k;  // CP(3) = 0: the curve is unbounded at SLR, the cap holds at and below it
  }
  if (cp(5) < -1.0) {
    // Surface-tension scaling to the reference temperature TR = -CP(5); the linear term
    // would change its sign at high T, so the factor stops at 0.
    const double tr = -cp(5);
    pc *= std::max(0.0, SIGMA(t) / SIGMA(tr) - 0.0017 * (t - tr));
  }
  return std::max(pc, -k);
}

}  // namespace

double SIGMA(const double& T) {
  QV_VERSION("(6X,'SIGMA    1.0      19 OCTOBER   1990',6X,'SURFACE TENSION OF WATER AS FUNCTION OF TEMPERATURE')");
  if (T >= TCRIT_SIGMA) return 0.0;
  const double tau = (TCRIT_SIGMA - T) / 647.3;
  return 0.2358 * std::pow(tau, 1.256) * (1.0 - 0.625 * tau);
}

/// Derived constants of domain M's capillary-pressure function; words not used stay 0.
void PCAPIN(const i64& M) {
  const auto& R = ROCKTAB;
  auto cp = [&](i64 i) { return R.CP(i, M); };
  auto& K = CURVES.CPK;
  for (i64 i = 1; i <= 6; ++i) K(i, M) = 0.0;
  CURVES.PCJV(M) = CURVES.PCJS(M) = 0.0;
  switch (R.ICP(M)) {
    case 1:
      K(1, M) = cp(3) == cp(2) ? 0.0 : -cp(1) / (cp(3) - cp(2));
      break;
    case 2:
      K(1, M) = 1.001 * cp(2);
      K(2, M) = 0.999 * cp(3);
      K(3, M) = (cp(3) - cp(2)) / (cp(3) + cp(2));
      K(4, M) = 1.0 / cp(4);
      break;
    case 3:
      K(1, M) = 1.001 * cp(2);
      K(2, M) = std::abs(cp(5));
      K(3, M) = 1.0 / cp(3);
      break;
    case 4:
      K(1, M) = 1.001 * cp(1);
      break;
    case 5:
    case 6:
      K(1, M) = 1.0 - cp(2);
      break;
    case 7:
      K(1, M) = 1.001 * cp(2);
      K(2, M) = std::abs(cp(4));
      K(3, M) = cp(5) - cp(2);
      K(4, M) = (cp(6) - 1.0) / cp(1);
      K(5, M) = 1.0 - cp(1);
      K(6, M) = std::abs(cp(3));
      break;
    case 10:
      K(1, M) = cp(2) + (cp(4) > 0.0 ? cp(4) : 1e-5);
      K(2, M) = 1.0 - cp(6);
      K(3, M) = std::abs(cp(3));
      K(4, M) = cp(5) - cp(2);
      K(5, M) = 1.0 - cp(1);
      pcap10_junction(M);
      break;
    case 11:
      K(1, M) = std::abs(cp(2));
      K(2, M) = std::abs(R.RP(1, M));
      if (cp(4) > 0.0) {
        K(3, M) = cp(4);
        K(4, M) = 1.0 / (1.0 - cp(4));
      } else {
        K(4, M) = cp(1);
        K(3, M) = 1.0 - 1.0 / cp(1);
      }
      K(5, M) = 1.0 - cp(6);
      K(6, M) = 1.0 / K(4, M);
      break;
    default:
      break;
  }
}

/// Capillary pressure PC [Pa] at liquid saturation SL and T [deg C] by the function ICP(M);
/// closed forms on the constants of PCAPIN. Functions that pcap_check refuses give 0.
void PCAP(const double& SL, const double& T, double& PC, const i64& M) {
  QV_VERSION("(6X,'PCAP     1.1      14 April     2009',6X,'CAPILLARY PRESSURE AS FUNCTION OF SATURATION')");
  const auto& R = ROCKTAB;
  auto cp = [&](i64 i) { return R.CP(i, M); };
  auto cpk = [&](i64 i) { return CURVES.CPK(i, M); };
  switch (R.ICP(M)) {
    case 1:
      PC = SL <= cp(2) ? -cp(1) : SL >= cp(3) ? 0.0 : (cp(3) - SL) * cpk(1);
      return;
    case 2: {
      double sc = std::min(cpk(2), std::max(SL, cpk(1)));
      double s = sc / cp(3);
      double a = (1.0 + s) * cpk(3);
      double pc = -cp(1) * std::pow(std::log(a * (1.0 + std::sqrt(1.0 - (1.0 - s) * (1.0 - s) / (a * a))) / (1.0 - s)),
                                    cpk(4));
      PC = SL > cpk(2) ? pc * (1.0 - SL) / 0.001 : pc;
      return;
    }
    case 3: {
      if (SL == 1.0) {
        PC = 0.0;
        return;
      }
      double sc = cp(5) == 0.0 ? std::max(SL, cpk(1)) : SL;
      double pc = sc > cp(2) ? -cp(4) - cp(1) * std::pow((1.0 - sc) / (sc - cp(2)), cpk(3)) : -cpk(2);
      if (cp(5) != 0.0) pc = std::max(pc, -cpk(2));
      PC = near_full(pc, SL);
      return;
    }
    case 4:
      PC = SL - cp(1) >= 0.371
               ? -97.783
               : -9778.3 * std::pow(10.0, 2.26 * std::pow(0.371 / (std::max(SL, cpk(1)) - cp(1)) - 1.0, 0.25) - 2.0);
      return;
    case 5:
    case 6: {
      double s = SL > cp(2) ? (SL - cp(2)) / cpk(1) : 0.0;
      double y = 1.0 - s;
      PC = -cp(1) * SIGMA(T) * y * (1.417 - 2.12 * y + 1.263 * y * y);
      return;
    }
    case 7: {
      if (SL >= 1.0 || SL >= cp(5)) {
        PC = 0.0;
        return;
      }
      double sc = cp(4) == 0.0 ? std::max(SL, cpk(1)) : SL;
      double pc = -cpk(2);
      if (sc > cp(2)) {
        double se = (sc - cp(2)) / cpk(3);
        pc = -(1.0 / cpk(6)) * std::pow(std::pow(se, cpk(4)) - 1.0, cpk(5));
      }
      if (cp(4) != 0.0) pc = std::max(pc, -cpk(2));
      PC = near_full(pc, SL);
      return;
    }
    case 8:
      PC = 0.0;
      return;
    case 10: {
      if (SL >= cp(5)) {
        PC = 0.0;
        return;
      }
      const double jv = CURVES.PCJV(M), js = CURVES.PCJS(M);
      double pc = SL > cpk(1) ? -(1.0 / cpk(3)) * std::pow(std::pow((SL - cp(2)) / cpk(4), -cpk(2) / cp(1)) - 1.0, cpk(5))
                              : -((SL - cpk(1)) * js + jv);
      PC = std::max(pc, -std::abs(cpk(1) * js - jv));
      return;
    }
    case 11:
      PC = pcap11(SL, T, M);
      return;
    default:
      PC = 0.0;
      return;
  }
}

bool pcap_check(i64 M) {
  const auto& R = ROCKTAB;
  i64 f = R.ICP(M);
  if (f < 1 || f > 11 || f == 9) {
    fio::write(UNIT_OUT, FMT_BAD_ICP, {f, R.MAT(M)});
    return false;
  }
  if (f == 11 && R.CP(5, M) < -1.0 && -R.CP(5, M) >= TCRIT_SIGMA) {
    fio::write(UNIT_OUT, FMT_BAD_TR, {R.MAT(M), -R.CP(5, M)});
    return false;
  }
  return true;
}
