#pragma once
/// The electrical conductivity of a block's pore water from per-ion coefficients. Runs on the
/// chemistry threads and writes only the block's own entry.
#include "common/types.hpp"

/// Electrical conductivity of the solution of block n at T [deg C] into BLOCKCHEM.econd(n)
/// [uS/cm]: the sum over the records of electric_cond.dat with a species of its molality
/// times (a T^2 + b T + c - (d T^2 + e T + f) sqrt(I)/(1 + g sqrt(I))), I the block's ionic
/// strength, in record order; 0 without records. No failure.
void eleccond(const i64& n, const double& T);
