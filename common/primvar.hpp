#pragma once
/// PRIMVAR: primary variables, NK1 per element (for the built-in module: pressure [Pa],
/// salt mass fraction or solid saturation + 10, CO2 mass fraction or gas saturation + 10,
/// temperature [deg C]).
#include "common/arr.hpp"
#include "common/capacities.hpp"

struct PrimVar {
  Arr1<double, MPRIM> X;     ///< primary variables, entry (n-1)*NK1 + k
  Arr1<double, MPRIM> DX;    ///< Newton increments of the current step
  Arr1<double, MPRIM> DELX;  ///< increments for numerical derivatives
};
extern PrimVar PRIMVAR;
