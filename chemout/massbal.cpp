/// The mass balance of the chemical components: COMPUTE_MASS keeps the account of what
/// entered and left through the sinks and sources and what the grid held when the account
/// opened; WRITE_MASS forms the holdings now and writes the balance table to mbalance.out.
///
/// The account follows the transport's own bookkeeping, so that a closed system and a
/// system with sources balance: every holding is taken at one time level (the end of a
/// coupled step), injected water brings its mass of water times the injection water's
/// totals per kg of water, withdrawn liquid takes its volume (mass over the block's liquid
/// density) times the block's totals per litre of liquid, the dry-out residue is a holding,
/// and the gas the gas transport withdraws with the fluid is the gas output. The CO2 that the
/// flow carries enters where the import gives it to the blocks.
#include "chemout/massbal.hpp"

#include "chemout/chemout.hpp"
#include "chemout/formats.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowco2.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/rxtables.hpp"
#include "common/secpar.hpp"
#include "common/sinktotals.hpp"
#include "common/solucontrol.hpp"
#include "common/version.hpp"

MassAccount MASSACCT;

namespace {

constexpr std::string_view FMT_VERS_COMPUTE =
    "(6X,'COMPUTE_MASS 3.0   12 April 2016',6X,'Compute mass input to and output from the system')";
constexpr std::string_view FMT_VERS_WRITE =
    "(6X,'WRITE_MASS   2.2   25 November 2015',6X,'Write mass input to and output from the system')";
constexpr std::string_view MSG_BANNER = "  QUARVENTIS V4.13omp ";
constexpr std::string_view MSG_FILE = ": massbalance.out";
constexpr std::string_view FMT_TIME =
    "(/,/,1X,'Mass (mol) balance for the whole system at time',ES12.5,' days:',/)";
constexpr std::string_view MSG_TOTAL_MOLES = "                       Total Moles    ";
constexpr std::string_view FMT_RULE =
    "(1X,'-----------------------------------------------------','-------------------------------------------"
    "--------------------')";
constexpr std::string_view FMT_HEADER =
    "(1X,' Component  Aq_Input Aq_Output Gas_Input Gas_Output','            Initial                      "
    "Current','                Dryout Residual',/,54X,'Aqueous    Solid     Gas     Aqueous    Solid      "
    "Gas    ','   Total   "
    "Max(mol/m3)',/"
    ",1X,'-----------------------------------------------------------','-------------------------------------"
    "--------------------------')";
constexpr std::string_view FMT_MOLES = "(2X,A10,12ES10.3)";
constexpr std::string_view MSG_BALANCES = "            Total Moles and Mass Balances     ";
constexpr std::string_view FMT_BALANCE_HEAD =
    "(14X,' Input+Initial  Output+Current',' Difference   RelDiff%   DSol/liq%  Tdry/Tvol(mol/m3)')";
constexpr std::string_view FMT_BALANCE = "(1X,A10,2X,ES12.4,4X,ES12.4,4ES13.4)";

constexpr i64 ITYPG_WATER = 1;
constexpr double MW_CO2 = 0.044;  ///< kg/mol, as the import converts the flow's CO2
constexpr double STEAM_ENTHALPY = 1.8e6;  ///< J/kg: water sources from here on inject steam

/// Grid block n takes part: below the volume of the fixed-state boundary blocks.
bool inside(i64 n) { return ELEMTAB.EVOL(n) < cofmt::BOUNDARY_VOLUME; }

/// amount times the coefficients of the reaction (slots 1..ncomp of row r) into acc.
template <class Icomp, class Stq>
void through(Arr1<double, MPRI>& acc, double amount, const Icomp& icomp, const Stq& stq, i64 r, i64 ncomp) {
  for (i64 s = 1; s <= ncomp; ++s) acc(icomp(r, s)) += amount * stq(r, s);
}

/// Litres of liquid that a water mass [kg] takes in block n (0 without liquid density).
double litres(double kg, i64 n) {
  const double d = FLOWCHEM.dliq_chem(n);
  return d > 0 ? kg / d : 0.0;
}

/// Water withdrawn by source s over the step [kg, positive]: rate sources of water and the
/// liquid share of deliverability wells, as the aqueous transport withdraws them.
double water_withdrawn(i64 s, double dt) {
  const GenTab& G = GENTAB;
  double rate = 0;
  if (G.ITYPG(s) == ITYPG_WATER && G.GX(s) < 0 && G.EX(s) < STEAM_ENTHALPY)
    rate = G.GX(s);
  else if (G.ITYPG(s) == DIMS.NK1 + 1 && G.GX(s) * G.FF(IPLIQ, s) < 0)
    rate = G.GX(s) * G.FF(IPLIQ, s);
  return -rate * dt;
}

/// The gases the gas transport moves in this run (the module's own CO2 gas and held gases
/// excepted), and whether it runs.
bool gas_transported(i64 g) {
  const i64 m = DIMS.IEOS;
  const bool own = m == 2 || m == 5 || (m >= 12 && m <= 16);
  return soluctl.IGASTR != 0 && chemsys.ngas != 0 && g >= (own ? 2 : 1) && chemsys.gas_skip(g) != 1;
}

/// Moles of transported gas g that a water withdrawal of source s takes from block n over
/// the step: the gas share of the mass withdrawn, at the block's partial pressure.
double gas_withdrawn(i64 s, i64 n, i64 g, double dt) {
  const GenTab& G = GENTAB;
  const FlowChem& F = FLOWCHEM;
  if (!(G.GX(s) < 0 && G.ITYPG(s) == ITYPG_WATER) || !(F.sg_chem(n) > soluctl.SLMINC)) return 0.0;
  const double rg = par_word(n, 1, IPGAS, PW_DEN) / 1000, rl = par_word(n, 1, IPLIQ, PW_DEN) / 1000;
  const double mass = F.sl_chem(n) * rl + F.sg_chem(n) * rg, rt = COUPLEWORK.rtgas(n);
  if (!(rg > 0 && mass > 0 && rt > 0)) return 0.0;
  const double x = F.sg_chem(n) * rg / mass;
  return -G.GX(s) * dt * x * BLOCKCHEM.pgas(n, g) / (rt * rg);
}

/// Moles of the flow's CO2 gas that sink s took from its block n over the step: its gas
/// share of the fluid withdrawn (the flow's phase shares) times the CO2 mass fraction of the
/// gas.
double co2_gas_withdrawn(i64 s, i64 n, double dt) {
  const GenTab& G = GENTAB;
  const i64 t = G.ITYPG(s), nk1 = DIMS.NK1;
  // rate sinks of a component, wells on deliverability and on wellbore-pressure tables
  if (!(G.GX(s) < 0) || !((t >= 1 && t <= DIMS.NK) || t == nk1 + 1 || t == nk1 + 2)) return 0.0;
  return -G.GX(s) * dt * G.FF(IPGAS, s) * par_word(n, 1, IPGAS, pw_mass(3)) / MW_CO2;
}

/// The CO2 of the flow: what the step's import moved into the blocks and what the flow's sinks
/// took as gas, which the import then took from the blocks, are the input of the CO2 gas;
/// the latter is its output.
void add_flow_co2(double dt) {
  MassAccount& a = MASSACCT;
  const RxTables& r = rxtables;
  const i64 g = chemsys.igas_co2;
  double moved = 0, out = 0;
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n)
    if (inside(n)) moved += FLOWCO2.moved(n);
  for (i64 s = 1; s <= DIMS.NOGN; ++s) {
    const i64 n = GENTAB.NEXG(s);
    if (n >= 1 && n <= FLOWCHEM.nel && inside(n)) out += co2_gas_withdrawn(s, n, dt);
  }
  through(a.gas_in, moved + out, r.icomp_gas, r.stq_gas, g, r.ncomp_gas(g));
  through(a.gas_out, out, r.icomp_gas, r.stq_gas, g, r.ncomp_gas(g));
}

/// The step's flow through the sinks and sources into the account. Without transport
/// (ITRSOLV 0) the sources carry no solute and no transported gas.
void add_flows(double dt, const Arr2<double, MNOGN, mgas>& gasinj) {
  MassAccount& a = MASSACCT;
  const GenTab& G = GENTAB;
  const BlockChem& b = BLOCKCHEM;
  const ChemSys& S = chemsys;
  const RxTables& r = rxtables;
  const bool kept = SINKTOTALS.fresh == 1;
  if (FLOWCO2.fresh == 1 && flow_sets_co2_gas()) add_flow_co2(dt);
  if (soluctl.ITRSOLV == 0) return;
  for (i64 s = 1; s <= DIMS.NOGN; ++s) {
    const i64 n = G.NEXG(s);
    if (n < 1 || n > FLOWCHEM.nel || !inside(n)) continue;
    const i64 w = chemzones.IZBW(n);
    if (G.ITYPG(s) == ITYPG_WATER && G.GX(s) > 0 && w > 0 && G.EX(s) < STEAM_ENTHALPY) {
      const double kg = G.GX(s) * dt;  // of water; the injection water's totals per kg of water
      for (i64 k = 1; k <= S.npri; ++k) a.aq_in(k) += COUPLEWORK.ub(w, k) * kg;
    }
    // The water leaves with the totals the transport withdrew, before the block's chemistry
    // changed them (the block's totals now when no transport ran this step).
    const double out = litres(water_withdrawn(s, dt), n);
    if (out > 0)
      for (i64 k = 1; k <= S.npri; ++k) a.aq_out(k) += (kept ? SINKTOTALS.ut(s, k) : b.ut(n, k)) * out;
    for (i64 g = 1; g <= S.ngas; ++g) {
      through(a.gas_in, gasinj(s, g), r.icomp_gas, r.stq_gas, g, r.ncomp_gas(g));
      if (gas_transported(g))
        through(a.gas_out, gas_withdrawn(s, n, g, dt), r.icomp_gas, r.stq_gas, g, r.ncomp_gas(g));
    }
  }
}

/// Sorbed amount per litre of medium of component k of block n by its Kd entry (the
/// retardation form or the distribution coefficient with the solid density).
double kd_sorbed(i64 n, i64 k) {
  const i64 e = chemsys.ikd_pri(k), z = chemzones.IZKD(n);
  if (e < 1 || z < 1) return 0.0;
  const double sden = chemzonetab.kdz_sden(z, e), kd = chemzonetab.kdz_kd(z, e), u = BLOCKCHEM.ut(n, k);
  if (sden == 0 && kd >= 1) return u * COUPLEWORK.wcont(n) * (kd - 1);
  if (sden > 0 && kd >= 0) return u * (1 - ELEMTAB.PHI(n)) * sden * kd;
  return 0.0;
}

void clear(Arr1<double, MPRI>& v) {
  for (i64 k = 1; k <= MPRI; ++k) v(k) = 0;
}

}  // namespace

void mass_holdings(Arr1<double, MPRI>& aq, Arr1<double, MPRI>& solid, Arr1<double, MPRI>& gas,
                   Arr1<double, MPRI>& dry) {
  const BlockChem& b = BLOCKCHEM;
  const ChemSys& S = chemsys;
  const RxTables& r = rxtables;
  const CoupleWork& W = COUPLEWORK;
  for (Arr1<double, MPRI>* v : {&aq, &solid, &gas, &dry}) clear(*v);
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    if (!inside(n)) continue;
    const double V = 1000.0 * ELEMTAB.EVOL(n), L = V * W.wcont(n);
    const double wm = FLOWCHEM.dliq_chem(n) * W.wfrac(n);  // kg of water per litre of liquid
    for (i64 k = 1; k <= S.npri; ++k) {
      aq(k) += b.ut(n, k) * L;
      solid(k) += kd_sorbed(n, k) * V;
      dry(k) += b.dryres(n, k) * V;
    }
    for (i64 m = 1; m <= S.nmin; ++m)
      through(solid, b.pre(n, m) * V, r.icomp_min, r.stq_min, m, r.ncomp_min(m));
    for (i64 g = 1; g <= S.ngas; ++g)
      through(gas, b.cgas(n, g) * V, r.icomp_gas, r.stq_gas, g, r.ncomp_gas(g));
    for (i64 a = 1; a <= S.nads; ++a)
      through(solid, b.cads(n, a) * wm * L, r.icomp_ads, r.stq_ads, a, r.ncomp_ads(a));
    for (i64 site = 1; site <= S.nxsite; ++site)
      for (i64 e = 1; e <= S.nexc; ++e) {
        const double x = b.xexc(n, site, e) * L;
        for (i64 k = 1; k <= S.npri; ++k) solid(k) += x * S.stq_exc(e, k);
      }
  }
}

void COMPUTE_MASS(i64& ncall, double& deltex, Arr2<double, MNOGN, mgas>& gasinj) {
  MassAccount& a = MASSACCT;
  // The account opens at the first call of the run, whatever number the caller gives it
  // (a first step repeated by the fully iterative scheme reaches here at a later call).
  if (ncall == 1 || a.opened == 0) {
    QV_VERSION(FMT_VERS_COMPUTE);
    for (Arr1<double, MPRI>* v : {&a.aq_in, &a.aq_out, &a.gas_in, &a.gas_out}) clear(*v);
    mass_holdings(a.init_aq, a.init_solid, a.init_gas, a.init_dry);
    a.opened = 1;
    SINKTOTALS.fresh = FLOWCO2.fresh = 0;
    return;
  }
  add_flows(deltex, gasinj);
  SINKTOTALS.fresh = FLOWCO2.fresh = 0;
}

void WRITE_MASS() {
  MassAccount& a = MASSACCT;
  const ChemSys& S = chemsys;
  const i64 u = UNIT_MBALANCE;
  if (++a.NWRITE == 1 || !fio::is_open(u)) {
    QV_VERSION(FMT_VERS_WRITE);
    fio::open(u, "mbalance.out", fio::Status::Replace);
    fio::write_list(u, {MSG_BANNER, MSG_FILE});
  }
  mass_holdings(a.cur_aq, a.cur_solid, a.cur_gas, a.cur_dry);
  clear(a.dry_max);
  clear(a.dry_vol);
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    if (!inside(n)) continue;
    for (i64 k = 1; k <= S.npri; ++k) {
      const double d = BLOCKCHEM.dryres(n, k);
      if (!(d > 0)) continue;
      a.dry_vol(k) += ELEMTAB.EVOL(n);
      if (1000.0 * d > a.dry_max(k)) a.dry_max(k) = 1000.0 * d;
    }
  }
  auto listed = [&S](i64 k) { return k != S.nw && k != S.nh && k != S.ne && S.trflag(k) < 1; };
  auto name = [&S](i64 k) { return S.name_pri(k).str().substr(0, 10); };
  fio::write(u, FMT_TIME, {FLOWCHEM.TIMETOT / cofmt::SECONDS_PER_DAY});
  fio::write_list(u, {MSG_TOTAL_MOLES});
  fio::write(u, FMT_RULE);
  fio::write(u, FMT_HEADER);
  for (i64 k = 1; k <= S.npri; ++k)
    if (listed(k))
      fio::write(u, FMT_MOLES,
                 {name(k), a.aq_in(k), a.aq_out(k), a.gas_in(k), a.gas_out(k), a.init_aq(k), a.init_solid(k),
                  a.init_gas(k), a.cur_aq(k), a.cur_solid(k), a.cur_gas(k), a.cur_dry(k), a.dry_max(k)});
  fio::write_list(u, {});
  fio::write_list(u, {MSG_BALANCES});
  fio::write(u, FMT_BALANCE_HEAD);
  fio::write(u, FMT_RULE);
  for (i64 k = 1; k <= S.npri; ++k) {
    if (!listed(k)) continue;
    const double in =
        a.gas_in(k) + a.aq_in(k) + a.init_gas(k) + a.init_aq(k) + a.init_solid(k) + a.init_dry(k);
    const double out =
        a.aq_out(k) + a.gas_out(k) + a.cur_gas(k) + a.cur_aq(k) + a.cur_solid(k) + a.cur_dry(k);
    const double diff = out - in;
    const double rel = in != 0 ? diff * 100.0 / in : 1.0;
    const double liquid = a.aq_in(k) - a.cur_aq(k) + a.init_aq(k);
    const double dsol = liquid != 0 ? ((a.cur_solid(k) - a.init_solid(k)) / liquid - 1) * 100.0 : 0.0;
    const double tdry = a.dry_vol(k) > 0 ? a.cur_dry(k) / a.dry_vol(k) : 0.0;
    fio::write(u, FMT_BALANCE, {name(k), in, out, diff, rel, dsol, tdry});
  }
  fio::write(u, FMT_RULE);
}
