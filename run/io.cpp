/// Opening of the auxiliary flow files.
#include "run/io.hpp"

#include "common/fileunits.hpp"
#include "common/fortio.hpp"
#include "common/version.hpp"

namespace {

// The step taken after a file is opened; it depends on whether the file existed before.
enum class Extra { None, EndIfNew, VersFile, RewindIfOld };

struct AuxFile {
  std::string_view name;
  i64 unit;
  std::string_view exists_msg, new_msg;
  Extra extra;
};

// The order here is the order of opening and of the lines in the listing.
constexpr AuxFile AUX_FILES[] = {
    {"VERS", UNIT_VERSFILE, " FILE *VERS*  EXISTS --- OPEN AS AN OLD FILE",
     " FILE *VERS* DOES NOT EXIST --- OPEN AS A NEW FILE", Extra::VersFile},
    {"MESH", UNIT_MESH, " FILE *MESH*  EXISTS --- OPEN AS AN OLD FILE",
     " FILE *MESH* DOES NOT EXIST --- OPEN AS A NEW FILE", Extra::None},
    {"INCON", UNIT_INCON, " FILE *INCON* EXISTS --- OPEN AS AN OLD FILE",
     " FILE *INCON* DOES NOT EXIST --- OPEN AS A NEW FILE", Extra::EndIfNew},
    {"GENER", UNIT_GENER, " FILE *GENER* EXISTS --- OPEN AS AN OLD FILE",
     " FILE *GENER* DOES NOT EXIST --- OPEN AS A NEW FILE", Extra::EndIfNew},
    {"FIXPT", UNIT_FIXPT, " FILE *FIXPT* EXISTS --- OPEN AS AN OLD FILE",
     " FILE *FIXPT* DOES NOT EXIST --- OPEN AS A NEW FILE", Extra::EndIfNew},
    {"SAVE", UNIT_SAVE, " FILE *SAVE*  EXISTS --- OPEN AS AN OLD FILE",
     " FILE *SAVE* DOES NOT EXIST --- OPEN AS A NEW FILE", Extra::None},
    {"LINEQ", UNIT_LINEQ, " FILE *LINEQ* EXISTS --- OPEN AS AN OLD FILE",
     " FILE *LINEQ* DOES NOT EXIST --- OPEN AS A NEW FILE", Extra::RewindIfOld},
    {"TABLE", UNIT_TABLE, " FILE *TABLE* EXISTS --- OPEN AS AN OLD FILE",
     " FILE *TABLE* DOES NOT EXIST --- OPEN AS A NEW FILE", Extra::EndIfNew},
};

constexpr std::string_view FMT_VERS_IO =
    "(6X,'IO       1.0      15 APRIL     1991',6X,'OPEN',' FILES *VERS*, *MESH*, *INCON*, *GENER*, *SAVE*, *LINEQ*,',' AND *TABLE*')";

}  // namespace

// Needs the listing unit open, since each file is reported there before it is opened. It also
// leaves the VERS unit ready for the line that MAIN writes next.
void IO() {
  fio::write(UNIT_OUT, "(/,/,' SUMMARY OF DISK FILES',/)");
  for (const AuxFile& f : AUX_FILES) {
    // Asked before the open, because opening a new file creates it and the answer would then be
    // lost.
    bool old = fio::exists(f.name);
    fio::write(UNIT_OUT, "(A)", {old ? f.exists_msg : f.new_msg});
    fio::open(f.unit, f.name, old ? fio::Status::Old : fio::Status::New);
    switch (f.extra) {
      case Extra::EndIfNew:
        // The end mark gives a new file a defined end, so a later read finds it empty. An old file
        // keeps its contents.
        if (!old) fio::endfile(f.unit);
        break;
      case Extra::VersFile:
        // The version table of this run replaces the one of an earlier run.
        if (!old) fio::endfile(f.unit);
        // Goes back to the first record whether the file is old or new, so that writing starts at
        // the top and not after existing lines.
        fio::rewind(f.unit);
        QV_VERSION(FMT_VERS_IO);
        break;
      case Extra::RewindIfOld:
        // An existing file is set to its first record; a new one has no records to go back over.
        if (old) fio::rewind(f.unit);
        break;
      case Extra::None:
        break;
    }
  }
}
