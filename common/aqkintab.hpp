#pragma once
/// aqkin_tab: the aqueous kinetic reactions of chemical.inp (reaction n = 1..ntrx), filled by
/// read_aqkin as each reaction is read (names normalised) and by aqkin_stoichiometry once the
/// database has defined the species (the indices); read-only afterwards. A reaction has up to
/// 20 components (primary species with their coefficients: the source of a component is its
/// coefficient times the rate), an optional equilibrium factor and up to 14 mechanisms, each a
/// rate constant times its product, Monod, inhibition and (Monod count -1) competitive terms.
#include "common/arr.hpp"
#include "common/arr3.hpp"
#include "common/chempar.hpp"
#include "common/fstr.hpp"

constexpr i64 MRXCOMP = 20;  ///< components of one aqueous kinetic reaction
constexpr i64 MRXMECH = 14;  ///< mechanisms of one reaction
constexpr i64 MRXTERM = 20;  ///< entries of one term list of a mechanism

/// One kind of term list of every mechanism (n, j): the count and its entries (n, j, e).
struct RxTerms {
  Arr2<i64, MTRX, MRXMECH> count;  ///< entries; a Monod count of -1 switches the competitive lists on
  Arr3<FStr<20>, MTRX, MRXMECH, MRXTERM> name;  ///< species name (normalised)
  Arr3<i64, MTRX, MRXMECH, MRXTERM> flag;       ///< 1 activity, 2 molality, 3 total U2 (a primary species)
  Arr3<double, MTRX, MRXMECH, MRXTERM> value;   ///< exponent (product list) or constant K
  Arr3<i64, MTRX, MRXMECH, MRXTERM> idx;        ///< index in name_aq (primary 1..npri, then npri + j)
};

struct AqKinTab {
  Arr1<i64, MTRX> ncomp_rx;               ///< components of reaction n, 0..MRXCOMP
  Arr2<double, MTRX, MRXCOMP> stq_rx;     ///< (n, i): coefficient of component i, as read
  Arr2<FStr<20>, MTRX, MRXCOMP> name_rx;  ///< (n, i): its species name
  Arr2<i64, MTRX, MRXCOMP> icomp_rx;      ///< (n, i): its primary-species index
  Arr1<i64, MTRX> eqf_rx;                 ///< form of the equilibrium factor: 0 none, 1..4
  Arr1<double, MTRX> logk_rx;             ///< log10 K of the reaction (equilibrium factor)
  Arr1<double, MTRX> eqexp_rx;            ///< exponent B of the equilibrium factor
  Arr1<i64, MTRX> model_rx;  ///< 2: two more records per mechanism; 3: Monod/inhibition only while F > 0
  Arr1<i64, MTRX> nmech_rx;  ///< mechanisms, 0..MRXMECH
  Arr2<double, MTRX, MRXMECH>
      k_rx;  ///< (n, j): rate constant [mol/kg water/s], or -1 (Arrhenius), -2 (cardinal)
  Arr3<double, MTRX, MRXMECH, 4>
      kpar_rx;  ///< (n, j, 1..4): -1: k25, Ea [kJ/mol]; -2: kopt, Tmax, Tmin, Topt [deg C]
  RxTerms prod_rx, monod_rx, inhib_rx, compa_rx, compb_rx;
  Arr1<FStr<100>, MTRX> text_rx;   ///< model 2: the text record of the last mechanism
  Arr2<double, MTRX, 5> extra_rx;  ///< model 2: the five values of the last mechanism (not used)
};
extern AqKinTab aqkin_tab;
