/// prtindex: the output lists of solute.inp given by name become indices of the chemical
/// system once chemical.inp has defined it.
#include "chemin/chemin.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/chemzones.hpp"
#include "common/fortio.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

namespace {

constexpr std::string_view FMT_NOT_IN_SYSTEM =
    "(/,5X,'species to print, ',A20,/,7X,'is not part of the chemical system - stop')";
constexpr std::string_view FMT_INDEX_NOT_IN_SYSTEM =
    "(/,5X,'species to print by index (',A,'), ',I0,' (entry ',I0,' of the list),',/,7X,'is not part of the chemical system, whose table holds ',I0,' - stop')";

/// Convert names(0..count-1) into index(0..) by the table of n names (first match). A list
/// given by indices (its first name blank) has each index checked against the table.
void convert(std::string_view var, i64 count, FStr<20>* names, i64* index, const Name20* table, i64 n) {
  if (count <= 0) return;
  if (names[0].blank()) {
    for (i64 i = 0; i < count; ++i) {
      if (index[i] >= 1 && index[i] <= n) continue;
      fio::write(UNIT_RUNLOG, FMT_INDEX_NOT_IN_SYSTEM, {var, index[i], i + 1, n});
      stop_run(EXIT_FAILED);
    }
    return;
  }
  for (i64 i = 0; i < count; ++i) {
    normname20(names[i]);
    index[i] = 0;
    for (i64 k = 0; k < n; ++k)
      if (table[k] == names[i]) {
        index[i] = k + 1;
        break;
      }
    if (index[i] == 0) {
      fio::write(UNIT_RUNLOG, FMT_NOT_IN_SYSTEM, {names[i]});
      stop_run(EXIT_FAILED);
    }
  }
}

}  // namespace

void prtindex() {
  ChemZones& z = chemzones;
  const ChemSys& cs = chemsys;
  convert("NWPRI", z.NWPRI, z.name_wpri.data(), z.iwpri.data(), cs.name_pri.data(), cs.npri);
  convert("NWMIN", z.NWMIN, z.name_wmin.data(), z.iwmin.data(), cs.name_min.data(), cs.nmin);
  convert("NWAQ", z.NWAQ, z.name_waq.data(), z.iwaq.data(), cs.name_aq.data(), cs.npri + cs.naqx);
  convert("NWADS", z.NWADS, z.name_wads.data(), z.iwads.data(), cs.name_ads.data(), cs.nads);
  convert("NWEXC", z.NWEXC, z.name_wexc.data(), z.iwexc.data(), cs.name_exc.data(), cs.nexc);
}
