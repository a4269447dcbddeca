/// The mass balance of the chemical components: the table against the gfortran rendering of
/// its layouts, and the balance of one coupled step built to conserve every component with
/// brine injection and production, a dissolving mineral, cation exchange, dry-out and gas
/// leaving with the fluid: Output+Current equals Input+Initial. The rules of the account
/// (what a source carries, which holdings count) are those of the transport itself; a run
/// without transport counts no flow through the sources.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "chemout/chemout.hpp"
#include "chemout/massbal.hpp"
#include "chemout_fixture.hpp"
#include "common/blockchem.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/flowchem.hpp"
#include "common/flowco2.hpp"
#include "common/flowfeed.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/rxtables.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"

namespace test_massbal {

constexpr double DT = 86400.0;

class MassBalance : public cofix::OutputDir {
 protected:
  void open_account() {
    i64 one = 1;
    double dt = DT;
    COMPUTE_MASS(one, dt, COUPLEWORK.gasinj);
  }
  void step(i64 call = 2) {
    double dt = DT;
    COMPUTE_MASS(call, dt, COUPLEWORK.gasinj);
  }
  /// Input+Initial and Output+Current of component k from the account.
  static double in_init(i64 k) {
    const MassAccount& a = MASSACCT;
    return a.gas_in(k) + a.aq_in(k) + a.init_gas(k) + a.init_aq(k) + a.init_solid(k) + a.init_dry(k);
  }
  static double out_cur(i64 k) {
    const MassAccount& a = MASSACCT;
    return a.aq_out(k) + a.gas_out(k) + a.cur_gas(k) + a.cur_aq(k) + a.cur_solid(k) + a.cur_dry(k);
  }
  /// The records of the second table of the last balance in mbalance.out, by component.
  std::map<std::string, std::vector<double>> balances() {
    const std::vector<std::string> ls = lines("mbalance.out");
    std::size_t at = ls.size();
    for (std::size_t k = 0; k < ls.size(); ++k)
      if (ls[k].find("Input+Initial") != std::string::npos) at = k + 2;
    std::map<std::string, std::vector<double>> m;
    for (; at < ls.size() && ls[at].find("-----") == std::string::npos; ++at) {
      // Read under the record's own layout: a value below 1e-99 has no letter E.
      FStr<10> name{};
      std::vector<double> v(6);
      EXPECT_EQ(
          fio::read_text(ls[at], "(1X,A10,2X,E12.4,4X,E12.4,4E13.4)", {&name, fio::In::reals(v.data(), 6)}),
          fio::IO_OK);
      m[name.trimmed()] = v;
    }
    return m;
  }
};

TEST_F(MassBalance, TableMatchesTheLayout) {
  open_account();
  step();
  FLOWCHEM.TIMETOT = 8.64e5;
  WRITE_MASS();
  EXPECT_EQ(text("mbalance.out"), cofix::cases().at("mass").file.at("mass"));
}

TEST_F(MassBalance, CoupledStepWithSourcesReactionsDryOutAndGasCloses) {
  // The transported gas h2(g) carries the tracer here, so that its leaving is listed.
  RxTables& r = rxtables;
  r.icomp_gas(2, 1) = 4;
  r.stq_gas(2, 1) = 1.0;
  soluctl.IGASTR = 1;
  soluctl.SLMINC = 1e-3;
  BlockChem& b = BLOCKCHEM;
  CoupleWork& w = COUPLEWORK;
  FlowChem& f = FLOWCHEM;
  GenTab& G = GENTAB;
  const ChemSys& S = chemsys;
  // Brine in block 1 (1.05 kg/L): injection of water 1; block 2 produces by rate and by
  // deliverability; block 3 dries out; block 2 loses h2(g) with its produced fluid.
  f.dliq_chem(1) = f.dliq_chem(2) = 1.05;
  DIMS.NOGN = 3;
  chemzones.IZBW(1) = 1;
  chemzones.IZBW(2) = 0;
  G.NEXG(1) = 1, G.ITYPG(1) = 1, G.GX(1) = 1.0e-3, G.EX(1) = 1.0e5;
  G.NEXG(2) = 2, G.ITYPG(2) = 1, G.GX(2) = -2.0e-3, G.EX(2) = 1.0e5;
  G.NEXG(3) = 2, G.ITYPG(3) = DIMS.NK1 + 1, G.GX(3) = -1.0e-3, G.EX(3) = 1.0e5, G.FF(IPLIQ, 3) = 0.5;
  for (i64 s = 1; s <= 3; ++s)
    for (i64 g = 1; g <= S.ngas; ++g) w.gasinj(s, g) = 0;
  const double rg = 0.2, rl = 1.05;
  par_word(2, 1, IPGAS, PW_DEN) = rg * 1000;
  par_word(2, 1, IPLIQ, PW_DEN) = rl * 1000;
  w.rtgas(2) = 25.0;
  const double V1 = 1000.0 * ELEMTAB.EVOL(1), V2 = 1000.0 * ELEMTAB.EVOL(2), V3 = 1000.0 * ELEMTAB.EVOL(3);
  const double L1 = V1 * w.wcont(1), L3old = V3 * w.wcont(3);
  // What the step will withdraw of h2(g), at its partial pressure at the end of the step.
  const double p2 = 3.0e-2;
  const double x = f.sg_chem(2) * rg / (f.sl_chem(2) * rl + f.sg_chem(2) * rg);
  const double h2_out = 2.0e-3 * DT * x * p2 / (w.rtgas(2) * rg);
  b.pgas(2, 2) = p2;
  const double cgas_end = 1.0e-4;
  b.cgas(2, 2) = cgas_end + h2_out / V2;  // the start: the end plus what leaves
  b.cgas(2, 1) = 0.0;
  // Block 3 dries out in the step: it holds no exchanged or sorbed species (a drying block
  // keeps its exchanged amounts per litre of liquid, so they would leave with its water).
  for (i64 x = 1; x <= S.nxsite; ++x)
    for (i64 e = 1; e <= S.nexc; ++e) b.xexc(3, x, e) = 0;
  for (i64 a = 1; a <= S.nads; ++a) b.cads(3, a) = 0;
  // Litres of liquid that hold component k of block n at a concentration of 1 mol/L:
  // the water, and the tracer's Kd (block 1) or retardation factor (block 2).
  auto held = [&](i64 n, i64 k) {
    const double V = 1000.0 * ELEMTAB.EVOL(n);
    double r = w.wcont(n);
    if (k == 4 && n == 1) r += (1 - ELEMTAB.PHI(1)) * 2.65 * 0.5;
    if (k == 4 && n == 2) r *= 3.0;
    return V * r;
  };
  const std::vector<double> ut2_start = [&] {
    std::vector<double> v;
    for (i64 k = 1; k <= S.npri; ++k) v.push_back(b.ut(2, k));
    return v;
  }();
  open_account();

  // The step. Block 1: the injected water, calcite dissolving by dp, exchange taking dx of
  // calcium onto site 1; every component keeps its total.
  const double q_in = 1.0e-3 * DT;  // kg of water, times the water's totals per kg
  const double dp = 0.01, dx = 2.0e-4;
  std::vector<double> gain(S.npri + 1, 0.0);
  for (i64 s = 1; s <= r.ncomp_min(1); ++s) gain[r.icomp_min(1, s)] += r.stq_min(1, s) * dp * V1;
  gain[3] -= dx * L1;
  b.pre(1, 1) -= dp;
  b.xexc(1, 1, 1) += dx;
  for (i64 k = 1; k <= S.npri; ++k)
    b.ut(1, k) = (b.ut(1, k) * held(1, k) + w.ub(1, k) * q_in + gain[k]) / held(1, k);
  // Block 2: production at the new concentration (the implicit withdrawal of the transport).
  const double q_out = (2.0e-3 + 0.5 * 1.0e-3) * DT / 1.05;
  for (i64 k = 1; k <= S.npri; ++k) b.ut(2, k) = ut2_start[k - 1] * held(2, k) / (held(2, k) + q_out);
  b.cgas(2, 2) = cgas_end;
  // Block 3 dries out: its water leaves its solutes behind as residue.
  const double sl_dry = 5e-4;
  for (i64 k = 1; k <= S.npri; ++k)
    b.dryres(3, k) += b.ut(3, k) * (L3old - V3 * sl_dry * ELEMTAB.PHI(3)) / V3;
  f.sl_chem(3) = sl_dry;
  w.wcont(3) = sl_dry * ELEMTAB.PHI(3);
  step();
  FLOWCHEM.TIMETOT = DT;
  WRITE_MASS();

  for (i64 k = 3; k <= 6; ++k) {
    SCOPED_TRACE(S.name_pri(k).trimmed());
    const double in = in_init(k), out = out_cur(k);
    EXPECT_NEAR(out, in, 1e-12 * std::fabs(in));
  }
  EXPECT_NEAR(MASSACCT.gas_out(4), h2_out, 1e-15) << "the gas leaving with the produced water";
  EXPECT_NEAR(MASSACCT.aq_in(3), w.ub(1, 3) * q_in, 1e-15)
      << "the injected water's mass, not its volume in the brine";
  // Withdrawn by volume as well: without the division by the density the balance would not close.
  EXPECT_NEAR(MASSACCT.aq_out(5), b.ut(2, 5) * q_out, 1e-15);
  const double by_mass = b.ut(2, 5) * (2.0e-3 + 0.5 * 1.0e-3) * DT;  // withdrawal by mass, not by volume
  EXPECT_GT(std::fabs(out_cur(5) - MASSACCT.aq_out(5) + by_mass - in_init(5)), 1e-6 * in_init(5))
      << "a withdrawal counted by mass would not balance";
  EXPECT_GT(MASSACCT.cur_dry(5), MASSACCT.init_dry(5)) << "the residue is part of the holdings";
  for (const auto& [name, v] : balances()) {
    SCOPED_TRACE(name);
    EXPECT_LT(std::fabs(v[3]), 1e-9) << "RelDiff%";
  }
}

TEST_F(MassBalance, FlowsCo2AndARunWithoutTransport) {
  // Without transport (ITRSOLV 0) the sources carry no solute. The CO2 that the import of
  // the step moved from the flow into the blocks (FLOWCO2) and the CO2 gas that the flow's
  // sink took as gas (its gas share, FF, times the gas's CO2 mass fraction) are the input of
  // the CO2 gas; the latter also its output. The boundary block (1e21 m3) counts nothing.
  soluctl.ITRSOLV = 0;
  chemsys.igas_co2 = 1;
  FLOWFEED.ICO2MOD = 1;
  GenTab& G = GENTAB;
  DIMS.NOGN = 2;
  chemzones.IZBW(1) = 1;
  G.NEXG(1) = 1, G.ITYPG(1) = 1, G.GX(1) = 1.0e-3, G.EX(1) = 1.0e5;
  G.NEXG(2) = 2, G.ITYPG(2) = 1, G.GX(2) = -2.0e-3, G.EX(2) = 1.0e5;
  G.FF(IPGAS, 2) = 0.25;
  par_word(2, 1, IPGAS, pw_mass(3)) = 0.9;
  for (i64 s = 1; s <= 2; ++s)
    for (i64 g = 1; g <= chemsys.ngas; ++g) COUPLEWORK.gasinj(s, g) = 0;
  open_account();
  const double moved[] = {2.0, -0.5, 0.25, 8.0};
  for (i64 n = 1; n <= 4; ++n) FLOWCO2.moved(n) = moved[n - 1];
  FLOWCO2.fresh = 1;
  step();
  EXPECT_EQ(FLOWCO2.fresh, 0) << "counted once";
  const double sink = 2.0e-3 * DT * 0.25 * 0.9 / 0.044;
  const RxTables& r = rxtables;
  std::vector<double> in(chemsys.npri + 1, 0.0), out(chemsys.npri + 1, 0.0);
  for (i64 j = 1; j <= r.ncomp_gas(1); ++j) {
    in[r.icomp_gas(1, j)] += r.stq_gas(1, j) * (2.0 - 0.5 + 0.25 + sink);
    out[r.icomp_gas(1, j)] += r.stq_gas(1, j) * sink;
  }
  for (i64 k = 1; k <= chemsys.npri; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(MASSACCT.aq_in(k), 0.0);
    EXPECT_EQ(MASSACCT.aq_out(k), 0.0);
    EXPECT_NEAR(MASSACCT.gas_in(k), in[k], 1e-12 * std::fabs(in[k]));
    EXPECT_NEAR(MASSACCT.gas_out(k), out[k], 1e-12 * std::fabs(out[k]));
  }
  EXPECT_GT(MASSACCT.gas_in(5), 0.0) << "the carbonate species takes the CO2";
  step();
  EXPECT_EQ(MASSACCT.gas_in(5), in[5]) << "a step without an import counts nothing of the flow's CO2";
}

TEST_F(MassBalance, ClosedSystemAndEmptyComponent) {
  // Nothing enters or leaves, nothing changes: Difference and RelDiff% are 0; a component
  // the grid does not hold shows RelDiff% 1.
  DIMS.NOGN = 0;
  for (i64 n = 1; n <= 4; ++n) BLOCKCHEM.ut(n, 4) = 0;
  open_account();
  step();
  step();
  WRITE_MASS();
  const auto m = balances();
  ASSERT_EQ(m.size(), 4u) << "h2o, h+ and the surface primary species are not listed";
  for (const auto& [name, v] : m) {
    SCOPED_TRACE(name);
    EXPECT_EQ(v[2], 0.0) << "Difference";
    EXPECT_EQ(v[3], name == "tracer" ? 1.0 : 0.0) << "RelDiff%";
  }
  const std::string t = text("mbalance.out");
  EXPECT_NE(t.find(" tracer        0.0000E+00      0.0000E+00   0.0000E+00   1.0000E+00"), std::string::npos)
      << t;
}

TEST_F(MassBalance, BoundaryBlocksTakeNoPart) {
  DIMS.NOGN = 0;
  open_account();
  // Block 4 (1e21 m3) changes every holding and its residue: the balance does not see it.
  BLOCKCHEM.ut(4, 3) = 5.0;
  BLOCKCHEM.pre(4, 1) = 9.0;
  BLOCKCHEM.dryres(4, 5) = 3.0;
  BLOCKCHEM.cgas(4, 1) = 2.0;
  step();
  WRITE_MASS();
  for (const auto& [name, v] : balances()) EXPECT_EQ(v[2], 0.0) << name;
}

TEST_F(MassBalance, AccountOpensAtItsFirstCallWhateverTheNumber) {
  // The fully iterative scheme repeats the first step: the first call may carry number 2.
  DIMS.NOGN = 0;
  step(2);
  EXPECT_EQ(MASSACCT.opened, 1);
  step(3);
  WRITE_MASS();
  for (const auto& [name, v] : balances()) EXPECT_EQ(v[2], 0.0) << name;
}

TEST_F(MassBalance, DryBlockWithKdHasFiniteHoldings) {
  // The sorbed amounts are the transport's: the retardation factor times the water held,
  // or the solid volume times its density, Kd and the concentration; a dry block gives 0,
  // never 0/0.
  for (i64 n : {1, 2}) {
    FLOWCHEM.sl_chem(n) = 0;
    COUPLEWORK.wcont(n) = 0;
  }
  Arr1<double, MPRI> aq, solid, gas, dry;
  mass_holdings(aq, solid, gas, dry);
  for (i64 k = 1; k <= chemsys.npri; ++k) EXPECT_TRUE(std::isfinite(solid(k))) << k;
  // Tracer (no reaction): Kd form of block 1 only: V (1 - phi) Sden Kd u.
  EXPECT_DOUBLE_EQ(solid(4), 1000.0 * 1.0 * (1 - 0.3) * 2.65 * 0.5 * 9.9e-4);
}

}  // namespace test_massbal
