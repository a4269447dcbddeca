#pragma once
/// PRTLOCK: the one lock of every critical section of the program (the kernel's warnings and
/// debug prints, the speciation dumps of the chemistry loop, the abort of the chemistry
/// loop). It is the engine's hold of every unit (fio::lock), so the records of a section are
/// never interleaved with another thread's statements, and the stop routine, which takes the
/// same hold, lets a section finish before it flushes the units. Recursive: a section may
/// call a routine that takes it again (CHDUMP, stop_run).
///
/// Use: { PRTLOCK section; ...writes... }  (held for the scope of the object)
#include "common/fortio.hpp"

class PRTLOCK {
 public:
  PRTLOCK() { fio::lock(); }
  ~PRTLOCK() { fio::unlock(); }
  PRTLOCK(const PRTLOCK&) = delete;
  PRTLOCK& operator=(const PRTLOCK&) = delete;
};
