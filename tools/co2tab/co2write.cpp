/// Writer of the CO2 table file: title, counts, the grid lists, the saturation-line header and
/// its lists, in the layouts and the order that the module's reader RCO2TAB reads.
#include "common/fortio.hpp"
#include "props/formats.hpp"
#include "tools/co2tab/co2table.hpp"

namespace co2tab {

/// Each list starts on a new record, five values a record.
void co2tab_write(i64 unit, const CO2TABLE& t) {
  namespace F = props_fmt;
  auto write_list = [unit](const double* v, i64 n, i64 stride) {
    fio::write(unit, F::FMT_CO2TAB_LIST, {fio::Out::reals(v, n, stride)});
  };
  fio::write(unit, F::FMT_CO2TAB_TITLE, {t.TITLE});
  fio::write(unit, F::FMT_CO2TAB_COUNTS, {t.NPK, t.NTK});
  co2tab_grid_lists(t, write_list);
  // The third integer is not read by the module; it gives the grid index of the critical
  // pressure.
  fio::write(unit, F::FMT_CO2TAB_COUNTS, {t.ISAT, t.NSAT, t.ISAT + t.NSAT});
  co2tab_sat_lists(t, write_list);
}

}  // namespace co2tab
