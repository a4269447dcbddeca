/// Test driver: the version records of the routines under test go to a scratch VERS file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/fortio.hpp"
#include "common/version.hpp"
#include "support/testutil.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  std::string vers = testutil::scratch_dir("vers") + "/VERS";
  fio::open(UNIT_VERS, vers, fio::Status::Replace);
  return RUN_ALL_TESTS();
}
