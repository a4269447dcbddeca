/// The executive of the mesh generator: sub-block labels, dispatch, the MINC file, the
/// printed frame; and the stop and read helpers of the subsystem.
#include "meshgen/meshm.hpp"

#include <iterator>
#include <string>

#include "common/stop.hpp"
#include "common/version.hpp"
#include "meshgen/formats.hpp"
#include "meshgen/meshgen.hpp"
#include "meshgen/messages.hpp"

i64 NMINC;
MeshGenTab MESHGEN;
Rz2dTab RZ2DTAB;
MincTab MINCTAB;

void mesh_stop() {
  if (MESHGEN.PARTIAL_MESH) {
    fio::rewind(UNIT_MESH);
    fio::endfile(UNIT_MESH);
  }
  if (MESHGEN.PARTIAL_MINC) {
    fio::rewind(UNIT_MINC);
    fio::endfile(UNIT_MINC);
  }
  stop_run(EXIT_FAILED);
}

void mesh_fatal(std::string_view layout, std::initializer_list<fio::Out> items) {
  fio::write(UNIT_OUT, layout, items);
  fio::write(fio::STDOUT, layout, items);
  mesh_stop();
}

void mesh_read(i64 unit, std::string_view layout, std::initializer_list<fio::In> items) {
  if (fio::read(unit, layout, items) == fio::IO_OK) return;
  std::string why = fio::last_error();
  mesh_fatal(MSG_READ_ERROR, {why});
}

namespace {

/// Sub-block labels in the order they are compared; the position is the label's index.
constexpr std::string_view LABELS[] = {"RZ2D ", "RZ2DL", "XYZ  ", "VORDA", "MINC ", "     "};
constexpr i64 LAB_RZ2D = 1, LAB_RZ2DL = 2, LAB_XYZ = 3, LAB_VORDA = 4, LAB_MINC = 5, LAB_END = 6;

/// One "MINC " sub-block: open MINC, read the partition, compute its geometry, write MINC.
void MINC() {
  static constexpr std::string_view FMT_VERS =
      "(/,6X,'MINC     1.0      22 JANUARY   1990',6X,'EXECUTIVE ROUTINE FOR MAKING A \"SECONDARY\" "
      "FRACTURED-POROUS',' MEDIUM MESH')";
  fio::write(UNIT_OUT, FMT_HEAD_MINC, {MESHGEN.FF});
  int st;
  if (fio::exists("MINC")) {
    fio::write(UNIT_OUT, MSG_MINC_EXISTS);
    st = fio::open(UNIT_MINC, "MINC", fio::Status::Old);
  } else {
    fio::write(UNIT_OUT, MSG_MINC_NEW);
    st = fio::open(UNIT_MINC, "MINC", fio::Status::New);
  }
  if (st != fio::IO_OK) mesh_fatal(MSG_MINC_OPEN, {});
  QV_VERSION(FMT_VERS);
  PART();
  GEOM();
  MINCME();
}

}  // namespace

/// Executive loop: read a label, run its sub-generator, until the blank label.
void MESHM() {
  QV_VERSION(
      "(/,6X,'MESHM    1.01      30 Nov       2015',6X,'EXECUTIVE ROUTINE FOR INTERNAL MESH "
      "GENERATION')");
  MESHGEN.FF.set("\f");
  for (;;) {
    FStr<5> label;
    mesh_read(UNIT_INP, FMT_LABEL, {&label});
    i64 idx = 0;
    for (i64 k = 1; k <= static_cast<i64>(std::size(LABELS)); ++k) {
      if (label == LABELS[k - 1]) {
        idx = k;
        break;
      }
    }
    switch (idx) {
      case LAB_RZ2D:
      case LAB_RZ2DL:
        fio::write(UNIT_OUT, FMT_HEAD_RZ2D, {MESHGEN.FF});
        RZ2D();
        WRZ2D(idx);
        break;
      case LAB_XYZ:
        fio::write(UNIT_OUT, FMT_HEAD_XYZ, {MESHGEN.FF});
        GXYZ();
        break;
      case LAB_VORDA:
        break;
      case LAB_MINC:
        ++NMINC;
        MINC();
        break;
      case LAB_END:
        fio::write(UNIT_OUT, FMT_DONE);
        return;
      default:
        fio::write(UNIT_OUT, MSG_UNKNOWN_LABEL, {label});
        mesh_stop();
    }
  }
}
