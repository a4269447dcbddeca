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

/// Before a block of chemical.inp: no grid block has taken a water or zone of it yet.
void clear_taken();
/// Grid block n takes a water or zone of the block being read.
void take(i64 n);
/// Every grid block whose number iz is not 0 has taken a water or zone of the block just
/// read; else the stop naming the first block that has not (var: "IZMI", kind: "mineral
/// zone", ...).
void require_taken(std::string_view var, std::string_view kind, const Arr1<i64, MNEL>& iz);
/// Every grid block's number iz lies in 0..count (what: "injection waters", ...); else the
/// stop naming the first block outside.
void require_within(std::string_view var, std::string_view what, const Arr1<i64, MNEL>& iz, i64 count);
/// Every grid block whose number iz is positive finds it among numbers[0..n-1]; else the stop.
void require_among(std::string_view var, std::string_view kind, const Arr1<i64, MNEL>& iz, const i64* numbers,
                   i64 n);

}  // namespace zonecheck
