/// The options of the reaction feedback read by the flow assembly, and the per-block feedback.
#include "common/flowfeed.hpp"

#include "common/rxfeed.hpp"

FlowFeed FLOWFEED;
RxFeed RXFEED;
