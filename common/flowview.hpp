#pragma once
/// The connection and element results of the flow assembly as the transport names them:
/// VDARCY and VPORE (Darcy and pore velocity of a phase at a connection, m/s, positive for
/// flow from the second element NEX2 into the first NEX1), ADVFAC and DIFFAC (aqueous
/// advective and diffusive flux factors of a connection) and AFRAC (fracture-matrix area
/// factor of an element). All are written by MULTI at every assembly.
#include "common/dims.hpp"
#include "common/flowres.hpp"

inline double& VDARCY(i64 p, i64 c) { return FLOWRES.VELD(p + (c - 1) * DIMS.NPH); }
inline double& VPORE(i64 p, i64 c) { return FLOWRES.VEL(p + (c - 1) * DIMS.NPH); }
inline double& ADVFAC(i64 c) { return FLOWRES.ADVFAC(c); }
inline double& DIFFAC(i64 c) { return FLOWRES.DIFFAC(c); }
inline double& AFRAC(i64 n) { return FLOWRES.FACAREA(n); }
