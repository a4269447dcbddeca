/// The chemistry results of one grid block: the block workspace after the kernel turned into
/// the lasting state (reaction terms of the next pass, free concentrations, minerals and
/// grains, gases, sorption and exchange, reaction heat, the water and CO2 sources of the
/// flow, the relative change and the new transported totals). Writes entries of block i only.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "chemistry/eleccond.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/couplework.hpp"
#include "common/elemtab.hpp"
#include "common/flowfeed.hpp"
#include "common/minkin.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "coupling/chempass.hpp"
#include "coupling/rxsource.hpp"

namespace {

constexpr double EVOL_BOUNDARY = 1e20;  ///< volumes at or above: fixed-state boundary [m3]
constexpr double VF_SEED = 1e-15;       ///< smallest volume fraction of the grain numbers
constexpr double MW_CO2 = 44.0;         ///< g/mol
constexpr i64 DH_MINERALS = MAQX;       ///< dhrxn_blk columns before the minerals
constexpr i64 DH_GASES = MAQX + mmin;   ///< and before the gases

/// The dissolved carbonate species whose change feeds the CO2 source.
constexpr std::string_view CARBONATE[] = {"hco3-", "HCO3-", "CO2(aq)", "CO3-2", "co2(aq)", "co3-2"};

bool carbonate(i64 k) {
  for (std::string_view s : CARBONATE)
    if (chemsys.name_pri(k) == s) return true;
  return false;
}

/// The flow holds the CO2 gas's partial pressure.
bool flow_gas(i64 g) {
  const Name20& n = chemsys.name_gas(g);
  return FLOWFEED.ICO2MOD == 1 && (n == "co2(g)" || n == "CO2(g)");
}

/// Factor from the kernel's surface complexes to the stored ones. The kernel balanced the
/// sorbed amounts with its own water per litre (cp(nw)); the next solve counts cads x wm.
/// Without water sources the flow's wm stays, so the amounts are referred to it (otherwise
/// every step would make or lose cads (wm - cp(nw))). With water sources: wm over cp(nw). An
/// iterate without water keeps 1.
double sorbed_factor(const BlockWork& w) {
  const double xh2o = chemsys.nw > 0 ? w.cp(chemsys.nw) : 0.0;
  if (!(xh2o > 0) || !(w.wm > 0)) return 1.0;
  return soluctl.IRXSRC == 0 ? xh2o / w.wm : w.wm / xh2o;
}

/// Reaction terms for the next pass of the iterative schemes: what the block's solve moved
/// between the solution and its minerals, gases, sites and exchanger since the step start,
/// as the next pass counts those (a block that pass leaves alone keeps what transport
/// brings plus these terms, so they must match what its solids and gases hold now).
void reaction_terms(i64 i, const BlockWork& w) {
  const ChemSys& S = chemsys;
  const RxTables& T = rxtables;
  const CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  const i64 nmequ = S.nmequ;
  for (i64 k = 1; k <= S.npri; ++k) B.rsource2(i, k) = B.rsource(i, k) = 0;
  for (i64 m = 1; m <= nmequ; ++m)
    for (i64 j = 1; j <= T.ncomp_min(m); ++j) B.rsource2(i, T.icomp_min(m, j)) -= T.stq_min(m, j) * w.dmeq(m);
  for (i64 k = 1; k <= S.nmkin; ++k) {
    const i64 m = nmequ + k;
    const double r = w.rate(k) * STEPSTATE.DELTEX * w.wm;
    for (i64 j = 1; j <= T.ncomp_min(m); ++j) B.rsource(i, T.icomp_min(m, j)) += T.stq_min(m, j) * r;
  }
  // A gas whose amount the chemistry keeps (from gas1 on, its pressure not fixed) enters
  // this solve with what the earlier passes of the step put into it: its term gathers the
  // change of every pass (transport, where it moves the gas, adds the term to the gas of
  // the step start). The others take the change of this solve.
  for (i64 g = 1; g <= S.ngas; ++g) {
    const double d = w.wcont > 0 ? w.cgas_w(g) - B.cgas(i, g) / w.wcont : w.cgas_w(g);
    const bool kept = g >= W.gas1 && S.gas_skip(g) == 0;
    B.gsource(i, g) = kept ? B.gsource(i, g) + d : d;
    for (i64 j = 1; j <= T.ncomp_gas(g); ++j)
      B.rsource2(i, T.icomp_gas(g, j)) -= T.stq_gas(g, j) * B.gsource(i, g);
  }
  const double f = sorbed_factor(w);
  for (i64 a = 1; a <= S.nads; ++a) {
    const double d = (f * w.cads_w(a) - W.cads_start(i, a)) * w.wm;
    for (i64 j = 1; j <= T.ncomp_ads(a); ++j) B.rsource2(i, T.icomp_ads(a, j)) -= T.stq_ads(a, j) * d;
  }
  if (S.nxsite > 0 && S.nexc > 0)
    for (i64 s = 1; s <= S.nxsite; ++s)
      for (i64 e = 1; e <= S.nexc; ++e) {
        const double d = w.xexc_w(s, e) - W.xexc_start(i, s, e) * w.rs;
        for (i64 k = 1; k <= S.npri; ++k) B.rsource2(i, k) -= S.stq_exc(e, k) * d;
      }
}

/// Grain number of kinetic mineral k (mineral m) after the solve; f2 the solid fraction.
void grains(i64 i, i64 k, i64 m, const BlockWork& w, double f2) {
  BlockChem& B = BLOCKCHEM;
  // Without a saturation ratio or a grain volume the numbers have no value.
  if (!(B.grain_r(i, k) > 0 && B.ngrain(i, k) > 1 && w.omega(k) > 0 && B.grain_r3(i, k) > 0)) return;
  const double vq = std::max(minkin_tab.vf0_p(k), VF_SEED) * w.qk(k) / w.omega(k);
  const double vmin = f2 != 0 ? std::max(vq * f2, vq) : vq;
  const double vm = std::max(B.vmol_blk(i, m) * B.pre(i, m), vmin);
  if (B.pre(i, m) == 0) B.ngrain(i, k) = 0.125 * vm / B.grain_r3(i, k);
  if (w.omega(k) > 1 && vm > 0) B.ngrain(i, k) *= vmin / vm;
}

/// Minerals (equilibrium, kinetic, twins, grains); adds their reaction heat to h.
void minerals(i64 i, const BlockWork& w, double& h) {
  const ChemSys& S = chemsys;
  BlockChem& B = BLOCKCHEM;
  const i64 nmequ = S.nmequ, mopr12 = OPTIONS.MOPR(12);
  const double dt = STEPSTATE.DELTEX, f2 = 1.0 - ELEMTAB.PHI(i);
  for (i64 m = 1; m <= nmequ; ++m) {
    B.dmeq_blk(i, m) = w.dmeq(m);
    B.pre(i, m) = std::max(0.0, B.preold(i, m) + w.wcont * w.dmeq(m));
    if (mopr12 > 0) {
      B.dhrxn_blk(i, DH_MINERALS + m) = w.hrx_mineq(m);
      h += w.hrx_mineq(m) * w.dmeq(m);
    }
  }
  for (i64 k = 1; k <= S.nmkin; ++k) {
    const i64 m = nmequ + k;
    if (mopr12 > 0) {
      B.dhrxn_blk(i, DH_MINERALS + m) = w.hrx_minkin(k);
      h -= w.hrx_minkin(k) * dt * w.rate(k);
    }
    B.rate_blk(i, k) = w.rate(k);
    B.area_blk(i, k) = w.area(k);
    B.omega_blk(i, k) = w.omega(k);
    B.pre(i, m) = std::max(0.0, B.preold(i, m) - w.rate(k) * dt * w.wm * w.wcont);
    const i64 twin = S.ikin_eqtwin(k);
    if (twin != 0) {
      B.pre(i, m) += B.pre(i, twin);
      B.pre(i, twin) = 0;
    }
    grains(i, k, m, w, f2);
  }
}

/// Gases from gas1 on; adds their reaction heat to h.
void gases(i64 i, const BlockWork& w, double& h) {
  const ChemSys& S = chemsys;
  BlockChem& B = BLOCKCHEM;
  CoupleWork& W = COUPLEWORK;
  for (i64 g = W.gas1; g <= S.ngas; ++g) {
    W.gconc(i, g) = w.cgas_w(g);
    if (OPTIONS.MOPR(12) > 0) {
      B.dhrxn_blk(i, DH_GASES + g) = w.hrx_gas(g);
      const double before = w.wcont > 0 ? B.cgas(i, g) / w.wcont : 0.0;
      h += w.hrx_gas(g) * (w.cgas_w(g) - before);
    }
    if (!flow_gas(g)) B.pgas(i, g) = w.pgas_w(g);
    B.cgas(i, g) = S.gas_skip(g) == 0 ? std::max(0.0, w.wcont * w.cgas_w(g)) : std::max(0.0, B.cgas(i, g));
  }
}

/// Largest relative change of the aqueous primary species against the start values (0/0
/// passed over).
double relative_change(i64 i) {
  const ChemSys& S = chemsys;
  const BlockChem& B = BLOCKCHEM;
  double d = 0;
  for (i64 k = 1; k <= S.npaq; ++k) {
    if (k == S.nw) continue;
    const double a = B.cprev(i, k), b = B.c(i, k);
    const double num = std::fabs(a - b);
    if (!(num > 0)) continue;
    d = std::max(d, num / (0.5 * std::fabs(a + b)));
  }
  return d;
}

/// Total dissolved concentration of every primary species [mol/kg water].
void totals(i64 i) {
  const ChemSys& S = chemsys;
  const RxTables& T = rxtables;
  BlockChem& B = BLOCKCHEM;
  const i64 npri = S.npri;
  for (i64 k = 1; k <= S.npaq; ++k) B.ctot(i, k) = B.c(i, k);
  for (i64 j = 1; j <= S.naqx; ++j)
    for (i64 l = 1; l <= T.ncomp_aqx(j); ++l)
      B.ctot(i, T.icomp_aqx(j, l)) += T.stq_aqx(j, l) * B.c(i, npri + j);
  if (S.nw > 0) B.ctot(i, S.nw) = H2O_MOL_PER_KG;
}

/// The water source of the flow. The reaction water of the block enters rsrc_h2o once per
/// step: where the source accumulates, the value counted by an earlier pass of the step is
/// replaced by this pass's.
void water_source(i64 i, const BlockWork& w) {
  const i64 ir = soluctl.IRXSRC;
  const bool osmosis = OPTIONS.MOPR(25) != 0;
  double& src = RXFEED.rsrc_h2o(i);
  double& counted = COUPLEWORK.h2o_rx_step(i);
  const double xh2o = chemsys.nw > 0 ? w.cp(chemsys.nw) : w.wm;
  if (ir == 2) {
    const double v = w.wcont * 1000.0 * (w.wm - xh2o);
    if (osmosis) {
      src += v - counted;
      counted = v;
    } else {
      src = v;
    }
  } else if (ir == 3) {
    src += w.out2 - counted;
    counted = w.out2;
  } else if (ir <= 1 && !osmosis) {
    src = 0;
  }
}

/// New transported totals and the CO2 source of the flow.
void transported(i64 i, const BlockWork& w) {
  const ChemSys& S = chemsys;
  BlockChem& B = BLOCKCHEM;
  const i64 ir = soluctl.IRXSRC;
  const bool sources = FLOWFEED.ICO2MOD == 1 && ir > 0;
  const double xh2o = S.nw > 0 ? w.cp(S.nw) : w.wm;
  bool co2 = false;
  for (i64 k = 1; k <= S.npri; ++k) {
    const double t = B.ctot(i, k) * xh2o;
    const double d = t - B.ut(i, k);
    B.ut(i, k) = t;
    if (!sources || !carbonate(k)) continue;
    RXFEED.rsrc_gas(i) = ir <= 2 ? w.wcont * MW_CO2 * d : (ir == 3 ? w.out1 : 0.0);
    co2 = true;
  }
  if (co2) {
    // The trapped CO2 follows the mineral reactions of the step, counted once.
    double& counted = COUPLEWORK.co2_rx_step(i);
    B.co2trap(i) -= w.out1 - counted;
    counted = w.out1;
  }
}

}  // namespace

double chem_block_results(i64 i, BlockWork& w) {
  const ChemSys& S = chemsys;
  const SoluCtl& C = soluctl;
  BlockChem& B = BLOCKCHEM;
  const bool iterative = C.ICOUPL != 2 && C.MXITTR > 1;
  const i64 npri = S.npri, mopr12 = OPTIONS.MOPR(12);
  // A block whose gas saturation is at or below SLMINC has no gas in the kernel's balance:
  // the gas amount of the block went into the water with the totals, and the equilibrium
  // amount of the kernel is no gas of the block (else it would be counted twice).
  if (!(w.sg > C.SLMINC))
    for (i64 g = 1; g <= S.ngas; ++g)
      if (S.gas_skip(g) == 0) w.cgas_w(g) = 0;
  if (iterative) reaction_terms(i, w);
  w.out1 = w.out2 = 0;
  if (FLOWFEED.ICO2MOD == 1 && C.IRXSRC > 0) {
    const double f = w.wm * w.wcont;
    const i64 cap_pri = MPRI, cap_min = mmin;
    const RxTables& T = rxtables;
    rxsrc_gas(STEPSTATE.DELTEX, f, S.nmequ, S.nmkin, cap_pri, cap_min, S.ico2_pri, S.nw, w.dmeq, T.ncomp_min,
              T.icomp_min, w.rate, T.stq_min, w.out1, w.out2, COUPLEWORK.gasmw);
  }
  for (i64 k = 1; k <= npri; ++k) B.c(i, k) = w.cp(k);
  if (S.nw > 0) B.c(i, S.nw) = H2O_MOL_PER_KG;
  RXFEED.rxheat(i) = 0;
  double h = 0;
  for (i64 j = 1; j <= S.naqx; ++j) {
    if (mopr12 >= 2) {
      h += (w.cs(j) - B.c(i, npri + j)) * w.hrx_aqx(j);
      B.dhrxn_blk(i, j) = w.hrx_aqx(j);
    } else {
      B.dhrxn_blk(i, j) = 0;
    }
    B.c(i, npri + j) = w.cs(j);
  }
  B.pH(i) = w.pH;
  if (OPTIONS.MOPR(19) > 0) eleccond(i, ELEMTAB.TREF(i));
  minerals(i, w, h);
  gases(i, w, h);
  const double vol = ELEMTAB.EVOL(i);
  if (mopr12 > 0 && vol < EVOL_BOUNDARY) RXFEED.rxheat(i) = vol * 1000.0 * w.wm * w.wcont * h;
  if (S.npads > 0) {
    const double f = sorbed_factor(w);
    for (i64 a = 1; a <= S.nads; ++a) B.cads(i, a) = f * w.cads_w(a);
    for (i64 s = 1; s <= S.nads_surf; ++s) B.psi_sf(i, s) = w.psi_w(s);
  }
  if (S.nxsite > 0 && S.nexc > 0)
    for (i64 s = 1; s <= S.nxsite; ++s)
      for (i64 e = 1; e <= S.nexc; ++e) B.xexc(i, s, e) = w.xexc_w(s, e);
  double d = 0;
  if (iterative) {
    d = relative_change(i);
    if (d <= C.TOLTR) COUPLEWORK.blkfac(i) = 0;
  }
  totals(i);
  water_source(i, w);
  transported(i, w);
  return d;
}
