/// The mineral, gas and surface-complex sections of the native database.
#include <cmath>

#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"
#include "thermodb/dbread.hpp"
#include "thermodb/dbsections.hpp"
#include "thermodb/formats.hpp"

using namespace dbread;

namespace {

/// The first component of a reaction that is not a primary species of the run.
const Name20& missing_component(const Reaction& rx) {
  // An ipri of 0 marks a name that read_reaction did not find among the primary species. Callers
  // use this only when all_primary is false, so the loop finds one; the return below it just
  // completes the function.
  for (i64 k = 0; k < rx.n; ++k)
    if (rx.ipri[k] == 0) return rx.comp[k];
  return rx.comp[0];
}

/// Copy a reaction into slot rows (row j of the icomp/stq tables of its class).
template <class I, class S>
void store_slots(i64 j, const Reaction& rx, I& icomp, S& stq) {
  // Table columns count from 1 and the reaction's arrays from 0, so component k - 1 goes to column
  // k.
  for (i64 k = 1; k <= rx.n; ++k) {
    stq(j, k) = rx.stq[k - 1];
    icomp(j, k) = rx.ipri[k - 1];
  }
}

// Rows have MLOGK columns but a fit has five coefficients, so columns from 6 on are set to zero.
template <class L>
void store_logk(i64 j, const double* coef, L& logk) {
  for (i64 k = 1; k <= MLOGK; ++k) logk(j, k) = k <= 5 ? coef[k - 1] : 0.0;
}

}  // namespace

// Reads entries up to the terminator and copies each one that the run names into every slot j of
// that name. Returns true if a selected mineral has zero molar volume; that case is logged but
// does not stop the run here.
bool db_minerals() {
  ChemSys& cs = chemsys;
  RxTables& t = rxtables;
  if (cs.nmin > mmin) {
    fio::write_list(UNIT_RUNLOG, {MSG_TOO_MANY_MIN});
    fio::write_list(UNIT_RUNLOG, {MSG_MAX_ALLOWED, mmin});
    fio::write_list(UNIT_CHEM_OUT, {MSG_TOO_MANY_MIN_CO});
    fio::write_list(UNIT_CHEM_OUT, {MSG_MAX_ALLOWED_CO, mmin});
    stop_run(EXIT_FAILED);
  }
  // One flag per slot, set once an entry has filled it. The array holds mmin flags, so the count
  // check above has to come first.
  bool found[mmin] = {};
  bool zero_volume = false;
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {MSG_MIN_HEAD1, MSG_MIN_HEAD2});
  Entry e;
  // Two head values are read, and dv with the coefficients. Entries with unknown components are
  // not passed over, so that a selected one can be reported below.
  while (next_entry(MSG_ERR_MIN, 2, true, false, e)) {
    const Reaction& rx = e.rx;
    const double mw = e.head[0], vm = e.head[1];
    double coef[5];
    double cp[4] = {}, kth[2] = {};
    // A negative volume announces extra records: one with four cp values, a second with two kth
    // values if m > 1, a third with three values if m > 2. The third is read and dropped, because
    // otherwise next_entry would take it for the next mineral.
    if (vm < 0) {
      Name20 dn{};
      i64 m = 0;
      read_span(MSG_ERR_MIN, {&dn, &m, fio::In::reals(cp, 4)});
      if (m > 1) read_span(MSG_ERR_MIN, {&dn, fio::In::reals(kth, 2)});
      double unused[3];
      if (m > 2) read_span(MSG_ERR_MIN, {&dn, fio::In::reals(unused, 3)});
    }
    bool fitted = false;
    for (i64 j = 1; j <= cs.nmin; ++j) {
      if (!(cs.name_min(j) == rx.name)) continue;
      // A slot already filled means that an earlier entry had this name. Two slots with the same
      // name are no conflict, since one entry fills both.
      if (found[j - 1]) stop_twice_in_database("mineral", rx.name);
      // A missing component stops the run only for a mineral the run selected; other entries with
      // unknown components go by silently.
      if (!rx.all_primary) {
        fio::write_list(UNIT_RUNLOG, {MSG_MINERAL, rx.name, MSG_COMPS_MISSING, missing_component(rx), MSG_STOP});
        fio::write_list(UNIT_CHEM_OUT, {MSG_MINERAL, rx.name, MSG_COMP_MISSING, missing_component(rx), MSG_STOP});
        stop_run(EXIT_FAILED);
      }
      // The coefficients are worked out at the first matching slot and reused for later ones, so
      // entries the run does not select are never fitted.
      if (!fitted) logk_coefficients(rx.name, e.grid, e.given, coef);
      fitted = true;
      t.ncomp_min(j) = rx.n;
      store_slots(j, rx, t.icomp_min, t.stq_min);
      store_logk(j, coef, t.logk_min);
      for (i64 k = 1; k <= MDV; ++k) t.dv_min(j, k) = e.dv[k - 1];
      for (i64 k = 1; k <= 4; ++k) chemprops.cp_min_coef(j, k) = cp[k - 1];
      for (i64 k = 1; k <= 2; ++k) chemprops.kth_min_coef(j, k) = kth[k - 1];
      chemprops.mw_min(j) = mw;
      // The sign only announced the extra records, so it is dropped here: -36.9 in the database is
      // stored as 0.0369.
      chemprops.vmol_min(j) = std::fabs(vm) * 0.001;
      fio::write(UNIT_RUNLOG, FMT_MIN_VOLUME, {rx.name, chemprops.vmol_min(j)});
      if (vm == 0.0) {
        fio::write_list(UNIT_RUNLOG, {MSG_ZERO_VMOL, rx.name, MSG_CHECK_DB});
        fio::write_list(UNIT_CHEM_OUT, {MSG_ZERO_VMOL, rx.name});
        zero_volume = true;
      }
      found[j - 1] = true;
    }
  }
  stop_if_not_found(found, cs.nmin, cs.name_min.data(), MSG_MINERAL_NF);
  return zero_volume;
}

// Works like db_minerals, but without extra records or a volume: the second head value goes to
// dm_gas unchanged.
void db_gases() {
  ChemSys& cs = chemsys;
  RxTables& t = rxtables;
  if (cs.ngas > mgas) {
    for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT}) {
      fio::write_list(u, {MSG_TOO_MANY_GAS});
      fio::write_list(u, {MSG_MAX_ALLOWED, mgas});
    }
    stop_run(EXIT_FAILED);
  }
  bool found[mgas] = {};
  Entry e;
  while (next_entry(MSG_ERR_GAS, 2, true, false, e)) {
    const Reaction& rx = e.rx;
    const double mw = e.head[0], dm = e.head[1];
    double coef[5];
    bool fitted = false;
    for (i64 j = 1; j <= cs.ngas; ++j) {
      if (!(cs.name_gas(j) == rx.name)) continue;
      if (found[j - 1]) stop_twice_in_database("gas", rx.name);
      if (!rx.all_primary) {
        for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT}) {
          fio::write_list(u, {MSG_GAS, rx.name});
          fio::write_list(u, {MSG_GAS_COMPS});
        }
        stop_run(EXIT_FAILED);
      }
      // One fit serves all slots of this name; coef is unset until the first match.
      if (!fitted) logk_coefficients(rx.name, e.grid, e.given, coef);
      fitted = true;
      t.ncomp_gas(j) = rx.n;
      store_slots(j, rx, t.icomp_gas, t.stq_gas);
      store_logk(j, coef, t.logk_gas);
      for (i64 k = 1; k <= MDV; ++k) t.dv_gas(j, k) = e.dv[k - 1];
      chemprops.mw_gas(j) = mw;
      chemprops.dm_gas(j) = dm;
      found[j - 1] = true;
    }
  }
  stop_if_not_found(found, cs.ngas, cs.name_gas.data(), MSG_GAS_NF);
}

void stop_twice_in_database(std::string_view kind, const Name20& name) {
  const std::string db = soluctl.dbname(1).trimmed();
  for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT}) fio::write(u, FMT_DB_TWICE, {db, kind, name});
  stop_run(EXIT_FAILED);
}

// Call this after the whole section is read, as entries may come in any order. Only the first
// missing name is reported before the run stops.
void stop_if_not_found(const bool* found, i64 n, const Name20* names, std::string_view head) {
  for (i64 j = 0; j < n; ++j) {
    if (found[j]) continue;
    for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT}) {
      fio::write_list(u, {head, names[j]});
      fio::write_list(u, {MSG_NOT_FOUND});
    }
    stop_run(EXIT_FAILED);
  }
}

void db_surface_complexes() {
  ChemSys& cs = chemsys;
  RxTables& t = rxtables;
  // With npads positive and no complex named, every complex that the primary species can form is
  // taken. This is decided before the loop because nads grows inside it.
  const bool automatic = cs.npads > 0 && cs.nads == 0;
  bool found[mads] = {};
  static Name20 candidates[MCAND];
  i64 ncand = 0;
  Entry e;
  while (next_entry(MSG_ERR_ADS, 1, false, false, e)) {
    const Reaction& rx = e.rx;
    const double charge = e.head[0];
    double coef[5];
    // Unlike minerals, a named complex with an unknown component is skipped here and then reported
    // as not found after the loop.
    if (!rx.all_primary) continue;
    // This list only feeds the log. Names beyond MCAND are left out of it, but their entries are
    // still processed.
    if (ncand < MCAND) candidates[ncand++] = rx.name;
    // Charge brought in by the components with index up to npaq: 1 of charge +2 and -2 of charge
    // +1 give 2 - 2 = 0. Components with a higher index add nothing.
    double zaq = 0.0;
    for (i64 k = 0; k < rx.n; ++k)
      if (rx.ipri[k] <= cs.npaq) zaq += rx.stq[k] * chemprops.z_aq(rx.ipri[k]);
    // Captures by reference, so coef must be filled by logk_coefficients before each call.
    auto store = [&](i64 j) {
      t.ncomp_ads(j) = rx.n;
      store_slots(j, rx, t.icomp_ads, t.stq_ads);
      store_logk(j, coef, t.logk_ads);
      chemprops.zaq_ads(j) = zaq;
      chemprops.z_ads(j) = charge;
      found[j - 1] = true;
    };
    if (automatic) {
      // Here the slots hold only names taken from earlier entries, so any match is a repeated
      // entry.
      for (i64 j = 1; j <= cs.nads; ++j)
        if (cs.name_ads(j) == rx.name) stop_twice_in_database("surface complex", rx.name);
      // Checked before nads is raised, so the new slot stays within found, which has mads flags.
      if (cs.nads + 1 > mads) {
        fio::write_list(UNIT_RUNLOG, {MSG_TOO_MANY_ADS1, MSG_TOO_MANY_ADS2});
        fio::write_list(UNIT_RUNLOG, {MSG_MAX_ALLOWED, mads});
        fio::write_list(UNIT_CHEM_OUT, {MSG_TOO_MANY_ADS1_CO, MSG_TOO_MANY_ADS2_CO});
        fio::write_list(UNIT_CHEM_OUT, {MSG_MAX_ALLOWED_ADS_CO, mads});
        stop_run(EXIT_FAILED);
      }
      logk_coefficients(rx.name, e.grid, e.given, coef);
      ++cs.nads;
      cs.name_ads(cs.nads) = rx.name;
      store(cs.nads);
      continue;
    }
    bool fitted = false;
    for (i64 j = 1; j <= cs.nads; ++j) {
      if (!(cs.name_ads(j) == rx.name)) continue;
      if (found[j - 1]) stop_twice_in_database("surface complex", rx.name);
      if (!fitted) logk_coefficients(rx.name, e.grid, e.given, coef);
      fitted = true;
      store(j);
    }
  }
  // Slots added automatically were flagged when stored, so only complexes named by the run can
  // fail here.
  for (i64 j = 1; j <= cs.nads; ++j) {
    if (found[j - 1]) continue;
    for (i64 u : {UNIT_RUNLOG, UNIT_CHEM_OUT}) {
      fio::write_list(u, {MSG_ADS_NF, cs.name_ads(j)});
      fio::write_list(u, {MSG_NOT_FOUND});
    }
    stop_run(EXIT_FAILED);
  }
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {MSG_LIST_ADS});
  for (i64 k = 0; k < ncand; ++k) fio::write(UNIT_RUNLOG, FMT_LIST_NAME, {candidates[k]});
  if (!automatic) {
    fio::write_list(UNIT_RUNLOG, {});
    fio::write_list(UNIT_RUNLOG, {MSG_SEL_ADS});
    for (i64 j = 1; j <= cs.nads; ++j) fio::write(UNIT_RUNLOG, FMT_LIST_NAME, {cs.name_ads(j)});
    fio::write_list(UNIT_RUNLOG, {MSG_LIST_END});
    fio::write_list(UNIT_RUNLOG, {});
  }
}
