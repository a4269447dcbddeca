/// readtherm_hkf: the native thermodynamic database on a temperature grid.
///
/// Outline: clear the reaction tables and normalise the run's names; open the file; skip the
/// header up to "!end-of-header"; the optional coefficient count and the temperature grid;
/// the primary species (the run's must all be there); the secondary species (listed or
/// selected here); minerals; gases; surface complexes (when the run has sorption); the
/// search for a Pitzer section; close. Fits of log K come from logkfit.cpp.
#include <cmath>

#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "thermodb/dbread.hpp"
#include "thermodb/dbsections.hpp"
#include "thermodb/formats.hpp"
#include "thermodb/thermodb.hpp"

using namespace dbread;

namespace {

/// Both listings at once: runlog.out, then chemical.out.
void to_both(std::initializer_list<fio::Out> items) {
  fio::write_list(UNIT_RUNLOG, items);
  fio::write_list(UNIT_CHEM_OUT, items);
}

void clear_tables() {
  RxTables& rx = rxtables;
  for (i64 j = 1; j <= MAQX; ++j)
    for (i64 k = 1; k <= chemsys.npri; ++k) rx.stq_aqx(j, k) = 0.0;
  for (i64 j = 1; j <= chemsys.nmin; ++j) {
    for (i64 k = 1; k <= chemsys.npri; ++k) rx.stq_min(j, k) = 0.0;
    for (i64 k = 1; k <= 4; ++k) chemprops.cp_min_coef(j, k) = 0.0;
    for (i64 k = 1; k <= 2; ++k) chemprops.kth_min_coef(j, k) = 0.0;
  }
  for (i64 j = 1; j <= chemsys.ngas; ++j)
    for (i64 k = 1; k <= chemsys.npri; ++k) rx.stq_gas(j, k) = 0.0;
  for (i64 j = 1; j <= chemsys.nads; ++j)
    for (i64 k = 1; k <= chemsys.npri; ++k) rx.stq_ads(j, k) = 0.0;
  for (i64 i = 1; i <= chemsys.npri; ++i) normname20(chemsys.name_pri(i));
  for (i64 i = 1; i <= chemsys.naqx; ++i) normname20(chemsys.name_aqx(i));
  for (i64 i = 1; i <= chemsys.nmin; ++i) normname20(chemsys.name_min(i));
  for (i64 i = 1; i <= chemsys.ngas; ++i) normname20(chemsys.name_gas(i));
}

/// Header, optional coefficient count and the temperature grid.
void read_grid() {
  FStr<20> rec{};
  for (;;) {
    if (fio::read(UNIT_THERMO, "(A20)", {&rec}) != fio::IO_OK) {
      fio::write_list(fio::STDOUT, {MSG_NO_HEADER_END});
      fio::write_list(UNIT_CHEM_OUT, {MSG_NO_HEADER_END});
      fio::write_list(UNIT_RUNLOG, {MSG_NO_HEADER_END});
      stop_run(EXIT_FAILED);
    }
    if (std::string_view(rec.c, 14) == "!end-of-header") break;
  }
  rxtables.nfit = 5;
  if (!next_line()) {
    fio::write_list(UNIT_RUNLOG, {MSG_BAD_TEMPS});
    stop_run(EXIT_FAILED);
  }
  if (std::string_view(LINE.c, 20).find("coefficients") != std::string_view::npos) {
    FStr<20> word{};
    i64 nfit = -1;
    if (fio::read_list_text(std::string_view(LINE.c, 1000), {&word, &nfit}) != fio::IO_OK) {
      fio::write_list(UNIT_RUNLOG, {MSG_BAD_NFIT});
      stop_run(EXIT_FAILED);
    }
    if (nfit < 0 || nfit > 5) {
      fio::write_list(UNIT_RUNLOG, {MSG_BAD_NFIT});
      fio::write_list(UNIT_RUNLOG, {MSG_NFIT_RANGE, nfit});
      stop_run(EXIT_FAILED);
    }
    rxtables.nfit = nfit;
    if (!next_line()) {
      fio::write_list(UNIT_RUNLOG, {MSG_BAD_TEMPS});
      stop_run(EXIT_FAILED);
    }
  }
  i64 ntemp = 0;
  if (fio::read_list_text(std::string_view(LINE.c, 1000), {&ntemp}) != fio::IO_OK || ntemp < 1) {
    fio::write_list(UNIT_RUNLOG, {MSG_BAD_TEMPS});
    stop_run(EXIT_FAILED);
  }
  if (ntemp > MTEMP) {
    to_both({MSG_TOO_MANY_TEMPS});
    to_both({MSG_MAX_ALLOWED_T, MTEMP});
    stop_run(EXIT_FAILED);
  }
  GRID.ntemp = ntemp;
  if (fio::read_list_text(std::string_view(LINE.c, 1000), {&ntemp, fio::In::reals(GRID.temps, ntemp)}) !=
      fio::IO_OK) {
    fio::write_list(UNIT_RUNLOG, {MSG_BAD_TEMPS});
    stop_run(EXIT_FAILED);
  }
  for (i64 k = 1; k < ntemp; ++k)
    if (!(GRID.temps[k] > GRID.temps[k - 1])) {
      fio::write_list(UNIT_RUNLOG, {MSG_BAD_TEMPS});
      fio::write_list(UNIT_RUNLOG, {MSG_TEMPS_ORDER});
      stop_run(EXIT_FAILED);
    }
  rxtables.tdbmin = GRID.temps[0];
  rxtables.tdbmax = GRID.temps[ntemp - 1];
}

/// After the sections: a Pitzer section needs the Pitzer option.
void find_pitzer_section() {
  FStr<20> rec{};
  while (fio::read(UNIT_THERMO, "(A20)", {&rec}) == fio::IO_OK) {
    if (std::string_view(rec.c, 20).find("StartPitzerParams") == std::string_view::npos) continue;
    if (OPTIONS.MOPR(21) == 0) {
      fio::write(UNIT_RUNLOG, FMT_PITZER_DISABLED);
      fio::write(fio::STDOUT, FMT_PITZER_DISABLED);
      stop_run(EXIT_FAILED);
    }
    return;
  }
}

}  // namespace

void readtherm_hkf() {
  QV_VERSION(FMT_VERS_READTHERM);
  clear_tables();
  open_database();
  read_grid();
  check_primary_capacity();
  db_primary_species();
  db_secondary_species();
  bool zero_volume = db_minerals();
  db_gases();
  if (chemsys.npads > 0 || chemsys.nads > 0) db_surface_complexes();
  find_pitzer_section();
  fio::close(UNIT_THERMO);
  fio::write_list(UNIT_RUNLOG, {});
  fio::write_list(UNIT_RUNLOG, {MSG_FINISHED_READ});
  fio::write_list(UNIT_CHEM_OUT, {MSG_FINISHED_READ});
  if (zero_volume) stop_run(EXIT_FAILED);
}
