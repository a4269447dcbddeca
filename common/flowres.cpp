/// The connection results of the flow assembly.
#include "common/flowres.hpp"

FlowRes FLOWRES;
