#pragma once
/// rxfeed: what the reactions feed back to the flow per grid block over the last coupling
/// step; the flow assembly subtracts it from the residuals of the next flow step.
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct RxFeed {
  Arr1<double, MNEL> rsrc_gas;  ///< CO2 released to the fluid [kg/m3 of medium], 1..NEL
  Arr1<double, MNEL> rsrc_h2o;  ///< water released to the fluid [kg/m3 of medium]
  Arr1<double, MNEL> rxheat;    ///< reaction heat of the block [J]
};
extern RxFeed RXFEED;
