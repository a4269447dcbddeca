#pragma once
/// The arguments of one block solve of newtoneq as the coupling step prepares them, started
/// from a block's stored state (for the kernel tests and the kernel benchmark; no test
/// framework needed).
#include "chemistry/kernel.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"

namespace kfix {

/// The arguments of one block solve, as the coupling step prepares them.
struct BlockSolve {
  i64 iterch = 0, nonconv = 0;
  double tc = 25.0, tk = 298.15, P = 1.0, dliq = 1.0;
  double agamma = 0, bgamma = 0, binacl = 0, bil = 0, ionstr = 0;
  KMin si_min{}, omega_kin{}, omega_dir{}, rate_kin{}, dmin{}, area_kin{};
  KMin logk_mineq_t{}, logk_minkin_t{}, sswin_t{}, sswink_t{}, hrx_mineq{}, hrx_minkin{};
  KGam gamp{}, lgamp{};
  KAqx gams{}, lgams{}, cs{}, logk_aqx_t{}, hrx_aqx{};
  KGas fugc{}, CG{}, si_gas{}, cmg{}, logk_gas_t{}, hrx_gas{};
  KAds cd{}, logk_ads_t{};
  KPri rxaq{}, U2{}, tt{}, cp{};
  KXexc xexc{};
  KSites cec{};
  KExc kex{};
  KSurf area_ads{}, ypot{};
  double Xh2o = 1.0, pH = 0.0, phi = 0.3, phisl = 0.3, sl = 1.0, sg2 = 0.0;
  i64 nsa = 0;
  KSurfIdx isa{};
  KAdsIdx ksa{};
  double gasfac = 1.0, rsf_f1 = 1.0, rsf_f2 = 0.7, cecfac = 0.0, tfac = 0.0, FACAREA = 1.0, h2o_kgl = 1.0;
  KGasPri dgas{};
  double summ = 0.0, sqrti = 0.0;
  KAq caq{};

  /// Log K at T, P (Pref 1 bar up to 100 deg C) and the block's stored state as the start:
  /// its free molalities (water: Xh2o 1), its totals as the target.
  void from_block(i64 n, double T = 25.0, double Pbar = 1.0) {
    const ChemSys& s = chemsys;
    tc = T, tk = T + 273.15, P = Pbar;
    tfac = (1.0 / tk - 1.0 / 298.15) / 0.0083144;
    assign(tc, tk, P, 1.0, agamma, bgamma, binacl, bil, logk_aqx_t, logk_mineq_t, logk_gas_t, logk_ads_t,
           logk_minkin_t, sswin_t, sswink_t, hrx_aqx, hrx_mineq, hrx_minkin, hrx_gas);
    for (i64 g = 1; g <= s.ngas; ++g) fugc(g) = 1.0;
    const BlockChem& b = BLOCKCHEM;
    for (i64 i = 1; i <= s.npri; ++i) cp(i) = b.c(n, i), tt(i) = b.ut(n, i), U2(i) = b.ut(n, i);
    cp(s.nw) = 1.0;
    for (i64 j = 1; j <= s.naqx; ++j) cs(j) = b.c(n, s.npri + j);
    for (i64 m = 1; m <= s.nmequ; ++m) si_min(m) = b.si_blk(n, m), dmin(m) = 0.0;
  }
  void solve(i64 n) {
    nonconv = 0;
    newtoneq({.iterch = iterch, .ib = n, .nonconv = nonconv, .tc = tc, .tk = tk, .dliq = dliq,
              .agamma = agamma, .bgamma = bgamma, .binacl = binacl, .bil = bil, .ionstr = ionstr,
              .si_min = si_min, .omega_kin = omega_kin, .omega_dir = omega_dir, .rate_kin = rate_kin,
              .gamp = gamp, .gams = gams, .fugc = fugc, .CG = CG, .cs = cs, .dmin = dmin, .cd = cd,
              .si_gas = si_gas, .rxaq = rxaq, .U2 = U2, .sat_flips = BLOCKCHEM.sat_flips,
              .sat_prev = BLOCKCHEM.sat_prev, .xexc = xexc, .cec = cec, .kex_site = kex, .cmg = cmg,
              .logk_mineq_t = logk_mineq_t, .logk_aqx_t = logk_aqx_t, .logk_gas_t = logk_gas_t,
              .logk_ads_t = logk_ads_t, .logk_minkin_t = logk_minkin_t, .sswin_t = sswin_t,
              .sswink_t = sswink_t, .tt = tt, .area_ads = area_ads, .ypot = ypot, .cp = cp, .Xh2o = Xh2o,
              .pH = pH, .phi = phi, .phisl = phisl, .sl = sl, .sg2 = sg2, .nsa = nsa, .isa = isa, .ksa = ksa,
              .gasfac = gasfac, .area_kin = area_kin, .rsf_f1 = rsf_f1, .rsf_f2 = rsf_f2, .cecfac = cecfac,
              .tfac = tfac, .FACAREA = FACAREA, .lgamp = lgamp, .lgams = lgams, .h2o_kgl = h2o_kgl,
              .dgas = dgas, .summ = summ, .sqrti = sqrti, .caq = caq});
  }
};

}  // namespace kfix
