/// The global instances of the coupling step's work tables, the transport's zone tables and
/// PRTLOCK, in zero-initialised static storage.
#include "common/couplework.hpp"

#include "common/prtlock.hpp"

CoupleWork COUPLEWORK;
ChemZoneTab chemzonetab;
std::mutex PRTLOCK;
