/// surfequil: the sorption surfaces of every grid block brought into equilibrium with the
/// block's water before the first coupling step.
///
/// Outline: the chemistry's block temperatures from TREF; per block in order: liquid density
/// and water amount from the flow state, temperature, pressure and area factors, sorption
/// areas and site totals, fugacity coefficients, log K; the block's water as the start, the
/// target totals with what the surfaces already hold; the solve (surface mode 2 holds the
/// aqueous species, 1 takes the sorbed amounts from the water); the print-out; the check; the
/// block's new state.
#include "chemin/chemin.hpp"
#include "chemin/chemincalls.hpp"
#include "chemistry/surface.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowres.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "props/props.hpp"

namespace {

constexpr std::string_view FMT_VERS_SURFEQUIL =
    "(6X,'surfequil 2.2     03 December  2013',6X,'To equilibrate sorption surface with initial water')";
constexpr std::string_view FMT_SURF_NONCONV =
    "(/,2X,'ERROR: convergence problem in initial surface ','complexation calcs',/,2X,'   Please check/revise input',' parameters',/)";

/// Work storage of the call, carried from one block to the next (main thread only).
struct SurfWork {
  KPri cp, tt, U2, rxaq;
  KPriPri dtdc;
  KAqx cs, gams, lgams, logk_aqx_t, hrx_aqx;
  KAq caq;
  KGam gamp, lgamp;
  KMin si_min, qk_kin, si_prev, qk_prev, rate_kin, dmin, logk_mineq_t, logk_minkin_t, sswin_t, sswink_t,
      hrx_mineq, hrx_minkin;
  KGas fugc, CG, si_gas, cmg, logk_gas_t, hrx_gas;
  KAds cd, logk_ads_t;
  KSurf area_ads, ypot, sres;
  KSurfIdx isa;
  KAdsIdx ksa;
};
SurfWork SW;

/// The print-out of block n: every block (ISPECP 1) or the listed ones (ISPECP 2, once).
bool printed(i64 n) {
  if (soluctl.ISPECP == 1) return true;
  if (soluctl.ISPECP != 2) return false;
  const ChemZones& z = chemzones;
  for (i64 k = 1; k <= z.NWNODE; ++k)
    if (z.IWNODE(k) == n) return true;
  return false;
}

/// The failed block: the message to chdump.out and runlog.out, then the stop.
[[noreturn]] void nonconvergence() {
  if (!fio::is_open(UNIT_CHDUMP))
    fio::open(UNIT_CHDUMP, "chdump.out", fio::Status::Unknown, fio::Action::ReadWrite, fio::Position::Append);
  fio::write(UNIT_CHDUMP, FMT_SURF_NONCONV);
  fio::write(UNIT_RUNLOG, FMT_SURF_NONCONV);
  stop_run(EXIT_FAILED);
}

/// Target totals of block n: its totals, the water, what its surfaces hold, the given totals.
void targets(i64 n, double Xh2o) {
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  const BlockChem& b = BLOCKCHEM;
  SurfWork& w = SW;
  for (i64 p = 1; p <= s.npri; ++p) w.tt(p) = b.ut(n, p);
  w.tt(s.nw) = H2O_MOL_PER_KG * Xh2o;
  for (i64 i = 1; i <= s.nads; ++i)
    for (i64 k = 1; k <= t.ncomp_ads(i); ++k) {
      const i64 q = t.icomp_ads(i, k);
      if (q <= s.npaq) w.tt(q) += Xh2o * b.cads(n, i) * t.stq_ads(i, k);
    }
  for (i64 p = 1; p <= s.npri; ++p)
    if (b.icon_blk(n, p) == 5) w.tt(p) = b.cfix_blk(n, p);
}

/// The solved state of block n into its tables (ut scaled by the flow's water amount for
/// IEQUIL 1, by the solved one otherwise).
void store(i64 n, double Xh2o, double pH, i64 nsa) {
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  BlockChem& b = BLOCKCHEM;
  SurfWork& w = SW;
  const i64 npri = s.npri;
  for (i64 p = 1; p <= npri; ++p) b.c(n, p) = w.cp(p);
  b.c(n, s.nw) = H2O_MOL_PER_KG;
  for (i64 m = 1; m <= s.naqx; ++m) b.c(n, npri + m) = w.cs(m);
  b.pH(n) = pH;
  for (i64 i = 1; i <= s.nads; ++i) b.cads(n, i) = w.cd(i);
  // A surface inactive in this block keeps the block's own potential.
  for (i64 k = 1; k <= nsa; ++k) b.psi_sf(n, w.isa(k)) = w.ypot(w.isa(k));
  for (i64 p = 1; p <= s.npaq; ++p) b.ctot(n, p) = b.c(n, p);
  for (i64 m = 1; m <= s.naqx; ++m)
    for (i64 k = 1; k <= t.ncomp_aqx(m); ++k)
      b.ctot(n, t.icomp_aqx(m, k)) += t.stq_aqx(m, k) * b.c(n, npri + m);
  const double scale = b.iequil_blk(n) == 1 ? Xh2o : w.cp(s.nw);
  for (i64 p = 1; p <= npri; ++p) b.ut(n, p) = b.utold(n, p) = b.ctot(n, p) * scale;
  b.iequil_blk(n) = 0;
}

}  // namespace

void surfequil(const KIcon& icon_w) {
  QV_VERSION(FMT_VERS_SURFEQUIL);
  const ChemSys& s = chemsys;
  const ElemTab& E = ELEMTAB;
  FlowChem& fc = FLOWCHEM;
  BlockChem& b = BLOCKCHEM;
  SurfWork& w = SW;
  for (i64 n = 1; n <= fc.nel; ++n) fc.tc_chem(n) = E.TREF(n), fc.tk_chem(n) = E.TREF(n) + 273.15;
  for (i64 p = 1; p <= s.npaq; ++p) w.U2(p) = 0.0;
  for (i64 j = 1; j <= s.nads_surf; ++j) w.ypot(j) = 0.0;
  for (i64 n = 1; n <= fc.nel; ++n) {
    double rho = 0.0, h = 0.0;
    block_liquid(n, rho, h);
    const double Xh2o = h * rho / 1000.0;
    const double T = fc.tc_chem(n), TK = fc.tk_chem(n), P = E.PREF(n) / 1.0e5;
    double Pref = 1.0;
    if (T > 100.0) {
      const i64 flag = STEPSTATE.IERFLG;  // a chemistry call leaves the flow's flag alone
      double ps = 0.0;
      SAT(T, ps);
      STEPSTATE.IERFLG = flag;
      Pref = ps / 1.0e5;
    }
    const double sl = fc.sl_chem(n), phi = E.PHI(n), fa = FLOWRES.FACAREA(n);
    const double F1 = (fa > 0.0 && fa < sl) ? fa / (sl * phi * rho) : 1.0 / (rho * phi);
    const double F2 = 1.0 - phi;
    ads_area(n, w.area_ads, F1, F2);
    i64 nsa = 0;
    surface_conc(n, nsa, w.isa, w.ksa, w.area_ads, w.ypot, w.cp, Xh2o);
    if (s.ngas > 0) fugacomp(n, TK, P, w.fugc, b.fugc_blk, E.FUGCO2);
    double agamma = 0, bgamma = 0, binacl = 0, bil = 0;
    assign(T, TK, P, Pref, agamma, bgamma, binacl, bil, w.logk_aqx_t, w.logk_mineq_t, w.logk_gas_t,
           w.logk_ads_t, w.logk_minkin_t, w.sswin_t, w.sswink_t, w.hrx_aqx, w.hrx_mineq, w.hrx_minkin,
           w.hrx_gas);
    for (i64 p = 1; p <= s.npaq; ++p) w.cp(p) = b.c(n, p);
    for (i64 m = 1; m <= s.naqx; ++m) w.cs(m) = b.c(n, s.npri + m);
    w.cp(s.nw) = Xh2o;
    targets(n, Xh2o);
    for (i64 i = 1; i <= s.nads; ++i)
      w.cd(i) = b.cads(n, i) != 0.0 ? b.cads(n, i) : w.cp(s.ipri_ads(i)) / 0.001;
    const i64 mode = b.iequil_blk(n) != 0 ? 2 : 1;
    i64 iterch = 0, converged = 0;
    double ionstr = 0.0, Xsolved = Xh2o, pH = 0.0;
    nrinit(mode, iterch, converged, TK, agamma, bgamma, binacl, bil, ionstr, w.si_min, w.qk_kin, w.si_prev,
           w.qk_prev, w.si_gas, w.gamp, w.gams, w.fugc, w.cs, w.caq, w.CG, w.U2, w.dtdc, w.logk_aqx_t,
           w.logk_mineq_t, w.logk_gas_t, w.logk_ads_t, w.logk_minkin_t, w.area_ads, w.cd, w.sres, w.ypot,
           w.tt, w.cp, Xsolved, pH, nsa, w.isa, w.ksa, icon_w, w.lgamp, w.lgams);
    if (printed(n))
      connected_chdump()(iterch, n, fc.TIMETOT, T, w.si_min.data(), w.qk_kin.data(), w.rate_kin.data(),
                         w.CG.data(), w.si_gas.data(), w.rxaq.data(), w.gamp.data(), w.gams.data(),
                         w.fugc.data(), w.cs.data(), w.U2.data(), w.cmg.data(), w.dmin.data(), w.tt.data(),
                         w.cd.data(), w.ypot.data(), w.cp.data(), P, Xsolved, nsa, w.logk_aqx_t.data(),
                         w.logk_mineq_t.data(), w.logk_gas_t.data(), w.logk_ads_t.data(),
                         w.logk_minkin_t.data());
    // The solver's own verdict: a solve that converged in its last allowed iteration passes.
    if (converged == 0) nonconvergence();
    store(n, Xh2o, pH, nsa);
  }
}
