/// The list blocks of the upper part of chemical.inp: aqueous kinetics, aqueous complexes,
/// gases, surface complexes, species and gases with Kd and decay.
#include "chemin/chemin.hpp"
#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "chemin/init_formats.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

using namespace initfmt;
using chemrec::Block;

// Driven by a count, unlike the other blocks here, which run to a terminator. If the first record
// is already the terminator, ntrx stays 0 and no further record is read.
void read_aqkin_block() {
  ChemSys& cs = chemsys;
  fio::write_list(UNIT_CHEM_OUT, {MSG_AQKIN});
  cs.ntrx = 0;
  chemrec::Rec rec;
  chemrec::block_start(Block::AqKinetics, rec);
  if (!chemrec::is_terminator(rec)) {
    i64 ntrx = 0;
    chemrec::read_rec(Block::AqKinetics, rec, {&ntrx});
    fio::write(UNIT_CHEM_OUT, FMT_NTRX_ECHO, {ntrx});
    // Must come before the loop: read_aqkin is then called with n from 1 to MTRX at most. A
    // negative count passes and is stored as 0.
    if (ntrx > MTRX) chemrec::capacity_stop_list({MSG_NTRX_MAX, MTRX});
    cs.ntrx = ntrx < 0 ? 0 : ntrx;
    for (i64 n = 1; n <= cs.ntrx; ++n) read_aqkin(n);
    chemrec::list_record(Block::AqKinetics, rec);  // the terminator, not inspected
  }
  fio::write(UNIT_CHEM_OUT, FMT_BLANK);
  fio::write(UNIT_CHEM_OUT, FMT_AQKIN_DONE);
  fio::write(UNIT_CHEM_OUT, FMT_NTRX, {cs.ntrx});
}

void read_complex_block() {
  ChemSys& cs = chemsys;
  fio::write_list(UNIT_CHEM_OUT, {MSG_COMPLEXES});
  cs.naqx = 0;
  chemrec::Rec rec;
  chemrec::block_start(Block::Secondary, rec);
  while (!chemrec::is_terminator(rec)) {
    // Tested before the count is raised, so exactly MAQX names are accepted and one more record
    // stops the run without writing past name_aqx.
    if (cs.naqx + 1 > MAQX) chemrec::capacity_stop(FMT_MAQX, {MAQX});
    Name20 name{};
    chemrec::read_rec(Block::Secondary, rec, {&name});
    normname20(name);
    cs.name_aqx(++cs.naqx) = name;
    fio::write_list(UNIT_CHEM_OUT, {name});
    chemrec::list_record(Block::Secondary, rec);
  }
  fio::write(UNIT_CHEM_OUT, FMT_AQX_DONE);
  fio::write(UNIT_CHEM_OUT, FMT_NAQX, {cs.naqx});
  // Records whether the complexes came from the input, since naqx alone no longer tells this once
  // a selection from the database has filled it.
  cs.iaqx_listed = cs.naqx > 0 ? 1 : 0;
  if (cs.naqx == 0) fio::write(UNIT_CHEM_OUT, FMT_AQX_AUTO);
}

void read_gas_block() {
  ChemSys& cs = chemsys;
  fio::write_list(UNIT_CHEM_OUT, {MSG_GASES});
  cs.ngas = cs.ngas_flag = 0;
  chemrec::Rec rec;
  chemrec::block_start(Block::Gases, rec);
  while (!chemrec::is_terminator(rec)) {
    if (cs.ngas + 1 > mgas) chemrec::capacity_stop(FMT_MGAS, {mgas});
    Name20 name{};
    i64 flag = 0;
    chemrec::read_rec(Block::Gases, rec, {&name, &flag});
    normname20(name);
    i64 g = ++cs.ngas;
    cs.name_gas(g) = name;
    cs.gas_skip(g) = flag;
    // gas_skip keeps the flag by gas, igas_flag the flagged gases without gaps. Flags 0, 1, 0, 2
    // give igas_flag = 2, 4 and ngas_flag = 2.
    if (flag != 0) cs.igas_flag(++cs.ngas_flag) = g;
    fio::write_list(UNIT_CHEM_OUT, {name, flag});
    chemrec::list_record(Block::Gases, rec);
  }
  fio::write(UNIT_CHEM_OUT, FMT_GAS_DONE);
  fio::write(UNIT_CHEM_OUT, FMT_NGAS, {cs.ngas});
}

void read_surface_complex_block() {
  ChemSys& cs = chemsys;
  fio::write_list(UNIT_CHEM_OUT, {MSG_SURFACE});
  cs.nads = 0;
  chemrec::Rec rec;
  chemrec::block_start(Block::Surface, rec);
  while (!chemrec::is_terminator(rec)) {
    if (cs.nads + 1 > mads) chemrec::capacity_stop(FMT_MADS, {mads});
    Name20 name{};
    chemrec::read_rec(Block::Surface, rec, {&name});
    normname20(name);
    cs.name_ads(++cs.nads) = name;
    fio::write_list(UNIT_CHEM_OUT, {name});
    chemrec::list_record(Block::Surface, rec);
  }
  fio::write(UNIT_CHEM_OUT, FMT_ADS_DONE);
  fio::write(UNIT_CHEM_OUT, FMT_NADS, {cs.nads});
  if (cs.nads == 0 && cs.npads > 0) fio::write(UNIT_CHEM_OUT, FMT_ADS_AUTO);
}

// Needs the primary species and the gases already read: the names given here are looked up in both
// lists after the last record.
void read_kd_block() {
  ChemSys& cs = chemsys;
  fio::write_list(UNIT_CHEM_OUT, {MSG_KD});
  fio::write(UNIT_CHEM_OUT, FMT_KD_HEAD);
  cs.nkdd = 0;
  chemrec::Rec rec;
  chemrec::block_start(Block::Kd, rec);
  while (!chemrec::is_terminator(rec)) {
    if (cs.nkdd + 1 > MKDD) chemrec::capacity_stop(FMT_MKDD, {MKDD});
    Name20 name{};
    double k = 0, ta = 0, tb = 0;
    chemrec::read_rec(Block::Kd, rec, {&name, &k, &ta, &tb});
    // The lookup below compares whole names for equality, so this name needs the same
    // normalization as the gas names had.
    normname20(name);
    i64 e = ++cs.nkdd;
    cs.name_kd(e) = name;
    cs.decay_k(e) = k;
    cs.decay_ta(e) = ta;
    cs.decay_tb(e) = tb;
    fio::write(UNIT_CHEM_OUT, FMT_KD_ECHO, {name, k, ta, tb});
    chemrec::list_record(Block::Kd, rec);
  }
  fio::write(UNIT_CHEM_OUT, FMT_KD_DONE);
  fio::write(UNIT_CHEM_OUT, FMT_NKDD, {cs.nkdd});
  // 0 means no Kd; check_kd_species skips such species. Clearing comes first because the loop
  // below writes matches only.
  for (i64 i = 1; i <= cs.npri; ++i) cs.ikd_pri(i) = 0;
  for (i64 g = 1; g <= cs.ngas; ++g) cs.ikd_gas(g) = 0;
  // Both lists are searched, so a name found in each is linked in each. Records run upward and the
  // later match overwrites: a species named in records 2 and 5 ends with 5.
  for (i64 e = 1; e <= cs.nkdd; ++e) {
    bool known = false;
    for (i64 i = 1; i <= cs.npri; ++i)
      if (cs.name_pri(i) == cs.name_kd(e)) {
        cs.ikd_pri(i) = e;
        known = true;
      }
    for (i64 g = 1; g <= cs.ngas; ++g)
      if (cs.name_gas(g) == cs.name_kd(e)) {
        cs.ikd_gas(g) = e;
        known = true;
      }
    if (!known) {
      fio::write(UNIT_CHEM_OUT, FMT_KD_UNKNOWN);
      chemrec::console_error();
      stop_run(EXIT_FAILED);
    }
  }
}
