/// Until mesh generation is available, a MESHM block is skipped up to its blank label
/// record and counted as an input error.
#include "common/fileunits.hpp"
#include "meshgen/meshm.hpp"
#include "run/inprec.hpp"
#include "run/messages.hpp"

i64 NMINC;

void MESHM() {
  for (;;) {
    FStr<80> rec{};
    if (!inp_record(rec)) break;
    if (rec.str().substr(0, 5) == "     ") break;
  }
  input_error(MSG_MESHM_MISSING);
}
