#pragma once
/// Services of the chemistry input that the time loop calls and that are not part of the
/// program yet: until they land they do the least their callers rely on
/// (chemin/pending_chem.cpp, dropped when they do).
#include "chemin/chemin.hpp"
#include "common/arr.hpp"
#include "common/chempar.hpp"
#include "common/types.hpp"

constexpr i64 MIWORK = MPRI;  ///< entries of the work area handed from init to surfequil
