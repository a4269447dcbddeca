#pragma once
/// Layer 1 of 11 (common, the lowest): includes only its own headers and the system's.
/// Basic numeric types of the program's own data: every integer is 64-bit, every real a double.
#include <cstdint>

using i64 = std::int64_t;
