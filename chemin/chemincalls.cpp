/// The table of the routines above the chemistry input, empty until the program connects it.
#include "chemin/chemincalls.hpp"

#include "common/fortio.hpp"
#include "common/stop.hpp"

ChemInCalls CHEMINCALLS;

ChdumpRoutine* connected_chdump() {
  if (CHEMINCALLS.CHDUMP == nullptr) {
    fio::write_list(fio::STDOUT, {"internal error: the speciation dump was called before the program connected it"});
    stop_run(EXIT_FAILED);
  }
  return CHEMINCALLS.CHDUMP;
}
