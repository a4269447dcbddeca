/// One Newton iteration of a grid block: the chemical parameters from the current unknowns
/// (chemeq) and the residuals and Newton matrix (jacobeq).
#include <cmath>

#include "chemistry/formats.hpp"
#include "chemistry/newton.hpp"
#include "chemistry/exchange.hpp"
#include "chemistry/kinetics.hpp"
#include "chemistry/surface.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/version.hpp"

namespace {

/// Exchanged concentrations and their derivatives on every site (a site without capacity
/// holds nothing).
void exchange(NewtonBlock& b) {
  // The site loop works through one-site scratch arrays (kex_site, xexc_one, dxexc_one) and copies
  // the results into per-site tables that jacobeq later sums over the sites.
  const ChemSys& s = chemsys;
  NewtonWork& w = b.w;
  const i64 npri = s.npri;
  // cs_cp has just renewed cs, so the joint arrays are rebuilt here: primary species at 1 to npri,
  // secondary species after them, with the activity coefficients in the same order.
  for (i64 i = 1; i <= npri; ++i) b.caq(i) = b.cp(i), w.gam_all(i) = b.gamp(i);
  for (i64 j = 1; j <= s.naqx; ++j) b.caq(npri + j) = b.cs(j), w.gam_all(npri + j) = b.gams(j);
  for (i64 site = 1; site <= s.nxsite; ++site) {
    // Values and derivatives are both cleared because jacobeq sums over every site and would
    // otherwise pick up those of an earlier call.
    if (b.cec(site) == 0.0) {
      for (i64 e = 1; e <= s.nexc; ++e) {
        b.xexc(site, e) = 0.0;
        for (i64 k = 1; k <= npri; ++k) w.dxexc(site, e, k) = 0.0;
      }
      continue;
    }
    for (i64 e = 1; e <= s.nexc; ++e) b.kex_site(e) = s.exc_sel(e, site);
    double excap = 0.0;
    cx_ct(w.xexc_one, b.caq, w.gam_all, b.phi, b.sl, b.phisl, b.FACAREA, b.kex_site, excap, b.cec(site),
          b.cecfac);
    dcx_dcp(w.dxexc_one, w.xexc_one, b.caq, w.gam_all, b.cp, b.FACAREA, b.phi, b.sl, b.phisl, b.kex_site,
            excap, b.cec(site), b.cecfac);
    for (i64 e = 1; e <= s.nexc; ++e) {
      b.xexc(site, e) = w.xexc_one(e);
      for (i64 k = 1; k <= npri; ++k) w.dxexc(site, e, k) = w.dxexc_one(e, k);
    }
  }
}

}  // namespace

// Fills the concentrations and derivatives that jacobeq assembles, so it must run first for the
// same unknowns. The kinetic mineral terms rhs_kin and jac_kin are not computed here; with kinetic
// minerals they must be ready before jacobeq.
void chemeq(NewtonBlock& b) {
  QV_VERSION(FMT_VERS_CHEMEQ);
  const ChemSys& s = chemsys;
  NewtonWork& w = b.w;
  BlockChem& bc = BLOCKCHEM;
  // Activity coefficients and secondary concentrations depend on each other, so the pair of calls
  // below is repeated. With NDHIT = 3, iterations 1 to 3 make three passes, 4 to 80 one, and from
  // 81 on three again; an NDHIT below 1 still gives one pass.
  const i64 passes = (b.iterch > 3 && b.iterch <= 80) ? 1 : std::max<i64>(soluctl.NDHIT, 1);
  i64 flag = 0;
  for (i64 k = 1; k <= passes; ++k) {
    dh_hkf81(flag, b.tk, b.agamma, b.bgamma, b.binacl, b.bil, b.ionstr, b.gamp, b.gams, b.cs, b.caq, b.U2,
             b.cp, b.Xh2o, b.lgamp, b.lgams, b.summ, b.sqrti);
    cs_cp(b.cs, b.U2, w.dtdc, b.gamp, b.gams, b.logk_aqx_t, b.cp, b.Xh2o, b.pH, b.lgamp, b.lgams);
  }
  bc.ionstr(b.ib) = b.ionstr;
  if (s.nw > 0) bc.aw(b.ib) = b.gamp(s.nw);
  bc.gam1_b(b.ib) = b.gamp(s.npri + 1);
  if (s.ntrx > 0) {
    // The base rates must come first: dcr_dcp_rx subtracts rxaq from the rates at each perturbed
    // molality.
    cr_cp_rx(b.gamp, b.gams, b.cs, b.caq, b.U2, b.rxaq, b.cp, b.Xh2o, b.sl, b.tfac, b.tc);
    dcr_dcp_rx(b.gamp, b.gams, b.cs, b.caq, b.U2, w.dtdc, b.rxaq, w.drxaq, b.logk_aqx_t, b.cp, b.Xh2o, b.sl,
               b.tc, b.pH, b.tfac, b.lgamp, b.lgams);
  }
  if (s.nmequ > 0 || s.ngas > 0) {
    cmq_cp(b.si_min, w.si_prev, b.CG, b.cmg, b.si_gas, b.cp, b.gamp, b.fugc, b.logk_mineq_t, b.logk_gas_t,
           b.sg2, b.sl, b.lgamp, b.dgas, b.gasfac);
    // Only positions 1 to nmequ are written; cr_cp fills those of the kinetic minerals behind
    // them.
    for (i64 m = 1; m <= s.nmequ; ++m) bc.si_blk(b.ib, m) = b.si_min(m);
  }
  if (s.nexc > 0) exchange(b);
  if (s.nads > 0)
    admodel(b.tk, b.ionstr, b.gamp, b.logk_ads_t, w.dsr_dy, w.dtot_dy, w.dsr_dc, b.area_ads, b.cd, w.dcd,
            b.ypot, w.sres, b.cp, b.Xh2o, b.nsa, b.isa, b.ksa);
}

// Sets up mat times step = rhs. Rows and columns run over the primary species, the nm listed
// minerals, the fixed gases and the nsa active surfaces, in that order. nmtc is only added to, by
// the gases and active surfaces, so the caller must set its starting value before each call.
void jacobeq(NewtonBlock& b, i64& nmtc) {
  QV_VERSION(FMT_VERS_JACOBEQ);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  NewtonWork& w = b.w;
  KMat& mat = w.mat;
  KVec& rhs = w.rhs;
  const i64 npri = s.npri, nw = s.nw, nm = w.nm, ngfix = s.ngas_flag;
  const double dt = STEPSTATE.DELTEX;
  nmtc += ngfix;

  // Clears room for all equilibrium minerals and surfaces, not just those now listed or active,
  // since many entries below are accumulated with +=.
  const i64 nmax = std::min<i64>(npri + s.nmequ + ngfix + s.nads_surf, MNMTC);
  for (i64 c = 1; c <= nmax; ++c) {
    rhs(c) = 0.0;
    for (i64 r = 1; r <= nmax; ++r) mat(r, c) = 0.0;
  }
  for (i64 k = 1; k <= npri; ++k)
    for (i64 i = 1; i <= npri; ++i) mat(i, k) = w.dtdc(i, k);
  if (s.nexc > 0)
    for (i64 k = 1; k <= npri; ++k)
      for (i64 i = 1; i <= npri; ++i) {
        double sum = 0.0;
        for (i64 e = 1; e <= s.nexc; ++e)
          for (i64 site = 1; site <= s.nxsite; ++site) sum += s.stq_exc(e, i) * w.dxexc(site, e, k);
        // The unknown is ln c, so a derivative by molality is multiplied by cp: 5 at cp = 0.002
        // becomes 0.01. The aqueous reactions below need the same factor; jac_kin is already by ln
        // c.
        mat(i, k) += sum * b.cp(k);
      }
  for (i64 j = 1; j <= s.nads; ++j)
    for (i64 a = 1; a <= t.ncomp_ads(j); ++a)
      for (i64 c = 1; c <= t.ncomp_ads(j); ++c) {
        const i64 pc = t.icomp_ads(j, c);
        mat(t.icomp_ads(j, a), pc) += t.stq_ads(j, a) * w.dcd(j, pc);
      }
  if (s.ntrx > 0)
    for (i64 k = 1; k <= npri; ++k)
      for (i64 i = 1; i <= npri; ++i) mat(i, k) -= dt * w.drxaq(i, k) * b.cp(k);
  if (s.nmkin > 0)
    for (i64 k = 1; k <= npri; ++k)
      for (i64 i = 1; i <= npri; ++i) mat(i, k) -= dt * w.jac_kin(i, k);

  // Mass-balance residuals R(i); rhs = -R plus the kinetic sources over the step.
  for (i64 i = 1; i <= npri; ++i) rhs(i) = b.U2(i) - b.tt(i);
  for (i64 m = 1; m <= s.nmequ; ++m)
    for (i64 k = 1; k <= t.ncomp_min(m); ++k) rhs(t.icomp_min(m, k)) += t.stq_min(m, k) * b.dmin(m);
  // Amounts and derivatives enter under one condition, so the matrix stays consistent with the
  // residual when there is little or no gas.
  if (b.sg2 > soluctl.SLMINC)
    for (i64 g = 1; g <= s.ngas; ++g)
      for (i64 k = 1; k <= t.ncomp_gas(g); ++k) {
        const i64 i = t.icomp_gas(g, k);
        const double nu = t.stq_gas(g, k);
        rhs(i) += nu * b.cmg(g);
        for (i64 c = 1; c <= npri; ++c) mat(i, c) += nu * b.dgas(g, c);
      }
  for (i64 e = 1; e <= s.nexc; ++e) {
    double sum = 0.0;
    for (i64 site = 1; site <= s.nxsite; ++site) sum += b.xexc(site, e);
    for (i64 i = 1; i <= npri; ++i) rhs(i) += s.stq_exc(e, i) * sum;
  }
  for (i64 j = 1; j <= s.nads; ++j)
    for (i64 k = 1; k <= t.ncomp_ads(j); ++k) rhs(t.icomp_ads(j, k)) += b.Xh2o * t.stq_ads(j, k) * b.cd(j);
  for (i64 i = 1; i <= npri; ++i) {
    // The sign is turned before the sources are added; with U2 = 1.2, tt = 1.0, dt = 10 and a rate
    // of 0.01, rhs is -0.2 + 0.1 = -0.1.
    rhs(i) = -rhs(i);
    if (s.ntrx > 0) rhs(i) += dt * b.rxaq(i);
    if (s.nmkin > 0) rhs(i) += dt * w.rhs_kin(i);
  }

  // Minerals of the list: saturation rows, amount columns.
  for (i64 k = 1; k <= nm; ++k) {
    const i64 m = w.list(k), r = npri + k;
    for (i64 l = 1; l <= t.ncomp_min(m); ++l) {
      const i64 c = t.icomp_min(m, l);
      // The saturation index is a log10 while the unknown is ln c, hence the division: a
      // coefficient of 2 gives 0.869. The mineral amount is a linear unknown, so its column takes
      // the plain coefficient.
      mat(r, c) += t.stq_min(m, l) / LN10;
      mat(c, r) += t.stq_min(m, l);
    }
    // Water's activity is held in the saturation row; its entry in the amount column stays, so the
    // water balance still counts the mineral.
    if (nw > 0) mat(r, nw) = 0.0;
    // A positive index is driven to the window, any other to 0: with a window of 0.2, an index of
    // 0.5 gives -0.3 and one of -0.1 gives 0.1.
    rhs(r) = b.si_min(m) > 0.0 ? -(b.si_min(m) - b.sswin_t(m)) : -b.si_min(m);
  }
  // Gases of the fixed-gas list: their mismatch rows, amount columns.
  for (i64 k = 1; k <= ngfix; ++k) {
    const i64 g = s.igas_flag(k), r = npri + nm + k;
    for (i64 l = 1; l <= t.ncomp_gas(g); ++l) {
      const i64 c = t.icomp_gas(g, l);
      mat(r, c) += t.stq_gas(g, l) / LN10;
      mat(c, r) += t.stq_gas(g, l);
    }
    if (nw > 0) mat(r, nw) = 0.0;
    mat(r, r) = 0.0;
    rhs(r) = -b.si_gas(g);
  }
  // Active surfaces: charge-balance rows, potential columns.
  if (b.nsa > 0) {
    // With npri = 10, nm = 2 and ngfix = 1, the first active surface takes row and column 14.
    // Surfaces are counted by their place among the active ones.
    const i64 r0 = npri + nm + ngfix;
    nmtc += b.nsa;
    for (i64 k = 1; k <= b.nsa; ++k) {
      for (i64 p = 1; p <= npri; ++p) {
        mat(r0 + k, p) = w.dsr_dc(k, p);
        mat(p, r0 + k) = w.dtot_dy(p, k);
      }
      if (nw > 0) mat(r0 + k, nw) = 0.0;
      for (i64 m = 1; m <= b.nsa; ++m) mat(r0 + k, r0 + m) = w.dsr_dy(k, m);
      rhs(r0 + k) = -w.sres(k);
    }
  }
}
