#pragma once
/// Texts of the start-up: the product name and version, and the printed panels.
#include <string_view>

#include "common/types.hpp"

constexpr std::string_view VERSION9 = "V4.13omp ";      ///< the version, as printed in A9
constexpr std::string_view VERSION_DATE = "Jan 10, 2022";  ///< the date, as printed in A12
constexpr char PAGE_EJECT = '\f';                          ///< starts every new listing page

/// The recommended literature references, between dashed and starred rules.
void REFLIST(i64 unit);
/// The notice on the ownership of the software and the rights attached to its funding.
void NOTICE(i64 unit);
/// The product name in large block letters (five records), after a page eject.
void NAMEPANEL(i64 unit);
