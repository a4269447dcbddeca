/// thread_work: the work area of each thread from a static pool. Threads alive at once hold
/// distinct areas that share no cache line, a thread keeps its own, a thread that ends gives it back to the next one
/// with what it left there (nothing is cleared or allocated anew), OpenMP teams started again
/// after smaller ones work in the areas of the threads that ended, and more threads than
/// the pool holds end the run with a message.
#include <gtest/gtest.h>
#include <omp.h>

#include <barrier>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "common/stop.hpp"
#include "common/threadwork.hpp"

namespace test_threadwork {

struct Probe {  // one pool per type: each test its own; not a whole number of cache lines
  double x[65];
};
struct Handed {
  double x[64];
};
struct Teams {
  double x[64];
};
struct Crowd {
  double x;
};

TEST(ThreadWork, ThreadsAliveAtOnceHoldTheirOwnArea) {
  constexpr int N = 8;
  std::vector<Probe*> seen(N, nullptr);
  std::vector<char> kept(N, 0);  // one byte a thread: the bits of a vector<bool> share words
  std::barrier all(N);
  std::vector<std::thread> threads;
  for (int t = 0; t < N; ++t)
    threads.emplace_back([&, t] {
      Probe& p = thread_work<Probe>("probe");
      p.x[0] = t;
      all.arrive_and_wait();  // every thread holds its area now
      seen[t] = &p;
      kept[t] = &thread_work<Probe>("probe") == &p && p.x[0] == t;
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(std::set<Probe*>(seen.begin(), seen.end()).size(), static_cast<std::size_t>(N));
  for (int t = 0; t < N; ++t) EXPECT_TRUE(kept[t]) << t;
  // No cache line holds parts of two threads' areas (each thread writes its own at once).
  auto line = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) / 64; };
  for (int a = 0; a < N; ++a)
    for (int b = 0; b < N; ++b)
      if (a != b)
        EXPECT_FALSE(line(seen[a]) <= line(seen[b]) && line(seen[b]) <= line(&seen[a]->x[64]))
            << "threads " << a << " and " << b;
}

TEST(ThreadWork, AThreadThatEndsHandsItsAreaOnAsItLeftIt) {
  Handed* first = nullptr;
  std::thread([&] {
    first = &thread_work<Handed>("handed");
    first->x[5] = 42.0;
  }).join();
  Handed* second = nullptr;
  double found = 0;
  std::thread([&] {
    second = &thread_work<Handed>("handed");
    found = second->x[5];
  }).join();
  EXPECT_EQ(second, first);
  EXPECT_EQ(found, 42.0) << "the area is not cleared for the next thread";
}

TEST(ThreadWork, TeamsStartedAgainAfterSmallerOnesWorkInTheAreasOfTheEndedThreads) {
  // The runtime ends the threads a team of two leaves idle and starts new ones for the next
  // full team; they find the areas the ended threads gave back (an ended thread may still be
  // finishing when the new team starts, so one cycle may take a few more areas, never more
  // cycle after cycle).
  const int n = std::max(3, omp_get_max_threads());
  std::set<Teams*> areas;
  std::set<int> sizes;
  for (int cycle = 0; cycle < 20; ++cycle) {
#pragma omp parallel num_threads(n)
    {
      Teams* a = &thread_work<Teams>("teams");
#pragma omp critical
      areas.insert(a);
    }
#pragma omp parallel num_threads(2)
#pragma omp single
    sizes.insert(omp_get_num_threads());
  }
  EXPECT_EQ(sizes, std::set<int>{2});
  EXPECT_LE(areas.size(), static_cast<std::size_t>(2 * n)) << "each new team took areas of its own";
}

TEST(ThreadWork, MoreThreadsThanThePoolHoldsStopTheRun) {
  EXPECT_EXIT(
      {
        const int n = static_cast<int>(MAX_WORK_THREADS) + 1;
        std::barrier all(n);
        std::vector<std::thread> threads;
        for (int t = 0; t < n; ++t)
          threads.emplace_back([&] {
            thread_work<Crowd>("the crowd");
            all.arrive_and_wait();
          });
        for (auto& th : threads) th.join();
        std::exit(0);
      },
      ::testing::ExitedWithCode(EXIT_FAILED),
      "more than 256 threads need the work area of the crowd at once; run with at most 256 threads");
}

}  // namespace test_threadwork
