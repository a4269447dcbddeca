/// Speed of the formatted-output engine on the records of the element listings: records
/// per second of a 7-value and a 10-value real record (a name, an index and the reals)
/// written to a unit, against plain snprintf of the same fields written with fwrite, and
/// the heap allocations per record once the engine has warmed up.
///
/// Run: build/bench/bench_fortio [records]   (default 200000 records per measurement); the
/// files are written in a scratch directory that is removed at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/scratch.hpp"
#include "common/fortio.hpp"
#include "tests/support/alloc_counter.hpp"

namespace {

constexpr std::string_view FMT_REC7 = "(1X,A5,I6,7(1X,ES12.5))";
constexpr std::string_view FMT_REC10 = "(1X,A5,I6,10(1X,ES12.5))";
constexpr i64 UNIT = 60;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// Values that look like a listing: pressures, temperatures, saturations, fractions.
std::vector<double> values(long n, int per) {
  std::vector<double> v(static_cast<std::size_t>(n * per));
  unsigned s = 12345;
  for (double& x : v) {
    s = s * 1103515245u + 12345u;
    double f = static_cast<double>(s >> 8) / 16777216.0;
    x = (f - 0.3) * ((s & 3) == 0 ? 1.0e7 : (s & 3) == 1 ? 1.0e2 : (s & 3) == 2 ? 1.0 : 1.0e-5);
  }
  return v;
}

struct Figures {
  double engine, plain;
  long allocations;
};

Figures measure(int per, long nrec, const std::string& dir) {
  std::string_view layout = per == 7 ? FMT_REC7 : FMT_REC10;
  std::vector<double> v = values(nrec, per);
  const char* name = "A11 1";
  Figures f{};

  std::string path = dir + "/engine.txt";
  fio::open(UNIT, path, fio::Status::Replace);
  for (long r = 0; r < 1000; ++r)  // warm up: layouts parsed, buffers grown
    fio::write(UNIT, layout, {name, r + 1, fio::Out::reals(&v[static_cast<std::size_t>(r * per)], per)});
  fio::rewind(UNIT);
  long a0 = alloc_counter::heap_allocations();
  auto t0 = std::chrono::steady_clock::now();
  for (long r = 0; r < nrec; ++r)
    fio::write(UNIT, layout, {name, r + 1, fio::Out::reals(&v[static_cast<std::size_t>(r * per)], per)});
  fio::flush(UNIT);
  f.engine = nrec / seconds_since(t0);
  f.allocations = alloc_counter::heap_allocations() - a0;
  fio::close(UNIT);

  std::FILE* fp = std::fopen((dir + "/plain.txt").c_str(), "w");
  char buf[512];
  t0 = std::chrono::steady_clock::now();
  for (long r = 0; r < nrec; ++r) {
    const double* x = &v[static_cast<std::size_t>(r * per)];
    int n = std::snprintf(buf, sizeof buf, " %5s%6ld", name, r + 1);
    for (int j = 0; j < per; ++j) n += std::snprintf(buf + n, sizeof buf - static_cast<std::size_t>(n), " %12.5E", x[j]);
    buf[n++] = '\n';
    std::fwrite(buf, 1, static_cast<std::size_t>(n), fp);
  }
  std::fflush(fp);
  f.plain = nrec / seconds_since(t0);
  std::fclose(fp);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  long nrec = argc > 1 ? std::atol(argv[1]) : 200000;
  return bench::in_scratch_dir("qv-bench-fortio", [&] {
    const std::string dir = ".";
    std::printf("records of a name, an index and n reals (ES12.5), %ld records per measurement\n", nrec);
    std::printf("%-8s %16s %16s %12s %22s\n", "reals", "engine rec/s", "snprintf rec/s", "time ratio",
                "allocations/record");
    for (int per : {7, 10}) {
      Figures best{0, 0, 0};
      for (int round = 0; round < 3; ++round) {  // the best of three rounds of each
        Figures f = measure(per, nrec, dir);
        if (f.engine > best.engine) {
          best.engine = f.engine;
          best.allocations = f.allocations;
        }
        if (f.plain > best.plain) best.plain = f.plain;
      }
      std::printf("%-8d %16.0f %16.0f %12.2f %22.3f\n", per, best.engine, best.plain, best.plain / best.engine,
                  static_cast<double>(best.allocations) / static_cast<double>(nrec));
    }
    return 0;
  });
}
