/// The initial and injection waters of chemical.inp (block 10): each water is read, its
/// constraints set up, speciated by nrinit at its temperature and pressure, dumped to
/// chdump.out, and then kept as an injection water or copied into its grid blocks.
#include <climits>
#include <cmath>

#include "chemin/chemin.hpp"
#include "chemin/chemincalls.hpp"
#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "chemin/init_formats.hpp"
#include "chemin/zone_checks.hpp"
#include "chemistry/assign_high_pt.hpp"
#include "chemistry/eleccond.hpp"
#include "chemistry/kernel.hpp"
#include "chemistry/pitzer.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "common/rxtables.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/watercons.hpp"
#include "props/props.hpp"
#include "thermodb/thermodb.hpp"

using namespace initfmt;
using chemrec::Zone;

namespace {

/// One water: its input, constraints and the results of its speciation (work storage of init).
struct Water {
  i64 pos = 0, number = 0;
  double T = 25.0, TK = 298.15, P = 1.0, Psat = 0.0, dliq = 0.0;
  FStr<5> rock{};
  KIcon icon;
  KPri guess, ctot, cp, U2;
  KPriPri dtdc;
  KGam gamp, lgamp;
  KAqx gams, lgams, cs, logk_aqx_t, hrx_aqx;
  KAq caq;
  KMin si_min, si_prev, qk_kin, qk_prev, logk_mineq_t, logk_minkin_t, sswin_t, sswink_t, hrx_mineq,
      hrx_minkin;
  KMin zero_min;
  KGas fugc, CG, si_gas, logk_gas_t, hrx_gas, zero_gas;
  KAds logk_ads_t, cd;
  KSurf area_ads, sres, ypot;
  KPri zero_pri;
  KSurfIdx isa;
  KAdsIdx ksa;
  double agamma = 0, bgamma = 0, binacl = 0, bil = 0, ionstr = 0, Xh2o = 1, pH = 0;
  i64 iterch = 0, converged = 0;
};
Water W;

/// A fault of a composition record: the message to both listings, the console line, stop.
[[noreturn]] void composition_stop(std::initializer_list<fio::Out> items) {
  chemrec::both_list(items);
  chemrec::console_error();
  stop_run(EXIT_FAILED);
}

/// The head record: number, temperature and pressure (both optional), and for an initial
/// water with a negative number the rock name.
void read_head(bool initial) {
  chemrec::Rec rec;
  chemrec::zone_start(Zone::Water, W.pos, rec);
  i64 num = INT64_MIN;
  W.T = 25.0;
  W.P = 1.0;
  W.rock.set("");
  if (fio::read_list_text(std::string_view(rec.c, 200), {&num, &W.T, &W.P}) == fio::IO_ERR ||
      num == INT64_MIN)
    chemrec::zone_read_error(Zone::Water, W.pos);
  if (initial && num < 0) chemrec::zone_read(Zone::Water, num, rec, {&num, &W.T, &W.P, &W.rock});
  W.number = num;
  // The water's saturation pressure and density need liquid water within the property range.
  if (!(W.T >= T_WATER_MIN && W.T <= T_WATER_MAX)) {
    chemrec::both_fmt(FMT_WATER_T_RANGE, {W.pos, num, W.T, T_WATER_MIN, T_WATER_MAX});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
  if (!initial)
    fio::write(UNIT_CHEM_OUT, FMT_INJECTION_WATER, {num});
  else if (num < 0)
    fio::write(UNIT_CHEM_OUT, FMT_INITIAL_WATER_ROCK, {num, W.rock});
  else
    fio::write(UNIT_CHEM_OUT, FMT_INITIAL_WATER, {num});
}

/// Pressure: 1 bar for none, at least the saturation pressure (up to 221 bar); the liquid
/// density. The property calls leave the flow's failure flag as they found it.
void set_pressure() {
  const i64 flag = STEPSTATE.IERFLG;
  if (W.P <= 0.0) W.P = 1.0;
  double ps = 0.0;
  SAT(W.T, ps);
  W.Psat = ps / 1.0e5;
  if (W.P < W.Psat && W.Psat <= 221.0) W.P = W.Psat;
  double u = 0.0;
  W.dliq = 0.0;
  COWAT(W.T, W.P * 1.0e5, W.dliq, u);
  STEPSTATE.IERFLG = flag;
  fio::write(UNIT_CHEM_OUT, FMT_WATER_TP, {W.T, W.P});
  fio::write(UNIT_CHEM_OUT, FMT_WATER_HEAD);
}

/// Whether the reaction (slots of row r) has primary species i among its components.
template <class Icomp>
bool contains(const Icomp& icomp, i64 r, i64 ncomp, i64 i) {
  for (i64 k = 1; k <= ncomp; ++k)
    if (icomp(r, k) == i) return true;
  return false;
}

/// The phase (mineral or gas) named fix among count phases, 0 when none; one whose reaction
/// lacks species i stops the run.
template <class Names, class Icomp, class Ncomp>
i64 fixing_phase(const Names& names, i64 count, const Icomp& icomp, const Ncomp& ncomp, i64 i,
                 const Name20& name, const Name20& fix) {
  for (i64 r = 1; r <= count; ++r) {
    if (!(names(r) == fix)) continue;
    if (!contains(icomp, r, ncomp(r), i))
      composition_stop({MSG_WATER_COMPOSITION, name, MSG_FIXED_BY, fix, MSG_FIX_LACKS, name});
    return r;
  }
  return 0;
}

/// icon 2: the mineral, else the gas, that fixes species i.
void set_fixing(i64 i, const Name20& name, const Name20& fix, double logqk) {
  const ChemSys& s = chemsys;
  const RxTables& t = rxtables;
  WaterCons& wc = watercons;
  wc.imin_fix(i) = fixing_phase(s.name_min, s.nmin, t.icomp_min, t.ncomp_min, i, name, fix);
  if (wc.imin_fix(i) == 0)
    wc.igas_fix(i) = fixing_phase(s.name_gas, s.ngas, t.icomp_gas, t.ncomp_gas, i, name, fix);
  if (wc.imin_fix(i) == 0 && wc.igas_fix(i) == 0)
    composition_stop({MSG_WATER_COMPOSITION, name, MSG_ICON2, MSG_NO_FIX});
  wc.logqk_fix(i) = logqk;
}

/// The composition records up to the terminator, each at its primary index; the count and
/// the totals referred to the given water total.
void read_composition() {
  const ChemSys& s = chemsys;
  const ChemProps& p = chemprops;
  WaterCons& wc = watercons;
  const i64 npri = s.npri;
  bool given[MPRI] = {};
  for (i64 i = 1; i <= npri; ++i) {
    W.icon(i) = 0;
    W.guess(i) = W.ctot(i) = 0.0;
    wc.imin_fix(i) = wc.igas_fix(i) = 0;
    wc.logqk_fix(i) = 0.0;
  }
  i64 count = 0;
  bool complete = true;
  chemrec::Rec rec;
  chemrec::zone_start(Zone::Water, W.number, rec);
  while (!chemrec::is_terminator(rec)) {
    Name20 name{}, fix{};
    i64 icon = 0;
    double guess = 0.0, ctot = 0.0, logqk = 0.0;
    chemrec::zone_read(Zone::Water, W.number, rec, {&name, &icon, &guess, &ctot, &fix, &logqk});
    normname20(name);
    if (!fix.blank()) normname20(fix);
    fio::write(UNIT_CHEM_OUT, FMT_WATER_ECHO, {std::string_view(name.c, 15), icon, guess, ctot, fix, logqk});
    i64 i = 0;
    for (i64 k = 1; k <= npri && i == 0; ++k)
      if (s.name_pri(k) == name) i = k;
    if (i == 0) composition_stop({MSG_WATER_COMPOSITION, name, MSG_NOT_PRIMARY});
    if (icon < 0 || icon > 5) composition_stop({MSG_WATER_COMPOSITION, name, MSG_BAD_ICON, icon});
    if (icon == 0) {
      if (name == "h+") {
        for (double ph : {guess, ctot})
          if (!(ph >= PH_MIN && ph <= PH_MAX)) composition_stop({MSG_WATER_COMPOSITION, name, MSG_BAD_PH, ph});
        guess = std::pow(10.0, -guess), ctot = std::pow(10.0, -ctot), icon = 3;
      } else {
        if (p.mw_aq(i) <= 0.0) composition_stop({MSG_WATER_COMPOSITION, name, MSG_NO_MW});
        guess *= 0.001 / p.mw_aq(i), ctot *= 0.001 / p.mw_aq(i), icon = 1;
      }
    }
    if ((icon == 1 || icon == 5) && !(ctot >= 0.0))
      composition_stop({MSG_WATER_COMPOSITION, name, MSG_NEGATIVE_TOTAL, ctot});
    if (icon == 3 && !(ctot > 0.0)) composition_stop({MSG_WATER_COMPOSITION, name, MSG_BAD_ACTIVITY, ctot});
    if (icon == 2) set_fixing(i, name, fix, logqk);
    if (i <= s.npaq && i != s.nw && !(guess > 0.0))
      composition_stop({MSG_WATER_COMPOSITION, name, MSG_BAD_GUESS, guess});
    complete = complete && !given[i - 1];
    given[i - 1] = true;
    W.icon(i) = icon, W.guess(i) = guess, W.ctot(i) = ctot;
    ++count;
    chemrec::zone_record(Zone::Water, W.number, rec);
  }
  for (i64 i = 1; i <= npri; ++i) complete = complete && given[i - 1];
  if (count != npri || !complete) {
    chemrec::console_error();
    chemrec::both_list({MSG_NPRI_ZONE, W.pos});
    stop_run(EXIT_FAILED);
  }
  // Totals given per amount of water: referred to the total given for h2o.
  const i64 nw = s.nw;
  const double wtot = W.ctot(nw);
  for (i64 i = 1; i <= npri; ++i) {
    if (W.icon(i) != 1 || i == nw) continue;
    if (wtot == 0.0) composition_stop({MSG_WATER_COMPOSITION, s.name_pri(i), MSG_WATER_TOTAL_ZERO});
    W.ctot(i) /= wtot;
  }
  W.ctot(nw) = H2O_MOL_PER_KG;
}

/// The speciation of the water (nrinit at its temperature and pressure) and its dump.
void speciate() {
  const ChemSys& s = chemsys;
  const i64 npri = s.npri;
  for (i64 i = 1; i <= npri; ++i) W.cp(i) = W.guess(i), W.U2(i) = 0.0, W.zero_pri(i) = 0.0;
  W.cp(s.nw) = 1.0;
  for (i64 j = 1; j <= s.naqx; ++j) W.cs(j) = 0.0;
  for (i64 g = 1; g <= s.ngas; ++g) W.fugc(g) = 1.0, W.zero_gas(g) = 0.0;
  for (i64 m = 1; m <= s.nmin; ++m) W.zero_min(m) = W.si_min(m) = W.qk_kin(m) = 0.0;
  W.TK = W.T + 273.15;
  if (s.ngas > 0) fugacomp(0, W.TK, W.P, W.fugc, BLOCKCHEM.fugc_blk, ELEMTAB.FUGCO2);
  // log K from the pressure-temperature grid database, or from the temperature fits
  if (OPTIONS.MOPR(17) == 1)
    assign_high_PT(W.T, W.TK, W.P, W.agamma, W.bgamma, W.binacl, W.bil, W.logk_aqx_t, W.logk_mineq_t,
                   W.logk_gas_t, W.logk_minkin_t, W.sswin_t, W.sswink_t);
  else
    assign(W.T, W.TK, W.P, W.Psat, W.agamma, W.bgamma, W.binacl, W.bil, W.logk_aqx_t, W.logk_mineq_t,
           W.logk_gas_t, W.logk_ads_t, W.logk_minkin_t, W.sswin_t, W.sswink_t, W.hrx_aqx, W.hrx_mineq,
           W.hrx_minkin, W.hrx_gas);
  const i64 mode = 0, nsa = 0;
  nrinit(mode, W.iterch, W.converged, W.TK, W.agamma, W.bgamma, W.binacl, W.bil, W.ionstr, W.si_min, W.qk_kin,
         W.si_prev, W.qk_prev, W.si_gas, W.gamp, W.gams, W.fugc, W.cs, W.caq, W.CG, W.U2, W.dtdc,
         W.logk_aqx_t, W.logk_mineq_t, W.logk_gas_t, W.logk_ads_t, W.logk_minkin_t, W.area_ads, W.cd, W.sres,
         W.ypot, W.ctot, W.cp, W.Xh2o, W.pH, nsa, W.isa, W.ksa, W.icon, W.lgamp, W.lgams);
  for (i64 i = 1; i <= npri; ++i)
    if (W.icon(i) != 1 && W.icon(i) != 5) W.ctot(i) = W.U2(i);
  chemsys.iwat_pos = W.pos;
  chemsys.iwat_num = W.number;
  const i64 block = 0;
  const double time = 0.0;
  connected_chdump()(W.iterch, block, time, W.T, W.si_min.data(), W.qk_kin.data(), W.zero_min.data(),
                     W.CG.data(), W.si_gas.data(), W.zero_pri.data(), W.gamp.data(), W.gams.data(),
                     W.fugc.data(), W.cs.data(), W.U2.data(), W.zero_gas.data(), W.zero_min.data(),
                     W.ctot.data(), W.cd.data(), W.ypot.data(), W.cp.data(), W.P, W.Xh2o, nsa,
                     W.logk_aqx_t.data(), W.logk_mineq_t.data(), W.logk_gas_t.data(), W.logk_ads_t.data(),
                     W.logk_minkin_t.data());
  if (W.converged == 0) {
    chemrec::console_error();
    chemrec::both_fmt(FMT_WATER_NONCONV);
    stop_run(EXIT_FAILED);
  }
  // The solver caps the ionic strength at stimax: the check takes the uncapped one.
  if (true_ionic_strength(W.caq) > soluctl.stimax) {
    fio::write_list(UNIT_RUNLOG, {MSG_STIMAX});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
}

/// Initial water at position iw: the chemical state of every grid block it fills.
void fill_blocks(i64 iw) {
  const ChemSys& s = chemsys;
  BlockChem& b = BLOCKCHEM;
  ChemZones& z = chemzones;
  const i64 npri = s.npri, npaq = s.npaq;
  i64 current = W.number;
  const bool by_rock = !W.rock.blank();
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) {
    if (z.IZIW(n) != current) {
      if (!by_rock || !(ROCKTAB.MAT(ELEMTAB.EMAT(n)) == W.rock)) continue;
      current = iw;
      z.IZIW(n) = iw;
    }
    double rho = 0.0, sw = 0.0;
    block_liquid(n, rho, sw);
    for (i64 i = npaq + 1; i <= npri; ++i) b.c(n, i) = W.guess(i);
    for (i64 i = 1; i <= npaq; ++i) {
      b.c(n, i) = i == s.nw ? H2O_MOL_PER_KG : W.cp(i);
      b.ut(n, i) = b.utold(n, i) = W.U2(i) * (rho / 1000.0) * sw;
      b.ctot(n, i) = W.U2(i) / W.Xh2o;
      b.icon_blk(n, i) = W.icon(i);
      if (W.icon(i) == 5) b.cfix_blk(n, i) = W.ctot(i);
    }
    for (i64 g = 1; g <= s.ngas; ++g) b.pgas(n, g) = W.CG(g);
    for (i64 j = 1; j <= s.naqx; ++j) b.c(n, npri + j) = W.cs(j);
    for (i64 i = 1; i <= npaq; ++i) b.cprev(n, i) = b.c(n, i);
    for (i64 j = 1; j <= s.naqx; ++j) b.cprev(n, npri + j) = b.c(n, npri + j);
    b.pH(n) = W.pH;
    b.twat_blk(n) = W.T;
    b.ionstr(n) = W.ionstr;
    b.aw(n) = W.gamp(s.nw);
    for (i64 m = 1; m <= s.nmequ; ++m) b.si_blk(n, m) = W.si_min(m);
    for (i64 k = 1; k <= s.nmkin; ++k) b.si_blk(n, s.nmequ + k) = std::log10(W.qk_kin(k));
    eleccond(n, ELEMTAB.TREF(n));
  }
}

}  // namespace

void block_liquid(i64 n, double& rho, double& s) {
  rho = par_word(n, 1, IPLIQ, PW_DEN);
  if (rho > 2000.0 || rho == 0.0) rho = 1000.0;
  s = 1.0;
  if (DIMS.NK == 3) s -= par_word(n, 1, IPLIQ, pw_mass(3));
  if (FLOWCHEM.sl_chem(n) > 0.0) s -= par_word(n, 1, IPLIQ, pw_mass(2));
}

void read_water_block(i64& itch_max, i64& itch_last, i64& avitch, Arr1<i64, MPRI>& icon_w) {
  ChemSys& s = chemsys;
  fio::write(UNIT_CHEM_OUT, FMT_ZONE_RULE);
  fio::write_list(UNIT_CHEM_OUT, {MSG_WATERS});
  s.niwat = s.nbwat = 0;
  itch_max = avitch = 0;
  for (i64 i = 1; i <= MPRI; ++i) icon_w(i) = 0;
  chemrec::Rec rec;
  chemrec::zone_start(Zone::Water, 0, rec);
  if (!chemrec::is_terminator(rec)) {
    i64 niwat = 0, nbwat = 0;
    chemrec::zone_read(Zone::Water, 0, rec, {&niwat, &nbwat});
    if (nbwat > MBOUND) chemrec::capacity_stop(FMT_MBOUND, {nbwat});
    if (niwat < 0 || nbwat < 0) chemrec::capacity_stop(FMT_NEGATIVE_WATERS, {niwat, nbwat});
    s.niwat = niwat, s.nbwat = nbwat;
  }
  const i64 nwat = s.niwat + s.nbwat;
  zonecheck::clear_taken();
  if (nwat > 0 && s.nw == 0) chemrec::capacity_stop(FMT_NO_WATER_SPECIES, {});
  for (i64 pos = 1; pos <= nwat; ++pos) {
    W.pos = pos;
    const bool initial = pos <= s.niwat;
    read_head(initial);
    set_pressure();
    read_composition();
    for (i64 i = 1; i <= s.npri; ++i) icon_w(i) = W.icon(i);
    speciate();
    itch_max = std::max(itch_max, W.iterch);
    itch_last = itch_max;
    avitch += W.iterch;
    if (initial) {
      fill_blocks(pos);
      zonecheck::take_numbered(chemzones.IZIW, W.number, W.rock.blank() ? W.number : pos);
    } else {
      for (i64 i = 1; i <= s.npri; ++i) chemzones.ctot_inj(pos - s.niwat, i) = W.ctot(i);
    }
  }
  fio::write(UNIT_CHEM_OUT, FMT_N_INITIAL, {s.niwat});
  fio::write(UNIT_CHEM_OUT, FMT_N_INJECTION, {s.nbwat});
  // The initial waters the blocks name and the injection waters the zone table names exist.
  const ChemZones& cz = chemzones;
  zonecheck::require_taken("IZIW", "initial water", cz.IZIW, s.niwat);
  zonecheck::require_within("IZBW", "injection waters", cz.IZBW, s.nbwat);
  zonecheck::require_within("IZBOUT", "injection waters", cz.IZBOUT, s.nbwat);
  if (nwat > 0) avitch /= nwat;
  s.iwat_pos = 0;
  s.nmin = s.nmin_save;
  s.ngas = s.ngas_save;
}
