#pragma once
// Where the most recent exception of this thread was thrown. Kept apart from
// every C++ runtime header: the hook that fills it replaces the runtime's own
// throw entry, whose declaration those headers carry.

namespace platform {

constexpr int kMaxThrowFrames = 48;

struct ThrowSite {
  const void* object = nullptr;  // the thrown object
  void* frames[kMaxThrowFrames];
  int count = 0;
};

const ThrowSite& LastThrowSite();

}  // namespace platform
