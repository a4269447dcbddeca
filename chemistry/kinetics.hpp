#pragma once
/// Kinetic reactions inside a block solve: the rate laws of the kinetic minerals (cr_cp.cpp),
/// their reactive surface areas (rsfarea.cpp) and the aqueous kinetic reactions (cr_cp_rx.cpp).
/// Rates are in mol per kg of water per s (minerals: positive for dissolution), sources in mol
/// per L of liquid per s. They run on the chemistry threads, read the read-only tables and
/// write their arguments and row ib of the per-block tables they name; they report nothing and
/// never stop the run.
#include "chemistry/kernel.hpp"

/// Saturation ratios Q/K of the kinetic minerals of a water (omega_kin = omega_dir), from
/// the molalities cp and log10 activity coefficients lgamp.
void cr_cp_init(KMin& omega_kin, KMin& omega_dir, const KMin& logk_minkin_t, const KPri& cp,
                const KGam& lgamp);

/// Rates of the kinetic minerals of block ib (transition-state laws with mechanisms, pH terms,
/// solid solutions, windows, the oscillation damping and the availability limit over DELTEX),
/// their sources rhs_kin = Xh2o sum nu rate [mol/L/s] and jac_kin(i, l) = d rhs_kin(i)/d ln c(l)
/// (column nw: d/d ln Xh2o). Reads phisl, ss_xfrac, kin_avail of block ib; writes si_blk(ib, m)
/// of the kinetic minerals and rows ib of sat_flips and sat_prev (reset at iterch <= 1).
void cr_cp(const i64& ib, const i64& iterch, const double& tk, KMin& omega_kin, KMin& omega_dir,
           KMin& rate_kin, KMin& pmech, KMin& dmech, const KMin& logk_minkin_t, const KMin& area_kin,
           const KMin& sswink_t, KPri& rhs_kin, KPriPri& jac_kin, const KGam& gamp, const KAqx& gams,
           const KAqx& cs, const KPri& cp, const double& Xh2o, KBlkMinI& sat_flips, KBlkMin& sat_prev,
           const double& tfac, const KGam& lgamp);

/// Reactive surface area of every kinetic mineral k of block ib [m2/kg water] into
/// area_kin(k), from the block's mineral amounts (pre, vmol_blk), the zone's area input
/// (rsa_zone, imflg_blk), the grains (grain_r, grain_r3, ngrain; absent minerals get their
/// grain number) and the seed volume fraction vf0_p; rsf_f1 turns an area per volume of
/// medium into one per kg of water, rsf_f2 is the solid fraction. Minerals excluded from
/// the block (min_off) and IMFLG 4 keep their entry; a mineral group shares the area of its
/// members present (of all when none is). No failure.
void rsfarea(const i64& ib, KMin& area_kin, const double& rsf_f1, const double& rsf_f2);
/// Sources rxaq [mol/L liquid/s] of every primary species from the aqueous kinetic reactions;
/// caq gets cp then cs. temp_rx is the block temperature [deg C] of the cardinal-temperature
/// law; tfac (1/TK - 1/298.15)/0.0083144 that of the Arrhenius constants.
void cr_cp_rx(const KGam& gamp, const KAqx& gams, const KAqx& cs, KAq& caq, const KPri& U2, KPri& rxaq,
              const KPri& cp, const double& Xh2o, const double& sl, const double& tfac,
              const double& temp_rx);
/// drxaq(k, i) = d rxaq(k)/d cp(i) by forward differences over each primary molality (the
/// secondary species and totals by cs_cp, the activity coefficients held); rxaq holds the
/// sources of the unperturbed state on entry. cs, caq, U2, dtdc and pH are left unchanged.
void dcr_dcp_rx(const KGam& gamp, const KAqx& gams, KAqx& cs, KAq& caq, KPri& U2, KPriPri& dtdc,
                const KPri& rxaq, KPriPri& drxaq, const KAqx& logk_aqx_t, KPri& cp, const double& Xh2o,
                const double& sl, const double& temp_rx, double& pH, const double& tfac, const KGam& lgamp,
                const KAqx& lgams);

/// Step of the forward differences of a molality c: 1e-7 c, at least 1e-30 (a species at 0).
inline double fd_step(double c) { return c * 1.0e-7 > 1.0e-30 ? c * 1.0e-7 : 1.0e-30; }
