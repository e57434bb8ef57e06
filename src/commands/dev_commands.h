#pragma once
// The developer menu's commands, the interface language and web apps: each
// decides what it needs (a tab, an answer) and hands the work to its host.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace DevCommands {

struct Question {
  std::string message;
  std::string explanation;
  std::vector<std::string> buttons;  // the first the default, the last the cancel button
};

class Host {
 public:
  virtual ~Host() = default;
  virtual bool HasTab() = 0;
  virtual std::string PageURL() = 0;   // of the current tab
  virtual std::string TabTitle() = 0;  // of the current tab
  virtual std::string TabUAOverride() = 0;
  virtual std::string CurrentUserAgent() = 0;
  virtual void OpenWithApp(const std::string& app, const std::string& url) = 0;
  virtual void ApplyUA(const std::string& kind) = 0;  // on the current tab; nothing without one
  virtual void RefreshDevMenu() = 0;
  virtual void SetResponsive(const std::string& kind) = 0;
  virtual int ResponsiveW() = 0;
  virtual bool Inspector(const std::string& command) = 0;  // on the current tab; false when it cannot
  virtual void InspectorUnavailable() = 0;
  virtual void ShowConsoleWindow() = 0;
  virtual void ViewSource() = 0;
  virtual void ViewResources() = 0;
  virtual void RunScript(const std::string& script) = 0;  // in the current tab, not waiting
  virtual void ShowServiceWorkersLater(int ms) = 0;
  virtual void ClearDownloadLog() = 0;
  virtual void LogDownload(const std::string& line) = 0;
  virtual void BuildMenuBar() = 0;
  virtual bool ClearCaches() = 0;
  virtual void ShowDevSettings() = 0;
  virtual void ShowWebAppsWindow() = 0;
  // Installs a web app; "" on success, else the error text.
  virtual std::string InstallWebApp(const std::string& name, const std::string& url) = 0;
  virtual void OpenLastWebApp() = 0;
  // The page's own user agent, or the error's message (error true).
  virtual void ReadPageUA(std::function<void(const std::string& text, bool error)> done) = 0;
  virtual void ChooseLanguage(const std::string& code) = 0;
  virtual void Relaunch() = 0;
  virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                             const std::string& value) = 0;
  virtual int Ask(const Question& question) = 0;  // the button's index
  virtual void Alert(const std::string& text) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
};

// A language choice ("applang:" with its code): asks for a restart when the choice changes.
void ChooseLanguage(const std::string& code, Host& host);
void OpenWith(const std::string& app, Host& host);
void SetUA(const std::string& kind, Host& host);
void SetResponsive(const std::string& key, Host& host);

// A responsive size: the page's width and height and the identity the current
// tab gets ("" for the browser-wide one). Off is 0 by 0 under the key "off".
struct ResponsiveKind {
  std::string key;
  int width = 0;
  int height = 0;
  std::string identity;
};
// The size of a kind, letter case ignored; "off" for any kind not known.
ResponsiveKind ResponsiveKindOf(const std::string& kind);

// Runs the command of the exact tag name (lower case); false when it is none of this group.
bool Run(const std::string& name, Host& host);

// The page script that leaves the page's service-worker scopes in window.__dorvSW.
extern const char kServiceWorkerScript[];

// The report of the user agent asked for and the one the page sees.
std::string UAReport(const std::string& requested, const std::string& actual);

}  // namespace DevCommands
