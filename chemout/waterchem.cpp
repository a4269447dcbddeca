/// Waterchem: at the end of a run with chemistry, the water of every time-series block in
/// the water layout of chemical.inp (header with index, temperature and pressure, one line
/// per primary species with its guess and total, the terminator), appended to chdump.out.
#include "chemout/chdump.hpp"
#include "chemout/chemout.hpp"
#include "chemout/formats.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/fortio.hpp"
#include "common/version.hpp"

namespace {

constexpr std::string_view FMT_VERS =
    "(6X,'Waterchem  2.1   10 February   2015',6X,'Write chemical speciation in chemical.inp format')";
constexpr std::string_view FMT_HEAD = "(2X,'Write chemical speciation in chemical.inp format')";
constexpr std::string_view FMT_TIME = "('  Time = ',ES13.6,' yr')";
constexpr std::string_view FMT_BLOCK = "(/,'# Grid block: ',A5)";
constexpr std::string_view FMT_COLUMNS = "(A28)";
constexpr std::string_view TEXT_COLUMNS = "# Index  Temp(C)  Press(bar)";
constexpr std::string_view FMT_WATER = "(I4,F10.3,2X,F10.4)";
constexpr std::string_view FMT_SPECIES_HEAD =
    "('# component    icon      guess        ctotal    fix  log(Q/K)')";
constexpr std::string_view FMT_SPECIES = "(A16,1X,'1',1X,ES13.4,2X,ES13.6,3X,'*',5X,'0.0')";
constexpr std::string_view FMT_TERMINATOR = "('*')";

}  // namespace

void Waterchem() {
  QV_VERSION(FMT_VERS);
  chdump_open();
  const ChemSys& s = chemsys;
  const ChemZones& z = chemzones;
  const BlockChem& b = BLOCKCHEM;
  const i64 u = UNIT_CHDUMP;
  fio::write(u, FMT_HEAD);
  fio::write_list(u, {});
  fio::write(u, FMT_TIME, {FLOWCHEM.TIMETOT / cofmt::SECONDS_PER_YEAR});
  for (i64 f = 1; f <= z.NWNODE; ++f) {
    const i64 n = z.IWNODE(f);
    if (n < 1 || n > FLOWCHEM.nel) continue;
    fio::write(u, FMT_BLOCK, {ELEMTAB.ELEM(n)});
    fio::write(u, FMT_COLUMNS, {TEXT_COLUMNS});
    fio::write(u, FMT_WATER, {f, ELEMTAB.TREF(n), ELEMTAB.PREF(n) / 100000.0});
    fio::write(u, FMT_SPECIES_HEAD);
    for (i64 k = 1; k <= s.npri; ++k) {
      const std::string name = s.name_pri(k).str().substr(0, 16);
      if (k == s.nw)
        fio::write(u, FMT_SPECIES, {name, b.c(n, k) / cofmt::H2O_MOL_PER_KG, 1.0});
      else
        fio::write(u, FMT_SPECIES, {name, b.c(n, k), b.ctot(n, k)});
    }
    fio::write(u, FMT_TERMINATOR);
  }
}
