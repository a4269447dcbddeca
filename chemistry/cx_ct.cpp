/// cx_ct: the exchanged cations of one exchange site; dcx_dcp: their derivatives by forward
/// differences; cubic: the root of the master fraction's cubic equation.
///
/// The fraction x of the master cation M on the site solves, in conventions 1 (equivalent
/// fractions) and 2 (mole fractions), W x^3 + H x^2 + G x = 1 with U_j = K_j^(-z_j) a_M^(-S_j)
/// a_j summed by the charge ratio S_j = z_j/z_M (1, 2, 3), beta_j = x^S_j U_j; in convention 3
/// U_j = a_j^(1/z_j) a_M^(-1/z_M) / K_j and x = 1/sum U_j. The site's capacity in equivalents
/// per kg of water is shared so that sum z_j xex_j = excap in every convention.
#include <cmath>

#include "chemistry/exchange.hpp"
#include "chemistry/kinetics.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/prtlock.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS_CX_CT =
    "(6X,'cx_ct    2.1      17 September  2013',6X,'Calculate concentrations of exchanged cations')";
constexpr std::string_view FMT_VERS_CUBIC =
    "(6X,'cubic      2.0    20 December  2011',6X,'Solves for roots of cubic equation')";
constexpr std::string_view FMT_VERS_DCX_DCP =
    "(6X,'dcx_dcp  2.1      17 September 2013',6X,'Evaluate derivatives for cation exchange')";
constexpr std::string_view FMT_EXCHANGE_ERROR =
    "(/,/,/,1X,3E14.3,'error or ambiguity in ion exchange calc.')";

/// Newton iterations of the cubic before it counts as not settling.
constexpr int CUBIC_MAX_ITER = 200;

/// The ambiguity or range error: the three estimates to the screen, then the stop.
[[noreturn]] void exchange_error(double r1, double r2, double r3) {
  PRTLOCK section;
  fio::write(fio::STDOUT, FMT_EXCHANGE_ERROR, {r1, r2, r3});
  stop_run(EXIT_FAILED);
}

/// One Newton root of the cubic from x0; false when it does not settle.
bool newton_root(double a2, double a1, double a0, double x, double& root) {
  for (int it = 0; it < CUBIC_MAX_ITER; ++it) {
    const double f = ((x + a2) * x + a1) * x + a0;
    const double df = (3.0 * x + 2.0 * a2) * x + a1;
    if (df == 0.0 || !std::isfinite(df)) break;
    const double dx = f / df;
    if (std::fabs(dx) / x <= 1.0e-4) {
      root = x;
      return true;
    }
    x -= dx;
    if (!std::isfinite(x)) break;
  }
  root = x;
  return false;
}

bool in_unit(double r) { return r > 0.0 && r < 1.0; }

/// The master fraction from the cubic's three estimates, with the consistency tests.
double cubic_fraction(double W, double H, double G, double& r1, double& r2, double& r3) {
  if (!cubic(H / W, G / W, -1.0 / W, r1, r2, r3)) exchange_error(r1, r2, r3);
  if (in_unit(r1) && in_unit(r2) && std::fabs(r1 - r2) / r1 > 0.001) exchange_error(r1, r2, r3);
  if (in_unit(r1) && in_unit(r3) && std::fabs(r1 - r3) / r1 > 0.001) exchange_error(r1, r2, r3);
  if ((!in_unit(r1) || r3 >= 1.0) && in_unit(r3) && in_unit(r2) && std::fabs(r3 - r2) / r3 > 0.001)
    exchange_error(r1, r2, r3);
  if (in_unit(r3)) return r3;
  if (in_unit(r2)) return r2;
  return r1;
}

/// The exchanged concentrations of the site (cx_ct steps 2 to 7).
void exchanged(KExc& xex, const KAq& caq, const KAq& gamaq, double phi, double sl, double phisl,
               double facarea, const KExc& kex, double& excap, double cec_site, double cecfac) {
  QV_VERSION(FMT_VERS_CX_CT);
  const ChemSys& s = chemsys;
  const i64 ne = s.nexc, M = s.iexc_master, conv = s.iexc_conv;
  const i64 iM = s.iexc_pri(M);
  const double aM = caq(iM) * gamaq(iM);
  double U[MEXC], beta[MEXC];
  double x = 0.0, r1 = 0.0, r2 = 0.0, r3 = 0.0;
  if (conv == 1 || conv == 2) {
    double G = 0.0, H = 0.0, W = 0.0;
    for (i64 j = 1; j <= ne; ++j) {
      const i64 J = s.iexc_pri(j);
      const double z = chemprops.z_aq(J), S = s.zratio_exc(j);
      // the master's own term is K_M^(-z_M) exactly (1 for the required K_M = 1)
      U[j - 1] = std::pow(kex(j), -z) * (j == M ? 1.0 : std::pow(aM, -S) * caq(J) * gamaq(J));
      if (S == 1.0)
        G += U[j - 1];
      else if (S == 2.0)
        H += U[j - 1];
      else if (S == 3.0)
        W += U[j - 1];
    }
    if (W == 0.0 && H != 0.0) {
      x = (std::sqrt(G * G + 4.0 * H) - G) * 0.5 / H;
    } else if (W == 0.0) {
      x = 1.0 / G;
    } else if (G == 0.0 && H == 0.0) {
      x = std::cbrt(1.0 / W);
    } else {
      x = cubic_fraction(W, H, G, r1, r2, r3);
    }
    for (i64 j = 1; j <= ne; ++j) beta[j - 1] = std::pow(x, s.zratio_exc(j)) * U[j - 1];
  } else if (conv == 3) {
    const double zM = chemprops.z_aq(iM);
    double sum = 0.0;
    for (i64 j = 1; j <= ne; ++j) {
      const i64 J = s.iexc_pri(j);
      const double act =
          j == M ? 1.0 : std::pow(caq(J) * gamaq(J), 1.0 / chemprops.z_aq(J)) * std::pow(aM, -1.0 / zM);
      U[j - 1] = act / kex(j);
      sum += U[j - 1];
    }
    x = 1.0 / sum;
    for (i64 j = 1; j <= ne; ++j) beta[j - 1] = x * U[j - 1];
  } else {
    for (i64 j = 1; j <= ne; ++j) beta[j - 1] = 0.0;  // no other convention is defined
  }
  if (!(x >= 0.0 && x <= 1.0) && conv >= 1 && conv <= 3) exchange_error(r1, r2, r3);
  // capacity in equivalents per kg of water
  const double C0 = cec_site * cecfac;
  if (s.Mod_Xsl == 1 && phisl > 0.0)
    excap = C0 / phisl;
  else if (s.Mod_Xsl == 2 && sl > facarea && facarea > 0.0)
    excap = C0 * facarea / phisl;
  else
    excap = C0 / phi;
  // Conventions 1 and 3 share equivalents, 2 moles: there the fractions are turned into
  // moles that carry the capacity's equivalents.
  double zbeta = 0.0;
  if (conv == 2)
    for (i64 j = 1; j <= ne; ++j) zbeta += chemprops.z_aq(s.iexc_pri(j)) * beta[j - 1];
  for (i64 j = 1; j <= ne; ++j) {
    const double z = chemprops.z_aq(s.iexc_pri(j));
    xex(j) = conv == 2 ? (zbeta > 0.0 ? excap * beta[j - 1] / zbeta : 0.0) : excap * beta[j - 1] / z;
  }
}

}  // namespace

bool cubic(const double& a2, const double& a1, const double& a0, double& r1, double& r2, double& r3) {
  QV_VERSION(FMT_VERS_CUBIC);
  const bool ok1 = newton_root(a2, a1, a0, 1.0, r1);
  const bool ok2 = newton_root(a2, a1, a0, 0.01, r2);
  r3 = -(r1 + a2 + r2);
  return ok1 && ok2;
}

void cx_ct(KExc& xex, const KAq& caq, const KAq& gamaq, const double& phi, const double& sl,
           const double& phisl, const double& FACAREA, const KExc& kex_site, double& excap,
           const double& cec_site, const double& cecfac) {
  exchanged(xex, caq, gamaq, phi, sl, phisl, FACAREA, kex_site, excap, cec_site, cecfac);
}

void dcx_dcp(Arr2<double, MEXC, MPRI>& dxex, KExc& xex, KAq& caq, const KAq& gamaq, KPri& cp,
             const double& FACAREA, const double& phi, const double& sl, const double& phisl,
             const KExc& kex_site, double& excap, const double& cec_site, const double& cecfac) {
  QV_VERSION(FMT_VERS_DCX_DCP);
  const ChemSys& s = chemsys;
  const i64 ne = s.nexc;
  KExc moved;
  for (i64 i = 1; i <= s.npri; ++i) {
    for (i64 j = 1; j <= ne; ++j) dxex(j, i) = 0.0;
    // only the exchanged cations' own species enter the activities of the site
    bool exchanged_species = false;
    for (i64 j = 1; j <= ne; ++j) exchanged_species = exchanged_species || s.iexc_pri(j) == i;
    if (!exchanged_species) continue;
    const double c0 = cp(i), a0 = caq(i), d = fd_step(c0);
    cp(i) = caq(i) = c0 + d;
    exchanged(moved, caq, gamaq, phi, sl, phisl, FACAREA, kex_site, excap, cec_site, cecfac);
    for (i64 j = 1; j <= ne; ++j) dxex(j, i) = (moved(j) - xex(j)) / d;
    cp(i) = c0;
    caq(i) = a0;
  }
}
