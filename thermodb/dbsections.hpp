#pragma once
#include <string_view>

#include "common/chemsys.hpp"
/// The sections of the native database, read in file order by readtherm_hkf. Each fills its
/// tables of chemprops, rxtables and chemsys and stops the run on a fault of its section.

/// Primary species: properties of every primary species of the run; all must be there.
void db_primary_species();
/// Secondary species: the listed ones, or every complex of the run's components (at most MAQX).
void db_secondary_species();
/// Minerals of the run; returns whether one of them has a zero molar volume.
bool db_minerals();
/// Gases of the run.
void db_gases();
/// Surface complexes: the listed ones, or every complex of the run's components.
void db_surface_complexes();
/// Enter aqueous species i in the dissolved-gas list when its name is one of the six
/// (co2(aq), ch4(aq), h2(aq), h2s(aq), o2(aq), so2(aq)); a full list stops the run.
void add_dissolved_gas(i64 i, const Name20& name);
/// Set a0, z, mw and the derived ion tables of aqueous species i.
void set_aqueous_species(i64 i, double a0, double z, double mw);

/// Every primary species of the run that found does not mark is reported (runlog.out); any
/// missing one stops the run after all are reported.
void stop_if_primary_missing(const bool* found);
/// The end of the secondary species: naqx = accepted (automatic selection) or every listed
/// species found (else its message and the stop); name_aq rebuilt; the candidates (and the
/// listed species) written to runlog.out.
void end_of_secondary(bool listed, const bool* found, i64 accepted, const Name20* cand, i64 ncand);
/// The first of the n names whose found flag is clear stops the run with head, the name and
/// " Not found in database - stop" (runlog.out and chemical.out).
void stop_if_not_found(const bool* found, i64 n, const Name20* names, std::string_view head);
/// A second database entry of a species the run uses (kind: "primary species", "mineral",
/// ...): the message names the database and the species (runlog.out, chemical.out); stops.
[[noreturn]] void stop_twice_in_database(std::string_view kind, const Name20& name);
/// Whether name is among names(1..n).
bool name_among(const Name20& name, const Arr1<Name20, MAQX>& names, i64 n);
