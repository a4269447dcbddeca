#pragma once
#include "common/arr.hpp"
#include "common/chempar.hpp"
/// The blocks of the upper part of chemical.inp, read by init in file order, and the
/// completion of the chemical system after the thermodynamic database. Each block fills its
/// tables of chemsys and minkin_tab, echoes to chemical.out and stops the run on a fault.

/// Primary species, the surface primary species with their sorption surfaces.
void read_primary_block();
/// Aqueous kinetic reactions (their records are read_aqkin's).
void read_aqkin_block();
/// Aqueous complexes (none: the database reader selects them).
void read_complex_block();
/// Minerals with their kinetic rate laws, then the equilibrium twins, salts, solid solutions.
void read_mineral_block();
/// Gases.
void read_gas_block();
/// Surface complexes.
void read_surface_complex_block();
/// Species and gases with Kd and decay.
void read_kd_block();
/// Exchangeable cations (read after the database).
void read_exchange_block();
/// After the database: name table, special species, side files, rate-law species, surfaces.
void complete_chemical_system();
/// A Kd on a species that exchange, surface complexes, minerals, gases or aqueous kinetics
/// move into or out of the solution stops the run, naming the species and its record.
void check_kd_species();

/// The initial and injection waters, each speciated as it is read; the injection totals
/// (chemzones.ctot_inj) and the initial state of the grid blocks of each initial water.
/// itch_max, itch_last, avitch: chemistry iterations (largest, largest, average); icon_w:
/// the constraint types of the last water.
void read_water_block(i64& itch_max, i64& itch_last, i64& avitch, Arr1<i64, MPRI>& icon_w);
/// The initial mineral zones: mineral amounts, exclusions, grains and surface-area input of
/// the grid blocks; mz_area, mz_par1 keep the kinetic values of the last zone.
void read_mineral_zone_block(Arr1<double, mmin>& mz_area, Arr1<double, mmin>& mz_par1);
/// The gas, permeability-porosity, adsorption, Kd and exchange zones.
void read_other_zone_blocks();
