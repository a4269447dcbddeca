#pragma once
/// The kernel service the time loop calls at the start of a run. Until the kernel is part of
/// the program it does nothing (chemistry/pending_chem.cpp, dropped when it lands).
#include "chemin/pending_chem.hpp"

/// Equilibrates the sorption surfaces with the initial waters; work is the area init filled.
void surfequil(Arr1<i64, MIWORK>& work);
