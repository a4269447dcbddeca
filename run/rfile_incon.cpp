/// Initial state set-up: porosity, permeabilities and initial primary variables of every
/// element from INCON (by position, or by name after domain defaults with START), and the
/// restart record of an earlier run.
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/nameindex.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/rocktab.hpp"
#include "common/stepstate.hpp"
#include "run/inprec.hpp"
#include "run/inputstate.hpp"
#include "run/messages.hpp"
#include "run/restartrec.hpp"
#include "run/rfile.hpp"

namespace {

constexpr std::string_view FMT_IMPROPER =
    "(' IMPROPER FORMAT ON FILE INCON --- IDENTIFIER \"',A5,'\"',/,/,' ----------------- SKIP FLOW SIMULATION -----------------')";
constexpr std::string_view FMT_ELEMENT_TEXT = "(A5,10X,4A15)";
constexpr std::string_view FMT_VARS = "(4E20.13)";
constexpr std::string_view FMT_UNKNOWN_COUNT =
    "(/,' WWWWW WARNING WWWWW: INCON data at ',I7,' unknown ','elements have been ignored')";
constexpr std::string_view FMT_UNKNOWN_NAME = "(' WILL IGNORE INITIAL CONDITION AT UNKNOWN ELEMENT ',A7)";
constexpr std::string_view FMT_DOMAINS =
    "(' WWWWW WARNING WWWWW:',' number of domains read from file *INCON* is',I3,/,'                      this is different from NM =',I3,' provided through input data',/,' the latter value NM =',I3,' will be used',/)";
constexpr std::string_view FMT_MOP19 =
    "(/,/,' SUBROUTINE RFILE: HAVE ENCOUNTERED ''+++'' ON FILE',' *INCON* --- RESET MOP(19) =',I2,' TO DEFAULT VALUE ZERO.',/)";

// Always returns false, so the readers can report and leave in one statement.
bool improper(const FStr<5>& first) {
  fio::write(UNIT_OUT, FMT_IMPROPER, {first});
  ++ERRCNT;
  return false;
}

/// Porosity and permeabilities of element n from its domain (weighted by its zone).
void domain_defaults(i64 n) {
  ElemTab& E = ELEMTAB;
  i64 m = E.EMAT(n);
  E.PHI(n) = ROCKTAB.POR(m);
  for (i64 j = 1; j <= 3; ++j)
    E.PERM(j, n) = ROCKTAB.PER(j, m) * (INPST.NPOISE > 0 ? E.PZWT(n) : 1.0);
  // KVERT takes the third permeability without the zone weight. In by_position it is set again
  // from PERM(3, n).
  E.KVERT(n) = ROCKTAB.PER(3, m);
}

/// A porosity that INCON gives an element must lie between 0 and 1.
void set_porosity(i64 n, const FStr<5>& name, double phi) {
  // The negated form also rejects a NaN, which would pass a test for phi < 0 or phi > 1.
  if (!(phi >= 0 && phi <= 1)) input_error(MSG_INCON_POROSITY, {name, phi});
  ELEMTAB.PHI(n) = phi;
}

/// Element record of INCON: the name and the four fields as text, so that blank fields
/// can be told from zeros. Returns the read status.
int read_element(FStr<5>& name, double v[4], bool given[4]) {
  char f[4][15];
  int st = fio::read(UNIT_INCON, FMT_ELEMENT_TEXT, {&name, fio::In::texts(&f[0][0], 15, 4)});
  if (st != fio::IO_OK) return st;
  for (int j = 0; j < 4; ++j) {
    std::string_view field(f[j], 15);
    // A blank field gives v = 0 with given false, and a written zero gives v = 0 with given true.
    // by_position goes by given, whereas by_name goes by v and so treats both alike.
    given[j] = field.find_first_not_of(' ') != std::string_view::npos;
    v[j] = 0;
    // A field that is not a number returns the same status as an unreadable record, so callers
    // need a single test.
    if (given[j] && fio::read_text(field, "(E15.8)", {&v[j]}) != fio::IO_OK) return fio::IO_ERR;
  }
  return fio::IO_OK;
}

// Elements are NK1 values apart: with NK1 = 4, element 3 starts at offset 8.
double* x_of(i64 n) { return PRIMVAR.X.data() + (n - 1) * DIMS.NK1; }

void restart_record(const FStr<80>& plus) {
  RestartRecord r;
  if (read_restart_record(UNIT_INCON, restart_record_wide(plus), r) != fio::IO_OK) aux_read_failure(UNIT_INCON);
  STEPSTATE.KCYC = r.kcyc;
  STEPSTATE.ITERC = r.iterc;
  PARAMS.TSTART = r.tstart;
  STEPSTATE.TZERO = r.time;
  // A different number of domains is only a warning, and the NM of the input data stays in force.
  if (r.nm != ROCKTAB.NM) fio::write(UNIT_OUT, FMT_DOMAINS, {r.nm, ROCKTAB.NM, ROCKTAB.NM});
  // If the saved time already reaches TIMAX, the clock restarts at zero. With TIMAX = 1.E6 and a
  // saved time of 2.E6, TZERO becomes 0. TIMAX = 0 means no end time, so the saved time stands.
  if (PARAMS.TIMAX != 0 && PARAMS.TIMAX <= STEPSTATE.TZERO) STEPSTATE.TZERO = 0;
  if (PARAMS.MOP(19) != 0) {
    // Written before the reset, so that the message shows the old value.
    fio::write(UNIT_OUT, FMT_MOP19, {PARAMS.MOP(19)});
    PARAMS.MOP(19) = 0;
  }
}

bool by_position() {
  ElemTab& E = ELEMTAB;
  FStr<80> first{};
  if (fio::read(UNIT_INCON, "(A80)", {&first}) != fio::IO_OK || first.str().substr(0, 5) != "INCON")
    return improper(FStr<5>::of(first.str()));
  FStr<5> head = FStr<5>::of(first.str());
  bool warned = false;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    FStr<5> name{};
    double v[4];
    bool given[4];
    int st = read_element(name, v, given);
    if (st == fio::IO_ERR) aux_read_failure(UNIT_INCON);
    // A blank name before the last element: the file ends inside the element records.
    if (st != fio::IO_OK || name.blank()) return improper(head);
    // Names are only compared here. The data go to element n even if the name differs, and just
    // the first difference is reported.
    if (!warned && !(name == E.ELEM(n))) {
      fio::write(UNIT_OUT, MSG_INCON_NAMES, {n, name, E.ELEM(n)});
      warned = true;
    }
    // Blank fields (a restart file written without porosities and permeabilities) keep
    // the values of the element's domain.
    domain_defaults(n);
    if (given[0]) set_porosity(n, name, v[0]);
    for (i64 j = 1; j <= 3; ++j)
      if (given[j]) E.PERM(j, n) = v[j];
    // Set after the loop so that a permeability given in the file reaches KVERT too.
    E.KVERT(n) = E.PERM(3, n);
    // NKIC + 1 values at four to a record: NKIC = 4 takes two records.
    st = fio::read(UNIT_INCON, FMT_VARS, {fio::In::reals(x_of(n), DIMS.NKIC + 1)});
    if (st == fio::IO_ERR) aux_read_failure(UNIT_INCON);
    if (st != fio::IO_OK) return improper(head);
  }
  FStr<80> last{};
  if (fio::read(UNIT_INCON, "(A80)", {&last}) != fio::IO_OK) return improper(head);
  // A record must follow the last element. A blank one ends the data, and anything else is taken
  // as the head of a restart record.
  if (!FStr<5>::of(last.str()).blank()) restart_record(last);
  return true;
}

bool by_name() {
  ElemTab& E = ELEMTAB;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    domain_defaults(n);
    i64 m = E.EMAT(n);
    double* x = x_of(n);
    // The first domain value decides for the whole set. If XINDOM(1, m) is zero, all variables
    // come from DEP, even where later domain values are nonzero.
    for (i64 j = 1; j <= DIMS.NKIC + 1; ++j)
      x[j - 1] = ROCKTAB.XINDOM(1, m) != 0 ? ROCKTAB.XINDOM(j, m) : PARAMS.DEP(j);
  }
  FStr<80> first{};
  // An empty file is valid here: every element keeps its defaults.
  if (fio::read(UNIT_INCON, "(A80)", {&first}) != fio::IO_OK) return true;
  FStr<5> head = FStr<5>::of(first.str());
  i64 unknown = 0;
  for (;;) {
    FStr<5> name{};
    double v[4];
    bool given[4];
    int st = read_element(name, v, given);
    if (st == fio::IO_ERR) aux_read_failure(UNIT_INCON);
    if (st != fio::IO_OK) return improper(head);
    if (name.blank() || name == "+++  ") {
      if (unknown > 0) fio::write(UNIT_OUT, FMT_UNKNOWN_COUNT, {unknown});
      if (name == "+++  ") {
        // read_element took only the leading fields, so the record is read again in full, since
        // restart_record_wide needs its whole text.
        fio::backspace(UNIT_INCON);
        FStr<80> plus{};
        fio::read(UNIT_INCON, "(A80)", {&plus});
        restart_record(plus);
      }
      return true;
    }
    // The variables are read before the name is looked up. Otherwise the second record of an
    // unknown element would be taken for the next element's name.
    double x[MDEP] = {};
    st = fio::read(UNIT_INCON, FMT_VARS, {fio::In::reals(x, DIMS.NKIC + 1)});
    if (st == fio::IO_ERR) aux_read_failure(UNIT_INCON);
    if (st != fio::IO_OK) return improper(head);
    i64 n = ELEMINDEX.find(name);
    if (n == 0) {
      // Only the first 50 unknown names are listed, but all are counted for the final warning.
      if (++unknown <= 50) fio::write(UNIT_OUT, FMT_UNKNOWN_NAME, {name});
      continue;
    }
    // Zero or blank keeps the domain value. A name that occurs twice takes the nonzero fields and
    // the variables of its later record.
    if (v[0] != 0) set_porosity(n, name, v[0]);
    if (INPST.NPOISE == 0) {
      for (i64 j = 1; j <= 3; ++j)
        if (v[j] != 0) E.PERM(j, n) = v[j];
    } else {
      // With zone weights in use, permeabilities from the file do not replace the weighted domain
      // values.
      for (i64 j = 1; j <= 3; ++j) E.PERM(j, n) = ROCKTAB.PER(j, E.EMAT(n)) * E.PZWT(n);
    }
    if (v[3] != 0) E.KVERT(n) = v[3];
    for (i64 j = 1; j <= DIMS.NKIC + 1; ++j) x_of(n)[j - 1] = x[j - 1];
  }
}

}  // namespace

bool rfile_initial_state() {
  fio::rewind(UNIT_INCON);
  return OPTIONS.ISTART == 0 ? by_position() : by_name();
}
