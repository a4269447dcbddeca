/// The team of a loop: the calling thread alone below two grains of work, else every thread
/// the run may use and the machine has free; the same threads loop after loop; the free
/// processors read from the system's running count.
#include <gtest/gtest.h>
#include <omp.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>
#include <utility>

#include "common/team.hpp"

namespace test_team {

TEST(Team, CallingThreadBelowTwoGrainsElseTheRoom) {
  const int old = omp_get_max_threads();
  omp_set_num_threads(8);
  const int room = team_room();
  EXPECT_GE(room, 1);
  EXPECT_LE(room, 8);
  for (i64 n : {i64{0}, i64{1}, i64{255}, i64{511}}) EXPECT_EQ(team_size(n, 256), 1) << n;
  // The room is looked at again from time to time: the team is that of the room before or
  // after the call, whatever the size of the loop.
  for (i64 n : {i64{512}, i64{3 * 256 + 255}, i64{1000 * 256}}) {
    const int r1 = team_room(), t = team_size(n, 256), r2 = team_room();
    EXPECT_TRUE(t == r1 || t == r2) << n << ": " << t;
  }
  omp_set_num_threads(1);
  EXPECT_EQ(team_room(), 1);
  EXPECT_EQ(team_size(1000 * 256, 256), 1);
  omp_set_num_threads(old);
}

// Loops of different sizes run on the same threads: the runtime ends the pool threads beyond
// a smaller team and starts them anew for a larger one, so teams sized to each loop's work
// started two threads for every pair of loops here (about 100 threads in all).
TEST(Team, LoopsOfEverySizeRunOnTheSameThreads) {
  const int old = omp_get_max_threads();
  omp_set_num_threads(4);
  std::set<long> seen;
  for (int k = 0; k < 100; ++k) {
    const int nt = team_size(k % 2 == 0 ? 2 * 256 : 1000 * 256, 256);
#pragma omp parallel num_threads(nt) if (nt > 1)
    {
      const long tid = static_cast<long>(syscall(SYS_gettid));
#pragma omp critical
      seen.insert(tid);
    }
  }
  omp_set_num_threads(old);
  // The room may change once or twice while the loops run on a busy machine.
  EXPECT_LE(seen.size(), 12u);
}

TEST(Team, FreeProcessorsFromTheRunningCount) {
  struct Case {
    const char* text;
    int nprocs, own, free;
  };
  const Case cases[] = {
      {"0.50 0.40 0.30 1/812 12345\n", 15, 1, 15},   // only the caller runs
      {"0.50 0.40 0.30 3/812 12345\n", 15, 1, 13},   // two others
      {"0.50 0.40 0.30 3/812 12345\n", 15, 0, 13},   // own threads not known: the caller
      {"14.9 14.0 13.1 16/900 4242\n", 15, 1, 1},    // every processor taken
      {"14.9 14.0 13.1 16/900 4242\n", 15, 16, 15},  // by our own team, still spinning
      {"14.9 14.0 13.1 16/900 4242\n", 15, 9, 8},    // by 8 of ours and 7 others
      {"71.38 64.68 57.65 80/2000 1\n", 15, 15, 1},  // many more runnable than processors
      {"0.00 0.00 0.00 9/120 7\n", 8, 1, 1},
      {"0.50 0.40 0.30\n", 15, 1, 0},                // no running count: not known
      {"0.50 0.40 0.30 x/812 1\n", 15, 1, 0},
      {"", 15, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(team_free_of(c.text, c.nprocs, c.own), c.free) << c.text << c.own;
}

// Threads of this process that spin (as team members do for a moment after a loop) are
// counted as its own, so that the team does not take them for other work on the machine:
// before, half the looks at the machine during a run on every thread saw it busy and put the
// next loops on one thread.
TEST(Team, OwnSpinningThreadsAreCountedAsOurs) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> spinners;
  for (int k = 0; k < 3; ++k)
    spinners.emplace_back([&stop] {
      while (!stop.load(std::memory_order_relaxed)) {
      }
    });
  const int own = team_own_running();
  stop = true;
  for (auto& t : spinners) t.join();
  EXPECT_GE(own, 4) << "three spinners and the caller";
}

}  // namespace test_team
