#pragma once
/// The zone numbers that solute.inp gives the grid blocks, held against the waters and zones
/// that chemical.inp defines. A number that names nothing would leave a block without its
/// water or zone (or index a zone table past what was read): the run stops at input with a
/// message naming the grid block, the variable and its value.
#include <string_view>

#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/types.hpp"

namespace zonecheck {

/// Before a block of chemical.inp: no grid block names a water or zone of it yet.
void clear_taken();
/// Every grid block n takes the water or zone just read.
void take_all();
/// The grid blocks whose number iz(n) is a or b name the water or zone just read (a water or
/// mineral zone given with a rock name has two numbers: the one read and the one its blocks
/// get). A block named so before the first block of the rock keeps the zone's number without
/// its contents, as the order of the blocks has it; it is not an error.
void take_numbered(const Arr1<i64, MNEL>& iz, i64 a, i64 b);
/// When the block just read defines waters or zones (nzones of them), every grid block whose
/// number iz is not 0 names one of them; else the stop naming the first block that does not
/// (var: "IZMI", kind: "mineral zone", ...). A block that defines none leaves the numbers
/// unused.
void require_taken(std::string_view var, std::string_view kind, const Arr1<i64, MNEL>& iz, i64 nzones);
/// Every grid block's number iz lies in 0..count (what: "injection waters", ...); else the
/// stop naming the first block outside.
void require_within(std::string_view var, std::string_view what, const Arr1<i64, MNEL>& iz, i64 count);
/// Every grid block whose number iz is positive finds it among numbers[0..n-1]; else the stop.
/// With no numbers (n 0) a positive number must still lie within the table (1..cap) it
/// indexes (what: "Kd zones of the table").
void require_among(std::string_view var, std::string_view kind, const Arr1<i64, MNEL>& iz, const i64* numbers,
                   i64 n, i64 cap, std::string_view what);

}  // namespace zonecheck
