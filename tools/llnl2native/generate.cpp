/// The conversion from the three source files to the native database and its name map.
#include <fstream>
#include <sstream>

#include "tools/llnl2native/native.hpp"

namespace llnl {

namespace {
std::string blob_of(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return git_blob_hash(s.str());
}
}  // namespace

void generate(const std::string& llnl_dat, const std::string& phreeqc_dat, const std::string& pitzer_dat,
              const std::string& dat_path, const std::string& map_path) {
  Source src = read_llnl(llnl_dat);
  // phreeqc.dat first; pitzer.dat for the phases phreeqc.dat gives no volume.
  auto volumes = read_phase_volumes(phreeqc_dat, "phreeqc.dat");
  for (auto& [name, v] : read_phase_volumes(pitzer_dat, "pitzer.dat")) volumes.emplace(name, v);
  Native db = convert(src, volumes);
  std::vector<std::string> vm = {"phreeqc.dat (git blob " + blob_of(phreeqc_dat) + "), then",
                                 "pitzer.dat (git blob " + blob_of(pitzer_dat) + "), same formula only."};
  write_native(db, provenance(src, vm), dat_path, map_path);
}

void generate_pitzer(const std::string& pitzer_dat, const std::string& dat_path,
                     const std::string& map_path) {
  PitzerBlock pz;
  Source src = read_pitzer_dat(pitzer_dat, pz);
  Native db = convert_pitzer(src, pz, read_phase_volumes(pitzer_dat, "pitzer.dat"));
  write_native(db, provenance_pitzer(src), dat_path, map_path);
}

}  // namespace llnl
