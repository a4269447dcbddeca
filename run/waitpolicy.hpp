#pragma once
/// The OpenMP wait policy of the program's executables: include this header in the one file
/// of an executable that holds main(), and nowhere else.
///
/// A thread of the team that has finished its share sleeps until the next parallel loop
/// (OMP_WAIT_POLICY=passive) instead of spinning on its processor. On a machine that other
/// processes keep busy a spinning thread takes the processor from the team member it waits
/// for, and every parallel loop then waits for the system to run that member again; a
/// sleeping one leaves it free. The policy is read once, when the OpenMP runtime starts,
/// before main(): so it is set from the executable's pre-initialisation, which runs before
/// any library starts. A policy given in the environment is kept.
#include <cstdlib>

namespace qv_waitpolicy {
inline void passive_unless_given(int, char**, char**) { setenv("OMP_WAIT_POLICY", "passive", 0); }
[[gnu::section(".preinit_array"), gnu::used]] inline void (*const PREINIT)(int, char**, char**) =
    &passive_unless_given;
}  // namespace qv_waitpolicy
