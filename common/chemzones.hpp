#pragma once
/// chemzones: the chemical zones of every grid block and the output selections, both from
/// solute.inp (READSOLU); the species lists given by name are turned into indices by
/// prtindex once the chemical system is known. The zone contents come from chemical.inp.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"

struct ChemZones {
  Arr1<i64, MNEL> IZIW;    ///< initial water of block n
  Arr1<i64, MNEL> IZBW;    ///< injection (boundary) water, 1..MBOUND (0 none)
  Arr1<i64, MNEL> IZMI;    ///< mineral zone
  Arr1<i64, MNEL> IZGS;    ///< gas zone
  Arr1<i64, MNEL> IZAD;    ///< adsorption zone
  Arr1<i64, MNEL> IZEX;    ///< exchange zone
  Arr1<i64, MNEL> IZPP;    ///< permeability-porosity zone
  Arr1<i64, MNEL> IZKD;    ///< Kd zone
  Arr1<i64, MNEL> IZBG;    ///< injection gas zone
  Arr1<i64, MNEL> IZBOUT;  ///< injection water this block supplies (0 none)
  Arr1<double, MNEL> VSED; ///< sedimentation velocity [m/s] (only with MOPR(11) = 1)
  double VSED0;            ///< VSED of the default-zones record (0 when not given)
  Arr1<i64, MBOUND> ibw_src;  ///< grid block whose water supplies injection water w (0 none)
  Arr2<double, MBOUND, MPRI> ctot_inj;  ///< (b, i): total of primary species i in injection water b after
                                        ///< its speciation (the computed total where icon is not 1 or 5)

  // ---- output selections (counts and lists)
  i64 NWNODE;                     ///< grid blocks of the time-series file
  Arr1<FStr<5>, MWNODE> NWNAME;   ///< their names
  Arr1<i64, MWNODE> IWNODE;       ///< their element indices
  i64 NWPRI;                      ///< primary species (total amounts) to write (0: all)
  Arr1<FStr<20>, MPRI> name_wpri;
  Arr1<i64, MWPRI_IDX> iwpri;     ///< indices into name_pri
  i64 NWMIN;                      ///< minerals to write (0: all)
  Arr1<FStr<20>, mmin> name_wmin;
  Arr1<i64, mmin> iwmin;          ///< indices into name_min
  i64 NWAQ;                       ///< aqueous species to write
  Arr1<FStr<20>, MAQX> name_waq;
  Arr1<i64, MAQX> iwaq;           ///< indices into name_aq
  i64 NWADS;                      ///< surface complexes to write
  Arr1<FStr<20>, mads> name_wads;
  Arr1<i64, mads> iwads;          ///< indices into name_ads
  i64 NWEXC;                      ///< exchanged species to write
  Arr1<FStr<20>, MEXC> name_wexc;
  Arr1<i64, MEXC> iwexc;          ///< indices into name_exc
};
extern ChemZones chemzones;
