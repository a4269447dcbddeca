#pragma once
/// The records of a flow.inp for the whole runs of the flow equations, in the fixed columns
/// the input reads: rock domains, run parameters, elements, connections, initial conditions
/// and sources. A test composes the blocks it needs into one text.
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace deck {

/// One rock domain ("ROCKS"): its first two records and, when irp > 0, the two curve records.
struct Rock {
  std::string name = "SAND1";
  double drok = 2600, por = 0.2, k = 1e-13, cwet = 2.5, spheat = 920;
  double kz = 0;  ///< third permeability (0: k)
  double compr = 0, expan = 0;
  int irp = 0;  ///< relative-permeability function (0: the RPCAP default)
  std::array<double, 7> rp{};
  int icp = 0;
  std::array<double, 7> cp{};
};
/// A domain with Corey relative permeabilities (residual liquid 0.3, gas 0.05) and the van
/// Genuchten capillary pressure (lambda 0.457, 1/P0 5.1e-5 1/Pa, capped at 1e7 Pa).
Rock two_phase_rock();
/// The "ROCKS" block of the domains.
std::string rocks(const std::vector<Rock>& r);

/// The run parameters ("PARAM") and the problem dimensions ("MULTI").
struct Param {
  bool isothermal = false;  ///< (3,3,3,NB) instead of (3,4,3,NB)
  int nb = 6;               ///< 8: diffusion on
  int noite = 0, kdata = 1, mcyc = 100, msec = 0, mcypr = 0;
  std::vector<std::pair<int, int>> mop;  ///< MOP(k) = v
  double tstart = 0, timax = 0, delten = 1, deltmx = 0, gf = 0, redlt = 0;
  double re1 = 0, re2 = 0, wup = 0, dfac = 0;
  std::array<double, 4> dep{1e7, 0, 0, 40};  ///< default initial state
};
std::string param(const Param& p);

/// "SELEC" with IE(k) = v and the first eight FE values.
std::string selec(const std::vector<std::pair<int, int>>& ie, const std::array<double, 8>& fe);

/// "TIMES" with the print times t.
std::string times(const std::vector<double>& t);

/// An element record of volume vol (0: the inactive elements begin here), centre (x, y, z).
std::string element(const std::string& name, const std::string& mat, double vol, double x = 0, double y = 0,
                    double z = 0, double aht = 0);
/// A connection record.
std::string connection(const std::string& a, const std::string& b, int isox, double d1, double d2,
                       double area, double beta = 0);
/// An initial-condition record (porosity 0: the domain's) and its primary variables.
std::string incon(const std::string& name, const std::array<double, 4>& x, double por = 0);
/// A source record.
std::string source(const std::string& el, const std::string& name, const std::string& type, double rate,
                   double enth = 0);
/// A source record with a time table (LTAB points: times, rates and, with a non-blank option
/// letter, enthalpies).
std::string source_table(const std::string& el, const std::string& name, const std::string& type, char letter,
                         const std::vector<double>& times, const std::vector<double>& rates,
                         const std::vector<double>& enths = {});
/// A block of records under its keyword, closed by a blank record.
std::string block(const std::string& key, const std::string& records);
/// A list block ("FOFT ", "GOFT ", "COFT ") of names, closed by a blank record.
std::string list(const std::string& key, const std::vector<std::string>& names);

/// A MESHM block of one radial (RZ2D) layer of thickness h from the well radius rw: n1 rings
/// of width dr, then n2 rings growing logarithmically to r2 and n3 more to r3.
std::string rz2d(double rw, int n1, double dr, int n2, double r2, int n3, double r3, double h);

/// Element name "<prefix><number>" of five characters (number right-aligned).
std::string name(const std::string& prefix, int number);

/// A 3D block of nx by ny by nz cubes of edge d [m] in domain mat ("ELEME", "CONNE" and
/// "INCON"): brine of salt fraction xs at temperature t, hydrostatic from p0 at the top
/// (1100 kg/m3), two-phase (gas saturation 0.3) within 4 blocks of the injection block
/// (the centre column, second layer from the bottom). Element n (1-based, x fastest) is
/// named by block_name(n); inj is the injection block.
struct Block3d {
  int nx = 10, ny = 10, nz = 10;
  double d = 10, p0 = 1.2e7, xs = 0.15, t = 45;
  std::string mat = "AQUI1";
};
std::string block3d(const Block3d& b);
/// Name of element n of block3d: "A", n / 100 in base 36 over two characters, then n % 100
/// in two columns (the form the input keeps names in).
std::string block_name(long n);
/// Index of the injection block of block3d.
long block_injector(const Block3d& b);

}  // namespace deck
