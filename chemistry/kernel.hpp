#pragma once
/// Layer 7 of 11 (chemistry): includes its own headers and those of thermodb/ and the layers below.
/// The geochemical kernel: the chemical state of one grid block or one water of chemical.inp,
/// by Newton-Raphson iteration, with extended Debye-Hueckel activities, mass action, mineral
/// and gas equilibria, gas fugacity coefficients and log K at the temperature and pressure.
///
/// Every routine takes the whole state of its block or water by argument (read and written in
/// place) and reads shared tables (chemsys, chemprops, rxtables, minkin_tab, soluctl, the
/// options) only for sizes, species data, options and tolerances. Routines called by the
/// coupling step (assign, fugacomp, newtoneq and what they call) run on the chemistry threads,
/// one block per call and thread: they allocate nothing, keep no state between calls (besides
/// their version lines) and keep their work arrays in per-thread static storage.
///
/// Units: molalities [mol/kg water]; totals, mineral changes and gas amounts [mol/L liquid]
/// (molality x Xh2o, the kg of water per L of liquid); partial pressures [bar]; saturation
/// indices log10(Q/K); temperatures deg C (T) and K (tk).
///
/// Failure contract: the kernel reports non-convergence through its arguments (iterch,
/// nonconv, the converged flag of nrinit) and a warning in runlog.out written whole under
/// PRTLOCK; consistency errors (a fugacity coefficient not above 0, a model not available in
/// this version) write one message under PRTLOCK and end the run through stop_run.
#include <cmath>

#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"
#include "common/tenpow.hpp"

// ---- the arrays of one block or water ----------------------------------------------------

using KPri = Arr1<double, MPRI>;            ///< per primary species
using KGam = Arr1<double, MPRI + 1>;        ///< activity coefficients of the primary species + 1
using KAqx = Arr1<double, MAQX>;            ///< per secondary species
using KAq = Arr1<double, MAQ>;              ///< per aqueous species, primary first
using KMin = Arr1<double, mmin>;            ///< per mineral (equilibrium or kinetic)
using KGas = Arr1<double, mgas>;            ///< per gas
using KAds = Arr1<double, mads>;            ///< per surface complex
using KSurf = Arr1<double, MSURF>;          ///< per sorption surface
using KPriPri = Arr2<double, MPRI, MPRI>;   ///< (primary, primary), e.g. dtdc(i, k)
using KGasPri = Arr2<double, mgas, MPRI>;   ///< (gas, primary): dgas
using KXexc = Arr2<double, MXsites, MEXC>;  ///< (site, exchanged species)
using KSites = Arr1<double, MXsites>;       ///< per exchange site
using KExc = Arr1<double, MEXC>;            ///< per exchanged species
using KSurfIdx = Arr1<i64, MSURF>;          ///< active-surface list
using KAdsIdx = Arr1<i64, mads>;            ///< active surface of each complex
using KIcon = Arr1<i64, MPRI>;              ///< constraint type of each primary species
using KBlkMin = Arr2<double, MNEL, mmin>;   ///< per-block table (block, kinetic mineral)
using KBlkMinI = Arr2<i64, MNEL, mmin>;

constexpr i64 MNMTC = 122;                ///< unknowns of a Newton system (leading dimension)
using KMat = Arr2<double, MNMTC, MNMTC>;  ///< Newton matrix, column-major
using KVec = Arr1<double, MNMTC>;         ///< right-hand side and solution

constexpr double H2O_MOL_PER_KG = 55.50929781;  ///< mol of water per kg

// ---- activity coefficients (extended Debye-Hueckel, Helgeson, Kirkham and Flowers 1981) --

/// Debye-Hueckel A, B and the two extended-term coefficients at T [deg C] (TK in K).
void hkfpar(const double& T, const double& TK, double& agamma, double& bgamma, double& binacl, double& bil);
/// Ionic strength (capped at stimax), activity coefficients of all aqueous species and the
/// water activity (gamp(nw)) from the molalities cp (cp(nw) = 1), cs and the totals U2;
/// caq gets the molalities of all aqueous species. flag is set to 0. No failure.
void dh_hkf81(i64& flag, const double& tk, const double& agamma, const double& bgamma, const double& binacl,
              const double& bil, double& ionstr, KGam& gamp, KAqx& gams, const KAqx& cs, KAq& caq,
              const KPri& U2, const KPri& cp, const double& Xh2o, KGam& lgamp, KAqx& lgams, double& summ,
              double& sqrti);

/// 0.5 sum z^2 m over the species that enter the ionic strength, not capped at stimax (caq as
/// dh_hkf81 leaves it).
double true_ionic_strength(const KAq& caq);

// ---- mass action, totals and saturation indices ---------------------------------------------

/// Secondary molalities cs (at most stimax, at least 1e-300), totals U2 [mol/L liquid], their
/// derivatives dtdc(i, k) = dU2(i)/d ln c(k) (water column: d/d ln Xh2o) and the pH.
void cs_cp(KAqx& cs, KPri& U2, KPriPri& dtdc, const KGam& gamp, const KAqx& gams, const KAqx& logk_aqx_t,
           const KPri& cp, const double& Xh2o, double& pH, const KGam& lgamp, const KAqx& lgams);
/// Saturation indices of the equilibrium minerals (si_prev keeps the old ones), the gases'
/// partial pressures CG and amounts cmg = CG sg2/(sl gasfac) in equilibrium with the water,
/// with dgas(g, i) = d cmg(g)/d ln c(i); a fixed-pressure gas reports its mismatch in si_gas.
void cmq_cp(KMin& si_min, KMin& si_prev, KGas& CG, KGas& cmg, KGas& si_gas, const KPri& cp, const KGam& gamp,
            const KGas& fugc, const KMin& logk_mineq_t, const KGas& logk_gas_t, const double& sg2,
            const double& sl, const KGam& lgamp, KGasPri& dgas, const double& gasfac);
/// Saturation indices of the equilibrium minerals and the gas pressures of a water.
void cmq_cp_init(KMin& si_min, KMin& si_prev, KGas& CG, KGas& si_gas, const KPri& cp, const KGam& gamp,
                 const KGas& fugc, const KMin& logk_mineq_t, const KGas& logk_gas_t, const KGam& lgamp);

// ---- log K at the temperature and pressure ----------------------------------------------------

/// c1 ln T + c2 + c3 T + c4/T + c5/T^2 + c6 T^2 from T, ln T, 1/T and 1/T^2 (T in K).
double tfun6(const double* c, const double& T, const double& lnT, const double& rT, const double& rT2,
             const i64& ncoef);
/// Log K of every reaction, the mineral windows and reaction enthalpies [J/mol] at T [deg C]
/// and P [bar], corrected from Pref [bar]; the Debye-Hueckel parameters at T. The fits use
/// T clamped into [tdbmin, tdbmax]; the windows and the DH parameters the true T. The first
/// T below (or above) the range warns every reaction once (runlog.out, chemical.out).
void assign(const double& T, const double& TK, const double& P, const double& Pref, double& agamma,
            double& bgamma, double& binacl, double& bil, KAqx& logk_aqx_t, KMin& logk_mineq_t,
            KGas& logk_gas_t, KAds& logk_ads_t, KMin& logk_minkin_t, KMin& sswin_t, KMin& sswink_t,
            KAqx& hrx_aqx, KMin& hrx_mineq, KMin& hrx_minkin, KGas& hrx_gas);

/// Forget that the reactions were warned of temperatures outside the database range (the
/// warning is written once per run and side of the range).
void clear_logk_range_warnings();

/// The supersaturation window w of a mineral at T [deg C]: it fades as w exp(-4.61 (T - sst1) /
/// (sst2 - sst1)) above sst1 when sst1 and sst2 are not 0, else stays w.
double sswin_at(double w, double sst1, double sst2, double T);

// ---- gas fugacity coefficients ------------------------------------------------------------------

/// Fugacity coefficient of every gas: n = 0 (a water) from the correlations, n < 0 ideal,
/// n > 0 (grid block n) the flow module's CO2 coefficient fugco2_flow(n) for co2(g), 1 else.
void fugacomp(const i64& n, const double& tk, const double& P, KGas& fugc,
              const Arr2<double, MNEL, mgas>& fugc_blk, const Arr1<double, MNEL>& fugco2_flow);
/// Fugacity coefficient phi of gas g at P [bar] and T [K]; phi not above 0 ends the run with
/// "There is a problem with fugacity coefficient" (runlog.out, under PRTLOCK).
void Gas_fuga_coe(const double& P, const double& T, const i64& g, double& phi);

// ---- the Newton solver of a grid block --------------------------------------------------------

/// The state of one grid block that newtoneq solves, by reference to the caller's storage
/// (the coupling step's per-thread block work, a test's fixture): one object names them all.
struct NewtonEqArgs {
  i64& iterch;            ///< out: iteration of convergence, or MXITCH
  const i64& ib;          ///< the grid block
  i64& nonconv;           ///< out: 1 (relative, mass balance) or 2 (absolute) when not converged
  const double &tc, &tk;  ///< temperature [deg C], [K]
  const double& dliq;     ///< liquid density [kg/m3]
  const double &agamma, &bgamma, &binacl, &bil;  ///< Debye-Hueckel parameters (hkfpar)
  double& ionstr;
  KMin &si_min, &omega_kin, &omega_dir, &rate_kin;
  KGam& gamp;
  KAqx& gams;
  const KGas& fugc;
  KGas& CG;
  KAqx& cs;
  KMin& dmin;
  KAds& cd;
  KGas& si_gas;
  KPri &rxaq, &U2;
  KBlkMinI& sat_flips;
  KBlkMin& sat_prev;
  KXexc& xexc;
  const KSites& cec;
  KExc& kex_site;
  KGas& cmg;
  const KMin& logk_mineq_t;
  const KAqx& logk_aqx_t;
  const KGas& logk_gas_t;
  const KAds& logk_ads_t;
  const KMin &logk_minkin_t, &sswin_t, &sswink_t;
  const KPri& tt;  ///< the target totals
  const KSurf& area_ads;
  KSurf& ypot;
  KPri& cp;
  double &Xh2o, &pH;
  const double &phi, &phisl, &sl, &sg2;
  const i64& nsa;
  const KSurfIdx& isa;
  const KAdsIdx& ksa;
  const double& gasfac;
  KMin& area_kin;
  const double &rsf_f1, &rsf_f2;  ///< the area factors of rsfarea
  const double &cecfac, &tfac, &FACAREA;
  KGam& lgamp;
  KAqx& lgams;
  const double& h2o_kgl;
  KGasPri& dgas;
  double &summ, &sqrti;
  KAq& caq;
};

/// Equilibrium chemistry of grid block ib at the end of a transport step: Newton-Raphson on
/// the primary molalities (relative changes; water: Xh2o), the equilibrium minerals entering
/// and leaving, the fixed-pressure gas amounts and the surface potentials, to the totals tt.
/// iterch: iteration of convergence or MXITCH; nonconv: 1 (relative, mass balance) or 2
/// (absolute) when not converged, left alone otherwise, with a warning in runlog.out.
/// Reads pre, min_off, preold of block ib; writes row ib of ionstr, aw, gam1_b, si_blk.
void newtoneq(const NewtonEqArgs& a);

// ---- the speciation of a water of chemical.inp ------------------------------------------------

/// Speciation of one water (surface mode 0: its constraints icon, ctot and the fixing minerals
/// and gases of watercons; 1: every species held to ctot with the surfaces; 2: the surfaces
/// and water only). iterch: iterations made; converged: 1 when the last iteration met TOLCH
/// (and the surface residuals 1e-6), else 0. The converged step is applied. No message.
void nrinit(const i64& mode, i64& iterch, i64& converged, const double& tk, const double& agamma,
            const double& bgamma, const double& binacl, const double& bil, double& ionstr, KMin& si_min,
            KMin& qk_kin, KMin& si_prev, KMin& qk_kin_prev, KGas& si_gas, KGam& gamp, KAqx& gams,
            const KGas& fugc, KAqx& cs, KAq& caq, KGas& CG, KPri& U2, KPriPri& dtdc, const KAqx& logk_aqx_t,
            const KMin& logk_mineq_t, const KGas& logk_gas_t, const KAds& logk_ads_t,
            const KMin& logk_minkin_t, const KSurf& area_ads, KAds& cd, KSurf& sres, KSurf& ypot,
            const KPri& ctot, KPri& cp, double& Xh2o, double& pH, const i64& nsa, const KSurfIdx& isa,
            const KAdsIdx& ksa, const KIcon& icon, KGam& lgamp, KAqx& lgams);

/// Derivatives of the surface terms delivered by the surface-complexation model: dcd(j, p)
/// (complex, primary species), dtot_dy(p, k), dsr_dc(k, p), dsr_dy(k, m) (active surfaces).
using KAdsPri = Arr2<double, mads, MPRI>;
using KSurfMat = Arr2<double, MPRI, MPRI>;

/// Residuals and matrix of the water system (nrinit); n is the number of unknowns.
void jacobinit(const i64& mode, const KMin& si_min, const KMin& qk_kin, const KGam& gamp, const KGas& CG,
               const KAqx& cs, const KPri& U2, const KPriPri& dtdc, const KPri& ctot, const KPri& cp,
               const KAds& cd, const KAdsPri& dcd, const KSurfMat& dtot_dy, const KSurfMat& dsr_dc,
               const KSurfMat& dsr_dy, const KSurf& sres, const double& Xh2o, KMat& mat, KVec& rhs, i64& n,
               const i64& nsa, const KIcon& icon);

/// Solve mat x = rhs (n unknowns, leading dimension MNMTC) by LU with partial pivoting; the
/// solution replaces rhs. Returns false, with rhs set to 0, when the matrix is singular or
/// the solution is not finite.
bool kernel_solve(KMat& mat, KVec& rhs, i64 n);
