/// The instances of the Pitzer tables, in zero-initialised static storage.
#include "common/pitzer.hpp"

PitzPairs pitzpairs;
PitzPar pitzpar;
