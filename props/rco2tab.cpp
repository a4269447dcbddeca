/// The CO2 property table: reading CO2TAB into CO2GRID, the start-up sequence that finds,
/// reads and summarises the file, and the highest temperature the module accepts.
#include "common/fortio.hpp"
#include "common/stop.hpp"
#include "props/formats.hpp"
#include "props/props.hpp"

namespace {

constexpr std::string_view FMT_TITLE = "(A80)";
constexpr std::string_view FMT_INTS = "(16I5)";
constexpr std::string_view FMT_REALS = "(5(1X,ES12.5))";

/// End the run after a read that did not deliver its list.
void check_read(int st) {
  if (st == fio::IO_OK) return;
  if (st == fio::IO_END)
    fio::write(fio::STDOUT, props_fmt::FMT_CO2TAB_SHORT);
  else
    fio::write(fio::STDOUT, props_fmt::FMT_CO2TAB_BADREAD, {fio::last_error()});
  stop_run(EXIT_FAILED);
}

/// Read n reals (each list on new records) into a table of the given stride.
void read_list(i64 unit, double* v, i64 n, i64 stride = 1) {
  check_read(fio::read(unit, FMT_REALS, {fio::In::reals(v, n, stride)}));
}

void size_fault(const Co2Grid& g) {
  fio::write(fio::STDOUT, props_fmt::FMT_CO2TAB_SIZE, {g.NPK, g.NTK, g.NSAT, g.ISAT});
  stop_run(EXIT_FAILED);
}

}  // namespace

/// Read CO2TAB from the open unit IUNIT into CO2GRID (layout: title; NPK, NTK; pressures;
/// temperatures; per pressure the densities, viscosities and enthalpies over the temperatures;
/// ISAT, NSAT; the saturation line). A short file or counts that do not fit stop the run.
void RCO2TAB(const i64& IUNIT) {
  Co2Grid& g = CO2GRID;
  g.TITLE.set("");
  check_read(fio::read(IUNIT, FMT_TITLE, {&g.TITLE}));
  g.NPK = g.NTK = 0;
  check_read(fio::read(IUNIT, FMT_INTS, {&g.NPK, &g.NTK}));
  if (g.NPK < 2 || g.NPK > MNPK || g.NTK < 2 || g.NTK > MNTK) size_fault(g);
  read_list(IUNIT, g.PKV.data(), g.NPK);
  read_list(IUNIT, g.TKV.data(), g.NTK);
  for (i64 i = 1; i <= g.NPK; ++i) {
    read_list(IUNIT, &g.DTAB(i, 1), g.NTK, MNPK);
    read_list(IUNIT, &g.VTAB(i, 1), g.NTK, MNPK);
    read_list(IUNIT, &g.HTAB(i, 1), g.NTK, MNPK);
  }
  i64 third = 0;
  g.ISAT = g.NSAT = 0;
  check_read(fio::read(IUNIT, FMT_INTS, {&g.ISAT, &g.NSAT, &third}));
  // The saturation line indexes the grid at (k + ISAT, k), k = 1..NSAT.
  if (g.NSAT < 2 || g.NSAT > MNSAT || g.NSAT > g.NTK || g.ISAT < 0 || g.NSAT + g.ISAT > g.NPK)
    size_fault(g);
  read_list(IUNIT, g.TSATL.data(), g.NSAT);
  read_list(IUNIT, g.PSATL.data(), g.NSAT);
  read_list(IUNIT, g.DGSATL.data(), g.NSAT);
  read_list(IUNIT, g.VGSATL.data(), g.NSAT);
  read_list(IUNIT, g.HGSATL.data(), g.NSAT);
}

/// Start-up of the CO2 table: CO2TAB must exist in the working directory; it is read on
/// unit 2, the critical point is taken from its last saturation point, and the summary box
/// goes to flow.out. TMAXSET follows later in the module start-up.
void CO2TAB_INIT() {
  if (!fio::exists("CO2TAB")) {
    fio::write(UNIT_OUT, props_fmt::FMT_CO2TAB_MISSING);
    stop_run(EXIT_FAILED);
  }
  fio::write(UNIT_OUT, props_fmt::FMT_CO2TAB_EXISTS);
  if (fio::open(UNIT_CO2TAB, "CO2TAB", fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
    fio::write(UNIT_OUT, props_fmt::FMT_CO2TAB_MISSING);
    stop_run(EXIT_FAILED);
  }
  fio::rewind(UNIT_CO2TAB);
  RCO2TAB(UNIT_CO2TAB);
  fio::close(UNIT_CO2TAB);
  Co2Grid& g = CO2GRID;
  g.TCRCO2 = g.TSATL(g.NSAT);
  g.PCRCO2 = g.PSATL(g.NSAT);
  fio::write(UNIT_OUT, props_fmt::FMT_CO2TAB_BOX,
             {g.NPK, g.NTK, g.PKV(1), g.NPK, g.PKV(g.NPK), g.TKV(1), g.NTK, g.TKV(g.NTK)});
}

/// Set TMXEOS, the highest temperature the module accepts: 105 deg C when IOPT is 1 (the
/// low-temperature solubility model), else TTOP (the top of the CO2 table).
void TMAXSET(const double& TTOP, const i64& IOPT) {
  if (IOPT == 1) {
    TMXEOS = 105.0;
    fio::write_list(fio::STDOUT, {props_fmt::TXT_TMAX_1, 105.0});
  } else {
    TMXEOS = TTOP;
    fio::write_list(fio::STDOUT, {props_fmt::TXT_TMAX_0, TTOP});
  }
}
