/// Modify_PoroPerm: the block-by-block permeability modifiers of the flow input applied to the
/// permeabilities, or to the porosities with permeabilities that follow from them.
#include <cmath>

#include "chemin/chemin.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/params.hpp"
#include "common/version.hpp"

void Modify_PoroPerm() {
  QV_VERSION(
      "(6X,'Modify_PoroPerm 2.0 20 Dec     2011',6X,'Modify permeability and porosity according to SEED')");
  ElemTab& E = ELEMTAB;
  const i64 option = OPTIONS.MOPR(15);
  if (option != 1 && option != 2) return;
  for (i64 n = 1; n <= DIMS.NEL; ++n) {
    if (option == 1) {
      for (i64 d = 1; d <= 3; ++d) E.PERM(d, n) *= E.PMX(n);
    } else {
      E.PHI(n) *= E.PMX(n);
      const double k = std::pow(10.0, 8.0 * E.PHI(n) - 2.5) * 1.0e-12;  // m2
      E.PERM(1, n) = E.PERM(2, n) = k;
      E.PERM(3, n) = 0.01 * k;
    }
    E.PMX(n) = 1.0;
  }
}
