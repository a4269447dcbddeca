/// The CO2 property table: reading CO2TAB into CO2GRID, the start-up sequence that finds,
/// reads and summarises the file, and the highest temperature the module accepts.
#include <cmath>

#include "common/fortio.hpp"
#include "common/stop.hpp"
#include "props/formats.hpp"
#include "props/props.hpp"

namespace {

namespace F = props_fmt;

/// End the run after a read that did not deliver its list.
void check_read(int st) {
  if (st == fio::IO_OK) return;
  if (st == fio::IO_END)
    fio::write(fio::STDOUT, F::FMT_CO2TAB_SHORT);
  else
    fio::write(fio::STDOUT, F::FMT_CO2TAB_BADREAD, {fio::last_error()});
  stop_run(EXIT_FAILED);
}

void size_fault(const Co2Grid& g) {
  fio::write(fio::STDOUT, F::FMT_CO2TAB_SIZE, {g.NPK, g.NTK, g.NSAT, g.ISAT});
  stop_run(EXIT_FAILED);
}

/// Stop unless v(1..n) are finite numbers that ascend.
template <i64 N>
void check_axis(std::string_view name, const Arr1<double, N>& v, i64 n) {
  for (i64 i = 1; i <= n; ++i) {
    if (!std::isfinite(v(i))) {
      fio::write(fio::STDOUT, F::FMT_CO2TAB_NONFINITE, {name, i, v(i)});
      stop_run(EXIT_FAILED);
    }
    if (i > 1 && !(v(i) > v(i - 1))) {
      fio::write(fio::STDOUT, F::FMT_CO2TAB_ORDER, {name, i, v(i), name, i - 1, v(i - 1)});
      stop_run(EXIT_FAILED);
    }
  }
}

/// Stop unless the grid table t holds finite numbers at every grid point.
void check_table(std::string_view name, const Arr2<double, MNPK, MNTK>& t, const Co2Grid& g) {
  for (i64 k = 1; k <= g.NTK; ++k)
    for (i64 i = 1; i <= g.NPK; ++i)
      if (!std::isfinite(t(i, k))) {
        fio::write(fio::STDOUT, F::FMT_CO2TAB_NONFINITE2, {name, i, k, t(i, k)});
        stop_run(EXIT_FAILED);
      }
}

}  // namespace

void co2tab_check(const Co2Grid& g) {
  check_axis("PKV", g.PKV, g.NPK);
  check_axis("TKV", g.TKV, g.NTK);
  check_table("DTAB", g.DTAB, g);
  check_table("VTAB", g.VTAB, g);
  check_table("HTAB", g.HTAB, g);
  const std::string_view names[] = {"TSATL", "PSATL", "DGSATL", "VGSATL", "HGSATL"};
  int list = 0;
  co2tab_sat_lists(g, [&](const double* v, i64 n, i64) {
    for (i64 k = 1; k <= n; ++k)
      if (!std::isfinite(v[k - 1])) {
        fio::write(fio::STDOUT, F::FMT_CO2TAB_NONFINITE, {names[list], k, v[k - 1]});
        stop_run(EXIT_FAILED);
      }
    ++list;
  });
  // The lookups take TKV(k) and PKV(k + ISAT) for the saturation point k: the same numbers.
  for (i64 k = 1; k <= g.NSAT; ++k)
    if (g.TSATL(k) != g.TKV(k) || g.PSATL(k) != g.PKV(k + g.ISAT)) {
      fio::write(fio::STDOUT, F::FMT_CO2TAB_OFFGRID,
                 {k, g.TSATL(k), g.PSATL(k), g.TKV(k), g.PKV(k + g.ISAT)});
      stop_run(EXIT_FAILED);
    }
}

/// Read CO2TAB from the open unit IUNIT into CO2GRID in the order of co2tab_grid_lists and
/// co2tab_sat_lists. A short file, counts that do not fit, or a table that co2tab_check
/// rejects stop the run.
void RCO2TAB(const i64& IUNIT) {
  Co2Grid& g = CO2GRID;
  auto read_list = [&](double* v, i64 n, i64 stride) {
    check_read(fio::read(IUNIT, F::FMT_CO2TAB_LIST, {fio::In::reals(v, n, stride)}));
  };
  g.TITLE.set("");
  check_read(fio::read(IUNIT, F::FMT_CO2TAB_TITLE, {&g.TITLE}));
  g.NPK = g.NTK = 0;
  check_read(fio::read(IUNIT, F::FMT_CO2TAB_COUNTS, {&g.NPK, &g.NTK}));
  if (g.NPK < 2 || g.NPK > MNPK || g.NTK < 2 || g.NTK > MNTK) size_fault(g);
  co2tab_grid_lists(g, read_list);
  i64 third = 0;
  g.ISAT = g.NSAT = 0;
  check_read(fio::read(IUNIT, F::FMT_CO2TAB_COUNTS, {&g.ISAT, &g.NSAT, &third}));
  // The saturation line indexes the grid at (k + ISAT, k), k = 1..NSAT.
  if (g.NSAT < 2 || g.NSAT > MNSAT || g.NSAT > g.NTK || g.ISAT < 0 || g.NSAT + g.ISAT > g.NPK)
    size_fault(g);
  co2tab_sat_lists(g, read_list);
  co2tab_check(g);
  co2grid_index();
}

/// Start-up of the CO2 table: CO2TAB must exist in the working directory; it is read on
/// unit 2, the critical point is taken from its last saturation point, and the summary box
/// goes to flow.out. TMAXSET follows later in the module start-up.
void CO2TAB_INIT() {
  if (!fio::exists("CO2TAB")) {
    fio::write(UNIT_OUT, F::FMT_CO2TAB_MISSING);
    stop_run(EXIT_FAILED);
  }
  fio::write(UNIT_OUT, F::FMT_CO2TAB_EXISTS);
  if (fio::open(UNIT_CO2TAB, "CO2TAB", fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
    fio::write(UNIT_OUT, F::FMT_CO2TAB_MISSING);
    stop_run(EXIT_FAILED);
  }
  fio::rewind(UNIT_CO2TAB);
  RCO2TAB(UNIT_CO2TAB);
  fio::close(UNIT_CO2TAB);
  Co2Grid& g = CO2GRID;
  g.TCRCO2 = g.TSATL(g.NSAT);
  g.PCRCO2 = g.PSATL(g.NSAT);
  fio::write(UNIT_OUT, F::FMT_CO2TAB_BOX,
             {g.NPK, g.NTK, g.PKV(1), g.NPK, g.PKV(g.NPK), g.TKV(1), g.NTK, g.TKV(g.NTK)});
}

/// Set TMXEOS, the highest temperature the module accepts: 105 deg C when IOPT is 1 (the
/// low-temperature solubility model), else TTOP (the top of the CO2 table).
void TMAXSET(const double& TTOP, const i64& IOPT) {
  if (IOPT == 1) {
    TMXEOS = 105.0;
    fio::write_list(fio::STDOUT, {F::TXT_TMAX_1, 105.0});
  } else {
    TMXEOS = TTOP;
    fio::write_list(fio::STDOUT, {F::TXT_TMAX_0, TTOP});
  }
}
