#pragma once
/// INPUT: reads the keyword blocks of flow.inp (unit 33) after its title record, up to and
/// including ENDCY or ENDFI, into the process-wide tables and the auxiliary files.
#include "common/types.hpp"

void INPUT();

/// 1 when the input ended with ENDFI (the simulation is bypassed; the run still ends normally).
extern i64 ENDFI_READ;
