/// Properties of the CO2-rich gas phase (CO2 with water vapour): tabulated pure CO2 combined
/// with water vapour and liquid water, or density and enthalpy from the Redlich-Kwong model,
/// with the viscosity mixing rule for H2O-CO2 gas (Vivurido 1993, U.S. Bureau of Mines RI 9456).
#include <algorithm>
#include <cmath>

#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"
#include "props/formats.hpp"
#include "props/prop_reuse.hpp"
#include "props/props.hpp"

namespace {

/// Water mole fraction y of the gas from its water mass fraction, limited to 0..1.
double water_molefrac(double yg) {
  double y = (yg / AMH2O) / ((1.0 - yg) / AMCO2 + yg / AMH2O);
  return std::clamp(y, 0.0, 1.0);
}

/// Viscosity of the water part of the gas at T, P and water partial pressure PW; also the
/// vapour and liquid water states used. PSVIS is the saturation pressure the liquid fit takes
/// (the water vapour pressure, or PW in the Redlich-Kwong option).
struct WaterPart {
  double psw, r, dv, uv, dw, uw, vwat;
  bool wet;  ///< PSW < PW: vapour at PSW and liquid at P
};
bool water_part(double T, double P, double PW, bool rk, WaterPart& w) {
  if (!SAT(T, w.psw)) return false;
  w.r = std::min(1.0, w.psw / PW);
  w.wet = w.psw < PW;
  if (w.wet) {
    double vv = 0, vw = 0;
    SUPST(T, w.psw, w.dv, w.uv);
    VISS(T, w.psw, w.dv, vv);
    if (!COWAT(T, P, w.dw, w.uw)) return false;
    VISW(T, P, rk ? PW : w.psw, vw);
    GasMixVisc(w.r, 1.0 - w.r, AMH2O, AMH2O, vv, vw, w.vwat);
  } else {
    SUPST(T, PW, w.dv, w.uv);
    VISS(T, PW, w.dv, w.vwat);
    w.dw = 0.0;
    w.uw = w.uv;
  }
  return true;
}

/// IERFLG = 2 and the message naming the routine who; false.
bool gas_fault(std::string_view who, double T, double P, double YG) {
  STEPSTATE.IERFLG = 2;
  fio::write(UNIT_OUT, props_fmt::FMT_GAS_RANGE, {T, P, YG, who});
  return false;
}

/// A state the gas models can evaluate: finite numbers, a positive pressure.
bool gas_state_ok(double T, double P, double YG) {
  return std::isfinite(T) && std::isfinite(P) && std::isfinite(YG) && P > 0.0;
}

/// Density and viscosity above 0, all three finite.
bool gas_result_ok(double D, double VIS, double H) {
  return D > 0.0 && std::isfinite(D) && VIS > 0.0 && std::isfinite(VIS) && std::isfinite(H);
}

/// GasMixDH on the caller's state s (pressure set by the caller).
void gasmix_dh(RkState& s, double T, double Y, double M, double& D, double& H) {
  rk_set_temperature(s, T);
  double v, a, b, dadt;
  if (T <= 99.0) {
    s.VLOW = rk_volume(s, s.ACO2L, 27.8, 0.0);
    v = s.VLOW, a = s.ACO2L, b = 27.8, dadt = -41300.0;
  } else {
    rk_set_mixture(s, Y);
    s.VHIGH = rk_volume(s, s.AMIX, s.BMIX, Y);
    v = s.VHIGH, a = s.AMIX, b = s.BMIX, dadt = s.DAMIX;
  }
  const double tk = s.TK, sq = s.SQTK;
  D = M * 1000.0 / std::max(1e-10, v);
  double hdep = 0.1 * (s.P * v - RBAR * tk +
                       ((sq / b) * dadt - 1.5 * a / (b * sq)) * std::log((v + b) / v));
  const double t0 = 273.16;
  double hc0 = 33.647 * (tk - t0) + 0.5 * 0.024963 * (tk * tk - t0 * t0) +
               337960.0 * (1.0 / tk - 1.0 / t0) + 21390.0;
  double hw0 = 28.608 * (tk - t0) + 0.5 * 0.012322 * (tk * tk - t0 * t0) -
               115880.0 * (1.0 / tk - 1.0 / t0) + 42785.21984;
  H = 1000.0 * ((1.0 - Y) * hc0 + Y * hw0 + hdep) / M;
}

}  // namespace

/// Viscosity V of a binary gas mixture of mole fractions X1, X2, molar masses M1, M2 and
/// component viscosities V1, V2; V = V2 when either viscosity is not positive.
void GasMixVisc(const double& X1, const double& X2, const double& M1, const double& M2,
                const double& V1, const double& V2, double& V) {
  QV_VERSION("(6X,'GasMixVisc 1.0    29 July     2014',6X,'Viscosity of H2O-CO2 mixture (T.A. Vivurido 1993, RI 9456)')");
  if (V1 <= 0.0 || V2 <= 0.0) {
    V = V2;
    return;
  }
  double s1 = X1 * std::sqrt(M1), s2 = X2 * std::sqrt(M2);
  double w = s1 / (s1 + s2);
  // The factor of the molar masses, the same for every call of an element.
  PropMemo* memo = prop_memo();
  const double key[2] = {M1, M2};
  const double* kept = memo ? memo->mixphi.find(key) : nullptr;
  const double phi = kept ? kept[0] : std::pow(2.0 * std::sqrt(M1 * M2) / (M1 + M2), 0.375);
  if (memo && !kept) memo->mixphi.put(key, {phi});
  V = 1.0 / (w * w / V1 + (1.0 - w) * (1.0 - w) / V2 + 2.0 * w * (1.0 - w) * phi / std::sqrt(V1 * V2));
}

/// Density, viscosity and enthalpy of the gas of water mass fraction YG: 2 Redlich-Kwong,
/// 1 pure CO2 from the table, otherwise tabulated CO2 mixed with water vapour and liquid.
/// A pressure not above 0 or a non-finite input or result: IERFLG = 2 and a message.
bool GASPROP(const double& P, const double& T, const double& YG, double& D, double& VIS,
             double& H, const i64& N) {
  if (!gas_state_ok(T, P, YG)) return gas_fault("GASPROP", T, P, YG);
  i64 opt = OPTIONS.IE(16);
  if (opt == 2) return GasMixPropRK(P, T, YG, D, VIS, H, N);
  if (opt == 1) return NCG(T, P, D, VIS, H);
  return GasMixProp(P, T, YG, D, VIS, H, N);
}

/// Gas of CO2 (from the table) and water: below its vapour pressure the water is vapour; above
/// it, vapour at the vapour pressure plus condensed water weighted by (1 - r)^1.8.
bool GasMixProp(const double& P, const double& T, const double& YG, double& D, double& VIS,
                double& H, const i64& N) {
  QV_VERSION("(/,6X,'GasMixProp 1.0   12 September     2014',6X,'thermoproperties of H2O-CO2 mixture in CO2-rich phase',/)");
  if (!gas_state_ok(T, P, YG)) return gas_fault("GasMixProp", T, P, YG);
  if (YG <= 0.0) return NCG(T, P, D, VIS, H);
  if (YG >= 1.0) {
    double d = 0, u = 0, vis = 0;
    SUPST(T, P, d, u);
    VISS(T, P, d, vis);
    const double h = P / (d + 1e-10) + u;
    if (!gas_result_ok(d, vis, h)) return gas_fault("GasMixProp", T, P, YG);
    D = d;
    VIS = vis;
    H = h;
    return true;
  }
  double y = water_molefrac(YG), pw = y * P;
  double dc = 0, vc = 0, hc = 0;
  if (!NCG(T, P, dc, vc, hc)) return false;
  WaterPart w;
  if (!water_part(T, P, pw, false, w)) return false;
  double dwat = w.dv, uw = w.uw;
  if (w.wet) {
    double f = std::pow(1.0 - w.r, 1.8);
    dwat = w.dv + f * y * w.dw;
    if (f == 0.0 && w.r < 1.0) fio::write_list(fio::STDOUT, {"fac,da,Xv,db=", f, 1.8, w.r, 1.0});
  } else {
    uw = w.uv;
  }
  double d = dwat + dc * (1.0 - y), vis = 0;
  const double h = YG * (w.r * w.uv + (1.0 - w.r) * uw + P / (d + 1e-10)) + (1.0 - YG) * hc;
  GasMixVisc(y, 1.0 - y, AMH2O, AMCO2, w.vwat, vc, vis);
  if (!gas_result_ok(d, vis, h)) return gas_fault("GasMixProp", T, P, YG);
  D = d;
  VIS = vis;
  H = h;
  return true;
}

/// Density D [kg/m3] and enthalpy H [J/kg] of the gas of water mole fraction Y and molar mass
/// M [g/mol] from the Redlich-Kwong model at T and the pressure in RKSTATE: pure CO2 of the
/// low-temperature set up to 99 deg C, the water-CO2 mixture of the high-temperature set above.
/// A pressure not above 0, Y outside 0..1 or a result without value: IERFLG = 2.
bool GasMixDH(const double& T, const double& Y, const double& M, double& D, double& H) {
  RkState& s = RKSTATE;
  const double pa = s.P * 1e5;
  if (!(gas_state_ok(T, pa, Y) && Y >= 0.0 && Y <= 1.0 && M > 0.0))
    return gas_fault("GasMixDH", T, pa, Y);
  double d, h;
  gasmix_dh(s, T, Y, M, d, h);
  if (!gas_result_ok(d, 1.0, h)) return gas_fault("GasMixDH", T, pa, Y);
  D = d;
  H = h;
  return true;
}

/// Gas density and enthalpy from the Redlich-Kwong model (cubic blend across 99 to 109 deg C),
/// viscosity by the mixing rule.
bool GasMixPropRK(const double& P, const double& T, const double& YG, double& D, double& VIS,
                  double& H, const i64& N) {
  QV_VERSION("(/,6X,'GasMixProp 1.0RK 16 September  2014',6X,'thermoproperties of H2O-CO2 mixture in CO2-rich phase',/)");
  if (!gas_state_ok(T, P, YG)) return gas_fault("GasMixPropRK", T, P, YG);
  double y = water_molefrac(YG), pw = y * P;
  double m = AMH2O * y + AMCO2 * (1.0 - y);
  RkState s{};
  s.T = T;
  s.P = P / 1e5;
  double d, h;
  if (T <= 99.0 || T >= 109.0) {
    gasmix_dh(s, T, y, m, d, h);
  } else {
    const double e1 = -9.9e-7, e2 = 1.09e-6;
    double d1, h1, d1p, h1p, d2, h2, d2p, h2p;
    gasmix_dh(s, 99.0, y, m, d1, h1);
    gasmix_dh(s, 99.0 + e1, y, m, d1p, h1p);
    gasmix_dh(s, 109.0, y, m, d2, h2);
    gasmix_dh(s, 109.0 + e2, y, m, d2p, h2p);
    const double t = (T - 99.0) / 10.0;
    d = blend_cubic(t, e1, e2, d1, d1p, d2, d2p);
    h = blend_cubic(t, e1, e2, h1, h1p, h2, h2p);
  }
  RKSTATE = s;
  double vis = 0;
  if (YG <= 0.0) {
    double dc, hc;
    if (!NCG(T, P, dc, vis, hc)) return false;
  } else if (YG >= 1.0) {
    double dv, uv;
    SUPST(T, P, dv, uv);
    VISS(T, P, dv, vis);
  } else {
    double dc, vc, hc;
    if (!NCG(T, P, dc, vc, hc)) return false;
    WaterPart w;
    if (!water_part(T, P, pw, true, w)) return false;
    GasMixVisc(y, 1.0 - y, AMH2O, AMCO2, w.vwat, vc, vis);
  }
  if (!gas_result_ok(d, vis, h)) return gas_fault("GasMixPropRK", T, P, YG);
  D = d;
  H = h;
  VIS = vis;
  return true;
}
