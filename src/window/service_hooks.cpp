#include "window/service_hooks.h"

#include "autofill/autofill.h"

namespace ServiceHooks {

void Install() {
  Autofill::WatchTabs();
}

}  // namespace ServiceHooks
