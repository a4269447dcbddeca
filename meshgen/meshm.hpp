#pragma once
/// The mesh generator: radial, Cartesian and multiple-interacting-continua (MINC) meshes
/// made from the MESHM block of flow.inp and written to the files MESH and MINC.
#include "common/types.hpp"

/// Number of "MINC " sub-blocks handled in this run. The flow input sets it to 0 before it
/// reads flow.inp; the grid set-up reads the mesh from MINC (unit 10) when it is positive
/// and from MESH (unit 4) otherwise.
extern i64 NMINC;

/// Read the MESHM block of flow.inp (unit 33, positioned after the keyword record) up to and
/// including its blank label, and write the meshes it asks for to MESH (unit 4, open) and
/// MINC (unit 10, opened here). Prints to flow.out (unit 34); stops the run on bad input.
void MESHM();
