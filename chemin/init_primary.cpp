/// The primary-species block of chemical.inp, with the surface primary species and their
/// sorption surfaces.
#include "chemin/chemrec.hpp"
#include "chemin/init_blocks.hpp"
#include "chemin/init_formats.hpp"
#include "common/chemsys.hpp"
#include "common/fileunits.hpp"
#include "common/stop.hpp"
#include "thermodb/thermodb.hpp"

using namespace initfmt;
using chemrec::Block;

namespace {

/// A surface primary species: its surface (found by name or opened), site density, model.
void add_surface_species(const chemrec::Rec& rec, const Name20& name) {
  ChemSys& cs = chemsys;
  Name20 pname{}, surf{};
  i64 trflag = 0, model = 0;
  double dens = 0.0, cap = 0.0;
  // The caller has already read the name and flag from this record; the whole record is read again
  // here with the surface fields added.
  chemrec::read_rec(Block::Primary, rec, {&pname, &trflag, &surf, &dens, &model});
  // Only model 1 carries a capacitance, so the record is read once more with that extra field; for
  // other models cap stays 0.
  if (model == 1) {
    chemrec::read_rec(Block::SurfaceModel, rec, {&pname, &trflag, &surf, &dens, &model, &cap});
    if (cap == 0.0) {
      chemrec::both_fmt(FMT_ZERO_CAPACITANCE, {std::string_view(name.c, 12)});
      stop_run(EXIT_FAILED);
    }
  }
  if (cs.npads + 1 > MPADS) chemrec::capacity_stop(FMT_MPADS, {MPADS});
  i64 s = ++cs.npads;
  cs.site_dens(s) = dens;
  normname20(surf);
  // h stays 0 until a surface of the same name is found; species naming one surface then share its
  // index.
  i64 h = 0;
  bool existing = false;
  if (s > 1)
    for (i64 k = 1; k <= cs.nads_surf; ++k)
      if (cs.surf_name(k) == surf) {
        h = k;
        existing = true;
        break;
      }
  if (h == 0) {
    if (cs.nads_surf + 1 > MSURF) chemrec::capacity_stop(FMT_MSURF, {MSURF});
    h = ++cs.nads_surf;
  }
  // The default name is filled in after the search: stored names are never blank, so each record
  // with a blank surface opens its own entry.
  if (surf.blank()) surf.set("no_mineral");
  fio::write_list(UNIT_CHEM_OUT, {name, cs.trflag(cs.npri)});
  // Compare with the stored model and capacitance before they are overwritten below. The message
  // repeats for each earlier species on the surface: two sharing it give two messages.
  if (existing)
    for (i64 k = s - 1; k >= 1; --k)
      if (cs.isurf_of(k) == h && (cs.surf_model(h) != model || cs.surf_cap(h) != cap))
        chemrec::both_fmt(FMT_SAME_SURFACE);
  cs.surf_name(h) = surf;
  cs.surf_model(h) = model;
  cs.surf_cap(h) = cap;
  cs.isurf_of(s) = h;
  if (model == 1)
    fio::write(UNIT_CHEM_OUT, FMT_SURFACE_ECHO_CAP, {surf, MSG_SITE_DENSITY, dens, model, cap});
  else
    fio::write(UNIT_CHEM_OUT, FMT_SURFACE_ECHO, {surf, MSG_SITE_DENSITY, dens, model});
}

}  // namespace

void read_primary_block() {
  ChemSys& cs = chemsys;
  cs.npri = cs.npads = cs.nads_surf = 0;
  chemrec::Rec rec;
  chemrec::block_start(Block::Primary, rec);
  while (!chemrec::is_terminator(rec)) {
    if (cs.npri + 1 > MPRI) chemrec::capacity_stop(FMT_MPRI, {MPRI});
    Name20 name{};
    i64 trflag = 0;
    chemrec::read_rec(Block::Primary, rec, {&name, &trflag});
    normname20(name);
    // A second record of a species would leave one of the two without its database entry.
    for (i64 k = 1; k <= cs.npri; ++k)
      if (cs.name_pri(k) == name) {
        chemrec::both_fmt(FMT_PRI_TWICE, {name});
        chemrec::console_error();
        stop_run(EXIT_FAILED);
      }
    // Counted before add_surface_species runs, because that function finds this species' flag at
    // index npri.
    i64 i = ++cs.npri;
    cs.name_pri(i) = name;
    cs.trflag(i) = trflag;
    if (trflag >= 2) {
      add_surface_species(rec, name);
    } else {
      // Indices npaq+1..npri are the surface species: the aqueous ones must come first.
      if (cs.npads > 0) {
        chemrec::both_fmt(FMT_AQUEOUS_AFTER_SURFACE, {name});
        chemrec::console_error();
        stop_run(EXIT_FAILED);
      }
      fio::write_list(UNIT_CHEM_OUT, {name, trflag});
    }
    chemrec::list_record(Block::Primary, rec);
  }
  // Site s is therefore primary species npaq + s, as read_adsorption_zones expects: with npri 10
  // and npads 3, npaq is 7 and the sites are species 8 to 10.
  cs.npaq = cs.npri - cs.npads;
  fio::write(UNIT_CHEM_OUT, FMT_PRI_DONE);
  fio::write(UNIT_CHEM_OUT, FMT_NPRI, {cs.npri});
  fio::write(UNIT_CHEM_OUT, FMT_NPAQ, {cs.npaq});
  fio::write(UNIT_CHEM_OUT, FMT_NPADS, {cs.npads});
}
