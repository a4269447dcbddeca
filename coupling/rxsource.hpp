#pragma once
/// Reaction feedback of the chemistry into the flow: the CO2 and water that the mineral
/// reactions of one block released (rxsrc_gas, rxsrc_h2o, on the chemistry threads), which
/// the coupling step gathers into RXFEED for the flow assembly (flow/rxterms.hpp). No failure.
#include "chemistry/kernel.hpp"
#include "common/arr.hpp"
#include "common/chempar.hpp"

/// Gas component (index igas) and water (index nw) released by the mineral reactions of one
/// block over dt [s]: equilibrium changes dm [per kg water, > 0 precipitated] consume their
/// formula, kinetic rates [per kg water per s, > 0 dissolving] release it; f is the kg of
/// water per dm3 of medium, M the molar mass of the gas component [g/mol]. gas, h2o out
/// [kg/m3 medium]. npri_cap and row are the table capacities (45, 60), not read.
void rxsrc_gas(const double& dt, const double& f, const i64& nmequ, const i64& nmkin, const i64& npri_cap,
               const i64& row, const i64& igas, const i64& nw, const KMin& dm,
               const Arr1<i64, mmin>& ncomp_min, const Arr2<i64, mmin, MPRI>& icomp_min, const KMin& rate,
               const Arr2<double, mmin, MPRI>& stq_min, double& gas, double& h2o, const double& M);
/// The water part of rxsrc_gas alone, for a flow module without a gas component.
void rxsrc_h2o(const double& dt, const double& f, const i64& nmequ, const i64& nmkin, const i64& npri_cap,
               const i64& row, const i64& nw, const KMin& dm, const Arr1<i64, mmin>& ncomp_min,
               const Arr2<i64, mmin, MPRI>& icomp_min, const KMin& rate,
               const Arr2<double, mmin, MPRI>& stq_min, double& h2o);
