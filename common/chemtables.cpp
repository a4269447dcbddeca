/// The global instances of the chemistry tables, in zero-initialised static storage.
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/minkin.hpp"
#include "common/rxtables.hpp"
#include "common/solucontrol.hpp"

ChemSys chemsys;
ChemProps chemprops;
RxTables rxtables;
MinKinTab minkin_tab;
ChemZones chemzones;
SoluCtl soluctl;
