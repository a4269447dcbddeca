/// WRITE_PLOT, the frame of the chemistry plot files: the header phase (titles, defaults of
/// the output lists, Variables lines, the opening of thermalparam.tec and heatreaction.tec),
/// the zone lines, the order of the grid-block records and the coordinate columns.
#include <cmath>

#include "chemout/chemout.hpp"
#include "chemout/formats.hpp"
#include "chemout/plotparts.hpp"
#include "common/elemcopy.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/gridlists.hpp"
#include "common/params.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS =
    "(6X,'WRITE_PLOT   3.8   23 May 2019',6X,'Write variables vs. block for species, minerals and gases')";
constexpr std::string_view FMT_BAD_ORDER =
    "(/,' Error: output position',I8,' of the OUTPT order names grid block',I8,' (the chemistry has',I8,' "
    "blocks)',/,' STOP EXECUTION')";
constexpr double ORIGIN_BAND = 0.001;  ///< m: a mesh inside it is plotted magnified
constexpr double MAGNIFY = 1.0e6;

struct Files {
  bool thermal, heat, si, rate, area;
};
Files enabled() {
  const i64 m8 = OPTIONS.MOPR(8);
  return {m8 >= 5, OPTIONS.MOPR(12) >= 1, m8 >= 1, m8 >= 2, m8 >= 3};
}

/// Open thermalparam.tec or heatreaction.tec once in the run; later header phases append.
void open_once(i64 unit, std::string_view name) {
  if (!fio::is_open(unit)) fio::open(unit, name, fio::Status::Replace);
}

void header_phase(const Files& f) {
  using namespace chemplot;
  const bool titled = OPTIONS.IOUTPT != 2;
  if (titled) aqueous_title();
  output_defaults();
  aqueous_variables();
  if (titled) mineral_title();
  if (f.thermal) {
    open_once(UNIT_THERMAL, "thermalparam.tec");
    thermal_title();
  }
  if (f.heat) {
    open_once(UNIT_HEATRXN, "heatreaction.tec");
    heat_title();
  }
  mineral_variables();
  if (f.thermal) thermal_variables();
  if (f.heat) heat_variables();
  if (titled) gas_title();
  gas_variables();
  if (f.si) si_header();
  if (f.rate) rate_header();
  if (f.area) area_header();
}

/// The OUTPT order is used: IOUTPT 1 and the grid set-up built it (plot mode). Without it
/// the records follow the block index, as flowdata.tec does.
bool ordered() { return OPTIONS.IOUTPT == 1 && GRIDLISTS.IORDER(1) >= 1; }

/// Grid block of record k. A position of the order that names no grid block of the
/// chemistry stops the run before any record is written.
i64 block_of(i64 k) { return ordered() ? GRIDLISTS.IORDER(k) : k; }

void check_order(i64 count) {
  const i64 nel = FLOWCHEM.nel;
  for (i64 k = 1; k <= count; ++k) {
    const i64 n = k <= MNEL ? block_of(k) : 0;
    if (n >= 1 && n <= nel) continue;
    for (i64 u : {UNIT_RUNLOG, fio::STDOUT}) fio::write(u, FMT_BAD_ORDER, {k, n, nel});
    stop_run(EXIT_FAILED);
  }
}

/// The zone line of a file of count records: the OUTPT counts when they multiply to the
/// count, else the count as I and 1 as J and K, so that a reader finds I*J*K records.
void zone_line(i64 unit, i64 count) {
  const OptionsTab& O = OPTIONS;
  const bool grid = O.NXP >= 1 && O.NYP >= 1 && O.NZP >= 1 && O.NXP * O.NYP * O.NZP == count;
  fio::write(unit, cofmt::FMT_ZONE,
             {FLOWCHEM.TIMETOT, grid ? O.NXP : count, grid ? O.NYP : 1, grid ? O.NZP : 1});
}

/// Factor of the coordinate columns: 1e6 when every block lies within 1 mm of the origin.
double coordinate_scale() {
  const ElemCopy& e = ELEMCOPY;
  const i64 nel = FLOWCHEM.nel;
  i64 near = 0;
  for (i64 n = 1; n <= nel; ++n)
    if (std::fabs(e.XPLOT(n)) < ORIGIN_BAND && std::fabs(e.YPLOT(n)) < ORIGIN_BAND &&
        std::fabs(e.ZPLOT(n)) < ORIGIN_BAND)
      ++near;
  return near == nel ? MAGNIFY : 1.0;
}

}  // namespace

ChemOutState CHEMOUT;

void WRITE_PLOT() {
  using namespace chemplot;
  QV_VERSION(FMT_VERS);
  const Files f = enabled();
  const double t = FLOWCHEM.TIMETOT;
  if (++CHEMOUT.NPLOT == 1 || t == 0) header_phase(f);
  const bool later = t > 0, titled = OPTIONS.IOUTPT != 2;
  const i64 count = ordered() ? OPTIONS.NXP * OPTIONS.NYP * OPTIONS.NZP : FLOWCHEM.nel;
  if (ordered()) check_order(count);
  if (titled) zone_line(UNIT_PLOT_AQ, count);
  zone_line(UNIT_PLOT_MIN, count);
  zone_line(UNIT_PLOT_GAS, count);
  if (f.si && later) zone_line(UNIT_MIN_SI, count);
  if (f.rate && later) zone_line(UNIT_RCTN_RATE, count);
  if (f.area && later) zone_line(UNIT_RCT_SFAREA, count);
  if (f.thermal) zone_line(UNIT_THERMAL, count);
  if (f.heat && later) zone_line(UNIT_HEATRXN, count);
  const double scale = coordinate_scale();
  const ElemCopy& e = ELEMCOPY;
  for (i64 k = 1; k <= count; ++k) {
    const i64 n = block_of(k);
    const double xyz[3] = {e.XPLOT(n) * scale, e.YPLOT(n) * scale, e.ZPLOT(n) * scale};
    aqueous_record(n, xyz);
    mineral_record(n, xyz);
    if (f.thermal) thermal_record(n, xyz);
    if (f.heat && later) heat_record(n, xyz);
    gas_record(n, xyz);
    if (f.si && later) si_record(n, xyz);
    if (f.rate && later) rate_record(n, xyz);
    if (f.area && later) area_record(n, xyz);
  }
}
