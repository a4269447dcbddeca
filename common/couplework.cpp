/// The global instances of the coupling step's work tables and the transport's zone tables, in
/// zero-initialised static storage.
#include "common/couplework.hpp"

CoupleWork COUPLEWORK;
ChemZoneTab chemzonetab;
