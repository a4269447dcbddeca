/// Test driver: the floating-point mode of the program (subnormals flushed to zero), and the
/// version records of the routines under test in a scratch VERS file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/fpmode.hpp"
#include "run/waitpolicy.hpp"
#include "support/testutil.hpp"

int main(int argc, char** argv) {
  set_fp_mode();  // first, so that every thread the tests start inherits it
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  std::string vers = testutil::scratch_dir("vers") + "/VERS";
  fio::open(UNIT_VERS, vers, fio::Status::Replace);
  return RUN_ALL_TESTS();
}
