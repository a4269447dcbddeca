#pragma once
/// Layer 6 of 11 (thermodb): includes its own headers and those of meshgen/ and the layers below.
/// Thermodynamic databases: species-name normalisation, the log K temperature fits and the
/// reader of the native database. All run on the main thread during the chemistry input.
/// Failure contract: every fault of a database ends the run through stop_run after its
/// messages (runlog.out, chemical.out, the console); nothing is skipped.
#include "common/chemsys.hpp"
#include "common/fstr.hpp"
#include "common/types.hpp"

/// Normalise a species name in place: left-justified, A-Z lower-cased, charge runs of 2 to 6
/// signs from column 2 on rewritten as "+2" .. "-6" (only when the name holds 2 to 75
/// characters). No failure.
void normname(FStr<80>& name);
/// normname of a 20-character name: copied into 80 blank-padded characters, normalised,
/// cut back to 20.
void normname20(Name20& name);

/// log K(T) = a ln T + b + c T + d/T + e/T^2 of the five coefficients coef[0..4] at t deg C,
/// t clamped into [tdbmin, tdbmax] of rxtables, T = t + 273.15 K.
double logk_tfun(const double* coef, double t);
/// Inspect the ngrid-sized log K grid vals(1..ntemp) (500 = no value) of reaction name: lists
/// it on runlog.out, fills a grid with one value with that value, warns about gaps; a grid
/// without any value stops the run.
void chklogk(double* vals, const i64& ngrid, const i64& ntemp, const double* temps,
             const Name20& name);
/// Least-squares fit of the first min(m, usable points) coefficients a, b, c, d, e to the
/// grid values (500 and 999 passed over) at temps (deg C); coef gets m values; lists the
/// fitted curve on runlog.out. No usable value, or a singular fit, stops the run; name is
/// the reaction named in those messages.
void fitlogk(const double* temps, const double* vals, const i64& m, const i64& ntemp,
             const i64& ngrid, double* coef, const Name20& name);
/// Warn on runlog.out when the fitted curve of the five coefficients may oscillate inside
/// [tdbmin, tdbmax]. No failure.
void chkfit(const double* coef, const i64& ngrid, const i64& ntemp, const double* temps,
            const Name20& name);

/// Read the native database dbname(1) on unit 45 for the chemical system of chemsys: fills
/// chemprops, rxtables, the selected secondary species and surface complexes. Stops the run
/// on any missing species or malformed record (see the messages in thermodb/formats.hpp).
void readtherm_hkf();

/// Read the pressure-temperature grid database dbname(1) on unit 45 for the chemical system
/// of chemsys: fills chemprops, the reaction stoichiometry of rxtables, tdbmin/tdbmax, the
/// selected secondary species and the grid tables ptgrid (no fits, no surface complexes).
/// Stops the run on any missing species or malformed record.
void readtherm_xpt();
/// Read the Pitzer ion-interaction parameters of file fname (unit 96) for the pair set-up of
/// pitzpairs into pitzpar: the A-phi fit, the entries whose species are all in the run, the
/// alpha parameters, the formulation options MOPR(22), MOPR(23); echoes to runlog.out. Any
/// fault of the file stops the run.
void READPITZ(const FStr<20>& fname);
