/// The triplet dump of the transport's debug listings.
#include "coupling/transport_util.hpp"

#include "common/fileunits.hpp"
#include "coupling/formats.hpp"

void dump_triplets(const Arr1<double, LICN + 1>& CO, const Arr1<i64, LIRN>& IRN,
                   const Arr1<i64, LICN + 2>& ICN, i64 nz, bool gas) {
  fio::write_list(UNIT_RUNLOG, {gas ? cpl_fmt::TXT_GAS_MATRIX : cpl_fmt::TXT_MATRIX});
  // Entries come out in storage order, the block diagonals before the connection pairs; an nz of 0
  // prints the heading alone.
  for (i64 k = 1; k <= nz; ++k) fio::write(UNIT_RUNLOG, cpl_fmt::FMT_TRIPLET, {IRN(k), ICN(k), CO(k)});
}
