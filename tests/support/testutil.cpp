/*
 * Gives each test process one scratch area, named from its process id, with numbered directories
 * inside it. The path is kept once it has been set, so a death test child must be moved into its
 * parent's area before its first directory is made. Removal takes the whole area at once. The file
 * helpers open in binary mode, so bytes pass through unchanged.
 */
#include "support/testutil.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace testutil {

namespace {

fs::path base_dir;

/// The process's scratch area: its own, or inside its parent's for the child of a death test
/// (which ends without cleaning up; the parent removes both).
const fs::path& scratch_base() {
  if (base_dir.empty())
    base_dir = fs::temp_directory_path() / ("qv-tests-" + std::to_string(::getpid()));
  return base_dir;
}

}  // namespace

void scratch_inside_parent() {
  base_dir = fs::temp_directory_path() / ("qv-tests-" + std::to_string(::getppid())) /
             ("child-" + std::to_string(::getpid()));
}

std::string scratch_dir(const std::string& tag) {
  static std::atomic<int> count{0};
  fs::path d = scratch_base() / (tag + "-" + std::to_string(count++));
  // Process ids come round again, so a directory left by an earlier run may have this very name.
  fs::remove_all(d);
  fs::create_directories(d);
  return d.string();
}

void remove_scratch() {
  std::error_code ec;
  // The form with an error code does not throw, which matters because this runs from an exit
  // handler.
  if (!base_dir.empty()) fs::remove_all(base_dir, ec);
}

std::string run_dir(const std::string& tag) {
  std::string d = scratch_dir(tag);
  fs::copy_file(source_path("data/CO2TAB"), fs::path(d) / "CO2TAB");
  return d;
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void spit(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

std::vector<std::string> lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream f(path, std::ios::binary);
  std::string l;
  while (std::getline(f, l)) out.push_back(l);
  return out;
}

std::string source_path(const std::string& rel) { return std::string(QV_SOURCE_DIR).append("/").append(rel); }

int run_program(const std::string& dir) {
  std::string cmd = "cd '" + dir + "' && '" + std::string(QV_EXE) + "' > console.txt 2> stderr.txt";
  int st = std::system(cmd.c_str());
  // A program ended by a signal gives -1, which no exit status (0 to 255) can equal.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace testutil
