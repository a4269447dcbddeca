/// The values the reactive-transport side hands to the flow assembly.
#include "common/flowfeed.hpp"

RxFeed RXFEED;
