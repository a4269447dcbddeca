/// Relative permeabilities of the aqueous and gas phases as functions of saturation: linear,
/// power-law, Corey (1954), cubic, van Genuchten (1980)-Mualem (1976) with a choice of gas
/// curves, and a modified van Genuchten-Mualem form with a straight end piece.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/rocktab.hpp"
#include "common/version.hpp"
#include "props/curves.hpp"

CurveTab CURVES;

namespace {

constexpr std::string_view FMT_BAD_IRP =
    "(' RELATIVE PERMEABILITY FUNCTION IRP =',I4,' OF ROCK DOMAIN *',A5,'* IS NOT AVAILABLE',' (FUNCTIONS 1 TO 9 AND 11 ARE)')";
constexpr std::string_view FMT_BAD_IRP7 =
    "(' RELATIVE PERMEABILITY FUNCTION IRP = 7 OF ROCK DOMAIN *',A5,'* HAS RP(4) =',ES12.5,' AND RP(5) =',ES12.5,/,' BOTH POSITIVE: THEY SELECT TWO DIFFERENT GAS CURVES; GIVE ONE OF THEM AS 0')";

/// Raised to 0 when below 0, then lowered to 1 when above 1.
double lim01(double x) {
  if (x < 0.0) x = 0.0;
  if (x > 1.0) x = 1.0;
  return x;
}

double cube(double x) { return x * x * x; }

/// The Corey gas curve (1 - s)^2 (1 - s^2).
double corey_gas(double s) { return (1.0 - s) * (1.0 - s) * (1.0 - s * s); }

}  // namespace

/// Derived constants of domain M's relative-permeability function; words not used stay 0.
void RELPIN(const i64& M) {
  const auto& R = ROCKTAB;
  auto rp = [&](i64 i) { return R.RP(i, M); };
  auto cp = [&](i64 i) { return R.CP(i, M); };
  auto& K = CURVES.RPK;
  for (i64 i = 1; i <= 12; ++i) K(i, M) = 0.0;
  switch (R.IRP(M)) {
    case 1:
      K(1, M) = rp(3) - rp(1);
      K(2, M) = rp(4) - rp(2);
      break;
    case 3:
    case 4:
      K(1, M) = 1.0 - rp(1) - rp(2);
      K(2, M) = 1.0 - rp(1);
      break;
    case 6:
      K(1, M) = 1.0 - rp(1);
      break;
    case 7: {
      K(1, M) = rp(3) - rp(2);
      K(2, M) = 1.0 / rp(1);
      K(3, M) = (1.0 + cp(6)) / 2.0;
      K(4, M) = (1.0 - cp(6)) / rp(1);
      K(5, M) = 1.0 - rp(2) - rp(4);
      double v = rp(1) / (1.0 - rp(1));
      K(6, M) = (2.0 + v) / v;
      break;
    }
    case 8:
      K(1, M) = rp(2) - rp(1);
      break;
    case 11: {
      double mm = cp(4) > 1e-20 ? cp(4) : 1.0 - 1.0 / cp(1);
      double e = rp(4) == 0.0 ? 0.5 : rp(4);
      K(1, M) = mm;
      K(2, M) = std::abs(rp(1));
      K(3, M) = std::max(rp(2), 0.0);
      K(4, M) = 1.0 - K(2, M) - K(3, M);
      K(5, M) = 1.0 - rp(5);
      K(6, M) = 1.0 - cp(6);
      K(7, M) = std::pow(1.0 - rp(5), K(6, M));
      double w = 1.0 - std::pow(1.0 - std::pow(K(7, M), 1.0 / mm), mm);
      K(8, M) = std::pow(1.0 - rp(5), cp(6)) * std::pow(K(7, M), e) * w * w;
      // The straight end piece spans 1 - RP(5) to 1; without it (RP(5) = 0) it is never used.
      K(9, M) = rp(5) > 0.0 ? (1.0 - K(8, M)) / rp(5) : 0.0;
      K(10, M) = std::max(rp(1), 0.0);
      K(11, M) = std::abs(rp(2));
      K(12, M) = 1.0 - K(10, M) - K(11, M);
      break;
    }
    default:
      break;
  }
}

/// Relative permeabilities KRL, KRG at gas saturation S (liquid saturation SL = 1 - S) by the
/// function IRP(M). Closed forms only; the constants come from RELPIN. Functions that
/// relp_check refuses (10, numbers outside 1..11) give 0.
void RELP(const double& S, double& KRL, double& KRG, const i64& M) {
  QV_VERSION("(6X,'RELP     1.11      30 November   2015',6X,'LIQUID AND GAS PHASE RELATIVE PERMEABILITIES AS FUNCTIONS',' OF SATURATION',/,47X,'for IRP=7, use Corey-krg when RP(4).ne.0, with Sgr',' = RP(4)')");
  const auto& R = ROCKTAB;
  auto rp = [&](i64 i) { return R.RP(i, M); };
  auto rpk = [&](i64 i) { return CURVES.RPK(i, M); };
  const double SL = 1.0 - S;
  switch (R.IRP(M)) {
    case 1:
      KRL = SL <= rp(1) ? 0.0 : SL >= rp(3) ? 1.0 : (SL - rp(1)) / rpk(1);
      KRG = S <= rp(2) ? 0.0 : S >= rp(4) ? 1.0 : (S - rp(2)) / rpk(2);
      return;
    case 2:
      KRL = std::pow(SL, rp(1));
      KRG = 1.0;
      return;
    case 3:
    case 4: {
      double se = (SL - rp(1)) / rpk(1);
      if (S < rp(2)) {
        KRL = 1.0;
        KRG = 0.0;
      } else if (S >= rpk(2)) {
        KRL = 0.0;
        KRG = 1.0;
      } else {
        KRL = se * se * se * se;
        KRG = corey_gas(se);
      }
      if (R.IRP(M) == 4) KRG = 1.0 - KRL;
      return;
    }
    case 5:
      KRL = 1.0;
      KRG = 1.0;
      return;
    case 6: {
      double se = SL > rp(1) ? (SL - rp(1)) / rpk(1) : 0.0;
      KRL = cube(se);
      KRG = cube(1.0 - se);
      return;
    }
    case 7: {
      if (SL >= rp(3)) {
        KRL = 1.0;
        KRG = 0.0;
        return;
      }
      const double lambda = rp(1);
      double se = (SL - rp(2)) / rpk(1);
      if (se <= 0.0) {
        KRL = 0.0;
      } else {
        double inner = R.CP(6, M) <= 0.0 ? std::pow(se, rpk(2)) : std::pow(se, rpk(4));
        double w = 1.0 - std::pow(1.0 - inner, lambda);
        KRL = (R.CP(6, M) <= 0.0 ? std::sqrt(se) : std::pow(se, rpk(3))) * w * w;
      }
      // RP(4) > 0 selects the Corey gas curve, RP(5) > 0 the third one; both positive is
      // refused at start-up.
      if (rp(4) > 0.0) {
        KRG = S <= rp(4) ? 0.0 : corey_gas(lim01((SL - rp(2)) / rpk(5)));
      } else if (rp(5) > 0.0) {
        KRG = SL <= rp(2) ? 1.0 : (1.0 - se) * (1.0 - se) * (1.0 - std::pow(se, rpk(6)));
      } else {
        KRG = 1.0 - KRL;
      }
      return;
    }
    case 8: {
      double se = lim01((SL - rp(1)) / rpk(1));
      KRL = cube(se);
      KRG = lim01(rp(3) + rp(4) * se + rp(5) * se * se);
      return;
    }
    case 9:
      KRL = SL;
      KRG = 1.0 - SL;
      return;
    case 11: {
      const double mm = rpk(1);
      const double e = rp(4) == 0.0 ? 0.5 : rp(4);
      double se = (SL - rpk(2)) / rpk(4);
      if (se >= 1.0) {
        KRL = 1.0;
      } else if (se <= 0.0) {
        KRL = 0.0;
      } else if (se <= rpk(5)) {
        double w = std::pow(se, rpk(6));
        double f = 1.0 - std::pow(1.0 - std::pow(w, 1.0 / mm), mm);
        KRL = std::pow(se, R.CP(6, M)) * std::pow(w, e) * f * f;
      } else {
        // The straight end piece from RPK(8) at Se = 1 - RP(5) (where the power form has
        // that value for every CP(6)) to 1 at Se = 1.
        KRL = rpk(8) + (se - (1.0 - rp(5))) * rpk(9);
      }
      if (rp(3) > 1e-10) {
        KRG = 1.0 - KRL;
      } else {
        double g = rp(7) == 0.0 ? 1.0 / 3.0 : rp(7);
        double sx = (SL - rpk(10)) / rpk(12);
        if (sx > 1.0)
          KRG = 0.0;
        else if (sx < 0.0)
          KRG = 1.0;
        else
          KRG = std::pow(1.0 - sx, g) * std::pow(1.0 - std::pow(sx, 1.0 / mm), 2.0 * mm);
      }
      return;
    }
    default:
      KRL = 0.0;
      KRG = 0.0;
      return;
  }
}

bool relp_check(i64 M) {
  const auto& R = ROCKTAB;
  i64 f = R.IRP(M);
  if (f < 1 || f > 11 || f == 10) {
    fio::write(UNIT_OUT, FMT_BAD_IRP, {f, R.MAT(M)});
    return false;
  }
  if (f == 7 && R.RP(4, M) > 0.0 && R.RP(5, M) > 0.0) {
    fio::write(UNIT_OUT, FMT_BAD_IRP7, {R.MAT(M), R.RP(4, M), R.RP(5, M)});
    return false;
  }
  return true;
}
