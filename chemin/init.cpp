/// init: the chemistry input chemical.inp.
///
/// Outline: open chemical.inp, chemical.out and runlog.out (appended); the title; the
/// definition blocks (primary species, aqueous kinetics, complexes, minerals, gases, surface
/// complexes, Kd and decay); the thermodynamic database; the exchangeable cations; the
/// completion of the chemical system; the waters (each speciated as it is read) and the
/// zones; the closing lines, and unit 41 is closed.
#include "chemin/chemin.hpp"
#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "chemin/init_formats.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/params.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "thermodb/thermodb.hpp"

using namespace initfmt;

namespace {

void clear_special_species() {
  ChemSys& cs = chemsys;
  cs.nw = cs.nh = cs.noh = cs.ne = cs.no2aq = cs.nxoh = cs.ns = 0;
  cs.ico2_pri = cs.iso4_pri = cs.ich4aq = cs.ih2aq = 0;
  cs.igas_co2 = cs.igas_ch4 = cs.igas_h2s = cs.igas_so2 = cs.igas_h2 = 0;
}

void open_files() {
  fio::open(UNIT_RUNLOG, "runlog.out", fio::Status::Unknown, fio::Action::ReadWrite, fio::Position::Append);
  if (fio::open(UNIT_CHEM_INP, "chemical.inp", fio::Status::Old, fio::Action::Read) != fio::IO_OK) {
    fio::write_list(fio::STDOUT, {MSG_NO_CHEMICAL_INP});
    fio::write_list(UNIT_RUNLOG, {MSG_NO_CHEMICAL_INP});
    stop_run(EXIT_FAILED);
  }
  fio::open(UNIT_CHEM_OUT, "chemical.out", fio::Status::Replace);
  fio::write_list(fio::STDOUT, {MSG_READING});
  fio::write(UNIT_RUNLOG, FMT_START_RUNLOG);
  fio::write(UNIT_CHEM_OUT, FMT_BANNER);
  fio::write(UNIT_CHEM_OUT, FMT_START_RUNLOG);
}

/// The database options: MOPR(17) 0 (native database) or 1 (grid database); MOPR(21) 0 to 4.
/// Other values would read one database and evaluate the tables of the other.
void check_database_options() {
  const i64 grid = OPTIONS.MOPR(17), pitzer = OPTIONS.MOPR(21);
  if (grid < 0 || grid > 1) {
    chemrec::both_fmt(FMT_BAD_GRID_OPTION, {grid});
    fio::write(fio::STDOUT, FMT_BAD_GRID_OPTION, {grid});
    stop_run(EXIT_FAILED);
  }
  if (pitzer < 0 || pitzer > 4) {
    chemrec::both_fmt(FMT_BAD_PITZER_OPTION, {pitzer});
    fio::write(fio::STDOUT, FMT_BAD_PITZER_OPTION, {pitzer});
    stop_run(EXIT_FAILED);
  }
}

void read_title() {
  chemrec::Rec rec;
  chemrec::block_start(chemrec::Block::Title, rec);
  fio::write(UNIT_CHEM_OUT, FMT_TITLE, {std::string_view(rec.c, 100)});
  fio::write_list(UNIT_CHEM_OUT, {MSG_DEFINITION});
  fio::write_list(UNIT_CHEM_OUT, {MSG_PRIMARY});
}

void read_database() {
  chemrec::both_fmt(FMT_DB_START);
  chemsys.nmin_save = chemsys.nmin;
  chemsys.ngas_save = chemsys.ngas;
  if (OPTIONS.MOPR(17) == 0)
    readtherm_hkf();
  else
    readtherm_xpt();
  chemrec::both_fmt(FMT_DB_BACK);
  fio::write_list(UNIT_CHEM_OUT, {});
}

}  // namespace

void init(Arr1<double, mmin>& mz_area, Arr1<double, mmin>& mz_par1, i64& itch_max, i64& itch_last,
          i64& avitch, Arr1<i64, MPRI>& icon_w) {
  QV_VERSION(FMT_VERS);
  clear_special_species();
  open_files();
  check_database_options();
  read_title();
  read_primary_block();
  read_aqkin_block();
  read_complex_block();
  read_mineral_block();
  read_gas_block();
  read_surface_complex_block();
  read_kd_block();
  read_database();
  read_exchange_block();
  complete_chemical_system();
  check_kd_species();
  for (i64 k = 1; k <= mmin; ++k) mz_area(k) = mz_par1(k) = 0.0;
  read_water_block(itch_max, itch_last, avitch, icon_w);
  read_mineral_zone_block(mz_area, mz_par1);
  read_other_zone_blocks();
  chemrec::both_fmt(FMT_FINISHED);
  fio::write_list(fio::STDOUT, {MSG_INPUT_COMPLETE});
  fio::close(UNIT_CHEM_INP);
}
