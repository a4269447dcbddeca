#pragma once
/// Layer 5 of 11 (meshgen): includes its own headers and those of flow/ and the layers below.
/// State and routines of the mesh generator shared by its files: units, capacities, the
/// name-character table, the radial and MINC state, and the stop and read helpers.
#include <initializer_list>
#include <string_view>

#include "common/arr.hpp"
#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/fstr.hpp"
#include "common/types.hpp"

constexpr i64 MRADII = 2501;    ///< radii of a radial mesh (2500 rings)
constexpr i64 MLAY = 200;       ///< layers of a radial mesh
constexpr i64 MXYZ = 2500;      ///< increments per axis of a Cartesian mesh
constexpr i64 MNAMES = 100000;  ///< names of the printed name tables
constexpr i64 MCONT = 35;       ///< continua of a MINC partition (one name character each)
constexpr i64 MHASH = 131072;   ///< slots of the name index used by MINCME (power of 2, > 2*MNEL)

/// The 35 name characters; element names are built from them (position 1 = "1").
constexpr std::string_view NAMECH = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
/// Character i (1..35) of the name-character table, as a one-character text.
inline std::string_view namech(i64 i) { return NAMECH.substr(static_cast<std::size_t>(i - 1), 1); }

/// pi as the generators use it (nine significant digits).
constexpr double PI9 = 3.14159265;

/// State common to all sub-generators.
struct MeshGenTab {
  FStr<1> FF;                   ///< page-break character of the listing (form feed)
  Arr1<FStr<5>, MNAMES> NAMES;  ///< names read back from MESH for the printouts
  bool PARTIAL_MESH;            ///< MESH is being rewritten: empty it when the run stops
  bool PARTIAL_MINC;            ///< MINC is being rewritten: empty it when the run stops
};
extern MeshGenTab MESHGEN;

/// Radial (R-Z) mesh of the last "RZ2D "/"RZ2DL" sub-block, shared by RZ2D and WRZ2D.
struct Rz2dTab {
  i64 NR;                    ///< rings (radii - 1)
  i64 NLAY;                  ///< layers, 1 at the top
  Arr1<double, MRADII> RAD;  ///< radii r(1..NR+1) [m], increasing
  Arr1<double, MLAY> H;      ///< layer thicknesses h(1..NLAY) [m]
  Arr1<double, MRADII> D;    ///< half-width of ring i [m]
  Arr1<double, MRADII> A;    ///< outer interface area of ring i per metre of height [m2/m]
  Arr1<double, MRADII> V;    ///< volume of ring i per metre of height [m3/m] (= top face area)
};
extern Rz2dTab RZ2DTAB;

/// MINC partition of the last "MINC " sub-block (set by PART, completed by GEOM, read by MINCME).
struct MincTab {
  i64 NPROX;                ///< proximity function: 1 ONE-D, 2 TWO-D, 3 THRED, 4 STANA, 5 STANB, 6 STANT
  Arr1<double, 7> MPAR;     ///< fracture spacings of the three sets [m] (4..7 unused)
  i64 J;                    ///< continua, fractures included (2..35)
  i64 NVOL;                 ///< volume fractions given in the input (0..J)
  FStr<4> WHERE;            ///< "OUT " fractions given from the fractures inwards, "IN  " from the core
  i64 MM;                   ///< matrix-matrix flow: 0 none, 1 vertical only, 2 all directions
  Arr1<double, MCONT> VOL;  ///< volume fraction of continuum l
  Arr1<double, MCONT> D;    ///< nodal distance of continuum l [m]
  Arr1<double, MCONT> A;    ///< area of the interface l / l+1 per unit volume [m2/m3]
  Arr1<double, MCONT> X;    ///< distance of that interface from the fractures [m]
};
extern MincTab MINCTAB;

/// End the run on a fatal generator error: empty a MESH or MINC that is half rewritten,
/// so that no partial mesh is left that reads like a good one.
[[noreturn]] void mesh_stop();
/// Write a message to flow.out and the console, then stop the run.
[[noreturn]] void mesh_fatal(std::string_view layout, std::initializer_list<fio::Out> items);
/// Read one statement's records; a record that does not fit its layout, or the end of the
/// file, stops the run with a message naming the file and the record.
void mesh_read(i64 unit, std::string_view layout, std::initializer_list<fio::In> items);

void RZ2D();
void WRZ2D(i64 label);
void PRZ2D(i64 label);
void GXYZ();
void PCAR(i64 NX, i64 NY, i64 NZ);
void PART();
void GEOM();
double PROX(double x);
void INVER(double C, double& x, double& XL, double& XR);
void MINCME();
