/// The chemistry of grid blocks on the fixture system of the kernel tests.
#include "chem_fixture.hpp"

#include <sstream>

#include "common/couplestate.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/flowfeed.hpp"
#include "common/flowview.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"
#include "common/stepstate.hpp"

namespace cfix {

using namespace kfix;

// The water builders return species rows, which fixture_inp numbers from 1 and joins with an
// optional calcite zone. Blocks::load turns that input into n speciated blocks, and at_rest then
// overwrites the shared flow and coupling tables so that a chemistry pass starts from a step
// without changes.
std::vector<std::string> calcite_water(double logp) {
  return fixture_rows(row("h+", 4, 1e-8, 1e-8), row("ca+2", 2, 5e-4, 5e-4, "calcite", 0.0),
                      row("hco3-", 2, 1e-3, 1e-3, "co2(g)", logp));
}

std::vector<std::string> pure_water() {
  return fixture_rows(row("h+", 4, 1e-7, 1e-7), row("ca+2", 1, 1e-12, 1e-12), row("hco3-", 1, 1e-12, 1e-12));
}

Inp fixture_inp(const std::vector<std::vector<std::string>>& waters, double vf) {
  Inp inp;
  inp.niwat = static_cast<int>(waters.size());
  for (std::size_t k = 0; k < waters.size(); ++k)
    inp.waters.push_back(water(static_cast<int>(k + 1), 25.0, 1.0, waters[k]));
  // A vf of 0 still writes a zone, with no calcite in it; only a negative vf leaves minzones as
  // Inp has it.
  if (vf >= 0) {
    std::ostringstream z;
    z << "1\n1\n'calcite' " << vf << " 0\n*\n";
    inp.minzones = z.str();
  }
  return inp;
}

Blocks::~Blocks() { fio::close(UNIT_RUNLOG); }

void Blocks::load(const Inp& inp, int n, const std::vector<int>& izw) {
  controls(300, 1e-10, 1e-12);
  set_flow_state(n);
  // Overrides the waters chosen by set_flow_state, so it must follow that call and precede
  // run_init; blocks beyond the end of izw keep theirs.
  for (std::size_t k = 0; k < izw.size(); ++k) chemzones.IZIW(static_cast<i64>(k + 1)) = izw[k];
  run_init(run, inp, fixture_db());
  at_rest(n);
  // Taken last, so that runlog() leaves out what initialisation wrote.
  log_start = run.text("runlog.out").size();
}

std::string Blocks::runlog() const { return run.text("runlog.out").substr(log_start); }

void at_rest(i64 n) {
  DIMS.NELA = n;
  DIMS.NCON = DIMS.NOGN = 0;
  DIMS.IEOS = 14;
  FLOWFEED.ICO2MOD = 1;
  FLOWFEED.IALTMOD = 0;
  SoluCtl& C = soluctl;
  C.ICOUPL = 2;
  C.MXITTR = 1;
  C.TOLTR = 1e-4;
  C.ISPECP = 0;
  C.IRXSRC = 0;
  C.IPOROP = 0;
  C.NWFREQ = 1;
  STEPSTATE.KCYC = 1;
  STEPSTATE.DELTEX = 1e5;
  COUPLESTATE.ITSQ = 1;
  FLOWCHEM.TIMETOT = 1e5;
  ElemTab& E = ELEMTAB;
  FlowChem& F = FLOWCHEM;
  CoupleWork& W = COUPLEWORK;
  BlockChem& B = BLOCKCHEM;
  for (i64 b = 1; b <= n; ++b) {
    E.EVOL(b) = 1.0;
    E.PREF(b) = 1e5;
    E.PHIOLD(b) = E.PHI(b);
    E.FUGCO2(b) = 1.0;
    AFRAC(b) = 1.0;
    F.dliq_chem(b) = 1.0;
    F.SLOLD(b) = F.sl_chem(b);
    F.SGOLD(b) = F.sg_chem(b);
    W.wfrac(b) = 1.0;
    W.wcont(b) = F.sl_chem(b) * E.PHI(b);
    // Old and new water contents agree: at saturation 1 and porosity 0.3 both are 0.3.
    W.wcont_old(b) = W.wcont(b);
    W.rtgas(b) = 24.0;
    W.blkfac(b) = 1;
    W.drymark(b) = 0;
    W.itch_blk(b) = 0;
    W.h2o_rx_step(b) = W.co2_rx_step(b) = 0;
    RXFEED.rsrc_gas(b) = RXFEED.rsrc_h2o(b) = RXFEED.rxheat(b) = 0;
    B.co2trap(b) = 0;
    // The loop bounds and the mineral amounts copied here come from the chemistry input, so
    // at_rest has to run after run_init.
    for (i64 m = 1; m <= chemsys.nmin; ++m) B.preold(b, m) = B.pre(b, m), B.dmeq_blk(b, m) = 0;
    for (i64 k = 1; k <= chemsys.npri; ++k) B.rsource(b, k) = B.rsource2(b, k) = 0;
    for (i64 g = 1; g <= chemsys.ngas; ++g) B.gsource(b, g) = B.cgas(b, g) = W.gconc(b, g) = 0;
  }
}

}  // namespace cfix
