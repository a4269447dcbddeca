/// Water vapour in sub-region 2 of IFC-67 (superheated vapour): reduced volume and enthalpy
/// with the coefficients B0, B01..B05, B11..B82, b61..b82, B90..B96 and L0..L2 of the
/// formulation (IFC, VDI 1967; ASME Steam Tables). The terms mu = 6..8 are written in the
/// form multiplied through by beta^(mu-2), which stays finite at low pressure.
#include <cmath>

#include "common/version.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {
constexpr double PC67 = 2.212e7, TC67 = 647.3, VC67 = 0.00317, PCVC = 70120.4;
constexpr double I1 = 4.260321148, BB = 7.633333333e-1, B0 = 1.683599274e1;
constexpr double B0N[6] = {0.0, 2.856067796e1, -5.438923329e1, 4.330662834e-1,
                           -6.547711697e-1, 8.565182058e-2};
// B(mu, lambda) with exponents z(mu, lambda), mu = 1..8.
constexpr int NL[9] = {0, 2, 3, 2, 2, 3, 2, 2, 2};
constexpr double BML[9][3] = {{0, 0, 0},
                              {6.670375918e-2, 1.388983801e0, 0},
                              {8.390104328e-2, 2.614670893e-2, -3.373439453e-2},
                              {4.520918904e-1, 1.069036614e-1, 0},
                              {-5.975336707e-1, -8.847535804e-2, 0},
                              {5.958051609e-1, -5.159303373e-1, 2.075021122e-1},
                              {1.190610271e-1, -9.867174132e-2, 0},
                              {1.683998803e-1, -5.809438001e-2, 0},
                              {6.552390126e-3, 5.710218649e-4, 0}};
constexpr int ZML[9][3] = {{0, 0, 0},    {13, 3, 0},  {18, 2, 1},   {18, 10, 0}, {25, 14, 0},
                           {32, 28, 24}, {12, 11, 0}, {24, 18, 0},  {24, 14, 0}};
// b(mu, lambda) with exponents x(mu, lambda), mu = 6..8.
constexpr int LL[9] = {0, 0, 0, 0, 0, 0, 1, 1, 2};
constexpr double BSML[9][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                               {4.006073948e-1, 0}, {8.636081627e-2, 0},
                               {-8.532322921e-1, 3.460208861e-1}};
constexpr int XML[9][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {14, 0}, {19, 0}, {54, 27}};
constexpr double B9[7] = {1.936587558e2,  -1.388522425e3, 4.126607219e3, -6.508211677e3,
                          5.745984054e3, -2.693088365e3, 5.235718623e2};
constexpr double L0 = 1.574373327e1, L1 = -3.417061978e1, L2 = 1.931380707e1;
}  // namespace

/// Density D [kg/m3] and internal energy U [J/kg] of water vapour at T, P (no range test).
void SUPST(const double& T, const double& P, double& D, double& U) {
  QV_VERSION("(6X,'SUPST    1.0 S     1 February  1991',6X,'vapour density and internal energy as a function of temperature and pressure')");
  PropMemo* memo = prop_memo();
  const double key[2] = {T, P};
  if (memo && memo->supst.recall(key, D, U)) return;
  double th = (T + 273.15) / TC67;
  double be = P / PC67;
  double x = std::exp(BB * (1.0 - th));
  double bl = L0 + L1 * th + L2 * th * th;
  double blp = L1 + 2.0 * L2 * th;
  double bt = BB * th;
  // Integer powers by products (a few tens of units in the last place at the highest
  // exponent, against about 1e-3 of the formulation's own accuracy).
  double xp[55];
  xp[0] = 1.0;
  for (int k = 1; k <= 54; ++k) xp[k] = xp[k - 1] * x;
  double bp[7];
  bp[0] = 1.0;
  for (int k = 1; k <= 6; ++k) bp[k] = bp[k - 1] * be;

  double chi = I1 * th / be;
  double eps = B0 * th;
  double thp = 1.0;
  for (int nu = 1; nu <= 5; ++nu) {
    eps -= (nu - 2) * B0N[nu] * thp;
    thp *= th;
  }
  double bmu = 1.0;  // beta^(mu-1)
  for (int mu = 1; mu <= 5; ++mu) {
    double sv = 0.0, sh = 0.0;
    for (int l = 0; l < NL[mu]; ++l) {
      double xz = xp[ZML[mu][l]];
      sv += BML[mu][l] * xz;
      sh += BML[mu][l] * (1.0 + ZML[mu][l] * bt) * xz;
    }
    chi -= mu * bmu * sv;
    bmu *= be;
    eps -= bmu * sh;
  }
  for (int mu = 6; mu <= 8; ++mu) {
    double e = 0.0, ep = 0.0;
    for (int l = 0; l < LL[mu]; ++l) {
      double xx = xp[XML[mu][l]];
      e += BSML[mu][l] * xx;
      ep += XML[mu][l] * BSML[mu][l] * xx;
    }
    double bm2 = bp[mu - 2];
    double f = 1.0 + bm2 * e;
    double s = 0.0, sh = 0.0;
    for (int l = 0; l < NL[mu]; ++l) {
      double xz = xp[ZML[mu][l]];
      s += BML[mu][l] * xz;
      sh += BML[mu][l] * xz * ((1.0 + ZML[mu][l] * bt) - bt * bm2 * ep / f);
    }
    chi -= (mu - 2) * bp[mu - 3] * s / (f * f);
    eps -= bm2 / f * sh;
  }
  const double r = be / bl, r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
  double r10 = r8 * r2;
  double s9v = 0.0, s9h = 0.0, xn = 1.0;
  for (int nu = 0; nu <= 6; ++nu) {
    s9v += B9[nu] * xn;
    s9h += B9[nu] * (1.0 + th * (10.0 * blp / bl + nu * BB)) * xn;
    xn *= x;
  }
  chi += 11.0 * r10 * s9v;
  eps += be * r10 * s9h;

  double v = VC67 * chi;
  const double d = 1.0 / v, u = PCVC * eps - P * v;
  D = d;
  U = u;
  if (memo) memo->supst.put(key, {d, u});
}
