/// The module flags the flow assembly sets for the coupling step.
#include "common/flowfeed.hpp"

FlowFeed FLOWFEED;
