/// Placeholders of the chemistry input until it is part of the program: no chemical system
/// (no gases, no surface complexes), default solute-input controls, nothing read.
#include "chemin/pending_chem.hpp"

SoluteOpts SOLUOPT;

void READSOLU() {
  SoluteOpts& S = SOLUOPT;
  S.ICOUPL = 0;
  S.IPOROP = 0;
  S.IDENRX = 0;
  S.IGASTR = 0;
  S.SLMINC = 0;
  const i64 itcht[] = {30, 50, 75, 100};
  const double dtfac[] = {2.0, 1.5, 1.0, 0.8, 0.6, 0.5};
  for (i64 k = 1; k <= 4; ++k) S.ITCHT(k) = itcht[k - 1];
  for (i64 k = 1; k <= 6; ++k) S.DTFAC(k) = dtfac[k - 1];
  S.MXITCH = 0;
}

void init(Arr1<double, MINITW>&, Arr1<double, MINITW>&, i64& itch, i64& itchmx, double& avitch,
          Arr1<i64, MIWORK>&) {
  itch = 0;
  itchmx = 0;
  avitch = 0;
}

void prtindex() {}
void Modify_PoroPerm() {}
void get_het_vol_frac(Arr1<double, MINITW>&, Arr1<double, MINITW>&) {}
i64 chem_ngas() { return 0; }
i64 chem_nads() { return 0; }
