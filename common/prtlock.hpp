#pragma once
/// PRTLOCK: the one lock of every critical section of the program (the chemistry loop's
/// debug prints and speciation dumps, the kernel's non-convergence warnings, the abort after
/// too many chemistry failures). No other lock is taken while it is held.
#include <mutex>

extern std::mutex PRTLOCK;
