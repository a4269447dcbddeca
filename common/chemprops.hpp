#pragma once
/// chemprops: properties of the species of the run, filled by the database reader and the
/// side files (aqdiffusion.dat, electric_cond.dat); read-only afterwards.
/// Aqueous tables are indexed like name_aq (1..npri primary, npri+j secondary j).
#include "common/arr.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"

struct ChemProps {
  Arr1<double, MAQ> a0_aq;     ///< ion-size parameter a0 [Angstrom]
  Arr1<double, MAQ> z_aq;      ///< charge
  Arr1<double, MAQ> mw_aq;     ///< molecular weight [g/mol] (0 when the database gives 999.999)
  Arr1<double, MAQ> zz_aq;     ///< z squared
  Arr1<double, MAQ> absz_aq;   ///< |z|
  Arr1<double, MAQ> zfac_aq;   ///< (|z| - 1) * 0.19
  Arr1<double, MAQ> omega_aq;  ///< 166027 z^2 / a0 (0 when a0 = 0)
  Arr1<double, MAQ> re_aq;     ///< effective radius 2 (a0 + g|z|) / (|z| + 1) [Angstrom]
  Arr1<double, MAQ> re3_aq;    ///< re cubed
  Arr1<double, MAQ> z2_aq;     ///< z squared, filled under the Pitzer option
  i64 naqgas;                  ///< dissolved gases of the activity model
  Arr1<i64, MAQGAS> iaqgas;    ///< their aqueous-species indices

  Arr1<double, MPRI> diff_d0;  ///< pre-exponential aqueous diffusion coefficient [m2/s]
  Arr1<double, MPRI> diff_ea;  ///< its activation energy [J/mol]

  Arr1<double, mmin> mw_min;            ///< molecular weight of mineral m [g/mol]
  Arr1<double, mmin> vmol_min;          ///< molar volume [L/mol]
  Arr2<double, mmin, 4> cp_min_coef;    ///< (m, 1..4): Cp = a + bT + c/T^2 + d/sqrt(T) [J/mol/K]
  Arr2<double, mmin, 2> kth_min_coef;   ///< (m, 1..2): k = 1/(a + bT)

  Arr1<double, mgas> mw_gas;  ///< molecular weight of gas g [g/mol]
  Arr1<double, mgas> dm_gas;  ///< molecular diameter [m]

  Arr1<double, mads> z_ads;    ///< charge of surface complex a
  Arr1<double, mads> zaq_ads;  ///< sum of stq * z_aq over its aqueous primary components

  i64 nec;                          ///< records of electric_cond.dat
  Arr1<FStr<20>, MSIDE> name_ec;    ///< their species names
  Arr2<double, MSIDE, 7> ec_coef;   ///< (r, 1..7): the seven conductivity coefficients
  Arr1<i64, MSIDE> iec_aq;          ///< aqueous species of record r (0 none)
};
extern ChemProps chemprops;
