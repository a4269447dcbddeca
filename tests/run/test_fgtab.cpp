/// The time series FGTAB_BRIMA: rows against the layouts (tools/out_oracle.py), entries left
/// out, the continuation of a long source list, and restarted runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/dims.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/stepstate.hpp"
#include "run/inputstate.hpp"
#include "run/out.hpp"
#include "run/out_fixture.hpp"
#include "support/testutil.hpp"

namespace test_fgtab {

/// The files as the flow input leaves them: opened where their blocks were read, rewound.
void open_series() {
  for (auto [unit, name] : {std::pair<i64, const char*>{UNIT_FOFT, "FOFT"}, {UNIT_COFT, "COFT"}, {UNIT_GOFT, "GOFT"}}) {
    fio::open(unit, name, fio::Status::Unknown);
    fio::rewind(unit);
  }
}

std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  std::string l;
  while (std::getline(s, l)) out.push_back(l);
  return out;
}

TEST(FlowTimeSeries, RowsMatchTheLayouts) {
  outfix::RunDir run("fgtab_exact");
  outfix::build(outfix::Config{});
  open_series();
  FGTAB_BRIMA();
  outfix::next_step();
  FGTAB_BRIMA();
  for (const char* f : {"FOFT", "COFT", "GOFT"}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(outfix::first_difference(run.file(f), outfix::expected(f)), "");
    EXPECT_EQ(run.file(f).find("-120"), std::string::npos) << "1e-120 is written as 0";
  }
  EXPECT_EQ(OUTSTATE.NGOFTE, 2);
}

TEST(FlowTimeSeries, GoftWithoutNamesCoversEverySource) {
  // 169 sources with an element (one has none): a row of 100 entries and a continuation of
  // 69 that starts with " , ".
  outfix::RunDir run("fgtab_all");
  outfix::build(outfix::Config{});
  INPST.NGOFT = -1;
  INPST.NGOFTK = -1;
  open_series();
  FGTAB_BRIMA();
  std::string goft = run.file("GOFT");
  EXPECT_EQ(outfix::first_difference(goft, outfix::expected("GOFT.all")), "");
  std::vector<std::string> r = records(goft);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].substr(0, 3), " , ");
  EXPECT_EQ(OUTSTATE.NGOFTE, 169);
}

TEST(FlowTimeSeries, LongSourceListContinuesOnANewRecord) {
  outfix::RunDir run("fgtab_101");
  outfix::build(outfix::Config{});
  INPST.NGOFT = INPST.NGOFTK = 101;
  for (i64 k = 1; k <= 101; ++k) INPST.IGOFT(k) = k;
  open_series();
  FGTAB_BRIMA();
  std::vector<std::string> r = records(run.file("GOFT"));
  ASSERT_EQ(r.size(), 2u);
  // The first record: step, time, 100 entries of index and five values; the second: one
  // entry, starting with " , " and the element index of source 101. The last record of a
  // row ends with the separator before the next index field (as every row does).
  EXPECT_EQ(r[0].size(), 7u + 16u + 100u * (11u + 5u * 15u));
  EXPECT_EQ(r[1].size(), 11u + 5u * 15u + 3u);
  char index[16];
  std::snprintf(index, sizeof index, " , %8d", 1 + (7 * 101) % 168);
  EXPECT_EQ(r[1].substr(0, 11), index);
}

TEST(FlowTimeSeries, EntriesWithoutIndexAreLeftOut) {
  outfix::RunDir run("fgtab_unknown");
  outfix::build(outfix::Config{});
  // No FOFT name was found: no FOFT row. The GOFT list found nothing: no GOFT row. COFT
  // keeps its two known connections in list order.
  for (i64 k = 1; k <= 3; ++k) INPST.IFOFT(k) = 0;
  INPST.NFOFTK = 0;
  for (i64 k = 1; k <= 3; ++k) INPST.IGOFT(k) = 0;
  INPST.NGOFTK = 0;
  INPST.ICOFT(1) = 24;
  INPST.ICOFT(3) = 5;
  open_series();
  FGTAB_BRIMA();
  EXPECT_EQ(run.file("FOFT"), "");
  EXPECT_EQ(run.file("GOFT"), "");
  std::vector<std::string> r = records(run.file("COFT"));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].substr(23, 11), " ,       24");
  EXPECT_EQ(r[0].substr(23 + 11 + 4 * 15, 11), " ,        5");
  // Without sources no GOFT row is written, not even for a list of every source.
  DIMS.NOGN = 0;
  INPST.NGOFT = -1;
  FGTAB_BRIMA();
  EXPECT_EQ(run.file("GOFT"), "");
}

TEST(FlowTimeSeries, RestartedRunAppendsNewRunReplaces) {
  outfix::RunDir run("fgtab_restart");
  outfix::build(outfix::Config{});
  const std::string earlier = "     11 ,  7.880760E+07 , earlier row\n";
  for (const char* f : {"FOFT", "COFT", "GOFT"}) testutil::spit(run.dir + "/" + f, earlier + earlier);
  // A new run: the files hold its rows only.
  open_series();
  FGTAB_BRIMA();
  for (const char* f : {"FOFT", "COFT", "GOFT"}) {
    std::vector<std::string> r = records(run.file(f));
    ASSERT_EQ(r.size(), 1u) << f;
    EXPECT_EQ(r[0].substr(0, 7), "     12") << f;
  }
  // A run that continues the restart record of step 12 appends its rows.
  for (i64 u : {UNIT_FOFT, UNIT_COFT, UNIT_GOFT}) fio::close(u);
  OUTSTATE = FlowOutState{};
  STEPSTATE.KC = 0;
  outfix::next_step();
  open_series();
  FGTAB_BRIMA();
  outfix::next_step();
  FGTAB_BRIMA();
  for (const char* f : {"FOFT", "COFT", "GOFT"}) {
    std::vector<std::string> r = records(run.file(f));
    ASSERT_EQ(r.size(), 3u) << f;
    EXPECT_EQ(r[0].substr(0, 7), "     12") << f;
    EXPECT_EQ(r[1].substr(0, 7), "     13") << f;
    EXPECT_EQ(r[2].substr(0, 7), "     14") << f;
  }
}

}  // namespace test_fgtab
