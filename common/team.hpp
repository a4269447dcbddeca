#pragma once
/// How many threads a parallel loop of the flow iteration engages.
///
/// A thread joins a loop only for a share of the work that outweighs what joining costs: the
/// start and the closing barrier of the loop, and on a machine that other processes keep busy
/// the wait for a team member that the system has not yet run. So the team grows with the
/// work, one thread per `grain` items (the items of one thread's share, chosen per loop from
/// the cost of one item), up to the threads the run may use; a loop too small for two such
/// shares runs on the calling thread. Every loop gives the same results on any team (each
/// item writes only its own entries), so the team size never shows in the results.
///
/// The team also never takes more processors than the machine has free: on a machine that
/// other processes keep busy, threads beyond the free processors would only wait for one
/// another at every loop. The free processors are looked at from time to time (at most ten
/// times a second), from the calling thread.
///
/// Use: `const int nt = team_size(n, GRAIN);` then
/// `#pragma omp parallel for num_threads(nt) if (nt > 1)`.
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
/// the calling thread (which is one of them) aside: at least 1; 0 when the text has no
/// "running/all" field.
int team_free_of(const char* loadavg, int nprocs);

/// Threads for a loop of n items: one per grain items, at least 1, at most team_room().
inline int team_size(i64 n, i64 grain) {
  if (n < 2 * grain) return 1;
  const i64 most = team_room();
  const i64 t = n / grain;
  return static_cast<int>(t < 1 ? 1 : (t > most ? most : t));
}
