#pragma once
// What the settings, history and site-list stores tell the services above
// them. The core knows none of those services: the application supplies the
// hooks at start-up (app/service_hooks.h), before the first load. A hook left
// empty does nothing; without the web-app question the run is a browser's.

#include <functional>
#include <string>

namespace Settings {

struct StoreHooks {
  // True in a web app's run, which writes neither the settings nor the history.
  std::function<bool()> isWebAppProcess;
  // The folder of the data folder that holds a web app's own data, in its run; empty in the browser's.
  std::function<std::string()> ownFolder;
  // The last step of Load: the stores that hang on the settings load, and the look is set up.
  std::function<void()> loaded;
  // The settings file or the site zoom file was written.
  std::function<void()> settingsWritten;
  // The history files were written.
  std::function<void()> historyWritten;
  // The history was cleared: every other trace of visits goes too.
  std::function<void()> historyCleared;
  // A save failed (its change is kept and tried again): the message for the
  // user that names what is not saved. Told once per file until it is written.
  std::function<void(const std::string& message)> saveFailed;
  // Files of the data folder were damaged or not files at all: the message
  // naming them, the rows left out and where the originals are kept. Until
  // DamagedFilesMessageClosed (list_files.h), each call holds the whole text of
  // the one message, the files found since added: it replaces the text shown.
  std::function<void(const std::string& message)> filesDamaged;
};

// Replaces every hook at once.
void SetStoreHooks(StoreHooks hooks);
const StoreHooks& CurrentStoreHooks();

// The hooks as the stores call them; each does nothing when unset.
bool InWebAppProcess();
// The name, in the data folder, of this run's own copy of a file: the file
// itself in the browser's run, the one in the web app's own folder (made when
// missing) in a web app's, for what belongs to that web app alone.
std::string OwnDataFile(const std::string& fileName);
void TellLoaded();
void TellSettingsWritten();
void TellHistoryWritten();
void TellHistoryCleared();
void TellSaveFailed(const std::string& message);
void TellFilesDamaged(const std::string& message);

}  // namespace Settings
