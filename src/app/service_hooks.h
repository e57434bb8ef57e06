#pragma once
// The hooks by which the lower layers reach the services and windows above
// them: the stores' (core/store_hooks.h), the tabs' login watch, the vault's
// password dialog, the downloads' views and the web apps' window opener.
// Supplied once at start-up, before the first settings load; the test program
// supplies them too, as the program does. A second call changes nothing.

void ConnectServiceHooks();
