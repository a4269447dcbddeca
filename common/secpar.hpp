#pragma once
/// SECPAR: secondary parameters. Per element NEQ1 consecutive sets (current state, then one
/// per incremented primary variable) of NSEC values; per phase (gas, aqueous, solid) NBK
/// values: saturation, relative permeability, viscosity, density, specific enthalpy,
/// capillary pressure, (with NB = 8) the two diffusion words, then the NK mass fractions; the
/// set closes with the temperature [deg C] and the pressure of the set [Pa] (0 in aqueous sets
/// of isothermal runs without diffusion).
///
/// Read and write PAR only through the accessors below, never by offset arithmetic of one's own.
#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/dims.hpp"

struct SecPar {
  Arr1<double, MSECP> PAR;  ///< the sets, element n set m at ((n-1)*NEQ1 + m-1)*NSEC + 1
};
extern SecPar SECPAR;

constexpr i64 IPGAS = 1;  ///< position of the gas phase
constexpr i64 IPLIQ = 2;  ///< position of the aqueous phase
constexpr i64 IPSOL = 3;  ///< position of the solid (salt) phase

// Words of a phase block, counted from 1.
constexpr i64 PW_SAT = 1;   ///< saturation
constexpr i64 PW_KREL = 2;  ///< relative permeability
constexpr i64 PW_VIS = 3;   ///< viscosity [Pa s] (solid block: permeability reduction factor)
constexpr i64 PW_DEN = 4;   ///< density [kg/m3]
constexpr i64 PW_ENTH = 5;  ///< specific enthalpy [J/kg]
constexpr i64 PW_PCAP = 6;  ///< capillary pressure [Pa]
constexpr i64 PW_DIFS = 7;  ///< (NB = 8) diffusion strength: porosity*saturation*tortuosity*density
constexpr i64 PW_DIFF = 8;  ///< (NB = 8) diffusivity factor

/// Offset of set m (1 = current state) of element n: word w of the set is PAR(off + w).
inline i64 par_set(i64 n, i64 m) { return ((n - 1) * DIMS.NEQ1 + (m - 1)) * DIMS.NSEC; }
/// Offset of set m of the element whose set 1 is at offset off1.
inline i64 par_set_from(i64 off1, i64 m) { return off1 + (m - 1) * DIMS.NSEC; }
/// Offset of phase block ip (IPGAS, IPLIQ, IPSOL) of the set at offset off: word w of the
/// block is PAR(off + w).
inline i64 par_phase(i64 off, i64 ip) { return off + (ip - 1) * DIMS.NBK; }
/// Word of the mass fraction of component k (1 water, 2 NaCl, 3 CO2) within a phase block.
inline i64 pw_mass(i64 k) { return DIMS.NB + k; }
/// Index in PAR of the temperature [deg C] of the set at offset off.
inline i64 par_temp(i64 off) { return off + DIMS.NSEC - 1; }
/// Index in PAR of the pressure [Pa] of the set at offset off.
inline i64 par_pres(i64 off) { return off + DIMS.NSEC; }

/// Word w of phase ip of set m of element n.
inline double& par_word(i64 n, i64 m, i64 ip, i64 w) {
  return SECPAR.PAR(par_phase(par_set(n, m), ip) + w);
}
