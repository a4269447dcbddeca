#pragma once
/// MESHM: the mesh generator, called by the flow input for the keyword MESHM; reads its
/// blocks from flow.inp (unit 33) up to a blank label record.
#include "common/types.hpp"

void MESHM();
/// Number of MINC blocks handled in this run; when positive the grid set-up reads MINC.
extern i64 NMINC;
