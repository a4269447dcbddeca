/// nrinit: the speciation of one water of chemical.inp by Newton-Raphson iteration, with the
/// parameter evaluation of each iteration (cheminit) and the Newton system (jacobinit).
///
/// The unknowns are the relative changes of the primary molalities (water: of Xh2o) and, with
/// the sorption surfaces, their potential variables. Each species row holds the constraint
/// of the species: a total, a mineral or gas equilibrium, an activity or the charge balance.
#include <cmath>

#include "chemistry/formats.hpp"
#include "chemistry/kernel.hpp"
#include "chemistry/kinetics.hpp"
#include "chemistry/surface.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/threadwork.hpp"
#include "common/version.hpp"
#include "common/watercons.hpp"

namespace {

/// Work storage of one speciation (static, one per thread: common/threadwork.hpp).
struct InitWork {
  KMat mat;
  // Holds the right-hand side until kernel_solve, and the relative steps after it.
  KVec rhs;
  KAdsPri dcd;
  KSurfMat dtot_dy, dsr_dc, dsr_dy;
};

/// Step limit of iteration k: 0.75, 0.625, 0.5 up to iteration 80, then 0.5 (k div 80).
double step_limit(i64 k) {
  // Integer division makes the late limit grow in stairs: k = 81 to 159 still gives 0.5, k = 160
  // gives 1.0, k = 240 gives 1.5.
  if (k == 1) return 0.75;
  if (k == 2) return 0.625;
  if (k <= 80) return 0.5;
  return 0.5 * static_cast<double>(k / 80);
}

/// Rows of a species fixed by a mineral or gas: -stq/ln 10 at its components.
template <class Icomp, class Stq>
void equilibrium_row(KMat& mat, i64 i, i64 r, i64 ncomp, const Icomp& icomp, const Stq& stq) {
  // The row reads -sum(stq dx)/ln 10 = si - target, so the step moves si onto the target. With one
  // component, stq = 1, si = 0.5 and target 0, dx = -0.5 ln 10 = -1.15 before the step limit.
  // Entries are added, so the row must arrive zeroed.
  for (i64 k = 1; k <= ncomp; ++k) mat(i, icomp(r, k)) += -stq(r, k) / LN10;
  if (chemsys.nw > 0) mat(i, chemsys.nw) = 0.0;
}

/// Surface mode 0: one constraint row per primary species; an identity row for every
/// surface primary species.
void constraint_rows(const KMin& si_min, const KMin& qk_kin, const KGam& gamp, const KGas& CG, const KAqx& cs,
                     const KPri& U2, const KPriPri& dtdc, const KPri& ctot, const KPri& cp, KMat& mat,
                     KVec& rhs, const KIcon& icon) {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  const RxTables& t = rxtables;
  const WaterCons& wc = watercons;
  const i64 npri = s.npri, nw = s.nw;
  for (i64 i = 1; i <= s.npaq; ++i) {
    switch (icon(i)) {
      case 1:
      case 5:
        // dtdc is copied unscaled, so it must already be the derivative by the relative change of
        // cp(k).
        for (i64 k = 1; k <= npri; ++k) mat(i, k) = dtdc(i, k);
        rhs(i) = ctot(i) - U2(i);
        break;
      case 2:
        if (wc.imin_fix(i) != 0) {
          const i64 m = wc.imin_fix(i);
          equilibrium_row(mat, i, m, t.ncomp_min(m), t.icomp_min, t.stq_min);
          // Mineral numbers run through the equilibrium minerals first, then the kinetic ones,
          // which are stored as ratios and need the log10: with nmequ = 5, m = 7 reads qk_kin(2).
          const double si = m <= s.nmequ ? si_min(m) : std::log10(qk_kin(m - s.nmequ));
          rhs(i) = si - wc.logqk_fix(i);
        } else if (wc.igas_fix(i) != 0) {
          const i64 g = wc.igas_fix(i);
          equilibrium_row(mat, i, g, t.ncomp_gas(g), t.icomp_gas, t.stq_gas);
          rhs(i) = std::log10(CG(g)) - wc.logqk_fix(i);
        }
        break;
      case 3:
        // The activity coefficient is held constant here. An activity of 1e-7 with target 2e-7
        // gives a relative step of 1, a doubling, before the step limit.
        mat(i, i) = gamp(i) * cp(i);
        rhs(i) = ctot(i) - gamp(i) * cp(i);
        break;
      case 4: {
        double charge = 0.0;
        for (i64 k = 1; k <= npri; ++k) {
          mat(i, k) = cp(k) * p.z_aq(k);
          charge += p.z_aq(k) * cp(k);
        }
        if (nw > 0) mat(i, nw) = 0.0;
        for (i64 j = 1; j <= s.naqx; ++j) {
          // By mass action at fixed activity coefficients, cs(j) changes by cs(j) stq per unit
          // relative change of a component, so its charge adds zc stq to that column.
          const double zc = cs(j) * p.z_aq(npri + j);
          charge += zc;
          for (i64 k = 1; k <= t.ncomp_aqx(j); ++k) {
            const i64 c = t.icomp_aqx(j, k);
            if (c != nw) mat(i, c) += zc * t.stq_aqx(j, k);
          }
        }
        rhs(i) = -charge;
        break;
      }
      default:
        break;  // the water reader admits no other code
    }
  }
  // A zero step leaves cp of these species unchanged, and the unit diagonal keeps their rows from
  // making the matrix singular.
  for (i64 i = s.npaq + 1; i <= npri; ++i) mat(i, i) = 1.0, rhs(i) = 0.0;
}

}  // namespace

// Fills the leading n by n part of mat and rhs with minus the residuals. Mode 0 gives npri
// unknowns and takes its rows from icon; the other modes append nsa potential unknowns, ignore
// icon and hold every primary species to its total.
void jacobinit(const i64& mode, const KMin& si_min, const KMin& qk_kin, const KGam& gamp, const KGas& CG,
               const KAqx& cs, const KPri& U2, const KPriPri& dtdc, const KPri& ctot, const KPri& cp,
               const KAds& cd, const KAdsPri& dcd, const KSurfMat& dtot_dy, const KSurfMat& dsr_dc,
               const KSurfMat& dsr_dy, const KSurf& sres, const double& Xh2o, KMat& mat, KVec& rhs, i64& n,
               const i64& nsa, const KIcon& icon) {
  QV_VERSION(FMT_VERS_JACOBINIT);
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  const i64 npri = s.npri, nw = s.nw;
  n = mode == 0 ? npri : npri + nsa;
  for (i64 c = 1; c <= n; ++c) {
    // The work matrix keeps its values between iterations, and several rows below only add to it
    // or fill some columns.
    rhs(c) = 0.0;
    for (i64 r = 1; r <= n; ++r) mat(r, c) = 0.0;
  }
  if (mode == 0) {
    constraint_rows(si_min, qk_kin, gamp, CG, cs, U2, dtdc, ctot, cp, mat, rhs, icon);
    return;
  }
  for (i64 k = 1; k <= npri; ++k)
    for (i64 i = 1; i <= npri; ++i) mat(i, k) = dtdc(i, k);
  // rhs is gathered as the residual, calculated minus given total, so that the sorbed amounts can
  // be added; the sign is turned once they are all in.
  for (i64 i = 1; i <= npri; ++i) rhs(i) = U2(i) - ctot(i);
  for (i64 j = 1; j <= s.nads; ++j)
    for (i64 a = 1; a <= t.ncomp_ads(j); ++a) {
      const i64 pa = t.icomp_ads(j, a);
      rhs(pa) += Xh2o * t.stq_ads(j, a) * cd(j);
      for (i64 c = 1; c <= t.ncomp_ads(j); ++c) {
        const i64 pc = t.icomp_ads(j, c);
        mat(pa, pc) += t.stq_ads(j, a) * dcd(j, pc);
      }
    }
  for (i64 i = 1; i <= npri; ++i) rhs(i) = -rhs(i);
  for (i64 k = 1; k <= nsa; ++k) {
    const i64 r = npri + k;
    for (i64 p = 1; p <= npri; ++p) {
      mat(r, p) = dsr_dc(k, p);
      mat(p, r) = dtot_dy(p, k);
    }
    if (nw > 0) mat(r, nw) = 0.0;
    for (i64 m = 1; m <= nsa; ++m) mat(r, npri + m) = dsr_dy(k, m);
    rhs(r) = -sres(k);
  }
  // Mode 2 freezes the aqueous primary species except water. This must come last, as it replaces
  // rows already filled; surface species, water and potentials stay free.
  if (mode == 2)
    for (i64 i = 1; i <= s.npaq; ++i) {
      if (i == nw) continue;
      for (i64 c = 1; c <= n; ++c) mat(i, c) = 0.0;
      mat(i, i) = 1.0;
      rhs(i) = 0.0;
    }
}

// Each iteration evaluates the water at the current cp, solves for the relative steps and applies
// them with a limit. Without convergence it returns converged = 0, iterch = MXITCH and the last
// iterate in cp; the caller has to test converged.
void nrinit(const i64& mode, i64& iterch, i64& converged, const double& tk, const double& agamma,
            const double& bgamma, const double& binacl, const double& bil, double& ionstr, KMin& si_min,
            KMin& qk_kin, KMin& si_prev, KMin& qk_kin_prev, KGas& si_gas, KGam& gamp, KAqx& gams,
            const KGas& fugc, KAqx& cs, KAq& caq, KGas& CG, KPri& U2, KPriPri& dtdc, const KAqx& logk_aqx_t,
            const KMin& logk_mineq_t, const KGas& logk_gas_t, const KAds& logk_ads_t,
            const KMin& logk_minkin_t, const KSurf& area_ads, KAds& cd, KSurf& sres, KSurf& ypot,
            const KPri& ctot, KPri& cp, double& Xh2o, double& pH, const i64& nsa, const KSurfIdx& isa,
            const KAdsIdx& ksa, const KIcon& icon, KGam& lgamp, KAqx& lgams) {
  QV_VERSION(FMT_VERS_NRINIT);
  const ChemSys& s = chemsys;
  InitWork& w = thread_work<InitWork>("nrinit");
  const i64 npri = s.npri, nw = s.nw, mxitch = soluctl.MXITCH;
  const bool surfaces = mode != 0 && s.nads > 0;
  converged = 0;
  iterch = 0;
  for (i64 k = 1; k <= mxitch; ++k) {
    iterch = k;
    // Between iterations cp(nw) carries the amount of water. During the evaluation it is 1, so
    // that water adds log10(1) = 0 in the mass action sums, and it is put back before the steps
    // are applied.
    Xh2o = cp(nw);
    cp(nw) = 1.0;
    // cheminit: three activity-speciation passes, saturation indices, kinetic saturation
    // ratios, surface complexes.
    QV_VERSION(FMT_VERS_CHEMINIT);
    i64 flag = 0;
    double summ = 0.0, sqrti = 0.0;
    // The activity coefficients depend on the complexes and the complexes on the coefficients, so
    // the two calls feed each other. Ending with cs_cp leaves cs, U2 and dtdc in line with the
    // latest coefficients.
    for (int pass = 0; pass < 3; ++pass) {
      dh_hkf81(flag, tk, agamma, bgamma, binacl, bil, ionstr, gamp, gams, cs, caq, U2, cp, Xh2o, lgamp, lgams,
               summ, sqrti);
      cs_cp(cs, U2, dtdc, gamp, gams, logk_aqx_t, cp, Xh2o, pH, lgamp, lgams);
    }
    cmq_cp_init(si_min, si_prev, CG, si_gas, cp, gamp, fugc, logk_mineq_t, logk_gas_t, lgamp);
    // Must precede cr_cp_init, which overwrites qk_kin. Its second output, qk_dir, gets the same
    // values and is dropped.
    for (i64 m = 1; m <= s.nmkin; ++m) qk_kin_prev(m) = qk_kin(m);
    KMin qk_dir;
    cr_cp_init(qk_kin, qk_dir, logk_minkin_t, cp, lgamp);
    if (surfaces)
      admodel(tk, ionstr, gamp, logk_ads_t, w.dsr_dy, w.dtot_dy, w.dsr_dc, area_ads, cd, w.dcd, ypot, sres,
              cp, Xh2o, nsa, isa, ksa);

    i64 n = 0;
    jacobinit(mode, si_min, qk_kin, gamp, CG, cs, U2, dtdc, ctot, cp, cd, w.dcd, w.dtot_dy, w.dsr_dc,
              w.dsr_dy, sres, Xh2o, w.mat, w.rhs, n, nsa, icon);
    const bool solved = kernel_solve(w.mat, w.rhs, n);
    // Has to come before the update loop, so that the relative step of water acts on its amount
    // and not on 1.
    cp(nw) = Xh2o;

    double dmax = 0.0;
    for (i64 i = 1; i <= npri; ++i) dmax = std::fmax(dmax, std::fabs(w.rhs(i)));
    const double lim = step_limit(k);
    // One common factor keeps the direction of the Newton step. In iteration 1 a largest change of
    // 3 gives 0.75/3 = 0.25, so no molality changes by more than 75 %.
    const double scale = dmax > lim ? lim / dmax : 1.0;
    // The steps keep every molality positive.
    for (i64 i = 1; i <= npri; ++i) {
      const double step = cp(i) * w.rhs(i) * scale;
      // A step to zero or below is left out whole, not shortened. With limits below 1 this cannot
      // occur; from k = 160 on the limit reaches 1 and the test matters.
      if (cp(i) + step > 0.0) cp(i) += step;
    }
    double rmax = 0.0;
    if (mode != 0 && nsa > 0) {
      for (i64 j = 1; j <= nsa; ++j) {
        // The potentials have their own clamp and do not take the common scale.
        ypot(isa(j)) += std::fmin(std::fmax(w.rhs(npri + j), -0.1), 0.1);  // at most 0.1 per iteration
        rmax = std::fmax(rmax, std::fabs(sres(j)));
      }
      dmax = std::fmax(dmax, rmax);
    }
    // dmax is the unscaled step, so a step cut by the limit does not pass as small. cp already
    // contains the last step here, while the coefficients and complexes belong to the iterate
    // before it.
    if (solved && dmax < soluctl.TOLCH && rmax < 1.0e-6) {
      converged = 1;
      return;
    }
    if (mxitch == 1) return;
  }
}
