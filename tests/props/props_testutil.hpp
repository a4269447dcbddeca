#pragma once
/// Helpers of the property tests: flow.out on a scratch file, the failure flag, the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fortio.hpp"
#include "common/params.hpp"
#include "common/stepstate.hpp"
#include "props/props_state.hpp"
#include "support/testutil.hpp"

namespace proptest {

/// flow.out connected to a fresh scratch file for the life of the object.
struct FlowOut {
  std::string path;
  FlowOut() {
    path = testutil::scratch_dir("flowout") + "/flow.out";
    fio::open(UNIT_OUT, path, fio::Status::Replace);
  }
  ~FlowOut() {
    if (fio::is_open(UNIT_OUT)) fio::close(UNIT_OUT);
  }
  /// The records written so far (closes the file).
  std::vector<std::string> lines() {
    fio::close(UNIT_OUT);
    return testutil::lines(path);
  }
};

/// Relative difference |a - b| / |b|.
inline double rel(double a, double b) { return std::abs(a - b) / std::abs(b); }

/// Clear the failure flag and the options the property routines read.
inline void reset_flags() {
  STEPSTATE.IERFLG = 0;
  for (i64 i = 1; i <= MIE; ++i) OPTIONS.IE(i) = 0;
}

}  // namespace proptest
