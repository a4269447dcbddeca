/// A tiny coupled run, for its peak resident memory (bench/memory_coupled_run.sh; not a
/// test). The fixed tables of the coupling step hold about 1.2 GB of zero-initialised
/// storage sized for the largest problem; a run of a few blocks must pay only for the pages
/// it touches. The run is mode 3 (flow and transport) on a column of 12 blocks fed by a
/// water source, with the example's solute.inp, chemical.inp and the shipped database.
/// Prints the peak resident set size of the process.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cases/run_input.hpp"
#include "run/main.hpp"
#include "support/testutil.hpp"

int main() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qv-coupled-run-" + std::to_string(getpid()));
  fs::create_directories(dir);
  runinp::Inp in;
  in.nel = 12;
  in.mcyc = 10;
  in.delten = 2000;
  in.react = "3001" + std::string(26, '0');
  in.p = 1e6;
  in.xs = 0.0;
  in.t = 25;
  in.gener = runinp::gener_record("A11 1", "inj 1", "WATE", 2e-4, 1e5);
  testutil::spit((dir / "flow.inp").string(), runinp::text(in));
  for (const char* f : {"solute.inp", "chemical.inp"})
    testutil::spit((dir / f).string(),
                   testutil::slurp(testutil::source_path(std::string("examples/chem-basic/") + f)));
  testutil::spit((dir / "thermok.dat").string(),
                 testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat")));
  fs::copy_file(testutil::source_path("examples/basic/CO2TAB"), dir / "CO2TAB");
  fs::current_path(dir);
  // The program's console goes to a file; the figure to the error stream.
  if (!std::freopen("console.txt", "w", stdout)) return 2;
  const int status = MAIN();
  std::fflush(stdout);
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::fprintf(stderr,
               "coupled run (mode 3, 12 blocks, %d steps): status %d, peak resident memory %ld MB (%ld kB)\n",
               in.mcyc, status, u.ru_maxrss / 1024, u.ru_maxrss);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  return status;
}
