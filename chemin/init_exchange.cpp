/// The exchangeable-cations block of chemical.inp (read after the thermodynamic database,
/// which gives the charges of the exchanged cations).
#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "chemin/init_formats.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

using namespace initfmt;
using chemrec::Block;

namespace {

/// The exchange model's conditions, checked once here for every species and site: the master
/// has selectivity 1 on every site, every selectivity is above 0; the charge ratios to the
/// master that the exchange equations use.
void check_selectivities() {
  ChemSys& cs = chemsys;
  // The caller has already stopped the run if there is no master, so M is a valid index here.
  const i64 M = cs.iexc_master;
  for (i64 site = 1; site <= cs.nxsite; ++site) {
    if (cs.exc_sel(M, site) != 1.0) {
      chemrec::both_fmt(FMT_EXC_MASTER_COEF);
      fio::write(fio::STDOUT, FMT_EXC_MASTER_COEF);
      stop_run(EXIT_FAILED);
    }
    // Written as a negated comparison so that NaN is rejected together with zero and negative
    // values.
    for (i64 e = 1; e <= cs.nexc; ++e)
      if (!(cs.exc_sel(e, site) > 0.0)) {
        chemrec::both_fmt(FMT_EXC_SELECTIVITY, {cs.name_exc(e), site});
        chemrec::console_error();
        stop_run(EXIT_FAILED);
      }
  }
  // Every cation was accepted only with a charge above 0, so zM cannot be 0. With a master of
  // charge 1, a cation of charge 2 gets the ratio 2; with the roles exchanged the ratio is 0.5.
  const double zM = chemprops.z_aq(cs.iexc_pri(M));
  for (i64 e = 1; e <= cs.nexc; ++e) cs.zratio_exc(e) = chemprops.z_aq(cs.iexc_pri(e)) / zM;
}

}  // namespace

// The first record gives the number of sites and the model, and each later one a cation, up to the
// terminator. A terminator in first place means no exchange: nexc and iexc_master stay 0 and the
// site count is not touched.
void read_exchange_block() {
  ChemSys& cs = chemsys;
  fio::write_list(UNIT_CHEM_OUT, {MSG_EXCHANGE});
  cs.nexc = 0;
  cs.iexc_master = cs.iexc_conv = 0;
  chemrec::Rec rec;
  chemrec::block_start(Block::Exchange, rec);
  if (chemrec::is_terminator(rec)) return;
  i64 nxsite = 0, mod = 0;
  chemrec::read_rec(Block::Exchange, rec, {&nxsite, &mod});
  // Anything but 1 or 2 is taken as 1, and the echo shows the value in use, not the one read.
  if (mod < 1 || mod > 2) mod = 1;
  cs.Mod_Xsl = mod;
  fio::write(UNIT_CHEM_OUT, FMT_NXSITE, {nxsite});
  fio::write(UNIT_CHEM_OUT, FMT_MODXSL, {mod});
  fio::write(UNIT_CHEM_OUT, FMT_MODXSL1);
  fio::write(UNIT_CHEM_OUT, FMT_MODXSL2);
  // Must come before the cation records, which read nxsite values into sel, an array of MXsites.
  if (nxsite > MXsites) {
    fio::write(UNIT_CHEM_OUT, FMT_MXSITES, {MXsites});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
  if (nxsite < 1) {
    chemrec::both_fmt(FMT_NO_SITES, {nxsite});
    chemrec::console_error();
    stop_run(EXIT_FAILED);
  }
  cs.nxsite = nxsite;
  fio::write(UNIT_CHEM_OUT, FMT_EXC_HEAD);
  chemrec::block_start(Block::Exchange, rec);
  while (!chemrec::is_terminator(rec)) {
    if (cs.nexc + 1 > MEXC) chemrec::capacity_stop(FMT_MEXC, {MEXC});
    Name20 name{};
    i64 master = 0, conv = 0;
    double sel[MXsites] = {};
    chemrec::read_rec(Block::Exchange, rec, {&name, &master, &conv, fio::In::reals(sel, nxsite)});
    // Done before the name is stored and compared, so that the search among the primary species
    // uses the normalised form.
    normname20(name);
    i64 e = ++cs.nexc;
    cs.name_exc(e) = name;
    cs.exc_master(e) = master;
    cs.exc_conv(e) = conv;
    for (i64 s = 1; s <= nxsite; ++s) cs.exc_sel(e, s) = sel[s - 1];
    fio::write(UNIT_CHEM_OUT, FMT_EXC_ECHO, {std::string_view(name.c, 17), master, conv, fio::Out::reals(sel, nxsite)});
    i64 ip = 0;
    for (i64 i = 1; i <= cs.npri; ++i)
      if (cs.name_pri(i) == name) {
        ip = i;
        break;
      }
    if (ip == 0) {
      chemrec::both_fmt(FMT_EXC_NOT_PRIMARY, {name});
      stop_run(EXIT_FAILED);
    }
    if (!(chemprops.z_aq(ip) > 0.0)) {
      chemrec::both_list({MSG_EXC_NOT_CATION});
      stop_run(EXIT_FAILED);
    }
    cs.iexc_pri(e) = ip;
    // Each cation's stoichiometry is just itself: 1 at its own primary species and 0 at all
    // others.
    for (i64 k = 1; k <= cs.npri; ++k) cs.stq_exc(e, k) = k == ip ? 1.0 : 0.0;
    // The first cation flagged 1 becomes the master and sets the convention for the block; a later
    // flag is stored in exc_master but does not replace it.
    if (master == 1 && cs.iexc_master == 0) {
      cs.iexc_master = e;
      cs.iexc_conv = conv;
    }
    chemrec::list_record(Block::Exchange, rec);
  }
  if (cs.iexc_master == 0) {
    chemrec::both_list({MSG_EXC_NO_MASTER});
    stop_run(EXIT_FAILED);
  }
  // Checked after the loop because the master may be listed last. A differing convention is
  // reported once per cation and does not stop the run; iexc_conv stays that of the master.
  for (i64 e = 1; e <= cs.nexc; ++e)
    if (cs.exc_conv(e) != cs.iexc_conv) chemrec::both_list({MSG_EXC_CONVENTION, cs.iexc_conv});
  check_selectivities();
  fio::write(UNIT_CHEM_OUT, FMT_EXC_DONE);
  fio::write(UNIT_CHEM_OUT, FMT_NEXC, {cs.nexc});
}
