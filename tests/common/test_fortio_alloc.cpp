/// Statements on units allocate nothing per record once warm: the layout is found without
/// a key made of its text, numbers are edited in reused buffers. (This file counts the heap
/// allocations of the whole test program.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "common/fortio.hpp"
#include "support/alloc_counter.hpp"
#include "support/testutil.hpp"

namespace test_fortio_alloc {

// A listing line of the element table: a layout longer than any short-string buffer.
constexpr std::string_view FMT_LINE = "(1X,A5,I6,1X,E11.5,1X,F6.2,7(1X,E11.5),F8.2,2X,F8.2)";
constexpr std::string_view FMT_READ = "(A5,10X,4E15.8)";

TEST(FortioAlloc, NoHeapAllocationPerRecordOnceWarm) {
  std::string f = testutil::scratch_dir("alloc") + "/out";
  ASSERT_EQ(fio::open(45, f, fio::Status::Replace), fio::IO_OK);
  double v[11] = {1.0e5, 25.0, 0.1, 0.0, 1e-3, 2e-5, 0.5, -3e4, 0.99, 12.5, 7.25};
  FStr<5> name{};
  name.set("A11 1");
  auto line = [&](i64 n) { fio::write(45, FMT_LINE, {name, n, v[0], v[1], fio::Out::reals(v + 2, 7), v[9], v[10]}); };
  for (i64 n = 1; n <= 20; ++n) line(n);  // the layout is parsed, the buffers grow
  long before = alloc_counter::heap_allocations();
  for (i64 n = 21; n <= 2000; ++n) line(n);
  long written = alloc_counter::heap_allocations() - before;
  fio::rewind(45);
  fio::write(45, "(A5,10X,4ES15.8)", {name, fio::Out::reals(v, 4)});
  fio::write(45, "(A5,10X,4ES15.8)", {name, fio::Out::reals(v, 4)});
  fio::rewind(45);
  FStr<5> got{};
  double back[4];
  ASSERT_EQ(fio::read(45, FMT_READ, {&got, fio::In::reals(back, 4)}), fio::IO_OK);  // warm
  before = alloc_counter::heap_allocations();
  ASSERT_EQ(fio::read(45, FMT_READ, {&got, fio::In::reals(back, 4)}), fio::IO_OK);
  long read = alloc_counter::heap_allocations() - before;
  fio::close(45);
  EXPECT_EQ(written, 0) << "heap allocations while writing 1980 records";
  EXPECT_EQ(read, 0) << "heap allocations while reading a record";
  EXPECT_EQ(back[0], 1.0e5);
  EXPECT_EQ(back[2], 0.1);
}

}  // namespace test_fortio_alloc
