/// The aqueous sections of the native database: primary and secondary species.
#include <cmath>
#include <vector>

#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/params.hpp"
#include "common/rxtables.hpp"
#include "common/stop.hpp"
#include "thermodb/dbread.hpp"
#include "thermodb/dbsections.hpp"
#include "thermodb/formats.hpp"
#include "thermodb/thermodb.hpp"

using namespace dbread;

namespace {

// These literals are in the form normname20 produces, so names must be normalised before they are
// compared here; "CO2(aq)" as typed in a file would not match.
constexpr const char* AQGAS_NAMES[] = {"co2(aq)", "ch4(aq)", "h2(aq)", "h2s(aq)", "o2(aq)", "so2(aq)"};

/// Candidate names kept for the listing (room for MCAND; later candidates are not listed).
struct Candidates {
  Name20 name[MCAND];
  i64 n = 0;
  void add(const Name20& s) {
    if (n < MCAND) name[n++] = s;
  }
};
// Shared by db_secondary_species, which resets the count at its start and fills the list, and
// end_of_secondary, which receives it for the listing.
Candidates AQ_CANDIDATES;

/// Store the reaction and its log K as secondary species s.
void store_secondary(i64 s, const Reaction& rx, double mw, double a0, double z, const double* coef,
                     const double* dv) {
  RxTables& t = rxtables;
  // Secondary species follow the primary ones in the aqueous tables: with npri = 10, secondary
  // species 3 is aqueous species 13. end_of_secondary builds name_aq with the same numbering.
  set_aqueous_species(chemsys.npri + s, a0, z, mw);
  add_dissolved_gas(chemsys.npri + s, rx.name);
  t.ncomp_aqx(s) = rx.n;
  // The fit delivers five coefficients; the remaining columns are zeroed so that they hold no
  // undefined or earlier value.
  for (i64 k = 1; k <= MLOGK; ++k) t.logk_aqx(s, k) = k <= 5 ? coef[k - 1] : 0.0;
  for (i64 k = 1; k <= MDV; ++k) t.dv_aqx(s, k) = dv[k - 1];
  for (i64 k = 1; k <= rx.n; ++k) {
    t.stq_aqx(s, k) = rx.stq[k - 1];
    // Both callers' entries have passed the all_primary test, so no index stored here is 0.
    t.icomp_aqx(s, k) = rx.ipri[k - 1];
  }
}

}  // namespace

void add_dissolved_gas(i64 i, const Name20& name) {
  bool gas = false;
  for (const char* g : AQGAS_NAMES) gas = gas || name == g;
  if (!gas) return;
  ChemProps& p = chemprops;
  for (i64 k = 1; k <= p.naqgas; ++k)
    if (p.iaqgas(k) == i) return;  // a repeated record of the same species
  // The capacity test follows the search for a repeat, so a species already in a full list does
  // not stop the run.
  if (p.naqgas >= MAQGAS) {
    fio::write_list(UNIT_RUNLOG, {MSG_TOO_MANY_AQGAS, MAQGAS});
    stop_run(EXIT_FAILED);
  }
  p.iaqgas(++p.naqgas) = i;
}

void set_aqueous_species(i64 i, double a0, double z, double mw) {
  ChemProps& p = chemprops;
  double az = std::fabs(z);
  double g = z >= 0 ? 1.81 : 1.91;
  p.a0_aq(i) = a0;
  p.z_aq(i) = z;
  p.mw_aq(i) = std::fabs(mw - 999.999) < 1e-9 ? 0.0 : mw;
  p.zz_aq(i) = z * z;
  p.absz_aq(i) = az;
  p.zfac_aq(i) = (az - 1.0) * 0.19;
  // An ion size of zero would divide by zero, so omega is set to 0. With a0 = 4 and z = 2 the
  // value is 166027 * 4 / 4 = 166027.
  p.omega_aq(i) = a0 == 0.0 ? 0.0 : 166027.0 * z * z / a0;
  // With a0 = 4 a charge of +1 gives 2 * (4 + 1.81) / 2 = 5.81 and -1 gives 5.91. For a neutral
  // species g drops out and the result is 2 * a0.
  p.re_aq(i) = 2.0 * (a0 + g * az) / (az + 1.0);
  p.re3_aq(i) = p.re_aq(i) * p.re_aq(i) * p.re_aq(i);
}

void db_primary_species() {
  ChemSys& cs = chemsys;
  bool found[MPRI] = {};
  const bool diffusion = OPTIONS.MOPR(18) == 1 || OPTIONS.MOPR(25) > 0;
  // The gas list is emptied here because this section is read first; db_secondary_species appends
  // to it.
  chemprops.naqgas = 0;
  for (;;) {
    need_line(MSG_ERR_PRI);
    if (is_terminator()) break;
    Name20 name{};
    double a0 = 0, z = 0, mw = 0, d0 = 0, ea = 0;
    // The two diffusion columns must be present in each record when the option asks for them.
    // Otherwise they are not read, and d0 and ea are stored as 0.
    if (diffusion)
      read_line(MSG_ERR_PRI, {&name, &a0, &z, &mw, &d0, &ea});
    else
      read_line(MSG_ERR_PRI, {&name, &a0, &z, &mw});
    // Set before normalising, so that a later read error shows the name as the file spells it.
    LASTNAME = name;
    normname20(name);
    for (i64 i = 1; i <= cs.npri; ++i) {
      if (!(cs.name_pri(i) == name)) continue;
      // The test sits behind the name match, so a repeated entry of a species outside the run is
      // passed over.
      if (found[i - 1]) stop_twice_in_database("primary species", name);
      set_aqueous_species(i, a0, z, mw);
      chemprops.diff_d0(i) = d0;
      chemprops.diff_ea(i) = ea;
      found[i - 1] = true;
      add_dissolved_gas(i, name);
      break;
    }
  }
  stop_if_primary_missing(found);
}

void stop_if_primary_missing(const bool* found) {
  const ChemSys& cs = chemsys;
  bool missing = false;
  for (i64 i = 1; i <= cs.npri; ++i) {
    if (found[i - 1]) continue;
    fio::write_list(UNIT_RUNLOG, {MSG_PRI_MISSING1, cs.name_pri(i), MSG_PRI_MISSING2});
    missing = true;
  }
  if (missing) {
    fio::write_list(UNIT_RUNLOG, {MSG_ABORTED});
    stop_run(EXIT_FAILED);
  }
}

void db_secondary_species() {
  ChemSys& cs = chemsys;
  const bool listed = cs.iaqx_listed == 1;
  bool found[MAQX] = {};
  i64 next = 1;  // next free slot of the automatic selection
  AQ_CANDIDATES.n = 0;
  Entry e;
  while (next_entry(MSG_ERR_AQX, 3, true, true, e)) {
    const Reaction& rx = e.rx;
    // The entry's records b and c were passed over unread, so its grid and coefficients must not
    // be used.
    if (!rx.all_primary) continue;
    // The head order here is mw, a0, z, unlike the a0, z, mw of the primary section.
    const double mw = e.head[0], a0 = e.head[1], z = e.head[2];
    AQ_CANDIDATES.add(rx.name);
    if (!listed && next > MAQX) {
      fio::write_list(UNIT_RUNLOG, {MSG_TOO_MANY_AQX});
      fio::write_list(UNIT_RUNLOG, {MSG_MAX_ALLOWED, MAQX});
      fio::write_list(UNIT_CHEM_OUT, {MSG_TOO_MANY_AQX_CO});
      fio::write_list(UNIT_CHEM_OUT, {MSG_MAX_ALLOWED_CO, MAQX});
      stop_run(EXIT_FAILED);
    }
    double coef[5];
    // The fit comes before the search for the name, so with a listed selection its messages can
    // also concern candidates that are not selected.
    logk_coefficients(rx.name, e.grid, e.given, coef);
    if (!listed) {
      if (name_among(rx.name, cs.name_aqx, next - 1)) stop_twice_in_database("aqueous complex", rx.name);
      cs.name_aqx(next) = rx.name;
      store_secondary(next, rx, mw, a0, z, coef, e.dv);
      ++next;
      continue;
    }
    for (i64 j = 1; j <= cs.naqx; ++j) {
      if (!(cs.name_aqx(j) == rx.name)) continue;
      if (found[j - 1]) stop_twice_in_database("aqueous complex", rx.name);
      found[j - 1] = true;
      store_secondary(j, rx, mw, a0, z, coef, e.dv);
      break;
    }
  }
  end_of_secondary(listed, found, next - 1, AQ_CANDIDATES.name, AQ_CANDIDATES.n);
}

bool name_among(const Name20& name, const Arr1<Name20, MAQX>& names, i64 n) {
  for (i64 j = 1; j <= n; ++j)
    if (names(j) == name) return true;
  return false;
}

void end_of_secondary(bool listed, const bool* found, i64 accepted, const Name20* cand, i64 ncand) {
  ChemSys& cs = chemsys;
  if (!listed) {
    cs.naqx = accepted;
  } else {
    for (i64 j = 1; j <= cs.naqx; ++j) {
      // The first missing species stops the run, whereas missing primary species are all reported
      // first.
      if (found[j - 1]) continue;
      fio::write_list(UNIT_RUNLOG, {});
      fio::write_list(UNIT_RUNLOG, {MSG_AQX_MISSING1, cs.name_aqx(j), MSG_AQX_MISSING2});
      stop_run(EXIT_FAILED);
    }
  }
  // This has to wait until naqx is final, since the automatic selection sets it just above.
  for (i64 i = 1; i <= cs.npri; ++i) cs.name_aq(i) = cs.name_pri(i);
  for (i64 j = 1; j <= cs.naqx; ++j) cs.name_aq(cs.npri + j) = cs.name_aqx(j);
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {MSG_LIST_AQX});
  for (i64 k = 0; k < ncand; ++k) fio::write(UNIT_RUNLOG, FMT_LIST_NAME, {cand[k]});
  if (listed) {
    fio::write_list(UNIT_RUNLOG, {});
    fio::write_list(UNIT_RUNLOG, {MSG_SEL_AQX});
    for (i64 j = 1; j <= cs.naqx; ++j) fio::write(UNIT_RUNLOG, FMT_LIST_NAME, {cs.name_aqx(j)});
    fio::write_list(UNIT_RUNLOG, {MSG_LIST_END});
    fio::write_list(UNIT_RUNLOG, {});
  }
}
