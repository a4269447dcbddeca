/// Records held back in a parallel loop: written after it in the order of the items, each
/// item's in the order written, with the version records of routines first called inside
/// the loop where one thread would have written them; dropped on request; written by a
/// stop on the holding thread.
#include <gtest/gtest.h>
#include <omp.h>

#include <string>
#include <vector>

#include "common/fortio.hpp"
#include "common/outhold.hpp"
#include "common/stop.hpp"
#include "common/version.hpp"
#include "support/testutil.hpp"

namespace test_outhold {

constexpr i64 UNIT = 71;

void first() { QV_VERSION("(6X,'HOLDA    1.0       1 JANUARY   2020',6X,'CALLED BY EVERY ITEM')"); }
void from_60() { QV_VERSION("(6X,'HOLDB    1.0       2 JANUARY   2020',6X,'CALLED FROM ITEM 60 ON',/,47X,'SECOND LINE')"); }
void from_150() { QV_VERSION("(6X,'HOLDC    1.0       3 JANUARY   2020',6X,'CALLED FROM ITEM 150 ON')"); }

/// The records item k writes.
void item(int k) {
  if (k >= 150) from_150();
  if (k % 3 == 0) return;
  fio::write(UNIT, "('item ',I4)", {k});
  if (k >= 60) from_60();
  first();
  if (k % 5 == 0) fio::write_list(UNIT, {"list", k});
}

/// Items 1..200 on `threads` threads with the hold; then replay or discard.
void loop(int threads, bool replay) {
#pragma omp parallel num_threads(threads)
  {
    fio::OutHold hold;
#pragma omp for schedule(static, 10)
    for (int k = 1; k <= 200; ++k) {
      fio::out_hold_item(k);
      item(k);
    }
  }
  if (replay) fio::out_hold_replay();
  else fio::out_hold_discard();
}

TEST(OutHold, RecordsComeInItemOrderWithTheVersionRecordsOfOneThread) {
  const std::string dir = testutil::scratch_dir("outhold");
  // What one thread writes without the hold.
  ASSERT_EQ(fio::open(UNIT, dir + "/serial", fio::Status::Replace), fio::IO_OK);
  for (int k = 1; k <= 200; ++k)
    if (k % 3 != 0) {
      fio::write(UNIT, "('item ',I4)", {k});
      if (k % 5 == 0) fio::write_list(UNIT, {"list", k});
    }
  fio::close(UNIT);
  const auto want = testutil::lines(dir + "/serial");
  ASSERT_EQ(fio::open(UNIT_VERS, dir + "/VERS", fio::Status::Replace), fio::IO_OK);
  ASSERT_EQ(fio::open(UNIT, dir + "/held", fio::Status::Replace), fio::IO_OK);
  loop(7, true);
  fio::close(UNIT);
  fio::close(UNIT_VERS);
  EXPECT_EQ(testutil::lines(dir + "/held"), want);
  // Item 1 calls the first routine, item 60 the second, item 150 the third: in that order,
  // whichever thread reached a routine first.
  EXPECT_EQ(testutil::lines(dir + "/VERS"),
            (std::vector<std::string>{"      HOLDA    1.0       1 JANUARY   2020      CALLED BY EVERY ITEM",
                                      "      HOLDB    1.0       2 JANUARY   2020      CALLED FROM ITEM 60 ON",
                                      std::string(47, ' ') + "SECOND LINE",
                                      "      HOLDC    1.0       3 JANUARY   2020      CALLED FROM ITEM 150 ON"}));
  ASSERT_EQ(fio::open(UNIT_VERS, dir + "/VERS.rest", fio::Status::Replace), fio::IO_OK);
}

TEST(OutHold, DiscardedRecordsAreNotWrittenAndLaterWritesGoStraightOut) {
  const std::string dir = testutil::scratch_dir("outhold-discard");
  ASSERT_EQ(fio::open(UNIT, dir + "/held", fio::Status::Replace), fio::IO_OK);
  loop(4, false);
  fio::write(UNIT, "('after')");
  fio::close(UNIT);
  EXPECT_EQ(testutil::lines(dir + "/held"), (std::vector<std::string>{"after"}));
}

TEST(OutHoldDeath, AStopOnAHoldingThreadWritesWhatItHolds) {
  // The child forks without running the test again, so that both see one directory.
  const std::string style = testing::FLAGS_gtest_death_test_style;
  testing::FLAGS_gtest_death_test_style = "fast";
  const std::string dir = testutil::scratch_dir("outhold-stop");
  EXPECT_EXIT(
      {
        fio::open(UNIT, dir + "/held", fio::Status::Replace);
        fio::OutHold hold;
        fio::out_hold_item(1);
        fio::write(UNIT, "('before the stop')");
        stop_run(EXIT_FAILED);
      },
      ::testing::ExitedWithCode(EXIT_FAILED), "");
  testing::FLAGS_gtest_death_test_style = style;
  EXPECT_EQ(testutil::lines(dir + "/held"), (std::vector<std::string>{"before the stop"}));
}

}  // namespace test_outhold
