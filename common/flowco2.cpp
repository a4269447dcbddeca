/// The global instance of the CO2 moved by the flow-state import.
#include "common/flowco2.hpp"

FlowCo2 FLOWCO2;
