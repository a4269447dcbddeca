#pragma once
/// Synthetic transport problems in the process-wide tables: a chain of blocks with its
/// connections, the flow state as the transport sees it (saturations, densities, water
/// contents, Darcy velocities) set directly, the chemical system reduced to a few
/// transported components, the solver settings, and scratch files for the units the
/// transport writes.
#include <string>
#include <vector>

#include "common/arr.hpp"
#include "common/capacities.hpp"
#include "common/fstr.hpp"
#include "common/types.hpp"
#include "coupling/couple.hpp"

namespace tfix {

/// The caller-owned arguments of COUPLE, kept as the time loop keeps them.
struct CoupleArgs {
  i64 icpl, itch, itchmx, itchtot;
  Arr2<double, MNEL, MSWMIN> swfrac;
  Arr1<double, MNEL> ionstr_sw;
  double swcrit, swmax;
  Arr1<double, MNEL> rtgas_old;
  FStr<5> elem;
  i64 reserved;
  /// COUPLE with these arguments.
  void call();
  /// The values at the start of a run (status 0, counters 0, blank element field).
  void clear();
};
extern CoupleArgs ARGS;

/// Scratch flow.out, runlog.out and LINEQ of one test, connected to the program's units.
struct Files {
  std::string dir;
  explicit Files(const std::string& tag);
  ~Files();
  std::string runlog() const;
  std::string flow_out() const;
  std::string lineq() const;
};

/// Start a problem: nel blocks of volume 1 m3, porosity phi, liquid-saturated at rest
/// (no connections, no sources), npri transported primary species without Kd or decay,
/// a step of dt seconds, WUPC 1, DIFUN 0, the BiCGSTAB solver at tolerance 1e-14, mode 5.
void reset(i64 nel, i64 npri, double dt = 86400.0, double phi = 0.3);
/// Connect the blocks into a chain: connection c joins block c (NEX1) and c+1 (NEX2) over
/// area; every block has length dx (DEL1 = DEL2 = dx/2) and volume dx x area.
void chain(double dx, double area);
/// Darcy velocity of the liquid at every connection (m/s) for a flow from NEX1 to NEX2
/// (positive q: from block c to block c+1, a negative VDARCY).
void flow_along(double q);
/// The step length [s] and dtvol of every block.
void set_dt(double dt);
/// Water content of block n now and at the old time level (PHI, PHIOLD, sl_chem, SLOLD).
void water(i64 n, double phi, double sl, double phi_old, double sl_old);
/// Gas phase of block n: saturation sg (liquid 1 - sg), gas density [kg/m3], the water
/// mass fraction of the gas, the pressure [Pa].
void gas(i64 n, double sg, double rho_gas, double xw_gas, double pref);
/// Liquid density of block n [kg/L] in flowchem and in the current set of PAR.
void liquid_density(i64 n, double d);
/// The advective system and its saved copy (as COUPLE builds them at every call).
void assemble();
/// One aqueous transport pass on the assembled system.
void transport();
/// Total of component j in block n.
double& ut(i64 n, i64 j);
double& utold(i64 n, i64 j);
/// Amount of component j in the water of all blocks: sum of V wcont ut [mol].
double dissolved(i64 j);

/// A file that a process made to die writes and its watching parent reads: the child and
/// the parent name the same path (the child knows the parent as its parent process).
std::string death_file(const std::string& tag, bool in_child);

/// The lines of block "@name" of a data file of tests/coupling/data.
std::vector<std::string> data_block(const std::string& file, const std::string& name);
/// A block of records the Fortran run-time library renders for the transport's layouts
/// (data/transport_texts.txt, made by tools/oracles/transport_texts.py), one per line.
std::string oracle(const std::string& name);

}  // namespace tfix
