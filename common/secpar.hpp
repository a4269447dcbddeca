#pragma once
/// SECPAR: secondary parameters. Per element NEQ1 consecutive sets (current state, then one
/// per incremented primary variable) of NSEC values; per phase (gas, aqueous, solid) NBK
/// values: saturation, relative permeability, viscosity, density, specific enthalpy,
/// capillary pressure, then the NK mass fractions; the set closes with the temperature
/// [deg C] and the pressure of the set [Pa].
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct SecPar {
  Arr1<double, MSECP> PAR;  ///< the sets, element n set m at ((n-1)*NEQ1 + m-1)*NSEC + 1
};
extern SecPar SECPAR;

constexpr i64 IPGAS = 1;  ///< position of the gas phase
constexpr i64 IPLIQ = 2;  ///< position of the aqueous phase
