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

/// Convert names(0..count-1) into index(0..) by the table of n names (first match).
void convert(i64 count, FStr<20>* names, i64* index, const Name20* table, i64 n) {
  if (count <= 0 || names[0].blank()) return;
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
  convert(z.NWPRI, z.name_wpri.data(), z.iwpri.data(), cs.name_pri.data(), cs.npri);
  convert(z.NWMIN, z.name_wmin.data(), z.iwmin.data(), cs.name_min.data(), cs.nmin);
  convert(z.NWAQ, z.name_waq.data(), z.iwaq.data(), cs.name_aq.data(), cs.npri + cs.naqx);
  convert(z.NWADS, z.name_wads.data(), z.iwads.data(), cs.name_ads.data(), cs.nads);
  convert(z.NWEXC, z.name_wexc.data(), z.iwexc.data(), cs.name_exc.data(), cs.nexc);
}
