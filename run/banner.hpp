#pragma once
/// Texts of the start-up: the product name and version, and the printed panels.
#include "common/types.hpp"
#include "common/version.hpp"

/// The recommended literature references, between dashed and starred rules.
void REFLIST(i64 unit);
/// The notice on the ownership of the software and the rights attached to its funding.
void NOTICE(i64 unit);
/// The product name in large block letters (five records), after a page eject.
void NAMEPANEL(i64 unit);
