/// llnl2native: writes the native thermodynamic database and its name map from llnl.dat
/// (molar volumes from phreeqc.dat and pitzer.dat), or checks a database with --lint.
///
///   llnl2native LLNL PHREEQC PITZER OUT.dat OUT.names
///   llnl2native --pitzer PITZER OUT.dat OUT.names
///   llnl2native --lint FILE.dat FILE.names
#include <cstdio>
#include <cstring>

#include "tools/llnl2native/native.hpp"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--lint") == 0) {
    auto faults = llnl::lint(argv[2], argv[3]);
    for (const std::string& f : faults) std::printf("%s\n", f.c_str());
    std::printf("%zu faults\n", faults.size());
    return faults.empty() ? 0 : 1;
  }
  if (argc == 5 && std::strcmp(argv[1], "--pitzer") == 0) {
    llnl::generate_pitzer(argv[2], argv[3], argv[4]);
    return 0;
  }
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: llnl2native LLNL PHREEQC PITZER OUT.dat OUT.names\n"
                 "       llnl2native --pitzer PITZER OUT.dat OUT.names\n"
                 "       llnl2native --lint FILE.dat FILE.names\n");
    return 2;
  }
  llnl::generate(argv[1], argv[2], argv[3], argv[4], argv[5]);
  return 0;
}
