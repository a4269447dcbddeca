/// Statements from several threads: internal statements take no lock, a statement holds
/// only its own unit, the last read error belongs to the thread that met it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "common/fortio.hpp"
#include "support/testutil.hpp"

namespace test_fortio_threads {

using namespace std::chrono_literals;

// Checks what threads may do to each other through the I/O library, by making one thread block or
// fail while others carry on. Waits on work that might be stuck have a limit of five seconds, and
// the obstacle is removed before the threads are joined, so that a locking fault shows as a failed
// expectation and not as a hang. The last test lets neighbouring threads share units and then
// accounts for every record.
TEST(FortioThreads, InternalStatementsGoOnWhileEveryUnitIsHeld) {
  fio::lock();
  // The async policy forces a thread of its own; a deferred call would run only at get() and never
  // become ready in the wait below.
  auto text = std::async(std::launch::async, [] { return fio::format("(I3,F6.2)", {7, 2.5}); });
  auto read = std::async(std::launch::async, [] {
    i64 v = 0;
    return fio::read_text("  42", "(I4)", {&v}) == fio::IO_OK ? v : -1;
  });
  bool done = text.wait_for(5s) == std::future_status::ready && read.wait_for(5s) == std::future_status::ready;
  // The lock has to go before get(), or a statement that does wait for it could never finish.
  fio::unlock();
  EXPECT_TRUE(done) << "format and read_text waited for the units' lock";
  EXPECT_EQ(text.get(), "  7  2.50");
  EXPECT_EQ(read.get(), 42);
}

TEST(FortioThreads, AStatementWaitingOnOneUnitHoldsNoOther) {
  std::string d = testutil::scratch_dir("threads");
  std::string fifo = d + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> go{false};
  // Opening a pipe for writing blocks until a reader opens it, and the other way round, so the
  // feeder must be running before unit 43 is opened.
  std::thread feeder([&] {
    int fd = ::open(fifo.c_str(), O_WRONLY);  // lets the open for reading below complete
    while (!go) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(::write(fd, "   12\n", 6), 6);
    ::close(fd);
  });
  ASSERT_EQ(fio::open(43, fifo, fio::Status::Old, fio::Action::Read), fio::IO_OK);
  ASSERT_EQ(fio::open(44, d + "/other", fio::Status::Replace), fio::IO_OK);
  i64 v = 0;
  int st = -9;
  std::thread reader([&] { st = fio::read(43, "(I5)", {&v}); });  // waits for its record
  // Gives the reader time to enter its read; a write that came earlier would prove nothing about
  // waiting.
  std::this_thread::sleep_for(100ms);
  auto other = std::async(std::launch::async, [] { fio::write(44, "(A)", {"a record on another unit"}); });
  // The outcome is taken before go releases the read, since afterwards a blocked write would get
  // through as well.
  bool done = other.wait_for(5s) == std::future_status::ready;
  go = true;
  reader.join();
  feeder.join();
  other.wait();
  EXPECT_TRUE(done) << "a write to unit 44 waited for a read on unit 43";
  EXPECT_EQ(st, fio::IO_OK);
  EXPECT_EQ(v, 12);
  fio::close(43);
  fio::close(44);
  EXPECT_EQ(testutil::slurp(d + "/other"), "a record on another unit\n");
}

TEST(FortioThreads, TheLastReadErrorIsTheCallingThreads) {
  i64 v = 0;
  ASSERT_EQ(fio::read_text("  1x", "(I4)", {&v}), fio::IO_ERR);
  std::string mine = fio::last_error();
  std::string theirs;
  // Joined at once, so the other thread has met its error before this thread looks at its own
  // again.
  std::thread([&] {
    i64 w = 0;
    EXPECT_EQ(fio::read_text("abcd", "(I4)", {&w}), fio::IO_ERR);
    theirs = fio::last_error();
  }).join();
  EXPECT_NE(mine.find("1x"), std::string::npos) << mine;
  EXPECT_NE(theirs.find("abcd"), std::string::npos) << theirs;
  EXPECT_EQ(fio::last_error(), mine) << "another thread's error does not replace this thread's";
}

TEST(FortioThreads, UnitsWrittenSideBySideKeepTheirRecords) {
  std::string d = testutil::scratch_dir("threads");
  constexpr int NT = 6;
  for (int t = 0; t < NT; ++t) ASSERT_EQ(fio::open(50 + t, d + "/u" + std::to_string(t), fio::Status::Replace), fio::IO_OK);
  std::vector<std::thread> ts;
  for (int t = 0; t < NT; ++t)
    ts.emplace_back([t] {
      // Thread t writes to its own unit and to the next one, the last wrapping round to unit 50.
      // Each unit thus gets 500 records from each of two threads, 1000 in all.
      for (int j = 0; j < 500; ++j) {
        fio::write(50 + t, "(' unit',I3,' record',I4,1P,2E12.4)", {50 + t, j, j * 1.5, -j / 3.0});
        fio::write(50 + (t + 1) % NT, "(' from',I3)", {t});
      }
    });
  for (auto& th : ts) th.join();
  for (int t = 0; t < NT; ++t) {
    fio::close(50 + t);
    auto ls = testutil::lines(d + "/u" + std::to_string(t));
    ASSERT_EQ(ls.size(), 1000u);
    int own = 0;
    for (const auto& l : ls) {
      if (l.rfind(" unit", 0) == 0) {
        // Records of one thread keep their order, so the own-th " unit" line must carry the number
        // own. The other lines come from the thread before: for t = 0 that is (0 + 5) % 6 = 5.
        EXPECT_EQ(l, fio::format("(' unit',I3,' record',I4,1P,2E12.4)", {50 + t, own, own * 1.5, -own / 3.0}));
        ++own;
      } else {
        EXPECT_EQ(l, fio::format("(' from',I3)", {(t + NT - 1) % NT}));
      }
    }
    EXPECT_EQ(own, 500);
  }
}

}  // namespace test_fortio_threads
