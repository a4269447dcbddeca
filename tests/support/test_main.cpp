/// Test driver: the floating-point mode of the program (subnormals flushed to zero), the lower
/// layers connected to the routines above them as the program connects them, and the version
/// records of the routines under test in a scratch VERS file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/fpmode.hpp"
#include "run/flowcalls.hpp"
#include "support/testutil.hpp"

namespace {

/// A failed test keeps its scratch directories to be looked at; otherwise the process removes
/// its own at exit, with those of the children of its death tests inside them.
bool keep_scratch = false;
void drop_scratch() {
  if (!keep_scratch) testutil::remove_scratch();
}

}  // namespace

int main(int argc, char** argv) {
  set_fp_mode();  // first, so that every thread the tests start inherits it
  connect_calls();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  if (!::testing::GTEST_FLAG(internal_run_death_test).empty()) testutil::scratch_inside_parent();
  std::string vers = testutil::scratch_dir("vers") + "/VERS";
  fio::open(UNIT_VERS, vers, fio::Status::Replace);
  std::atexit(drop_scratch);
  const int status = RUN_ALL_TESTS();
  keep_scratch = status != 0;
  return status;
}
