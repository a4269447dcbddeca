#pragma once
/// Powers of ten formed from their exponents, for the property correlations and the
/// chemistry's molalities and activity coefficients.
#include <cmath>

constexpr double LN10 = 2.302585092994046;  ///< ln 10

/// 10 to the power e as exp(e ln 10): cheaper than the general power, from which it differs
/// in the last bits only (relatively about 3e-16 (1 + |e|) for moderate e).
inline double ten_to(double e) { return std::exp(e * LN10); }
