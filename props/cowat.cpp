/// Liquid water in sub-region 1 of IFC-67 (compressed liquid): reduced volume and enthalpy
/// as functions of theta = T/647.3 K and beta = P/22.12 MPa, coefficients A0..A22 and
/// a1..a12 of the formulation (IFC, VDI 1967; ASME Steam Tables; McClintock & Silvestri,
/// ASME 1968). Reference state: u = 0 for saturated liquid at the triple point.
#include <algorithm>
#include <cmath>

#include "common/fortio.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "props/formats.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {
constexpr double A[23] = {6.824687741e3,  -5.422063673e2, -2.096666205e4, 3.941286787e4,
                          -6.733277739e4, 9.902381028e4,  -1.093911774e5, 8.590841667e4,
                          -4.511168742e4, 1.418138926e4,  -2.017271113e3, 7.982692717e0,
                          -2.616571843e-2, 1.522411790e-3, 2.284279054e-2, 2.421647003e2,
                          1.269716088e-10, 2.074838328e-7, 2.174020350e-8, 1.105710498e-9,
                          1.293441934e1,  1.308119072e-5, 6.047626338e-14};
constexpr double a1 = 8.438375405e-1, a2 = 5.362162162e-4, a3 = 1.720000000e0,
                 a4 = 7.342278489e-2, a5 = 4.975858870e-2, a6 = 6.537154300e-1,
                 a7 = 1.150000000e-6, a8 = 1.510800000e-5, a9 = 1.418800000e-1,
                 a10 = 7.002753165e0, a11 = 2.995284926e-4, a12 = 2.040000000e-1;
constexpr double PC67 = 2.212e7, TC67 = 647.3, VC67 = 0.00317, PCVC = 70120.4;
}  // namespace

/// Density D [kg/m3] and internal energy U [J/kg] of liquid water at T, P; T above 360 deg C
/// is taken as 360. A negative discriminant (vapour-like state) sets IERFLG = 2.
bool COWAT(const double& T, const double& P, double& D, double& U) {
  QV_VERSION("(6X,'COWAT    1.0 S    17 SEPTEMBER 1990',6X,'liquid water density and internal energy versus temperature and pressure')");
  PropMemo* memo = prop_memo();
  const double key[2] = {T, P};
  if (memo && memo->cowat.recall(key, D, U)) return true;
  double tc = std::min(T, 360.0);
  double th = (tc + 273.15) / TC67;
  double be = P / PC67;
  // Integer powers by products (a few units in the last place, against about 1e-3 of the
  // formulation's own accuracy).
  double th2 = th * th, th3 = th2 * th, th6 = th3 * th3, th7 = th6 * th;
  double y = 1.0 - a1 * th2 - a2 / th6;
  double w = a3 * y * y - 2.0 * a4 * th + 2.0 * a5 * be;
  if (!(w >= 0.0)) {
    STEPSTATE.IERFLG = 2;
    fio::write(UNIT_OUT, props_fmt::FMT_COWAT_RANGE, {tc});
    return false;
  }
  double z = y + std::sqrt(w);
  double yp = -2.0 * a1 * th + 6.0 * a2 / th7;
  double z517 = std::exp(-5.0 / 17.0 * std::log(z));
  double th11 = th7 * th3 * th, th18 = th11 * th7, th19 = th18 * th;
  double th20 = th19 * th;
  double a6t = a6 - th, a6t2 = a6t * a6t, a6t4 = a6t2 * a6t2;
  double a6t9 = a6t4 * a6t4 * a6t, a6t10 = a6t9 * a6t;
  double a10b = a10 + be, ra = 1.0 / a10b, ra3 = ra * ra * ra, ra4 = ra3 * ra;

  double chi = A[11] * a5 * z517 + A[12] + A[13] * th + A[14] * th2 + A[15] * a6t10 +
               A[16] / (a7 + th19) -
               (A[17] + 2.0 * A[18] * be + 3.0 * A[19] * be * be) / (a8 + th11) -
               A[20] * th18 * (a9 + th2) * (a11 - 3.0 * ra4) +
               3.0 * A[21] * (a12 - th) * be * be + 4.0 * A[22] / th20 * be * be * be;

  double eps = A[0] * th;
  double thp = 1.0;  // theta^(nu-1)
  for (int nu = 1; nu <= 10; ++nu) {
    eps -= (nu - 2) * A[nu] * thp;
    thp *= th;
  }
  eps += A[11] * (z * (17.0 * (z / 29.0 - y / 12.0) + 5.0 * th * yp / 12.0) + a4 * th -
                  (a3 - 1.0) * th * y * yp) * z517;
  eps += (A[12] - A[14] * th2 + A[15] * (9.0 * th + a6) * a6t9 +
          A[16] * (20.0 * th19 + a7) / ((a7 + th19) * (a7 + th19))) * be;
  eps -= (12.0 * th11 + a8) / ((a8 + th11) * (a8 + th11)) *
         (A[17] * be + A[18] * be * be + A[19] * be * be * be);
  eps += A[20] * th18 * (17.0 * a9 + 19.0 * th2) * (ra3 + a11 * be);
  eps += A[21] * a12 * be * be * be + 21.0 * A[22] / th20 * be * be * be * be;

  double v = VC67 * chi;
  double h = PCVC * eps;
  const double d = 1.0 / v, u = h - P * v;
  D = d;
  U = u;
  if (memo) memo->cowat.put(key, {d, u});
  return true;
}
