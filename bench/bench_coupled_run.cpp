/// A tiny coupled run, for its peak resident memory (bench/memory_coupled_run.sh; not a
/// test). The fixed tables of the coupling step hold about 1.2 GB of zero-initialised
/// storage sized for the largest problem; a run of a few blocks must pay only for the pages
/// it touches. The run is mode 3 (flow and transport) on a column of 12 blocks fed by a
/// water source, with the example's solute.inp, chemical.inp and the shipped database.
/// Prints the peak resident set size of the process (the child that makes the run, in a
/// scratch directory removed at the end).
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/scratch.hpp"
#include "cases/run_input.hpp"
#include "run/main.hpp"
#include "support/testutil.hpp"

int main() {
  return bench::in_scratch_dir("qv-coupled-run", [] {
    runinp::Inp in;
    in.nel = 12;
    in.mcyc = 10;
    in.delten = 2000;
    in.react = "3001" + std::string(26, '0');
    in.p = 1e6;
    in.xs = 0.0;
    in.t = 25;
    in.gener = runinp::gener_record("A11 1", "inj 1", "WATE", 2e-4, 1e5);
    testutil::spit("flow.inp", runinp::text(in));
    for (const char* f : {"solute.inp", "chemical.inp"})
      testutil::spit(f, testutil::slurp(testutil::source_path(std::string("examples/chem-basic/") + f)));
    testutil::spit("thermok.dat", testutil::slurp(testutil::source_path("examples/chem-data/thermok.dat")));
    std::filesystem::copy_file(testutil::source_path("examples/basic/CO2TAB"), "CO2TAB");
    // The program's console goes to a file; the figure to the error stream.
    if (!std::freopen("console.txt", "w", stdout)) return 2;
    const int status = MAIN();
    std::fflush(stdout);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::fprintf(stderr,
                 "coupled run (mode 3, 12 blocks, %d steps): status %d, peak resident memory %ld MB (%ld kB)\n",
                 in.mcyc, status, u.ru_maxrss / 1024, u.ru_maxrss);
    return status;
  });
}
