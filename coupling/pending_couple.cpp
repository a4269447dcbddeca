/// Placeholders of the kernel's surface-site services until the surface-complexation model
/// is part of the program: no sorption area and no active surface (a system with surface
/// complexes is refused by the kernel's surface model meanwhile).
#include "coupling/chempass.hpp"

void ads_area(const i64&, KSurf& area, const double&, const double&) {
  for (i64 s = 1; s <= MSURF; ++s) area(s) = 0;
}
void surface_conc(const i64&, i64& nsa, KSurfIdx& isa, KAdsIdx& ksa, const KSurf&, KSurf&, KPri&,
                  const double&) {
  nsa = 0;
  for (i64 s = 1; s <= MSURF; ++s) isa(s) = 0;
  for (i64 a = 1; a <= mads; ++a) ksa(a) = 0;
}
