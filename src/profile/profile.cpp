#include "profile/profile.h"

#include "core/setting_values.h"
#include "vault/vault_state.h"

namespace {

Profile* in_use = nullptr;

}  // namespace

Profile::Profile() : settings_(std::make_unique<Settings::Values>()), vault_(std::make_unique<Vault::detail::State>()) {}

Profile::~Profile() = default;

Profile& Profile::Current() {
  static Profile empty;
  return in_use ? *in_use : empty;
}

Profile* Profile::Use(Profile* profile) {
  Profile* before = in_use;
  in_use = profile;
  return before;
}
