#pragma once
/// The flow.inp of a whole-run test of the time loop: one rock domain, a few elements that
/// do not exchange fluid, the run parameters a case sets, optional print times, REACT and
/// gas-observation list.
#include <string>
#include <vector>

namespace runinp {

struct Inp {
  int noite = 0, mcyc = 10, msec = 0, mcypr = 0;
  std::string mop;  ///< MOP(1), MOP(2), ... as digits (the rest 0)
  double tstart = 0, timax = 0, delten = 1, deltmx = 0;
  std::string elst;              ///< "wdata" with obs, or an element name
  std::vector<std::string> obs;  ///< gas-observation elements
  double deltmn = 0, redlt = 0, re1 = 0;
  std::vector<double> dlt;     ///< user steps (DELTEN then counts their records)
  std::vector<double> tprint;  ///< print times
  double dtprt = 0;
  std::string react;  ///< the REACT record, when given
  int nel = 2;
  double compr = 0, expan = 0;
  double p = 1e7, xs = 0.1, t = 40;
  double x3 = 0;  ///< third primary variable (10 + Sg: two phases)
  bool wellbore = false;  ///< the connection is a wellbore connection (ISOX 5)
  double aht = 0;         ///< heat-exchange area of every element [m2]
  std::string gener;      ///< records of a GENER block ("" none)
  bool incon = true;      ///< an empty INCON block (false: the INCON file beside flow.inp is read)
  /// A last, inactive element (volume 0, no connection) that keeps the initial state; the
  /// heat exchange takes the temperature of the confining beds from the last element.
  bool reference = false;
};

/// The text of flow.inp.
std::string text(const Inp& c);
/// s cut or padded with blanks to w columns.
std::string pad(const std::string& s, std::size_t w);
/// An integer right-aligned in w columns.
std::string i(long long v, int w);
/// A fixed-column real of w columns (E form, as many digits as fit).
std::string e(double x, int w = 10);
/// One GENER record: element, source name, type word, rate and enthalpy.
std::string gener_record(const std::string& el, const std::string& src, const std::string& type, double gx,
                         double ex);
/// MOP digits with digit k (1-based) set to v.
std::string mop_with(std::initializer_list<std::pair<int, int>> digits);

}  // namespace runinp
