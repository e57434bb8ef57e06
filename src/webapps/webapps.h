#pragma once

#include <string>
// Web apps: a site opened as an application of its own.

namespace WebApps {

// True when this run is a web app's (its install folder holds a web-app
// identity file); decided once per run.
bool IsWebAppProcess();
// The running web app's id and display name; empty in a browser process.
std::string SelfID();
std::string SelfName();
// In a web-app process: opens the web app's window again.
void OpenSelfWindow();
// Starts the installed web app of that id; an unknown id does nothing.
void OpenById(const std::string& id);
// Rebuilds the installed web apps made by another version of the program.
void RefreshAll();
// The installed web apps: the place of an id in the list (-1 when absent),
// and the id, name and start address at a place ("" out of range).
int Count();
int IndexOfId(const std::string& id);
std::string IdAt(int index);
std::string NameAt(int index);
std::string URLAt(int index);
// The program that a web-app process hands other addresses to.
std::string BrowserExecutable();

namespace testing {
// Makes this run count as a web app's, or not.
void SetWebAppProcess(bool on, const std::string& id = "", const std::string& name = "");
// Installs a web app in the list (for this run only).
void AddInstalled(const std::string& id, const std::string& name, const std::string& url);
// The program addresses are handed to, in place of this one.
void SetBrowserExecutable(const std::string& path);
}  // namespace testing

}  // namespace WebApps
