/// The stop routine ends the process from any thread, with every unit flushed.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstdio>

#include "common/fortio.hpp"
#include "common/stop.hpp"
#include "support/testutil.hpp"

namespace test_stop {

void stop_from_a_worker(const std::string& f) {
  fio::open(42, f, fio::Status::Replace);
#pragma omp parallel num_threads(4)
  {
    for (int j = 0; j < 2000; ++j) {
      fio::write(42, "(' thread',I2,' record',I5)", {omp_get_thread_num(), j});
      if (omp_get_thread_num() == 3 && j == 500) {
        // The message and the stop under one hold of the I/O lock: nothing comes between.
        fio::lock();
        fio::write(42, "(' fatal error in a worker')");
        stop_run(EXIT_FAILED);
      }
    }
  }
  std::_Exit(0);  // not reached
}

TEST(StopDeathTest, FromAWorkerThreadFlushesAndExitsWithFailure) {
  // The death test runs the body again in a child process: the file name must not depend
  // on the process.
  std::string f = "stop_from_worker.txt";
  std::remove(f.c_str());
  EXPECT_EXIT(stop_from_a_worker(f), ::testing::ExitedWithCode(EXIT_FAILED), "");
  auto ls = testutil::lines(f);
  ASSERT_FALSE(ls.empty());
  EXPECT_EQ(ls.back(), " fatal error in a worker") << "nothing is written after the stop, and it is on disk";
  for (const auto& l : ls) {
    if (l != " fatal error in a worker") {
      EXPECT_EQ(l.rfind(" thread", 0), 0u) << "records stay whole: " << l;
    }
  }
}

}  // namespace test_stop
