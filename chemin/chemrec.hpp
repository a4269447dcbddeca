#pragma once
/// Records of chemical.inp, read by the same rules in every block: 200-character records,
/// comment ("#") and blank records skipped before the first record of a block only, a list
/// ended by a record with "*" in its first 20 characters, values in free form. The stops of
/// the chemistry input (read errors, capacity and consistency errors) live here too.
#include <initializer_list>
#include <span>
#include <string_view>

#include "common/fortio.hpp"

namespace chemrec {

using Rec = FStr<200>;
extern Rec LAST;  ///< the record read last

/// The blocks of chemical.inp with a read-error message of their own.
enum class Block { Title, Primary, SurfaceModel, AqKinetics, Secondary, Minerals, Gases, Surface, Kd, Exchange };

/// First record of a block: comment and blank records are skipped.
void block_start(Block b, Rec& rec);
/// Next record of a list, as it comes.
void list_record(Block b, Rec& rec);
/// The record ends its list.
bool is_terminator(const Rec& rec);
/// All items from one record; a missing or unconvertible value is the block's read error.
void read_rec(Block b, const Rec& rec, std::initializer_list<fio::In> items);
void read_rec(Block b, const Rec& rec, std::span<const fio::In> items);
/// Items read straight from the file in free form, over as many records as they need.
void read_span(Block b, std::initializer_list<fio::In> items);

/// The block's read error (runlog.out, chemical.out, the start of the last record); stops.
[[noreturn]] void read_error(Block b);
/// A capacity error: the layout to chemical.out and runlog.out, the console line
/// "Error in chemical.inp, check chemical.out"; stops.
[[noreturn]] void capacity_stop(std::string_view layout, std::initializer_list<fio::Out> items);
/// A capacity error with a free-form message (both listings, the console line); stops.
[[noreturn]] void capacity_stop_list(std::initializer_list<fio::Out> items);
/// Free-form message lines to chemical.out and runlog.out.
void both_list(std::initializer_list<fio::Out> items);
/// A message under a layout to chemical.out and runlog.out.
void both_fmt(std::string_view layout, std::initializer_list<fio::Out> items = {});
/// The console line "Error in chemical.inp, check chemical.out".
void console_error();

/// The zone blocks of the lower part, each with its read-error message (most name the zone).
enum class Zone { Water, Mineral, Gas, Permeability, Adsorption, Kd, Exchange };
/// The zone's read error (runlog.out, chemical.out with the number, the last record); stops.
[[noreturn]] void zone_read_error(Zone z, i64 number);
/// A record after skipping comment and blank records (a block start, a zone's header, a
/// zone's first data record); the end of the file is the zone's read error.
void zone_start(Zone z, i64 number, Rec& rec);
/// The next record as it comes; the end of the file is the zone's read error.
void zone_record(Zone z, i64 number, Rec& rec);
/// All items from one record, else the zone's read error.
void zone_read(Zone z, i64 number, const Rec& rec, std::initializer_list<fio::In> items);
/// Items straight from the file in free form, over as many records as they need.
void zone_span(Zone z, i64 number, std::initializer_list<fio::In> items);
/// After the last block only comment and blank records may follow: a data record there
/// means that a block above held a record more than it was read with, and every later block
/// was read from the wrong records. Its message names the record; stops.
void require_end();

}  // namespace chemrec
