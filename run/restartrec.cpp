/// Writing and reading the restart record of INCON and SAVE.
#include "run/restartrec.hpp"

#include "common/fortio.hpp"

namespace {
// Writes the counters and times in one of two column widths and reads them back. A reader passes
// the answer of restart_record_wide to read_restart_record, so that the widths match.
constexpr std::string_view FMT_NARROW_E = "(2I6,I3,2E15.8)";
constexpr std::string_view FMT_NARROW_ES = "(2I6,I3,2ES15.8)";
constexpr std::string_view FMT_WIDE_E = "(2I12,I3,2E15.8)";
constexpr std::string_view FMT_WIDE_ES = "(2I12,I3,2ES15.8)";
constexpr i64 NARROW_MAX = 999999;
}  // namespace

void write_restart_record(i64 unit, const RestartRecord& r, bool es_form) {
  // The minus sign takes a column, hence the tighter negative limit; one large counter widens
  // both.
  bool wide = r.kcyc > NARROW_MAX || r.iterc > NARROW_MAX || r.kcyc < -99999 || r.iterc < -99999;
  fio::write(unit, "(A)", {wide ? "+++  WIDE" : "+++  "});
  std::string_view layout = wide ? (es_form ? FMT_WIDE_ES : FMT_WIDE_E) : (es_form ? FMT_NARROW_ES : FMT_NARROW_E);
  fio::write(unit, layout, {r.kcyc, r.iterc, r.nm, r.tstart, r.time});
}

bool restart_record_wide(const FStr<80>& plus_record) { return plus_record.str().substr(5, 4) == "WIDE"; }

int read_restart_record(i64 unit, bool wide, RestartRecord& r) {
  // On input E and ES act alike, so one layout reads both forms.
  return fio::read(unit, wide ? FMT_WIDE_E : FMT_NARROW_E, {&r.kcyc, &r.iterc, &r.nm, &r.tstart, &r.time});
}
