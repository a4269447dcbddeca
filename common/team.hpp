#pragma once
/// How many threads a parallel loop of the flow iteration engages.
///
/// A loop goes parallel only for work that outweighs what a team costs (the start and the
/// closing barrier of the loop, and on a machine that other processes keep busy the wait
/// for a team member that the system has not yet run): at least two shares of `grain` items
/// (the items worth one thread, chosen per loop from the cost of one item); a smaller loop
/// runs on the calling thread. A parallel loop takes every thread the run may use now, never
/// a team sized to its work: the OpenMP runtime ends the threads of its pool beyond a
/// smaller team and starts them anew for the next larger one, so loops of varying team sizes
/// would start threads all the time (each start costs more than most loops). Threads of the
/// team without a share of a loop go straight to its barrier. Every loop gives the same
/// results on any team (each item writes only its own entries), so the team size never
/// shows in the results.
///
/// The team also never takes more processors than the machine has free: on a machine that
/// other processes keep busy, threads beyond the free processors would only wait for one
/// another at every loop. The free processors are looked at from time to time (at most ten
/// times a second), from the calling thread, so the team size changes at most that often.
///
/// Loops over elements and connections hand each thread one range of consecutive items
/// (schedule(static)): the items' entries of a per-item table then lie together, and only
/// the ends of the ranges share cache lines. Small chunks dealt in turn (static, 10) had
/// neighbouring chunks written at the same time by different threads, whose cache lines of
/// the per-element and per-connection tables then passed from core to core: the assembly of
/// the 40x40x30 problem on 15 threads took a third longer, the properties an eighth.
///
/// Use: `const int nt = team_size(n, GRAIN);` then
/// `#pragma omp parallel for schedule(static) num_threads(nt) if (nt > 1)`, or, the same,
/// `#pragma omp parallel for schedule(static) num_threads(team_size(n, GRAIN))`.
#include <omp.h>

#include "common/types.hpp"

/// Items per thread share (the smallest share worth a thread) of the loops of the flow
/// iteration, from the cost of one item.
inline constexpr i64 TEAM_GRAIN_ELEMENT = 256;      ///< property sets of an element (EOS)
inline constexpr i64 TEAM_GRAIN_CONNECTION = 512;   ///< flux sets of a connection (MULTI)
inline constexpr i64 TEAM_GRAIN_LIGHT = 2048;       ///< accumulation or gathering of an element
inline constexpr i64 TEAM_GRAIN_VECTOR = 16384;     ///< vector entries of the linear solve
inline constexpr i64 TEAM_GRAIN_ROWS = 2048;        ///< block rows of a product or a triangular solve

/// Threads the loops may take now: the threads the run may use (omp_get_max_threads), but
/// no more than the processors that other runnable threads leave free (at least 1).
int team_room();
/// Processors of nprocs that the runnable threads counted in a /proc/loadavg text leave free,
/// the `own` running threads of this process (the calling thread among them, and team
/// members that still spin after a loop) aside: at least 1; 0 when the text has no
/// "running/all" field.
int team_free_of(const char* loadavg, int nprocs, int own);
/// The threads of this process that are running or runnable now, the caller among them (0
/// when they cannot be counted). Team members that wait for the next loop spin for a moment
/// before they sleep: the system counts them as running, but they take nothing from us.
int team_own_running();

/// Threads for a loop of n items: 1 below two shares of grain items, else team_room().
inline int team_size(i64 n, i64 grain) { return n < 2 * grain ? 1 : team_room(); }
