/// The global instance of the withdrawn totals of the sinks.
#include "common/sinktotals.hpp"

SinkTotals SINKTOTALS;
