/// Version records: written once, at the first call, also when first calls race.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>

#include "common/fortio.hpp"
#include "common/version.hpp"
#include "support/testutil.hpp"

namespace test_version {

// Two routines hold one QV_VERSION call each; the test reaches both from racing threads, then
// again serially, with the records going to a scratch file on UNIT_VERS. The file is closed, read
// back and must hold three lines: one from routine_a and two from routine_b, whose format starts a
// new record at the slash.
void routine_a() { QV_VERSION("(6X,'ROUTA    1.0       1 JANUARY   2000',6X,'FIRST TEST ROUTINE')"); }
void routine_b() { QV_VERSION("(6X,'ROUTB    2.1      12 MAY       2011',6X,'SECOND TEST ROUTINE',/,47X,'CONTINUED')"); }

TEST(Version, EachRoutineWritesItsRecordOnceInFirstCallOrder) {
  std::string f = testutil::scratch_dir("vers") + "/VERS";
  ASSERT_EQ(fio::open(UNIT_VERS, f, fio::Status::Replace), fio::IO_OK);
#pragma omp parallel for num_threads(8)
  for (int j = 0; j < 400; ++j) {
    // Even j calls both routines and odd j only routine_a, so 200 and 400 calls compete for one
    // write each.
    if (j % 2 == 0) routine_b();
    routine_a();
  }
  routine_a();
  routine_b();
  fio::close(UNIT_VERS);
  auto ls = testutil::lines(f);
  ASSERT_EQ(ls.size(), 3u) << testutil::slurp(f);
  int na = 0, nb = 0;
  for (const auto& l : ls) {
    na += l == "      ROUTA    1.0       1 JANUARY   2000      FIRST TEST ROUTINE";
    nb += l == "      ROUTB    2.1      12 MAY       2011      SECOND TEST ROUTINE";
  }
  EXPECT_EQ(na, 1);
  EXPECT_EQ(nb, 1);
  EXPECT_TRUE(std::find(ls.begin(), ls.end(), std::string(47, ' ') + "CONTINUED") != ls.end());
  // The continuation record follows its own first record.
  for (std::size_t j = 0; j + 1 < ls.size(); ++j) {
    if (ls[j + 1] == std::string(47, ' ') + "CONTINUED") {
      EXPECT_NE(ls[j].find("ROUTB"), std::string::npos);
    }
  }
  ASSERT_EQ(fio::open(UNIT_VERS, f + ".rest", fio::Status::Replace), fio::IO_OK);
}

}  // namespace test_version
