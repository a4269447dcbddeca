/// FGTAB_BRIMA: one row per converged step of each time series with entries: FOFT (state of
/// chosen elements), COFT (flows through chosen connections), GOFT (rates of chosen sinks and
/// sources), as comma-separated records against time.
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/primvar.hpp"
#include "common/stepstate.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "run/inputstate.hpp"
#include "run/out.hpp"
#include "run/out_formats.hpp"
#include "run/out_parts.hpp"

namespace {

constexpr std::string_view FMT_VERSION =
    "(6X,'FGTAB    1.00     19 June      2005',6X,'Tabulate element, connection, and generation data vs.',' time for plotting',/,47X,'   special version for BRIMA_BRIMA_BRIMA_BRIMA')";
constexpr std::string_view FMT_FOFT = "(I7,' , ',ES13.6,100(' , ',I8,6(' , ',ES12.5)))";
constexpr std::string_view FMT_COFT = "(I7,' , ',ES13.6,100(' , ',I8,4(' , ',ES12.5)))";
constexpr std::string_view FMT_GOFT = "(I7,' , ',ES13.6,100(' , ',I8,5(' , ',ES12.5)))";

constexpr i64 MVALS = 6;  ///< values of one entry, at most (FOFT)

/// The items of one row: the step and the time, then per entry its index and its values.
/// Sized once for the longest list, so that later rows do not allocate.
struct Row {
  std::vector<fio::Out> items;
  std::vector<double> vals;
  i64 n = 0;

  void start(i64 entries) {
    if (static_cast<i64>(vals.size()) < MVALS * entries) {
      items.reserve(static_cast<std::size_t>(2 + 2 * entries));
      vals.resize(static_cast<std::size_t>(MVALS * entries));
    }
    items.clear();
    items.emplace_back(STEPSTATE.KCYC);
    items.emplace_back(file_value(STEPSTATE.SUMTIM));
    n = 0;
  }
  /// Add an entry of index i and its values (as the file writes them).
  void add(i64 i, std::initializer_list<double> v) {
    double* at = vals.data() + MVALS * n;
    i64 k = 0;
    for (double x : v) at[k++] = file_value(x);
    ++n;
    items.emplace_back(i);
    items.emplace_back(fio::Out::reals(at, k));
  }
  void write(i64 unit, std::string_view layout) const {
    if (n > 0) fio::write(unit, layout, std::span<const fio::Out>(items));
  }
};
Row ROW;

/// First call: a run that continues a restart record appends to the time-series files it
/// continues; a new run starts them empty.
void position_files() {
  bool append = run_continues_restart();
  for (i64 unit : {UNIT_FOFT, UNIT_COFT, UNIT_GOFT}) {
    if (!fio::is_open(unit)) continue;
    if (append) {
      std::string name = fio::file_name(unit);
      if (fio::open(unit, name, fio::Status::Unknown, fio::Action::ReadWrite, fio::Position::Append) != fio::IO_OK) {
        fio::write(UNIT_OUT, MSG_OUTPUT_OPEN, {name});
        fio::write(fio::STDOUT, MSG_OUTPUT_OPEN, {name});
        stop_run(EXIT_FAILED);
      }
    } else {
      fio::rewind(unit);
      fio::endfile(unit);
    }
  }
}

void foft_row() {
  const InputState& I = INPST;
  ROW.start(I.NFOFT);
  for (i64 k = 1; k <= I.NFOFT; ++k) {
    i64 n = I.IFOFT(k);
    if (n <= 0) continue;
    ROW.add(n, {PRIMVAR.X((n - 1) * DIMS.NK1 + 1), mass_frac(n, IPLIQ, 3), state_word(n, IPGAS, PW_SAT),
                mass_frac(n, IPLIQ, 2), state_word(n, IPSOL, PW_SAT), PRIMVAR.X(n * DIMS.NK1)});
  }
  ROW.write(UNIT_FOFT, FMT_FOFT);
}

void coft_row() {
  const InputState& I = INPST;
  ROW.start(I.NCOFT);
  for (i64 k = 1; k <= I.NCOFT; ++k) {
    i64 c = I.ICOFT(k);
    if (c <= 0) continue;
    // A phase that does not flow adds 0 whichever element's fraction is taken.
    double f_nacl, f_co2;
    component_flows(c, f_nacl, f_co2);
    ROW.add(c, {flo(IPGAS, c), flo(IPLIQ, c), f_co2, FLOWRES.FLOH(c)});
  }
  ROW.write(UNIT_COFT, FMT_COFT);
}

void goft_entry(i64 s) {
  const GenTab& G = GENTAB;
  i64 n = G.NEXG(s);
  double w = G.FF(1, s) + G.FF(2, s);
  double y = w != 0 ? (G.FF(1, s) * mass_frac(n, IPGAS, 3) + G.FF(2, s) * mass_frac(n, IPLIQ, 3)) / w : 0.0;
  ROW.add(n, {G.GRATE(s), G.EX(s), y, G.FF(1, s), G.PWB(s)});
}

void goft_row() {
  const InputState& I = INPST;
  const GenTab& G = GENTAB;
  i64 nogn = DIMS.NOGN;
  if (nogn <= 0) return;
  if (I.NGOFT == -1) {
    ROW.start(nogn);
    for (i64 s = 1; s <= nogn; ++s)
      if (G.NEXG(s) > 0) goft_entry(s);
  } else if (I.NGOFTK > 0) {
    ROW.start(I.NGOFT);
    for (i64 k = 1; k <= I.NGOFT; ++k) {
      i64 s = I.IGOFT(k);
      if (s > 0 && G.NEXG(s) > 0) goft_entry(s);
    }
  } else {
    return;
  }
  if (OUTSTATE.NFGTAB == 1) OUTSTATE.NGOFTE = ROW.n;
  ROW.write(UNIT_GOFT, FMT_GOFT);
}

}  // namespace

void FGTAB_BRIMA() {
  if (++OUTSTATE.NFGTAB == 1) {
    QV_VERSION(FMT_VERSION);
    OUTSTATE.NGOFTE = 0;
    position_files();
  }
  if (INPST.NFOFTK > 0) foft_row();
  if (INPST.NCOFTK > 0) coft_row();
  goft_row();
}
