#pragma once
/// The floating-point mode of the whole run: subnormal results are flushed to zero and
/// subnormal operands read as zero; floating-point exceptions stay masked.

/// Set the mode on the calling thread; threads created afterwards inherit it. Called first
/// thing by the program and by the test driver, before any other thread exists.
void set_fp_mode();
