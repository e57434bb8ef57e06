#pragma once
// Handing an address to the application the desktop registers for its scheme
// (GIO's default handler), as for "mailto:" or "tel:" links.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// True when the desktop accepted the address and started its handler; false
// when no handler is registered or it could not be started (error says why).
bool OpenWithDefaultHandler(const std::string& uri, std::string* error = nullptr);

// The name of the desktop's default handler for the scheme ("mailto", ...),
// as the desktop shows it; empty when there is none.
std::string SchemeHandlerName(const std::string& scheme);

// Whether the application of that name is installed: the desktop knows its
// launcher "<name>.desktop", or a program of that name is on the search path.
bool ApplicationInstalled(const std::string& name);

// The names of the applications the desktop knows to open web addresses
// (handlers of x-scheme-handler/https), this program's own launcher left out.
std::vector<std::string> WebBrowserNames();
// Opens the address in the web-address handler of that name; false when
// there is none or it could not be started.
bool OpenWithBrowser(const std::string& name, const std::string& uri);

// The desktop's handlers, named by their launcher ids ("dorv-web.desktop",
// "org.gnome.Epiphany.desktop") as the desktop spells them.
// The default handler of the scheme; "" when there is none.
std::string DefaultHandlerID(const std::string& scheme);
// The same for a content type ("text/html", "x-scheme-handler/https").
std::string DefaultTypeHandlerID(const std::string& content_type);
// Every handler of the content type ("x-scheme-handler/https", "text/html"), in the desktop's order.
std::vector<std::string> HandlerIDs(const std::string& content_type);
// The name the desktop shows for the launcher id; "" when it knows none.
std::string HandlerName(const std::string& id);
// Makes the launcher id the default handler of the content type (the user's
// mimeapps.list): 0 when done, -1 when there is no such launcher, else the
// desktop's error code.
int SetDefaultHandler(const std::string& id, const std::string& content_type);

// A launcher file as the desktop reads it: the value of a key of its entry
// (nothing when the key is absent or the desktop refuses the file), and its
// start, as the desktop would start it from its menu.
std::optional<std::string> LauncherValue(const std::filesystem::path& file, const std::string& key);
bool StartLauncher(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace platform
