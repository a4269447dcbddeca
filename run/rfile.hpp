#pragma once
#include "common/types.hpp"
/// The set-up stages of RFILE: grid, sources, prescribed states and initial state. Each
/// returns false after an input error that ends the set-up (ERRCNT has been raised).
bool rfile_elements();
bool rfile_connections();
bool rfile_lists();
void PMIN();
void ZONEWT(double x, double y, double z, i64 k, i64 n);
bool rfile_sources();
bool rfile_fixed_states();
bool rfile_initial_state();
/// Checks the flow equations need before the first step (volumes, distances, source types,
/// layered wells, tables, confining beds); false after input errors.
bool rfile_flow_checks();
