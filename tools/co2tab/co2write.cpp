/// Writer of the CO2 table file: title, counts, grid, the three property lists of each grid
/// pressure, the saturation-line header and its five lists.
#include "common/fortio.hpp"
#include "tools/co2tab/co2table.hpp"

namespace co2tab {

/// Each list starts on a new record, five values a record.
void co2tab_write(i64 unit, const CO2TABLE& t) {
  static constexpr std::string_view FMT_TITLE = "(A80)";
  static constexpr std::string_view FMT_COUNTS = "(16I5)";
  static constexpr std::string_view FMT_LIST = "(5(1X,ES12.5))";
  using fio::Out;
  fio::write(unit, FMT_TITLE, {t.TITLE});
  fio::write(unit, FMT_COUNTS, {t.NPK, t.NTK});
  fio::write(unit, FMT_LIST, {Out::reals(t.PKV.data(), t.NPK)});
  fio::write(unit, FMT_LIST, {Out::reals(t.TKV.data(), t.NTK)});
  // Row i of each property runs over the temperatures: stride MNPK in the column-major store.
  for (i64 i = 1; i <= t.NPK; ++i) {
    fio::write(unit, FMT_LIST, {Out::reals(&t.DTAB(i, 1), t.NTK, MNPK)});
    fio::write(unit, FMT_LIST, {Out::reals(&t.VTAB(i, 1), t.NTK, MNPK)});
    fio::write(unit, FMT_LIST, {Out::reals(&t.HTAB(i, 1), t.NTK, MNPK)});
  }
  // The third integer is not read by the module; it gives the grid index of the critical
  // pressure.
  fio::write(unit, FMT_COUNTS, {t.ISAT, t.NSAT, t.ISAT + t.NSAT});
  fio::write(unit, FMT_LIST, {Out::reals(t.TSATL.data(), t.NSAT)});
  fio::write(unit, FMT_LIST, {Out::reals(t.PSATL.data(), t.NSAT)});
  fio::write(unit, FMT_LIST, {Out::reals(t.DGSATL.data(), t.NSAT)});
  fio::write(unit, FMT_LIST, {Out::reals(t.VGSATL.data(), t.NSAT)});
  fio::write(unit, FMT_LIST, {Out::reals(t.HGSATL.data(), t.NSAT)});
}

}  // namespace co2tab
