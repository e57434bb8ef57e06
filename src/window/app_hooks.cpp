#include "window/app_hooks.h"

namespace {
AppHooks* gCurrent = nullptr;
}

AppHooks* AppHooks::Current() { return gCurrent; }

void AppHooks::SetCurrent(AppHooks* app) { gCurrent = app; }
