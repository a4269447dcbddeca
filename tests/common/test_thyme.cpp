/// The wall-clock timer of the linear-equation interface.
#include <gtest/gtest.h>

#include <thread>

#include "common/thyme.hpp"

namespace test_thyme {

// A call with 0 sets the origin and returns zeros; later calls give the seconds since then. Only
// lower bounds are tested, with 5 ms of slack, because a sleep may last longer than asked.
TEST(Thyme, ElapsedSinceTheLastStart) {
  double t = -1, t2 = -1;
  THYME(0, t, t2);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(t2, 0.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  double a = 0, a2 = 0, b = 0, b2 = 0;
  THYME(1, a, a2);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  THYME(1, b, b2);
  EXPECT_GE(a, 0.015);
  EXPECT_EQ(a, a2);
  EXPECT_GT(b, a) << "both calls measure from the same start";
  EXPECT_GE(b, 0.035);
  THYME(0, t, t2);
  THYME(7, a, a2);
  EXPECT_LT(a, b) << "a new start resets the origin";
}

}  // namespace test_thyme
