#include "platform/public_suffix.h"

#include <libpsl.h>

#include <string>

namespace platform::public_suffix {
namespace {

const psl_ctx_t* mList = nullptr;
bool mTried = false;

}  // namespace

void Load() {
  if (mTried) return;
  mTried = true;
  mList = psl_latest(nullptr);
  if (!mList) mList = psl_builtin();
}

bool IsListed(std::string_view suffix) {
  if (suffix.find('.') == std::string_view::npos) return false;
  Load();
  if (!mList) return false;
  std::string text(suffix);
  // Without the implicit "*" rule, only what the list itself names counts.
  return psl_is_public_suffix2(mList, text.c_str(), PSL_TYPE_ANY | PSL_TYPE_NO_STAR_RULE) != 0;
}

}  // namespace platform::public_suffix
