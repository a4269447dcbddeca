/// The team of a loop: one thread per grain of work, never more than the run may use or the
/// machine has free, and the free processors read from the system's running count.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <utility>

#include "common/team.hpp"

namespace {

TEST(Team, OneThreadPerGrainWithinTheRoom) {
  const int old = omp_get_max_threads();
  omp_set_num_threads(8);
  const int room = team_room();
  EXPECT_GE(room, 1);
  EXPECT_LE(room, 8);
  // Below two grains a loop stays on the calling thread.
  for (i64 n : {i64{0}, i64{1}, i64{255}, i64{511}}) EXPECT_EQ(team_size(n, 256), 1) << n;
  // The room is looked at again from time to time: the team is that of the room before or
  // after the call.
  for (auto [n, shares] : {std::pair<i64, int>{512, 2}, {3 * 256 + 255, 3}, {1000 * 256, 1000}}) {
    const int r1 = team_room(), t = team_size(n, 256), r2 = team_room();
    EXPECT_TRUE(t == std::min(shares, r1) || t == std::min(shares, r2)) << n << ": " << t;
  }
  omp_set_num_threads(1);
  EXPECT_EQ(team_room(), 1);
  EXPECT_EQ(team_size(1000 * 256, 256), 1);
  omp_set_num_threads(old);
}

TEST(Team, FreeProcessorsFromTheRunningCount) {
  struct Case {
    const char* text;
    int nprocs, free;
  };
  const Case cases[] = {
      {"0.50 0.40 0.30 1/812 12345\n", 15, 15},   // only the caller runs
      {"0.50 0.40 0.30 3/812 12345\n", 15, 13},   // two others
      {"14.9 14.0 13.1 16/900 4242\n", 15, 1},    // every processor taken
      {"71.38 64.68 57.65 80/2000 1\n", 15, 1},   // many more runnable than processors
      {"0.00 0.00 0.00 9/120 7\n", 8, 1},
      {"0.50 0.40 0.30\n", 15, 0},                // no running count: not known
      {"0.50 0.40 0.30 x/812 1\n", 15, 0},
      {"", 15, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(team_free_of(c.text, c.nprocs), c.free) << c.text;
}

}  // namespace
