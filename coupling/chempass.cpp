/// COUPLE_omp7: the chemistry of all grid blocks in one transport-chemistry pass.
///
/// Outline of one block (chem_block): selection; block constants (pressures, porosity,
/// water per litre, surface factors); sorption sites and log K; the totals the kernel must
/// satisfy (the reaction terms of the previous pass taken off again, gases, exchange, fixed
/// totals); start values (a re-wetted block starts from its totals); surface complexes,
/// saturation ratios of the kinetic minerals and their areas, gases; the solve; the
/// diagnostics (coupling/chemfail.cpp); the results (coupling/chemresult.cpp).
/// The pass: blocks handed out on demand in shrinking chunks, per-thread sums combined once.
#include "coupling/chempass.hpp"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "chemistry/assign_high_pt.hpp"
#include "chemistry/kernel.hpp"
#include "chemistry/kinetics.hpp"
#include "chemistry/pitzer.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowfeed.hpp"
#include "common/flowview.hpp"
#include "common/params.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/team.hpp"
#include "props/props.hpp"

namespace {

constexpr double INV_T25 = 0.0033540164346805303;  ///< 1/298.15 [1/K]
constexpr double R_KJ = 0.0083144;                 ///< gas constant [kJ/mol/K]
constexpr double EVOL_MIN = 1e-15;                 ///< volumes at or below: inactive block [m3]
constexpr double EVOL_BOUNDARY = 1e20;             ///< volumes at or above: fixed-state boundary [m3]
constexpr double PHI_MIN = 1e-10;                  ///< porosities below: no chemistry
constexpr double T_PREF = 100.0;                   ///< up to this [deg C] the log K refer to 1 bar
constexpr double FLOOR_REWET = 1e-30;              ///< start value of an absent species of a re-wetted block
constexpr i64 MIN_CHEM_PARALLEL = 2;               ///< blocks from which the pass runs in parallel

/// The block workspace of the calling thread: static storage, not the worker's stack.
thread_local BlockWork WORK;

/// A block that is not solved in this pass: no gas reaction term, no failure.
void not_solved(i64 i, BlockWork& w) {
  for (i64 g = 1; g <= chemsys.ngas; ++g) BLOCKCHEM.gsource(i, g) = 0;
  w.nonconv = 0;
}

/// Block constants (pressures, porosity, water per litre, surface factors), sorption sites
/// and log K.
void block_constants(i64 i, BlockWork& w, double phi) {
  const FlowChem& F = FLOWCHEM;
  const ElemTab& E = ELEMTAB;
  const CoupleWork& W = COUPLEWORK;
  w.ib = i;
  w.tc = F.tc_chem(i);
  w.tk = F.tk_chem(i);
  w.dliq = F.dliq_chem(i);
  w.P = E.PREF(i) * 1e-5;
  w.Pr = 1.0;
  if (w.tc > T_PREF) {
    double ps = 1e5;  // kept by SAT when it fails
    SAT(w.tc, ps);
    w.Pr = ps * 1e-5;
  }
  w.vH = (1.0 / w.tk - INV_T25) / R_KJ;
  w.phi = phi;
  w.wm = w.dliq * W.wfrac(i);
  w.sl = F.sl_chem(i);
  w.sg = F.sg_chem(i);
  w.wcont = W.wcont(i);
  w.rtgas = W.rtgas(i);
  w.afrac = AFRAC(i);
  w.rs = w.sl > 0 ? F.SLOLD(i) / w.sl : 0.0;
  // The surface factors take the flow's porosity (also when the chemistry sees PHIMON).
  const double phif = E.PHI(i);
  const bool fracture = w.afrac > 0 && w.afrac < w.sl;
  const double den = 1000.0 * w.dliq * (fracture ? w.wcont : phif);
  w.F1 = den > 0 ? (fracture ? w.afrac : 1.0) / den : 0.0;
  w.F2 = 1.0 - phif;
  w.F3 = 0.01 * ELEMCOPY.rho_solid(i) * (1.0 - phif);
  w.nsa = 0;
  if (chemsys.nads > 0) {
    ads_area(w.ib, w.area_ads, w.F1, w.F2);
    surface_conc(w.ib, w.nsa, w.isa, w.ksa, w.area_ads, w.psi_w, w.cp, w.wm);
  }
  if (OPTIONS.MOPR(17) == 1) {
    // The grid database gives log K and the Debye-Hueckel parameters at (T, P); it has no
    // surface complexes (refused at input) and no reaction enthalpies.
    assign_high_PT(w.tc, w.tk, w.P, w.agamma, w.bgamma, w.binacl, w.bil, w.logk_aqx, w.logk_mineq, w.logk_gas,
                   w.logk_minkin, w.sswin, w.sswink);
    const ChemSys& S = chemsys;
    for (i64 j = 1; j <= S.naqx; ++j) w.hrx_aqx(j) = 0.0;
    for (i64 m = 1; m <= S.nmequ; ++m) w.hrx_mineq(m) = 0.0;
    for (i64 k = 1; k <= S.nmkin; ++k) w.hrx_minkin(k) = 0.0;
    for (i64 g = 1; g <= S.ngas; ++g) w.hrx_gas(g) = 0.0;
  } else {
    assign(w.tc, w.tk, w.P, w.Pr, w.agamma, w.bgamma, w.binacl, w.bil, w.logk_aqx, w.logk_mineq, w.logk_gas,
           w.logk_ads, w.logk_minkin, w.sswin, w.sswink, w.hrx_aqx, w.hrx_mineq, w.hrx_minkin, w.hrx_gas);
  }
}

/// The totals the kernel must satisfy; false when the block is above the ionic-strength limit.
bool block_totals(i64 i, BlockWork& w) {
  const ChemSys& S = chemsys;
  const ChemProps& P = chemprops;
  const RxTables& T = rxtables;
  const BlockChem& B = BLOCKCHEM;
  const i64 npri = S.npri, nw = S.nw;
  double is = 0;
  for (i64 k = 1; k <= npri; ++k) {
    w.ut_blk(k) = B.ut(i, k);
    is += B.ut(i, k) * P.zz_aq(k);
  }
  w.Is = 0.5 * is;
  if (nw > 0) w.ut_blk(nw) = H2O_MOL_PER_KG * w.wm;
  if (w.Is > soluctl.stimax) {
    chem_block_ionic_limit(i, w.Is);
    return false;
  }
  // Transport has added the reaction terms of the previous pass to ut; the chemistry starts
  // again from the totals without them.
  const bool again = soluctl.ICOUPL != 2 && COUPLESTATE.ITSQ > 1;
  if (again)
    for (i64 k = 1; k <= npri; ++k) w.ut_blk(k) -= B.rsource2(i, k) + B.rsource(i, k);
  for (i64 g = 1; g <= S.ngas; ++g) {
    const double x = w.wcont > 0 ? B.cgas(i, g) / w.wcont : 0.0;
    for (i64 j = 1; j <= T.ncomp_gas(g); ++j) {
      const i64 k = T.icomp_gas(g, j);
      w.ut_blk(k) += T.stq_gas(g, j) * x;
      if (again) w.ut_blk(k) -= T.stq_gas(g, j) * B.gsource(i, g);
    }
  }
  // The exchanger as the step started: an earlier pass of the step has overwritten xexc,
  // while the transported totals start again from the step start.
  const CoupleWork& W = COUPLEWORK;
  if (S.nxsite > 0 && S.nexc > 0)
    for (i64 s = 1; s <= S.nxsite; ++s)
      for (i64 e = 1; e <= S.nexc; ++e) {
        const double x = W.xexc_start(i, s, e) * w.rs;
        for (i64 k = 1; k <= npri; ++k) w.ut_blk(k) += x * S.stq_exc(e, k);
      }
  for (i64 k = 1; k <= S.npaq; ++k)
    if (B.icon_blk(i, k) == 5) w.ut_blk(k) = B.cfix_blk(i, k);
  return true;
}

/// Start values of the free concentrations; the start values are recorded in cprev.
void start_concentrations(i64 i, BlockWork& w) {
  const ChemSys& S = chemsys;
  const ChemProps& P = chemprops;
  BlockChem& B = BLOCKCHEM;
  const i64 npri = S.npri, npaq = S.npaq;
  if (soluctl.SLMINC >= FLOWCHEM.SLOLD(i)) {
    // Dry at the end of the previous step: the old concentrations mean nothing.
    const double rho = w.dliq > 0 ? w.dliq : 1.0;
    for (i64 k = 1; k <= npaq; ++k) {
      w.cp(k) = std::fabs(w.ut_blk(k)) <= FLOOR_REWET
                    ? FLOOR_REWET
                    : std::max(B.ut(i, k), 1e-7 / std::max(1.0, P.absz_aq(k))) / rho;
      B.cprev(i, k) = w.cp(k);
    }
    for (i64 j = 1; j <= S.naqx; ++j) w.cs(j) = 1e-10 / std::max(1.0, P.absz_aq(npri + j));
  } else {
    for (i64 k = 1; k <= npaq; ++k) B.cprev(i, k) = w.cp(k) = B.c(i, k);
    for (i64 j = 1; j <= S.naqx; ++j) B.cprev(i, npri + j) = w.cs(j) = B.c(i, npri + j);
  }
  if (S.nw > 0) w.cp(S.nw) = w.wm;
}

/// Surface complexes into the totals, the transported totals, kinetic saturation ratios and
/// areas, equilibrium start values, gases and exchange.
void start_phases(i64 i, BlockWork& w) {
  const ChemSys& S = chemsys;
  const RxTables& T = rxtables;
  BlockChem& B = BLOCKCHEM;
  const CoupleWork& W = COUPLEWORK;
  const i64 npri = S.npri, npaq = S.npaq, nmequ = S.nmequ, nmkin = S.nmkin;
  // The surface complexes as the step started (as the exchanger in block_totals).
  for (i64 a = 1; a <= S.nads; ++a)
    for (i64 j = 1; j <= T.ncomp_ads(a); ++j) {
      const i64 k = T.icomp_ads(a, j);
      if (k <= npaq) w.ut_blk(k) += W.cads_start(i, a) * w.wm * T.stq_ads(a, j);
    }
  for (i64 k = 1; k <= npri; ++k) w.U2(k) = B.ut(i, k);
  if (S.nw > 0) w.U2(S.nw) = w.ut_blk(S.nw);
  for (i64 m = 1; m <= nmkin; ++m) w.omega(m) = std::pow(10.0, B.si_blk(i, nmequ + m));
  for (i64 g = 1; g <= S.nss; ++g) {
    double sum = 0;
    for (i64 j = 1; j <= S.ss_nend(g); ++j)
      if (S.ss_member(g, j) > nmequ) sum += w.omega(S.ss_member(g, j) - nmequ);
    for (i64 j = 1; j <= S.ss_nend(g); ++j)
      if (S.ss_member(g, j) > nmequ) w.omega(S.ss_member(g, j) - nmequ) = sum;
  }
  for (i64 m = 1; m <= nmequ; ++m) w.si_eq(m) = B.si_blk(i, m);
  if (nmkin > 0) {
    for (i64 m = 1; m <= nmkin; ++m) {
      B.omega_blk(i, m) = w.omega(m);
      if (B.min_off(i, nmequ + m) != 0)
        w.area(m) = 0;
      else if (B.imflg_blk(i, m) == 4)
        w.area(m) = 1;
    }
    rsfarea(w.ib, w.area, w.F1, w.F2);
  }
  for (i64 m = 1; m <= nmequ; ++m) w.dmeq(m) = 1e-6 * B.dmeq_blk(i, m);
  if (S.ngas > 0) {
    const double gasfac = w.sl * w.rtgas;
    for (i64 g = 1; g <= S.ngas; ++g) {
      w.pgas_w(g) = B.pgas(i, g);
      w.cgas_w(g) = S.gas_skip(g) != 0 ? W.gconc(i, g) : (gasfac > 0 ? B.pgas(i, g) * w.sg / gasfac : 0.0);
    }
    fugacomp(w.ib, w.tk, w.P, w.phig, B.fugc_blk, ELEMTAB.FUGCO2);
  }
  for (i64 s = 1; s <= S.nxsite; ++s) {
    w.cec_w(s) = B.cec(i, s);
    for (i64 e = 1; e <= S.nexc; ++e) w.xexc_w(s, e) = B.xexc(i, s, e);
  }
}

/// One block of the pass: prepare, solve, diagnostics, results; the thread's sums.
void chem_block(i64 i, BlockWork& w, ChemPassResult& part) {
  if (!chem_block_prepare(i, w)) return;
  chem_block_solve(w);
  part.nsolved += 1.0;
  part.niter += w.iterch;
  COUPLEWORK.itch_blk(i) = w.iterch;
  chem_block_diagnostics(i, w);
  part.maxchg = std::max(part.maxchg, chem_block_results(i, w));
}

}  // namespace

#pragma omp declare reduction(chempass:ChemPassResult \
                              : COUPLE_omp7_red(omp_out, omp_in)) initializer(omp_priv = ChemPassResult{})

bool chem_block_prepare(i64 i, BlockWork& w) {
  CoupleWork& W = COUPLEWORK;
  const SoluCtl& C = soluctl;
  const ElemTab& E = ELEMTAB;
  W.itch_blk(i) = 0;
  if (W.drymark(i) > 0) return false;  // dried out in this step: left wholly alone
  const double phi = C.IPOROP == 2 ? PHIMON(i) : E.PHI(i);
  const double vol = E.EVOL(i);
  if (C.SLMINC >= FLOWCHEM.sl_chem(i) || vol <= EVOL_MIN || vol >= EVOL_BOUNDARY || phi < PHI_MIN ||
      (C.ICOUPL == 1 && W.blkfac(i) == 0)) {
    not_solved(i, w);
    return false;
  }
  block_constants(i, w, phi);
  if (!block_totals(i, w)) {
    not_solved(i, w);
    return false;
  }
  start_concentrations(i, w);
  start_phases(i, w);
  return true;
}

void chem_block_solve(BlockWork& w) {
  if (OPTIONS.MOPR(3) > 0) chem_block_debug(w.ib, w);
  w.iterch = 0;
  w.nonconv = 0;
  BlockChem& B = BLOCKCHEM;
  newtoneq({.iterch = w.iterch, .ib = w.ib, .nonconv = w.nonconv, .tc = w.tc, .tk = w.tk, .dliq = w.dliq,
            .agamma = w.agamma, .bgamma = w.bgamma, .binacl = w.binacl, .bil = w.bil, .ionstr = w.ionstr,
            .si_min = w.si_eq, .omega_kin = w.qk, .omega_dir = w.omega, .rate_kin = w.rate, .gamp = w.gamp,
            .gams = w.gams, .fugc = w.phig, .CG = w.pgas_w, .cs = w.cs, .dmin = w.dmeq, .cd = w.cads_w,
            .si_gas = w.si_gas, .rxaq = w.rxaq, .U2 = w.U2, .sat_flips = B.sat_flips, .sat_prev = B.sat_prev,
            .xexc = w.xexc_w, .cec = w.cec_w, .kex_site = w.kex, .cmg = w.cgas_w,
            .logk_mineq_t = w.logk_mineq, .logk_aqx_t = w.logk_aqx, .logk_gas_t = w.logk_gas,
            .logk_ads_t = w.logk_ads, .logk_minkin_t = w.logk_minkin, .sswin_t = w.sswin,
            .sswink_t = w.sswink, .tt = w.ut_blk, .area_ads = w.area_ads, .ypot = w.psi_w, .cp = w.cp,
            .Xh2o = w.Xh2o, .pH = w.pH, .phi = w.phi, .phisl = w.wcont, .sl = w.sl, .sg2 = w.sg, .nsa = w.nsa,
            .isa = w.isa, .ksa = w.ksa, .gasfac = w.rtgas, .area_kin = w.area, .rsf_f1 = w.F1, .rsf_f2 = w.F2,
            .cecfac = w.F3, .tfac = w.vH, .FACAREA = w.afrac, .lgamp = w.lgamp, .lgams = w.lgams,
            .h2o_kgl = w.wm, .dgas = w.dgas, .summ = w.summ, .sqrti = w.sqrti, .caq = w.caq});
}

void chem_pass_scalars() {
  CoupleWork& W = COUPLEWORK;
  const bool co2 = FLOWFEED.ICO2MOD == 1;
  W.gas1 = co2 && chemsys.ngas >= 2 ? 2 : 1;
  if (co2 && soluctl.IRXSRC > 0) W.gasmw = 44.0;
}

void COUPLE_omp7_red(ChemPassResult& out, const ChemPassResult& in) {
  out.nsolved += in.nsolved;
  out.niter += in.niter;
  out.maxchg = std::max(out.maxchg, in.maxchg);
}

void COUPLE_omp7(ChemPassResult& r) {
  COUPLEWORK.nfail = 0;
  chem_pass_scalars();
  const i64 nel = FLOWCHEM.nel;
  ChemPassResult sum{};
#pragma omp parallel for schedule(guided, 1) if (nel >= MIN_CHEM_PARALLEL) reduction(chempass : sum) \
    num_threads(team_room())
  for (i64 i = 1; i <= nel; ++i) chem_block(i, WORK, sum);
  r = sum;
}
