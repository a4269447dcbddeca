/// The instance of the aqueous-kinetics table, in zero-initialised static storage.
#include "common/aqkintab.hpp"

AqKinTab aqkin_tab;
