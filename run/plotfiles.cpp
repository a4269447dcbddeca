/// The flow plot files, Tecplot ASCII point zones: "flowdata.tec" with the state of every
/// element and "flowvector.tec" with per-element flux and pore-velocity vectors formed from
/// the connection results over the element's connection list.
#include <cmath>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/gridlists.hpp"
#include "common/params.hpp"
#include "common/primvar.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "run/out_formats.hpp"
#include "run/out_parts.hpp"

namespace {

constexpr i64 NDATA = 25;    ///< state values of a flowdata.tec record
constexpr i64 NVEC = 28;     ///< vector values of a flowvector.tec record
constexpr i64 NVECTORS = 7;  ///< vectors of a flowvector.tec record
static_assert(std::size(DATA_NAMES) == NDATA && std::size(VEC_NAMES) == NVEC);
static_assert(VEC_TITLE1.size() == 45 && VEC_TITLE2.size() == 51 && VEC_TITLE3.size() == 24);
static_assert(DATA_TITLE1.size() == 28 && DATA_TITLE2.size() == 41 && VARIABLES_X.size() == 17);

/// Open a plot file; true when it starts anew and needs its title and Variables lines. A run
/// that continues a restart record appends to a non-empty file of that name.
bool open_plot_file(i64 unit, std::string_view name) {
  std::error_code ec;
  auto size = std::filesystem::file_size(std::filesystem::path(name), ec);
  bool append = run_continues_restart() && !ec && size > 0;
  int st = append ? fio::open(unit, name, fio::Status::Old, fio::Action::ReadWrite, fio::Position::Append)
                  : fio::open(unit, name, fio::Status::Replace);
  if (st != fio::IO_OK) {
    fio::write(UNIT_OUT, MSG_OUTPUT_OPEN, {name});
    fio::write(fio::STDOUT, MSG_OUTPUT_OPEN, {name});
    stop_run(EXIT_FAILED);
  }
  return !append;
}

/// The Variables line: X, Y, Z and the names of the values.
template <std::size_t N>
void variables_line(i64 unit, std::string_view layout, const std::string_view (&names)[N]) {
  std::vector<fio::Out> items{VARIABLES_X, VARIABLES_YZ[0], VARIABLES_YZ[1]};
  for (std::string_view s : names) items.emplace_back(s);
  fio::write(unit, layout, std::span<const fio::Out>(items));
}

/// The zone line of a file of count records: the OUTPT grid counts when they multiply to the
/// count, else the count as I and 1 as J and K, so that a reader always finds I*J*K records.
void zone_line(i64 unit, i64 count) {
  const OptionsTab& O = OPTIONS;
  bool grid = O.NXP >= 1 && O.NYP >= 1 && O.NZP >= 1 && O.NXP * O.NYP * O.NZP == count;
  fio::write(unit, FMT_ZONE, {STEPSTATE.SUMTIM, grid ? O.NXP : count, grid ? O.NYP : 1, grid ? O.NZP : 1});
}

/// Element of output position pos of flowdata.tec, or 0 when the position holds none: the
/// output order of the set-up when IOUTPT is 1 and the order was built, else index order.
i64 data_element(i64 pos) {
  const OptionsTab& O = OPTIONS;
  i64 nel = DIMS.NEL;
  if (O.IOUTPT != 1 || nel < 1 || GRIDLISTS.IORDER(1) < 1) return pos;
  i64 product = O.NXP * O.NYP * O.NZP;
  if (pos > product) return 0;
  i64 n = GRIDLISTS.IORDER(pos);
  return n >= 1 && n <= nel ? n : 0;
}

/// Centre coordinates of element n as the first three values of a record.
void coordinates(i64 n, double* v) {
  v[0] = ELEMTAB.XC(n);
  v[1] = ELEMTAB.YC(n);
  v[2] = ELEMTAB.ZC(n);
}

void data_record(i64 n) {
  const ElemTab& E = ELEMTAB;
  double v[3 + NDATA];
  coordinates(n, v);
  double* d = v + 3;
  i64 k = (n - 1) * DIMS.NK1 + 1;
  double sl = state_word(n, IPLIQ, PW_SAT), kred = state_word(n, IPSOL, PW_VIS);
  double xnacl = sl > 0 ? mass_frac(n, IPLIQ, 2) : 0.0;
  double xco2 = DIMS.NK == 3 ? mass_frac(n, IPLIQ, 3) : 0.0;
  d[0] = STEPSTATE.KON != 2 ? PRIMVAR.X(k) + PRIMVAR.DX(k) : PRIMVAR.X(k);
  d[1] = temp_of(n);
  d[2] = state_word(n, IPGAS, PW_SAT);
  d[3] = sl;
  d[4] = state_word(n, IPSOL, PW_SAT);
  d[5] = xnacl;
  d[6] = DIMS.NK == 3 ? mass_frac(n, IPGAS, 1) : 0.0;
  d[7] = xco2;
  d[8] = 1 - xco2 - xnacl;
  d[9] = state_word(n, IPLIQ, PW_PCAP);
  d[10] = state_word(n, IPGAS, PW_DEN);
  d[11] = state_word(n, IPLIQ, PW_DEN);
  d[12] = E.PHI(n);
  for (i64 j = 1; j <= 3; ++j) d[12 + j] = E.PERM(j, n) * kred;
  d[16] = state_word(n, IPGAS, PW_KREL);
  d[17] = state_word(n, IPLIQ, PW_KREL);
  d[18] = state_word(n, IPGAS, PW_ENTH);
  d[19] = state_word(n, IPLIQ, PW_ENTH);
  d[20] = state_word(n, IPGAS, PW_VIS);
  d[21] = state_word(n, IPLIQ, PW_VIS);
  d[22] = E.SPHEATE(n);
  d[23] = E.CWETE(n);
  d[24] = kred;
  for (double& x : v) x = file_value(x);
  fio::write(UNIT_FLOWDATA, FMT_DATA_RECORD, {fio::Out::reals(v, 3 + NDATA)});
}

/// Add the terms of connection c to the seven vector sums (x, y, z each).
void add_connection(i64 c, double sum[NVECTORS][3]) {
  double f_nacl, f_co2;
  component_flows(c, f_nacl, f_co2);
  // Flows per area go with d/AREA, pore velocities with d.
  const double per_area[] = {flo(IPLIQ, c), 0, flo(IPGAS, c), 0, f_co2, f_nacl, FLOWRES.FLOH(c)};
  const double per_dir[] = {0, vel(IPLIQ, c), 0, vel(IPGAS, c), 0, 0, 0};
  for (i64 g = 0; g < NVECTORS; ++g) {
    bool velocity = g == 1 || g == 3;
    for (i64 j = 1; j <= 3; ++j)
      sum[g][j - 1] += velocity ? per_dir[g] * GRIDLISTS.CDIR(j, c) : per_area[g] * GRIDLISTS.CDIRA(j, c);
  }
}

void vector_record(i64 n) {
  const GridLists& G = GRIDLISTS;
  double sum[NVECTORS][3] = {};
  for (i64 s = 1; s <= G.NCSLOT(n); ++s) add_connection(G.ICSLOT(s, n), sum);
  for (i64 s = 1; s <= G.NCXTRA(n); ++s) add_connection(G.ICXTRA(G.KCXTRA(n) + s), sum);
  double v[3 + NVEC];
  coordinates(n, v);
  for (i64 g = 0; g < NVECTORS; ++g) {
    double x = sum[g][0], y = sum[g][1], z = sum[g][2];
    double* d = v + 3 + 4 * g;
    d[0] = std::sqrt(x * x + y * y + z * z);
    d[1] = x;
    d[2] = y;
    d[3] = z;
  }
  for (double& x : v) x = file_value(x);
  fio::write(UNIT_FLOWVEC, FMT_VEC_RECORD, {fio::Out::reals(v, 3 + NVEC)});
}

}  // namespace

void plot_files_open() {
  if (open_plot_file(UNIT_FLOWVEC, "flowvector.tec")) {
    fio::write(UNIT_FLOWVEC, FMT_VEC_TITLE, {VEC_TITLE1, VEC_TITLE2, VEC_TITLE3});
    variables_line(UNIT_FLOWVEC, FMT_VEC_VARIABLES, VEC_NAMES);
  }
  if (open_plot_file(UNIT_FLOWDATA, "flowdata.tec")) {
    fio::write(UNIT_FLOWDATA, FMT_DATA_TITLE, {DATA_TITLE1, DATA_TITLE2});
    variables_line(UNIT_FLOWDATA, FMT_DATA_VARIABLES, DATA_NAMES);
  }
}

void plot_files_zone() {
  i64 nel = DIMS.NEL;
  i64 count = 0;
  for (i64 pos = 1; pos <= nel; ++pos)
    if (data_element(pos) != 0) ++count;
  zone_line(UNIT_FLOWDATA, count);
  for (i64 pos = 1; pos <= nel; ++pos) {
    i64 n = data_element(pos);
    if (n != 0) data_record(n);
  }
  zone_line(UNIT_FLOWVEC, nel);
  for (i64 n = 1; n <= nel; ++n) vector_record(n);
}
