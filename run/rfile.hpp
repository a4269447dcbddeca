#pragma once
#include <string_view>

#include "common/fstr.hpp"
#include "common/types.hpp"
/// The set-up stages of RFILE: grid, sources, prescribed states and initial state. Each
/// returns false after an input error that ends the set-up (ERRCNT has been raised).
bool rfile_elements();
bool rfile_connections();
bool rfile_lists();
void PMIN();
/// Next number of PMIN's permeability-modifier random sequence, from s in (0, 1).
double pmin_random(double s);
void ZONEWT(double x, double y, double z, i64 k, i64 n);
bool rfile_sources();
bool rfile_fixed_states();
bool rfile_initial_state();

/// Element name that position pos (from 0) of an index list stands for.
using IndexListName = const FStr<5>& (*)(i64 pos);
/// Keep the index of list position pos.
using IndexListStore = void (*)(i64 pos, i64 index);
/// Read the index list that follows "+++  " on unit u (count values, layout (16I5) or
/// (15I6)) and check each index against the record it belongs to: 1..NEL naming the
/// element name(pos), or 0 for a name that is no element's. Each index that fits goes to
/// store. True when the whole list fits. Otherwise (also when a record of it cannot be
/// read) writes a warning naming file and the first item (per_item values to an item) that
/// does not fit, puts the unit back behind the "+++  " record and returns false: the caller
/// looks the names up and writes the list anew there.
bool rfile_index_list(i64 u, std::string_view file, std::string_view item, i64 per_item,
                      i64 count, std::string_view layout, IndexListName name,
                      IndexListStore store);
/// Behind the "+++  " record of unit u: the index of every list position (count values,
/// per_item to an item) from its name, first match, 0 for a name that is no element's
/// (reported with the layout unknown, name and item number, unless unknown is empty), kept
/// by store and written as the index list under layout; the file ends there.
void rfile_write_index_list(i64 u, i64 count, i64 per_item, std::string_view layout,
                            IndexListName name, IndexListStore store, std::string_view unknown);
/// Checks the flow equations need before the first step (volumes, distances, source types,
/// layered wells, tables, confining beds); false after input errors.
bool rfile_flow_checks();
