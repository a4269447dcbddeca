#pragma once
/// Services of the coupling step that the kernel and the chemistry input call: the reactive
/// surface areas of the kinetic minerals of a block and the electrical conductivity of a
/// block's solution. Both run on the chemistry threads and write only the caller's array or
/// the block's own entries.
#include "chemistry/kernel.hpp"

/// Reactive surface area of every kinetic mineral k of block ib [m2/kg water] into
/// area_kin(k), from the block's mineral amounts (pre, vmol_blk), the zone's area input
/// (rsa_zone, imflg_blk), the grains (grain_r, grain_r3, ngrain; absent minerals get their
/// grain number) and the seed volume fraction vf0_p; rsf_f1 turns an area per volume of
/// medium into one per kg of water, rsf_f2 is the solid fraction. Minerals excluded from
/// the block (min_off) and IMFLG 4 keep their entry; a mineral group shares the area of its
/// members present (of all when none is). No failure.
void rsfarea(const i64& ib, KMin& area_kin, const double& rsf_f1, const double& rsf_f2);
/// Electrical conductivity of the solution of block n at T [deg C] into BLOCKCHEM.econd(n)
/// [uS/cm]: the sum over the records of electric_cond.dat with a species of its molality
/// times (a T^2 + b T + c - (d T^2 + e T + f) sqrt(I)/(1 + g sqrt(I))), I the block's ionic
/// strength, in record order; 0 without records. No failure.
void eleccond(const i64& n, const double& T);
