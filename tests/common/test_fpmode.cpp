/// The tests run in the floating-point mode of the program: subnormal results are flushed
/// to zero and subnormal operands read as zero, on every thread.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace test_fpmode {

std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

/// 0 when the mode holds: a subnormal product, and a subnormal operand times 1.
int broken_mode() {
  volatile double tiny = 1e-300, scale = 1e-10, one = 1.0;
  volatile double sub = std::strtod("1e-310", nullptr);  // read from text: still subnormal
  double product = tiny * scale;
  double operand = sub * one;
  return (bits(product) != 0 ? 1 : 0) + (bits(operand) != 0 ? 2 : 0);
}

TEST(FpMode, SubnormalsAreFlushedAsInTheProgram) {
  EXPECT_EQ(broken_mode(), 0) << "1: results not flushed to zero, 2: subnormal operands not read as zero";
  int bad = 0;
#pragma omp parallel num_threads(4) reduction(+ : bad)
  bad += broken_mode();
  EXPECT_EQ(bad, 0) << "worker threads";
}

}  // namespace test_fpmode
