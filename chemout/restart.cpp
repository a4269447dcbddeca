/// The chemical restart files: WRITE_RESTART writes the chemical state of every grid block
/// to savechem, READ_RESTART reads it back from inchem. One layout, 17 record groups in a
/// fixed order (the optional ones only when the chemical system has their species); no
/// counts, names or block identifiers: the reading run must have the same grid and system.
#include <algorithm>
#include <vector>

#include "chemout/chemout.hpp"
#include "chemout/formats.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/rxtables.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS_WRITE =
    "(6X,'WRITE_RESTART 2.1  17 September 2013',6X,'Write restart data for reactive chemical transport')";
constexpr std::string_view FMT_VERS_READ =
    "(6X,'READ_RESTART 2.2   1 July 2015',6X,'Read restart data for reactive chemical transport')";
constexpr std::string_view FMT_TITLE = "('    Geochemical state variables at restart time',' (s):')";
constexpr std::string_view FMT_TIME_OUT = "(E14.8)";
constexpr std::string_view FMT_TIME_IN = "(E14.8)";
constexpr std::string_view FMT_SKIP = "()";
constexpr std::string_view FMT_MESSAGE_READING = "   --> reading reactive transport restart file (inchem)";
constexpr std::string_view FMT_TIME_DIFFERS =
    "(' Restart time in inchem file is not the',' same as',/,' starting time in INCON')";
constexpr std::string_view FMT_BAD_FILE =
    "(/,' Error reading the chemical restart file inchem: ',A,' of grid block',I7,/,' STOP EXECUTION')";
constexpr std::string_view FMT_BAD_TIME =
    "(/,' Error reading the chemical restart file inchem: ',A,/,' STOP EXECUTION')";

/// A record group of the file: its heading and the layouts of its values.
struct Group {
  std::string_view heading, out, in;
};
constexpr Group PRIMARY = {"    Concentration of primary species mol/kgw :", "(6ES15.8)", "(6E15.8)"};
constexpr Group PH = {"    pH :", "(F10.6)", "(F10.6)"};
constexpr Group SECONDARY = {"    Concentration of secondary species mol/kgw :", "(6ES15.8)", "(6E15.8)"};
constexpr Group ACTIVITY = {"    Water Activity :", "(F12.8)", "(F12.8)"};
constexpr Group MINERAL0 = {"    Initial mineral amount mol/dm^3 :", "(4ES21.14)", "(4E21.14)"};
constexpr Group MINERAL = {"    Current mineral amount mol/dm^3 :", "(4ES21.14)", "(4E21.14)"};
constexpr Group GAS = {"     Gas partial pressure :", "(6ES15.8)", "(6E15.8)"};
constexpr Group CEC = {"   CEC of ion exchange :", "(6ES15.8)", "(6E15.8)"};
constexpr Group EXCHANGE = {"    Exchange amount :", "(6ES15.8)", "(6E15.8)"};
constexpr Group RESIDUE = {"  Residual Solute after Dryout moles/dm^3 :", "(6ES15.8)", "(6E15.8)"};
constexpr Group TOTALS = {" UT   Concentration of primary species mol/L :", "(6ES15.8)", "(6E15.8)"};
constexpr Group TRAPPED = {"  CO2 trapped in the solid phase :", "(ES21.14)", "(E21.14)"};
constexpr Group GRAINS = {" Number of Grains :", "(4ES21.14)", "(4E21.14)"};
constexpr Group POROSITY = {" Initial porosity phit0 : ", "(ES15.8)", ""};
constexpr Group PERMEABILITY = {" Initial permeability permt0: ", "(3ES15.8)", "(3E15.8)"};

/// The CO2 trapped in solids is saved with the modules of a CO2 component.
bool co2_module() {
  const i64 m = DIMS.IEOS;
  return m == 2 || (m >= 13 && m <= 16);
}

/// Values of one block of a block-first table, count of them from column first on.
template <class T>
fio::Out row(const T& t, i64 n, i64 first, i64 count) {
  return fio::Out::reals(&t(n, first), count, T::rows());
}

// ---- writing

void put_heading(const Group& g) { fio::write_list(UNIT_CHEMRST, {g.heading}); }

/// The heading of g, then one statement per block with the values row(n) gives.
template <class RowOf>
void put_blocks(const Group& g, RowOf row_of) {
  put_heading(g);
  for (i64 n = 1; n <= FLOWCHEM.nel; ++n) fio::write(UNIT_CHEMRST, g.out, {row_of(n)});
}

// ---- reading

/// A failed read: the message names the group and the block, and the run stops.
[[noreturn]] void bad_file(const Group& g, i64 n) {
  std::string what(g.heading);
  while (!what.empty() && what.front() == ' ') what.erase(0, 1);
  while (!what.empty() && (what.back() == ' ' || what.back() == ':')) what.pop_back();
  for (i64 u : {UNIT_OUT, fio::STDOUT}) fio::write(u, FMT_BAD_FILE, {what, n});
  stop_run(EXIT_FAILED);
}

void get_heading(const Group& g) {
  if (fio::read(UNIT_CHEMRST, FMT_SKIP) != fio::IO_OK) bad_file(g, 0);
}

/// The places one statement of the file fills, in file order.
class Places {
 public:
  void clear() { p_.clear(); }
  /// count values of a table from address first on, stride apart.
  void add(double* first, i64 count, i64 stride = 1) {
    for (i64 k = 0; k < count; ++k) p_.push_back(first + k * stride);
  }
  template <class T>
  void row(T& t, i64 n, i64 first, i64 count) {
    add(&t(n, first), count, T::rows());
  }
  /// Read the values, per to a record, each in width columns; a record that ends before
  /// its last field, a missing record or a field that does not convert stops the run.
  void read(const Group& g, i64 n, i64 per, i64 width) {
    const std::size_t total = p_.size();
    // A statement without values still takes its record.
    if (total == 0 && fio::read(UNIT_CHEMRST, FMT_SKIP) != fio::IO_OK) bad_file(g, n);
    for (std::size_t at = 0; at < total; at += static_cast<std::size_t>(per)) {
      const std::size_t c = std::min(total - at, static_cast<std::size_t>(per));
      char buf[LINE] = {};
      if (fio::read(UNIT_CHEMRST, FMT_LINE, {fio::In::text(buf, LINE)}) != fio::IO_OK) bad_file(g, n);
      const std::size_t end = c * static_cast<std::size_t>(width);
      if (end > LINE || buf[end - 1] == ' ') bad_file(g, n);
      double v[MAXPER];
      if (fio::read_text(std::string_view(buf, end), g.in, {fio::In::reals(v, static_cast<i64>(c))}) !=
          fio::IO_OK)
        bad_file(g, n);
      for (std::size_t k = 0; k < c; ++k) *p_[at + k] = v[k];
    }
  }

 private:
  static constexpr std::size_t LINE = 256;
  static constexpr std::size_t MAXPER = 6;
  static constexpr std::string_view FMT_LINE = "(A)";
  std::vector<double*> p_;
};

/// Total dissolved concentration of every primary species of block n from its speciation.
void rebuild_totals(i64 n) {
  BlockChem& b = BLOCKCHEM;
  const ChemSys& s = chemsys;
  const RxTables& r = rxtables;
  for (i64 k = 1; k <= s.npri; ++k) b.ctot(n, k) = b.c(n, k);
  for (i64 m = 1; m <= s.naqx; ++m)
    for (i64 slot = 1; slot <= r.ncomp_aqx(m); ++slot)
      b.ctot(n, r.icomp_aqx(m, slot)) += r.stq_aqx(m, slot) * b.c(n, s.npri + m);
  if (s.nw >= 1) b.ctot(n, s.nw) = cofmt::H2O_MOL_PER_KG;
}

}  // namespace

void WRITE_RESTART() {
  QV_VERSION(FMT_VERS_WRITE);
  BlockChem& b = BLOCKCHEM;
  const ChemSys& s = chemsys;
  const i64 nel = FLOWCHEM.nel, u = UNIT_CHEMRST;
  fio::write(u, FMT_TITLE);
  fio::write(u, FMT_TIME_OUT, {STEPSTATE.SUMTIM});
  put_blocks(PRIMARY, [&](i64 n) { return row(b.c, n, 1, s.npri); });
  put_blocks(PH, [&](i64 n) { return fio::Out(b.pH(n)); });
  if (s.naqx > 0) put_blocks(SECONDARY, [&](i64 n) { return row(b.c, n, s.npri + 1, s.naqx); });
  put_blocks(ACTIVITY, [&](i64 n) { return fio::Out(b.aw(n)); });
  if (s.nmin > 0) {
    put_blocks(MINERAL0, [&](i64 n) { return row(b.pre0, n, 1, s.nmin + 1); });
    put_blocks(MINERAL, [&](i64 n) { return row(b.pre, n, 1, s.nmin); });
  }
  if (s.ngas > 0) put_blocks(GAS, [&](i64 n) { return row(b.pgas, n, 1, s.ngas); });
  if (s.nexc > 0) {
    // One statement for all blocks: the sites of block 1, of block 2, ... straight on.
    put_heading(CEC);
    std::vector<fio::Out> items;
    items.reserve(static_cast<std::size_t>(nel));
    for (i64 n = 1; n <= nel; ++n) items.push_back(row(b.cec, n, 1, s.nxsite));
    if (nel > 0) fio::write(u, CEC.out, std::span<const fio::Out>(items));
    put_heading(EXCHANGE);
    for (i64 n = 1; n <= nel; ++n) {
      items.clear();
      for (i64 site = 1; site <= s.nxsite; ++site)
        items.push_back(fio::Out::reals(&b.xexc(n, site, 1), s.nexc, MNEL * MXsites));
      fio::write(u, EXCHANGE.out, std::span<const fio::Out>(items));
    }
  }
  put_blocks(RESIDUE, [&](i64 n) { return row(b.dryres, n, 1, s.npri); });
  put_blocks(TOTALS, [&](i64 n) { return row(b.ut, n, 1, s.npri); });
  if (co2_module()) put_blocks(TRAPPED, [&](i64 n) { return fio::Out(b.co2trap(n)); });
  if (s.nmkin > 0) put_blocks(GRAINS, [&](i64 n) { return row(b.ngrain, n, 1, s.nmkin); });
  put_blocks(POROSITY, [&](i64 n) { return fio::Out(b.phit0(n)); });
  put_blocks(PERMEABILITY, [&](i64 n) { return row(b.permt0, n, 1, 3); });
}

void READ_RESTART() {
  QV_VERSION(FMT_VERS_READ);
  BlockChem& b = BLOCKCHEM;
  FlowChem& f = FLOWCHEM;
  const ChemSys& s = chemsys;
  const i64 nel = f.nel, u = UNIT_CHEMRST;
  fio::write_list(fio::STDOUT, {FMT_MESSAGE_READING});
  double t = 0;
  if (fio::read(u, FMT_SKIP) != fio::IO_OK || fio::read(u, FMT_TIME_IN, {&t}) != fio::IO_OK) {
    for (i64 w : {UNIT_OUT, fio::STDOUT}) fio::write(w, FMT_BAD_TIME, {"the time of the save"});
    stop_run(EXIT_FAILED);
  }
  f.TIMETOT = t;
  if (t != STEPSTATE.TZERO) {
    fio::write(fio::STDOUT, FMT_TIME_DIFFERS);
    fio::write_list(fio::STDOUT, {"timetot= ", t, " tstart=", STEPSTATE.TZERO});
    fio::write_list(fio::STDOUT, {"Continuing Simulation (Check Inputs!)"});
  }
  Places p;
  // The heading of g, then one statement per block: the places fill(n) names.
  auto blocks = [&](const Group& g, i64 per, i64 width, auto fill) {
    get_heading(g);
    for (i64 n = 1; n <= nel; ++n) {
      p.clear();
      fill(n);
      p.read(g, n, per, width);
    }
  };
  blocks(PRIMARY, 6, 15, [&](i64 n) { p.row(b.c, n, 1, s.npri); });
  blocks(PH, 1, 10, [&](i64 n) { p.add(&b.pH(n), 1); });
  if (s.naqx > 0) blocks(SECONDARY, 6, 15, [&](i64 n) { p.row(b.c, n, s.npri + 1, s.naqx); });
  blocks(ACTIVITY, 1, 12, [&](i64 n) { p.add(&b.aw(n), 1); });
  for (i64 n = 1; n <= nel; ++n) rebuild_totals(n);
  if (s.nmin > 0) {
    blocks(MINERAL0, 4, 21, [&](i64 n) { p.row(b.pre0, n, 1, s.nmin + 1); });
    blocks(MINERAL, 4, 21, [&](i64 n) { p.row(b.pre, n, 1, s.nmin); });
  }
  if (s.ngas > 0) blocks(GAS, 6, 15, [&](i64 n) { p.row(b.pgas, n, 1, s.ngas); });
  if (s.nexc > 0) {
    get_heading(CEC);
    p.clear();
    for (i64 n = 1; n <= nel; ++n) p.row(b.cec, n, 1, s.nxsite);
    p.read(CEC, 1, 6, 15);
    blocks(EXCHANGE, 6, 15, [&](i64 n) {
      for (i64 site = 1; site <= s.nxsite; ++site) p.add(&b.xexc(n, site, 1), s.nexc, MNEL * MXsites);
    });
  }
  blocks(RESIDUE, 6, 15, [&](i64 n) { p.row(b.dryresold, n, 1, s.npri); });
  for (i64 k = 1; k <= s.npri; ++k)
    for (i64 n = 1; n <= nel; ++n) b.dryres(n, k) = b.dryresold(n, k);
  blocks(TOTALS, 6, 15, [&](i64 n) { p.row(b.ut, n, 1, s.npri); });
  for (i64 k = 1; k <= s.npri; ++k)
    for (i64 n = 1; n <= nel; ++n) b.utold(n, k) = b.ut(n, k);
  if (co2_module()) blocks(TRAPPED, 1, 21, [&](i64 n) { p.add(&b.co2trap(n), 1); });
  if (s.nmkin > 0) blocks(GRAINS, 4, 21, [&](i64 n) { p.row(b.ngrain, n, 1, s.nmkin); });
  get_heading(POROSITY);
  for (i64 n = 1; n <= nel; ++n)
    if (fio::read_list(u, {&b.phit0(n)}) != fio::IO_OK) bad_file(POROSITY, n);
  blocks(PERMEABILITY, 3, 15, [&](i64 n) { p.row(b.permt0, n, 1, 3); });
  // Porosity and permeability changes stay relative to the first run's initial medium.
  for (i64 n = 1; n <= nel; ++n) {
    PHISTART(n) = b.phit0(n);
    for (i64 d = 1; d <= 3; ++d) PERMSTART(d, n) = b.permt0(n, d);
  }
}
