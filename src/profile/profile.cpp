#include "profile/profile.h"

namespace {

Profile* in_use = nullptr;

}  // namespace

Profile& Profile::Current() {
  static Profile empty;
  return in_use ? *in_use : empty;
}

Profile* Profile::Use(Profile* profile) {
  Profile* before = in_use;
  in_use = profile;
  return before;
}
