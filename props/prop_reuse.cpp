/// The scope of reuse of property results on each thread.
#include "props/prop_reuse.hpp"

namespace {
thread_local PropMemo MEMO;
}  // namespace

thread_local constinit PropMemo* PROP_MEMO_OPEN = nullptr;
bool PROP_REUSE = true;

PropReuse::PropReuse() {
  MEMO.clear();
  PROP_MEMO_OPEN = &MEMO;
}

PropReuse::~PropReuse() { PROP_MEMO_OPEN = nullptr; }
