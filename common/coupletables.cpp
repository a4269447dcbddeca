/// The global instances of the tables the time loop shares with the coupling side.
#include "common/blockchem.hpp"
#include "common/couplestate.hpp"
#include "common/elemcopy.hpp"
#include "common/flowchem.hpp"
#include "common/heatexch.hpp"
#include "common/rxfeed.hpp"
#include "common/steptarget.hpp"

FlowChem FLOWCHEM;
RxFeed RXFEED;
BlockChem BLOCKCHEM;
ElemCopy ELEMCOPY;
CoupleState COUPLESTATE;
HeatExch HEATEXCH;
StepTarget STEPTGT;
