/// RFILE: the grid set-up. Elements and connections from MESH (or MINC), time-series
/// lookups, then the sources, prescribed states and initial state.
#include "run/rfile.hpp"

#include <cmath>

#include "common/conntab.hpp"
#include "common/dims.hpp"
#include "common/elemtab.hpp"
#include "common/fileunits.hpp"
#include "common/nameindex.hpp"
#include "common/params.hpp"
#include "common/rocktab.hpp"
#include "meshgen/meshm.hpp"
#include "run/inprec.hpp"
#include "run/inputstate.hpp"
#include "run/messages.hpp"
#include "run/pending.hpp"

namespace {

// Builds the grid tables from the mesh file and then runs the remaining set-up stages in a fixed
// order. The element stage fills ELEMTAB and the name index; the connection stage reads on from
// where it stopped on the same unit and turns element names into element numbers. Connections with
// unknown elements are then squeezed out, so later lookups must use the final numbering. A stage
// that returns false ends the set-up, apart from the last two, whose results are not tested.
constexpr std::string_view FMT_ELEM = "(A5,10X,A3,A2,2E10.4,4E10.4)";
constexpr std::string_view FMT_ELEM_ZONE = "(A5,10X,A3,A2,2E10.4,4E10.4,I10)";
constexpr std::string_view FMT_TOO_MANY_ELEMENTS =
    "(' NUMBER OF ELEMENTS SPECIFIED IN DATA BLOCK \"ELEME\"',' EXCEEDS ALLOWABLE MAXIMUM OF ',I7,/,' INCREASE PARAMETER *MNEL* IN MAIN PROGRAM, AND RECOMPILE',/,/,' ----------------- SKIP FLOW SIMULATION -----------------')";
constexpr std::string_view FMT_NO_DOMAIN =
    "(' WWWWW WARNING WWWWW:',' ELEMENT *',A5,'* HAS NO DOMAIN ASSIGNMENT; ASSIGN TO',' DOMAIN # 1, *',A5,'*')";
constexpr std::string_view FMT_UNKNOWN_FOFT =
    "(' have encountered unknown element *',A5,'* in data block',' \"FOFT\" - will ignore unknown element')";
constexpr std::string_view FMT_CONN = "(2A5,15X,I5,5E10.4)";
constexpr std::string_view FMT_TOO_MANY_CONNECTIONS =
    "('NUMBER OF CONNECTIONS SPECIFIED IN DATA BLOCK \"CONNE\"',' EXCEEDS ALLOWABLE MAXIMUM OF ',I7,/,' INCREASE PARAMETER *MNCON* IN MAIN PROGRAM, AND RECOMPILE',/,/,' ----------------- SKIP FLOW SIMULATION -----------------')";
constexpr std::string_view FMT_DIRECTIONS =
    "('*',T10,'The numbers of connections in the X-, Y- and Z-','directions are ',I7,', ',I7,' and ',I7,' respectively',T130,'*',/,'*',T130,'*',/,130('*'),/,/)";
constexpr std::string_view FMT_UNKNOWN_CONN_ELEMENT =
    "(' REFERENCE TO UNKNOWN ELEMENT ',A5,' AT CONNECTION ',I7,' --- WILL IGNORE CONNECTION')";
constexpr std::string_view FMT_NDUM =
    "(' of',I7,' connections read from file *MESH*,',' NDUM =',I7,' connections make reference to unknown elements',' and will be ignored',/,' initialize a total of NCON =',I7,' connections to the data',' arrays',/)";
constexpr std::string_view FMT_ALL_KNOWN =
    "(' all NCON =',I7,' connections read from file *MESH*',' reference known elements, and have been initialized to the',' data arrays',/)";
constexpr std::string_view FMT_UNKNOWN_COFT =
    "(' have encountered unknown connection (',A5,')-(',A5,')',' in data block \"COFT\" - will ignore unknown connection')";

/// Unit of the mesh file of this run: MINC when the mesh generator made it, else MESH.
i64 mesh_unit() { return NMINC > 0 ? UNIT_MINC : UNIT_MESH; }


/// Error that ends the set-up: message to the listing (and console), one input error.
bool overrun(std::string_view layout, i64 limit) {
  fio::write(UNIT_OUT, layout, {limit});
  fio::write(fio::STDOUT, layout, {limit});
  ++ERRCNT;
  return false;
}

// An index of 0 stands for a name that is no element's. NFOFTK drops by one for each such name,
// while NFOFT and the list positions stay as they were.
void lookup_observation_elements() {
  if (PARAMS.ELST.blank()) {
    NELST = 0;
  } else {
    NELST = PARAMS.NOBSEL > 0 ? 0 : ELEMINDEX.find(PARAMS.ELST);
    PARAMS.ELST.set("");
  }
  for (i64 i = 1; i <= INPST.NFOFT; ++i) {
    INPST.IFOFT(i) = ELEMINDEX.find(INPST.FOFTEL(i));
    if (INPST.IFOFT(i) == 0) {
      --INPST.NFOFTK;
      fio::write(UNIT_OUT, FMT_UNKNOWN_FOFT, {INPST.FOFTEL(i)});
    }
  }
}

// Needs the final connection numbering, so it must follow rfile_connections. The two names must
// match in the order given: a request for A-B does not find a connection stored as B-A.
void lookup_coft() {
  for (i64 i = 1; i <= INPST.NCOFT; ++i) {
    FStr<5> a = FStr<5>::of(INPST.COFTCN(i).str().substr(0, 5));
    FStr<5> b = FStr<5>::of(INPST.COFTCN(i).str().substr(5, 5));
    INPST.ICOFT(i) = 0;
    for (i64 c = 1; c <= DIMS.NCON; ++c) {
      if (CONNTAB.ELEM1(c) == a && CONNTAB.ELEM2(c) == b) {
        INPST.ICOFT(i) = c;
        break;
      }
    }
    if (INPST.ICOFT(i) == 0) {
      --INPST.NCOFTK;
      fio::write(UNIT_OUT, FMT_UNKNOWN_COFT, {a, b});
    }
  }
}

/// The element of index-list position pos of the mesh file: ELEM1, ELEM2 of each connection.
const FStr<5>& mesh_list_name(i64 pos) {
  // Positions count from 0 and connections from 1: positions 4 and 5 are the first and second
  // element of connection 3.
  return pos % 2 == 0 ? CONNTAB.ELEM1(pos / 2 + 1) : CONNTAB.ELEM2(pos / 2 + 1);
}
// Must use the same position mapping as mesh_list_name, or indices would land on the wrong
// connection.
void mesh_list_store(i64 pos, i64 v) {
  if (pos % 2 == 0) CONNTAB.NEX1(pos / 2 + 1) = v;
  else CONNTAB.NEX2(pos / 2 + 1) = v;
}

/// Move connection from to position to (all fields together).
void move_connection(i64 from, i64 to) {
  ConnTab& C = CONNTAB;
  C.ELEM1(to) = C.ELEM1(from);
  C.ELEM2(to) = C.ELEM2(from);
  C.NEX1(to) = C.NEX1(from);
  C.NEX2(to) = C.NEX2(from);
  C.ISOX(to) = C.ISOX(from);
  C.DEL1(to) = C.DEL1(from);
  C.DEL2(to) = C.DEL2(from);
  C.AREA(to) = C.AREA(from);
  C.BETA(to) = C.BETA(from);
  C.SIGX(to) = C.SIGX(from);
}

}  // namespace

bool rfile_elements() {
  fio::write(UNIT_OUT, "()");
  i64 u = mesh_unit();
  fio::rewind(u);
  FStr<5> head{};
  if (fio::read(u, "(A5)", {&head}) != fio::IO_OK) aux_read_failure(u);
  ElemTab& E = ELEMTAB;
  bool zones = INPST.NPOISE > 0;
  for (i64 k = 1; k <= INPST.NPOISE; ++k) {
    // Written as a negated comparison so that a NaN width is rejected too; ZONEWT divides by this
    // value.
    if (!(INPST.PZW(k) > 0)) input_error(MSG_ZONE_WIDTH, {k, INPST.PZW(k)});
  }
  // ERRCNT is not reset here, so an input error from before this stage also stops it.
  if (ERRCNT > 0) return false;
  INPST.NELREC = 0;
  ELEMINDEX.clear();
  i64 n = 0;
  DIMS.NELA = 0;
  for (;;) {
    FStr<5> name{};
    FStr<3> ma1{};
    FStr<2> ma2{};
    double v[6] = {};
    i64 izone = 0;
    int st = zones ? fio::read(u, FMT_ELEM_ZONE, {&name, &ma1, &ma2, fio::In::reals(v, 6), &izone})
                   : fio::read(u, FMT_ELEM, {&name, &ma1, &ma2, fio::In::reals(v, 6)});
    if (st != fio::IO_OK) aux_read_failure(u);
    // Counts the blank end record and rejected elements too, so it can exceed NEL by more than
    // one.
    ++INPST.NELREC;
    if (name.blank()) break;
    if (n + 1 > MNEL) return overrun(FMT_TOO_MANY_ELEMENTS, MNEL);
    // Domain: a number in columns 19-20 when 16-18 are blank, else a domain name.
    i64 m = 0;
    if (ma1.blank()) {
      // An unreadable number becomes -1 and fails the range check below, while 0 falls back to
      // domain 1 with a warning.
      if (fio::read_text(ma2.str(), "(I2)", {&m}) != fio::IO_OK) m = -1;
      if (m == 0) {
        fio::write(UNIT_OUT, FMT_NO_DOMAIN, {name, ROCKTAB.MAT(1)});
        m = 1;
      }
      if (m < 1 || m > ROCKTAB.NM) {
        input_error(MSG_BAD_DOMAIN_NUMBER, {name, m, ROCKTAB.NM});
        // The rejected element gets no number, and reading goes on so that later errors are
        // reported in the same run.
        continue;
      }
    } else {
      // The two fields together form the five-character name: "ROC" and "K1" give "ROCK1".
      FStr<5> mat = FStr<5>::of(ma1.str() + ma2.str());
      for (i64 j = 1; j <= ROCKTAB.NM; ++j)
        if (ROCKTAB.MAT(j) == mat) { m = j; break; }
      if (m == 0) {
        // An element without its domain would silently change the problem: it is an error.
        input_error(MSG_UNKNOWN_DOMAIN, {mat, name});
        continue;
      }
    }
    ++n;
    E.ELEM(n) = name;
    E.EMAT(n) = m;
    E.EVOL(n) = v[0];
    E.AHT(n) = v[1];
    E.PMX(n) = v[2];
    E.XC(n) = v[3];
    E.YC(n) = v[4];
    E.ZC(n) = v[5];
    // Elements outside the zones keep this neutral weight; ZONEWT overwrites it for the others.
    E.PZWT(n) = 1;
    if (zones && izone != 0) {
      if (izone < 0 || izone > INPST.NPOISE) {
        input_error(MSG_BAD_ZONE, {name, izone, INPST.NPOISE});
      } else {
        ZONEWT(v[3], v[4], v[5], izone, n);
      }
    }
    // The index returns the number first stored under the name, so a result other than n reveals a
    // duplicate.
    i64 first = ELEMINDEX.add(name, n);
    if (first != n) input_error(MSG_DUPLICATE_ELEMENT, {name, first, n});
    // The first element with a volume of zero or less ends the active ones: volumes 5, 3, 0, 4
    // give NELA = 2, so the fourth is inactive as well. Element 1 is exempt because NELA = 0 means
    // not yet found; check_volumes reports its volume later.
    if (DIMS.NELA == 0 && n > 1 && v[0] <= 0) DIMS.NELA = n - 1;
    if (PARAMS.SCALE != 1) {
      // Volumes grow with the cube of the length scale and areas with its square: SCALE = 2 gives
      // factors 8 and 4.
      E.EVOL(n) *= PARAMS.SCALE * PARAMS.SCALE * PARAMS.SCALE;
      E.AHT(n) *= PARAMS.SCALE * PARAMS.SCALE;
    }
  }
  DIMS.NEL = n;
  if (DIMS.NELA == 0) DIMS.NELA = n;
  if (ERRCNT > 0) return false;
  // Runs only now because the names can be resolved only once the index holds every element.
  lookup_observation_elements();
  return true;
}

bool rfile_connections() {
  i64 u = mesh_unit();
  ConnTab& C = CONNTAB;
  FStr<5> head{};
  DIMS.NCON = 0;
  // A mesh of elements only (no connection section at all) has no connections.
  if (fio::read(u, "(A5)", {&head}) == fio::IO_END) {
    fio::write(UNIT_OUT, FMT_ALL_KNOWN, {i64{0}});
    return true;
  }
  i64 ndir[3] = {0, 0, 0};
  bool with_list = false;
  for (;;) {
    FStr<5> a{}, b{};
    i64 isox = 0;
    double v[5] = {};
    if (fio::read(u, FMT_CONN, {&a, &b, &isox, fio::In::reals(v, 5)}) != fio::IO_OK) aux_read_failure(u);
    if (a == "+++  ") {
      with_list = true;
      break;
    }
    if (a.blank()) break;
    if (DIMS.NCON + 1 > MNCON) return overrun(FMT_TOO_MANY_CONNECTIONS, MNCON);
    i64 i = ++DIMS.NCON;
    C.ELEM1(i) = a;
    C.ELEM2(i) = b;
    C.ISOX(i) = isox;
    C.DEL1(i) = v[0];
    C.DEL2(i) = v[1];
    C.AREA(i) = v[2];
    C.BETA(i) = v[3];
    C.SIGX(i) = v[4];
    // Other ISOX values are kept with the connection but not counted by direction.
    if (isox >= 1 && isox <= 3) ++ndir[isox - 1];
    if (PARAMS.SCALE != 1) {
      C.DEL1(i) *= PARAMS.SCALE;
      C.DEL2(i) *= PARAMS.SCALE;
      C.AREA(i) *= PARAMS.SCALE * PARAMS.SCALE;
    }
  }
  i64 ncon = DIMS.NCON;
  // The index pairs follow in connection order: NEX1, NEX2 of each connection in turn. A
  // list that does not fit the connections read is replaced, as if the file ended blank.
  bool listed = with_list &&
                rfile_index_list(u, mesh_unit() == UNIT_MINC ? "MINC" : "MESH", "CONNECTION", 2, 2 * ncon,
                                 index_layout(), mesh_list_name, mesh_list_store);
  if (!listed) {
    // Complete the mesh file: the blank end record becomes "+++  " and the index list.
    if (!with_list) {
      // Steps back over the blank end record so that the marker replaces it. With a rejected list
      // the unit already stands behind the marker, so this is skipped.
      fio::backspace(u);
      fio::write(u, "(A5)", {"+++  "});
    }
    fio::write(UNIT_OUT, FMT_DIRECTIONS, {ndir[0], ndir[1], ndir[2]});
    // With MOP(7) = 0 the empty layout suppresses the reports of unknown elements; their indices
    // are still 0.
    rfile_write_index_list(u, 2 * ncon, 2, index_layout(), mesh_list_name, mesh_list_store,
                           PARAMS.MOP(7) != 0 ? FMT_UNKNOWN_CONN_ELEMENT : "");
  }
  i64 ndum = 0;
  for (i64 i = 1; i <= ncon; ++i)
    if (C.NEX1(i) == 0 || C.NEX2(i) == 0) ++ndum;
  for (i64 i = 1; i <= ncon; ++i) {
    // Index 0 has no element, so it must be skipped before EMAT is looked up.
    if (C.NEX1(i) == 0 || C.NEX2(i) == 0) continue;
    const FStr<5>& m1 = ROCKTAB.MAT(ELEMTAB.EMAT(C.NEX1(i)));
    const FStr<5>& m2 = ROCKTAB.MAT(ELEMTAB.EMAT(C.NEX2(i)));
    // Replaces the ISOX read from the mesh, whichever way round the two domains stand. Doing it
    // before the squeeze lets the value move along with its connection.
    if ((m1 == "feed1" && m2 == "perm1") || (m1 == "perm1" && m2 == "feed1")) C.ISOX(i) = 10;
  }
  if (ndum > 0) {
    i64 kept = 0;
    for (i64 i = 1; i <= ncon; ++i) {
      if (C.NEX1(i) == 0 || C.NEX2(i) == 0) continue;
      ++kept;
      // kept never runs ahead of i, so no connection is overwritten before it has been moved. If
      // connection 2 of 4 is dropped, 3 moves to 2, 4 moves to 3 and NCON becomes 3. The mesh file
      // keeps its full list.
      if (kept != i) move_connection(i, kept);
    }
    fio::write(UNIT_OUT, FMT_NDUM, {ncon, ndum, kept});
    DIMS.NCON = kept;
  } else {
    fio::write(UNIT_OUT, FMT_ALL_KNOWN, {ncon});
  }
  return true;
}

void RFILE() {
  if (!rfile_elements()) return;
  if (!rfile_connections()) return;
  if (PARAMS.KDATA % 10 >= 4 && !rfile_lists()) return;
  // Follows the squeeze in rfile_connections, which would otherwise shift the connection numbers
  // found here.
  lookup_coft();
  PMIN();
  if (!rfile_sources()) return;
  if (!rfile_fixed_states()) return;
  rfile_initial_state();
  rfile_flow_checks();
}
