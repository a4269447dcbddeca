/// The fixture of the output tests: the state of data/chemout_fixture.txt loaded into the
/// tables, the options of the listing's cases, the scratch directory with the units open.
#include "chemout_fixture.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "chemout/chdump.hpp"
#include "chemout/chemout.hpp"
#include "chemout/massbal.hpp"
#include "common/blockchem.hpp"
#include "common/chemprops.hpp"
#include "common/chemsys.hpp"
#include "common/chemzones.hpp"
#include "common/couplework.hpp"
#include "common/dims.hpp"
#include "common/elemcopy.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/flowchem.hpp"
#include "common/flowres.hpp"
#include "common/fortio.hpp"
#include "common/gentab.hpp"
#include "common/gridlists.hpp"
#include "common/params.hpp"
#include "common/rxfeed.hpp"
#include "common/rxtables.hpp"
#include "common/secpar.hpp"
#include "common/solucontrol.hpp"
#include "support/testutil.hpp"

namespace cofix {
namespace {

using Idx = std::vector<i64>;
using RealSet = std::function<void(const Idx&, double)>;
using IntSet = std::function<void(const Idx&, i64)>;
using NameSet = std::function<void(const Idx&, const std::string&)>;

// Makes the setter for a table with one index. The lambda holds a reference to the table, not a
// copy, so the table has to outlive the maps below; the tables passed in are program-wide ones.
template <class T>
RealSet blk1(T& t) {
  return [&t](const Idx& i, double v) { t(i[0]) = v; };
}
// The same for a table with two indices, taken in the order in which the fixture line gives them.
// The line must carry both, since i[1] is read without a check.
template <class T>
RealSet blk2(T& t) {
  return [&t](const Idx& i, double v) { t(i[0], i[1]) = v; };
}

// Links the table word of a fixture line to the code that stores its value. The map is built on
// the first call and then kept; its setters write into the live tables, so one map serves every
// later load. Callers look names up with at(), so a word that is not listed here throws.
const std::map<std::string, RealSet>& real_tables() {
  static const std::map<std::string, RealSet> m = [] {
    BlockChem& b = BLOCKCHEM;
    ElemTab& e = ELEMTAB;
    FlowChem& f = FLOWCHEM;
    ChemProps& p = chemprops;
    std::map<std::string, RealSet> t;
    t["XPLOT"] = blk1(ELEMCOPY.XPLOT);
    t["YPLOT"] = blk1(ELEMCOPY.YPLOT);
    t["ZPLOT"] = blk1(ELEMCOPY.ZPLOT);
    t["EVOL"] = blk1(e.EVOL);
    t["PREF"] = blk1(e.PREF);
    t["TREF"] = blk1(e.TREF);
    t["PHI"] = blk1(e.PHI);
    t["PHIOLD"] = blk1(e.PHIOLD);
    t["phit0"] = blk1(b.phit0);
    t["PHIMON"] = [](const Idx& i, double v) { PHIMON(i[0]) = v; };
    t["sl_chem"] = blk1(f.sl_chem);
    t["sg_chem"] = blk1(f.sg_chem);
    t["dliq_chem"] = blk1(f.dliq_chem);
    t["FUGCO2"] = blk1(e.FUGCO2);
    // XW and XC are no tables of their own: both go through par_word for the liquid phase and
    // differ just in the pw_mass argument, 1 or 3.
    t["XW"] = [](const Idx& i, double v) { par_word(i[0], 1, IPLIQ, pw_mass(1)) = v; };
    t["XC"] = [](const Idx& i, double v) { par_word(i[0], 1, IPLIQ, pw_mass(3)) = v; };
    t["wcont"] = blk1(COUPLEWORK.wcont);
    t["wfrac"] = blk1(COUPLEWORK.wfrac);
    // The key differs from the table here: lines named AFRAC fill FACAREA.
    t["AFRAC"] = blk1(FLOWRES.FACAREA);
    t["rho_solid"] = blk1(ELEMCOPY.rho_solid);
    t["CWETE"] = blk1(e.CWETE);
    t["SPHEATE"] = blk1(e.SPHEATE);
    t["rxheat"] = blk1(RXFEED.rxheat);
    t["pH"] = blk1(b.pH);
    t["aw"] = blk1(b.aw);
    t["ionstr"] = blk1(b.ionstr);
    t["econd"] = blk1(b.econd);
    t["co2trap"] = blk1(b.co2trap);
    t["PERM"] = blk2(e.PERM);
    t["permt0"] = blk2(b.permt0);
    t["PERMMON"] = [](const Idx& i, double v) { PERMMON(i[0], i[1]) = v; };
    t["CPCOEFEL"] = blk2(ELEMCOPY.CPCOEFEL);
    t["c"] = blk2(b.c);
    t["ctot"] = blk2(b.ctot);
    t["ut"] = blk2(b.ut);
    t["dryres"] = blk2(b.dryres);
    t["cads"] = blk2(b.cads);
    t["psi_sf"] = blk2(b.psi_sf);
    t["cec"] = blk2(b.cec);
    // Three indices, which neither blk1 nor blk2 covers.
    t["xexc"] = [&b](const Idx& i, double v) { b.xexc(i[0], i[1], i[2]) = v; };
    t["pre"] = blk2(b.pre);
    t["pre0"] = blk2(b.pre0);
    t["preold"] = blk2(b.preold);
    t["vmol_blk"] = blk2(b.vmol_blk);
    t["si_blk"] = blk2(b.si_blk);
    t["cp_min_blk"] = blk2(ELEMCOPY.cp_min_blk);
    t["pgas"] = blk2(b.pgas);
    t["cgas"] = blk2(b.cgas);
    t["rate_blk"] = blk2(b.rate_blk);
    t["area_blk"] = blk2(b.area_blk);
    t["ngrain"] = blk2(b.ngrain);
    t["dhrxn_blk"] = blk2(b.dhrxn_blk);
    t["z_aq"] = blk1(p.z_aq);
    t["zz_aq"] = blk1(p.zz_aq);
    t["absz_aq"] = blk1(p.absz_aq);
    t["mw_aq"] = blk1(p.mw_aq);
    t["vmol_min"] = blk1(p.vmol_min);
    t["z_ads"] = blk1(p.z_ads);
    t["stq_exc"] = blk2(chemsys.stq_exc);
    t["stq_aqx"] = blk2(rxtables.stq_aqx);
    t["stq_min"] = blk2(rxtables.stq_min);
    t["stq_gas"] = blk2(rxtables.stq_gas);
    t["stq_ads"] = blk2(rxtables.stq_ads);
    t["kdz_sden"] = blk2(chemzonetab.kdz_sden);
    t["kdz_kd"] = blk2(chemzonetab.kdz_kd);
    t["GX"] = blk1(GENTAB.GX);
    t["EX"] = blk1(GENTAB.EX);
    // The fixture line gives one index; the phase index is fixed to liquid.
    t["FFLIQ"] = [](const Idx& i, double v) { GENTAB.FF(IPLIQ, i[0]) = v; };
    t["ub"] = blk2(COUPLEWORK.ub);
    t["gasinj"] = blk2(COUPLEWORK.gasinj);
    return t;
  }();
  return m;
}

// The counterpart for integers. Besides the tables it covers plain counts, whose setters ignore
// the index list, so such a line holds just the name and the value.
const std::map<std::string, IntSet>& int_tables() {
  static const std::map<std::string, IntSet> m = [] {
    ChemSys& s = chemsys;
    RxTables& r = rxtables;
    std::map<std::string, IntSet> t;
    auto one = [](auto& tab) { return [&tab](const Idx& i, i64 v) { tab(i[0]) = v; }; };
    auto two = [](auto& tab) { return [&tab](const Idx& i, i64 v) { tab(i[0], i[1]) = v; }; };
    auto scalar = [](i64& x) { return [&x](const Idx&, i64 v) { x = v; }; };
    // One line sets three counts together, which keeps the chemistry and flow sides on the same
    // number of elements: a value of 5 gives nel = NEL = NELA = 5.
    t["nel"] = [](const Idx&, i64 v) { FLOWCHEM.nel = DIMS.NEL = DIMS.NELA = v; };
    // scalar() receives the field itself through *p, so the stored setter refers to the ChemSys
    // member and stays valid after the loop variables are gone.
    for (auto [k, p] : std::initializer_list<std::pair<const char*, i64*>>{{"npri", &s.npri},
                                                                           {"npaq", &s.npaq},
                                                                           {"naqx", &s.naqx},
                                                                           {"nmin", &s.nmin},
                                                                           {"nmequ", &s.nmequ},
                                                                           {"nmkin", &s.nmkin},
                                                                           {"ngas", &s.ngas},
                                                                           {"nads", &s.nads},
                                                                           {"nads_surf", &s.nads_surf},
                                                                           {"nexc", &s.nexc},
                                                                           {"nxsite", &s.nxsite},
                                                                           {"nw", &s.nw},
                                                                           {"nh", &s.nh},
                                                                           {"ico2_pri", &s.ico2_pri}})
      t[k] = scalar(*p);
    t["IZKD"] = one(chemzones.IZKD);
    t["IZBW"] = one(chemzones.IZBW);
    t["NEXG"] = one(GENTAB.NEXG);
    t["ITYPG"] = one(GENTAB.ITYPG);
    t["NOGN"] = [](const Idx&, i64 v) { DIMS.NOGN = v; };
    t["trflag"] = one(s.trflag);
    t["isurf_ads"] = one(s.isurf_ads);
    t["ikd_pri"] = one(s.ikd_pri);
    t["ncomp_aqx"] = one(r.ncomp_aqx);
    t["ncomp_min"] = one(r.ncomp_min);
    t["ncomp_gas"] = one(r.ncomp_gas);
    t["ncomp_ads"] = one(r.ncomp_ads);
    t["icomp_aqx"] = two(r.icomp_aqx);
    t["icomp_min"] = two(r.icomp_min);
    t["icomp_gas"] = two(r.icomp_gas);
    t["icomp_ads"] = two(r.icomp_ads);
    t["iwaq"] = one(chemzones.iwaq);
    t["iwads"] = one(chemzones.iwads);
    t["iwexc"] = one(chemzones.iwexc);
    t["iwmin"] = one(chemzones.iwmin);
    t["IWNODE"] = one(chemzones.IWNODE);
    return t;
  }();
  return m;
}

// The counterpart for names. The text reaches set() exactly as it stood between the bars, with
// leading and trailing blanks.
const std::map<std::string, NameSet>& name_tables() {
  static const std::map<std::string, NameSet> m = [] {
    ChemSys& s = chemsys;
    auto one = [](auto& tab) { return [&tab](const Idx& i, const std::string& v) { tab(i[0]).set(v); }; };
    std::map<std::string, NameSet> t;
    t["ELEM"] = one(ELEMTAB.ELEM);
    t["name_pri"] = one(s.name_pri);
    t["name_aq"] = one(s.name_aq);
    t["name_aqx"] = one(s.name_aqx);
    t["name_min"] = one(s.name_min);
    t["name_gas"] = one(s.name_gas);
    t["name_ads"] = one(s.name_ads);
    t["name_exc"] = one(s.name_exc);
    t["surf_name"] = one(s.surf_name);
    return t;
  }();
  return m;
}

/// The fixture's own output lists, before a case takes some of them.
struct Lists {
  // Each list keeps the values in the order of the fixture's lines; the index on the line plays no
  // part in it.
  std::vector<i64> iwaq, iwads, iwexc, iwmin, iwnode;
};
// Filled by load_state() and read by apply(). It is kept apart from chemzones because apply()
// overwrites the lists there, and a later case may need entries that an earlier one replaced.
Lists BASE;

}  // namespace

// Splits the option at its commas: "1,2.5" gives 1.0 and 2.5. A case without the option throws in
// at(), and an empty piece between two commas throws in stod.
std::vector<double> Case::times() const {
  std::vector<double> t;
  std::stringstream s(opt.at("times"));
  std::string x;
  while (std::getline(s, x, ',')) t.push_back(std::stod(x));
  return t;
}

// Reads the listing once and keeps the cases by name. The lines "@file" and "@changed" belong to
// the latest "@case", so a "@case" line has to come before them. Outside a file body, lines that
// start with none of these words are skipped.
const std::map<std::string, Case>& cases() {
  static const std::map<std::string, Case> all = [] {
    std::map<std::string, Case> m;
    std::istringstream in(testutil::slurp(testutil::source_path("tests/chemout/data/chemout_listing.txt")));
    std::string line, file;
    Case* c = nullptr;
    // True between "@file" and "@end". Inside a body every line except an exact "@end" is kept as
    // text, even one that looks like a directive.
    bool body = false;
    while (std::getline(in, line)) {
      if (!body && line.rfind("@case ", 0) == 0) {
        // After the name come options as key=value, split at the first '='. Blanks separate the
        // options, so a value cannot contain one; lists use commas, as in times=1,2.
        std::istringstream s(line.substr(6));
        std::string name, kv;
        s >> name;
        // The pointer stays good while further cases are added, because a std::map does not move
        // its elements. A name that appears twice goes on filling the same case.
        c = &m[name];
        while (s >> kv) c->opt[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
        if (!c->opt.count("order")) c->opt["order"] = "";
      } else if (!body && line.rfind("@file ", 0) == 0) {
        file = line.substr(6);
        body = true;
      } else if (body && line == "@end") {
        body = false;
      } else if (body) {
        // getline drops the line end, so it is put back; the last line of a body gets one too. A
        // file with an empty body gets no entry at all.
        c->file[file] += line + "\n";
      } else if (line.rfind("@changed ", 0) == 0) {
        // The numbers go under the key "which.array", for example "a.XW", and a further line with
        // the same two words appends to them. A line without numbers adds no key.
        std::istringstream s(line.substr(9));
        std::string which, array;
        s >> which >> array;
        double v;
        while (s >> v) c->changed[which + "." + array].push_back(v);
      }
    }
    return m;
  }();
  return all;
}

// Writes just the entries that the fixture file names; table entries it does not mention keep what
// they held before. The dimensions come first because derive_dims() takes no arguments and has to
// find them in DIMS.
void load_state() {
  DIMS.NK = 3;
  DIMS.NEQ = 4;
  DIMS.NPH = 3;
  DIMS.NB = 6;
  DIMS.IEOS = 14;
  derive_dims();
  // Without this reset a second load in the same process would append the output lists once more.
  BASE = Lists{};
  std::istringstream in(testutil::slurp(testutil::source_path("tests/chemout/data/chemout_fixture.txt")));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string kind, table;
    s >> kind >> table;
    std::vector<std::string> tok;
    std::string t;
    // Names may contain blanks, so they cannot be split into words like the other kinds. The text
    // runs from the first bar to the last one and may therefore hold bars itself.
    if (kind == "name") {
      // name TABLE indices|text|
      const std::size_t a = line.find('|'), b = line.rfind('|');
      // Only the part before the first bar is read again. k2 and t2 step over the kind and the
      // table word, which leaves the indices.
      std::istringstream r(line.substr(0, a));
      std::string k2, t2;
      r >> k2 >> t2;
      Idx idx;
      i64 i;
      while (r >> i) idx.push_back(i);
      name_tables().at(table)(idx, line.substr(a + 1, b - a - 1));
      continue;
    }
    while (s >> t) tok.push_back(t);
    // The last word is the value and the words before it are the indices: "real c 2 3 0.5" stores
    // 0.5 in c(2, 3).
    const std::string value = tok.back();
    tok.pop_back();
    Idx idx;
    for (const std::string& x : tok) idx.push_back(std::stoll(x));
    // Any kind other than "name" and "int" is taken as a real.
    if (kind == "int") {
      const i64 v = std::stoll(value);
      int_tables().at(table)(idx, v);
      if (table == "iwaq") BASE.iwaq.push_back(v);
      if (table == "iwads") BASE.iwads.push_back(v);
      if (table == "iwexc") BASE.iwexc.push_back(v);
      if (table == "iwmin") BASE.iwmin.push_back(v);
      if (table == "IWNODE") BASE.iwnode.push_back(v);
    } else {
      real_tables().at(table)(idx, std::stod(value));
    }
  }
  // The tracer's Kd entry sits in column 1 of the zone tables.
  chemsys.nkdd = 1;
  COUPLEWORK.swell_flag = 0;
  FLOWCHEM.TIMETOT = 0;
  soluctl.ITRSOLV = 5;  // a run with transport: the sources carry solutes
}

// Needs load_state() first, since the output lists are drawn from BASE. It may be called again for
// another case without a new load, as BASE is left unchanged.
void apply(const Case& c) {
  OptionsTab& O = OPTIONS;
  SoluCtl& S = soluctl;
  ChemZones& z = chemzones;
  O.MOPR(7) = c.num("mopr7");
  O.MOPR(8) = c.num("mopr8");
  O.MOPR(9) = c.num("mopr9");
  O.MOPR(12) = c.num("mopr12");
  O.IOUTPT = c.num("ioutpt");
  O.NXP = c.num("nxp");
  O.NYP = c.num("nyp");
  O.NZP = c.num("nzp");
  S.ICONFLAG = c.num("iconflag");
  S.MINFLAG = c.num("minflag");
  S.IGASFLAG = c.num("igasflag");
  S.IPOROP = c.num("iporop");
  static constexpr std::string_view CONC[] = {"mol/kg H2O", "mol/L", "mg/L", "ppm"};
  static constexpr std::string_view MIN[] = {
      "Change in mol/m^3 medium", "Change in volume fraction",      "Volume fraction",
      "Change in volume %",       "mol/m^3 change from prior time", "mol/m^3 total"};
  // The flags set above pick the unit text: ICONFLAG 1 gives "mol/L". The range test comes before
  // the indexing, so a flag outside the table gives an empty text.
  S.CONCUNIT.set(S.ICONFLAG >= 0 && S.ICONFLAG < 4 ? CONC[S.ICONFLAG] : "");
  S.MINUNIT.set(S.MINFLAG >= 0 && S.MINFLAG < 6 ? MIN[S.MINFLAG] : "");
  COUPLEWORK.swell_flag = c.num("swell");
  // The listing's rule for counts: entries cycle through the fixture's lists.
  z.NWPRI = c.num("nwpri");
  // Runs through 2 to 6 and starts again: entry 5 is 6, entry 6 is 2.
  for (i64 i = 1; i <= z.NWPRI; ++i) z.iwpri(i) = 2 + (i - 1) % 5;
  z.NWAQ = c.num("nwaq");
  // Wraps around when the case asks for more than the fixture lists: with three entries, a count
  // of 5 takes 1, 2, 3, 1, 2. A count above 0 needs a list that is not empty.
  for (i64 i = 1; i <= z.NWAQ; ++i) z.iwaq(i) = BASE.iwaq[static_cast<std::size_t>(i - 1) % BASE.iwaq.size()];
  z.NWADS = c.num("nwads");
  // No wrapping from here on: the counts for adsorbed, exchange, mineral and node output must not
  // exceed the lengths of their BASE lists.
  for (i64 i = 1; i <= z.NWADS; ++i) z.iwads(i) = BASE.iwads[static_cast<std::size_t>(i - 1)];
  z.NWEXC = c.num("nwexc");
  for (i64 i = 1; i <= z.NWEXC; ++i) z.iwexc(i) = BASE.iwexc[static_cast<std::size_t>(i - 1)];
  z.NWMIN = c.num("nwmin");
  for (i64 i = 1; i <= z.NWMIN; ++i) z.iwmin(i) = BASE.iwmin[static_cast<std::size_t>(i - 1)];
  z.NWNODE = c.num("nwnode");
  for (i64 i = 1; i <= z.NWNODE; ++i) z.IWNODE(i) = BASE.iwnode[static_cast<std::size_t>(i - 1)];
  // "3,1,2" sets IORDER(1) to 3, IORDER(2) to 1 and IORDER(3) to 2. An empty option sets nothing,
  // and entries beyond the last one given stay as they are until TearDown() zeroes them.
  std::stringstream order(c.opt.at("order"));
  std::string x;
  i64 pos = 0;
  while (std::getline(order, x, ',')) GRIDLISTS.IORDER(++pos) = std::stoll(x);
}

void OutputDir::SetUp() {
  dir_ = testutil::scratch_dir("chemout");
  ASSERT_TRUE(getcwd(cwd_, sizeof cwd_));
  // Has to come before the units are opened, as their names are relative and would otherwise land
  // in the directory the tests were started from.
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  for (auto [u, name] :
       std::initializer_list<std::pair<i64, const char*>>{{UNIT_PLOT_AQ, "aq.tec"},
                                                          {UNIT_PLOT_MIN, "min.tec"},
                                                          {UNIT_PLOT_GAS, "gas.tec"},
                                                          {UNIT_TIMESERIES, "time.out"},
                                                          {UNIT_MIN_SI, "min_SI.tec"},
                                                          {UNIT_RCTN_RATE, "rctn_rate.tec"},
                                                          {UNIT_RCT_SFAREA, "rct_sfarea.tec"},
                                                          {UNIT_CO2TRAP, "CO2trap_tim.out"},
                                                          {UNIT_RUNLOG, "runlog.out"},
                                                          {UNIT_ITER, "iter.out"},
                                                          {UNIT_OUT, "flow.out"}})
    fio::open(u, name, fio::Status::Replace);
  // These states outlive a single test in the same process, so each test starts them afresh before
  // the fixture is loaded.
  CHEMOUT = ChemOutState{};
  MASSACCT.opened = 0;
  MASSACCT.NWRITE = 0;
  chdump_reset();
  load_state();
}

void OutputDir::TearDown() {
  // The list is longer than the one in SetUp(): the thermal, heat, mass balance, dump and restart
  // units are not opened there but may be open by now. Hence the is_open test.
  for (i64 u : {UNIT_PLOT_AQ, UNIT_PLOT_MIN, UNIT_PLOT_GAS, UNIT_TIMESERIES, UNIT_MIN_SI, UNIT_RCTN_RATE,
                UNIT_RCT_SFAREA, UNIT_CO2TRAP, UNIT_RUNLOG, UNIT_ITER, UNIT_THERMAL, UNIT_HEATRXN,
                UNIT_MBALANCE, UNIT_CHDUMP, UNIT_CHEMRST, UNIT_OUT})
    if (fio::is_open(u)) fio::close(u);
  // An order fills IORDER from 1 without gaps, so the first zero ends it; MNEL bounds the loop
  // when the array is full.
  for (i64 k = 1; k <= MNEL && GRIDLISTS.IORDER(k) != 0; ++k) GRIDLISTS.IORDER(k) = 0;
  ASSERT_EQ(chdir(cwd_), 0);
}

// Maps the short file keys to the names on disk. "dump" and "water" lead to the same file, and an
// unknown key throws.
std::string OutputDir::file_of(const std::string& n) {
  static const std::map<std::string, std::string> names = {{"aq", "aq.tec"},
                                                           {"min", "min.tec"},
                                                           {"gas", "gas.tec"},
                                                           {"time", "time.out"},
                                                           {"si", "min_SI.tec"},
                                                           {"rate", "rctn_rate.tec"},
                                                           {"area", "rct_sfarea.tec"},
                                                           {"trap", "CO2trap_tim.out"},
                                                           {"thermal", "thermalparam.tec"},
                                                           {"heat", "heatreaction.tec"},
                                                           {"restart", "savechem"},
                                                           {"mass", "mbalance.out"},
                                                           {"dump", "chdump.out"},
                                                           {"water", "chdump.out"}};
  return names.at(n);
}

// Runs f in a forked process, so that code which ends the program does not end the tests. What f
// changes in the tables is lost to the caller; its files and the exit status are what come back.
int OutputDir::in_child(const std::function<void()>& f) {
  // Text still in the buffers would be copied into the child by fork() and could be written twice.
  fio::flush_all();
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // Sends the child's standard output to console.txt, emptied on each call. The path starts with
    // dir_ although the process already works inside it, so dir_ has to be absolute.
    const int fd = open((dir_ + "/console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    f();
    fio::flush_all();
    // Reached when f returns, which the caller sees as status 0. _exit skips the exit handlers and
    // static destructors, which belong to the parent process.
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The units may still be open with text in their buffers; flushing first lets a test read a file
// in the middle of a run.
std::vector<std::string> OutputDir::lines(const std::string& name) {
  fio::flush_all();
  return testutil::lines(dir_ + "/" + name);
}

std::string OutputDir::text(const std::string& name) {
  fio::flush_all();
  return testutil::slurp(dir_ + "/" + name);
}

}  // namespace cofix
