/// The floating-point mode of the run.
#include "common/fpmode.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

void set_fp_mode() {
#if defined(__x86_64__) || defined(__i386__)
  // Flush-to-zero (bit 15) and denormals-are-zero (bit 6) of MXCSR; the exception masks
  // are left as they are (all masked).
  _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
}
