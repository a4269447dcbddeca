#pragma once
/// Unit numbers of the files the time loop shares with the chemistry side.
#include "common/types.hpp"

constexpr i64 UNIT_CHEMRST = 21;   ///< savechem (written) and inchem (read), open only around each use
constexpr i64 UNIT_RUNLOG = 32;    ///< runlog.out: progress and messages of the reactive transport
constexpr i64 UNIT_ITER = 39;      ///< the iteration file (iterflow.out in the flow-only modes)
constexpr i64 UNIT_CHEMOUT = 42;   ///< chemical.out: echo of the chemistry input
constexpr i64 UNIT_WELLBORE = 71;  ///< wellbore.out: table of the wellbore connections
