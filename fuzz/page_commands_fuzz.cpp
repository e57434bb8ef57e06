// A page command as the tab, the overview and tab search pages, the notes and
// the preferences read it. The input is taken as a whole address and as what follows the
// command host; in the notes' commands "@tok@" and "@id@" stand for this
// run's token and a stored highlight, which a page that knows them would send.
#include "core/text.h"
#include "fuzz_home.h"
#include "notes/page_notes.h"
#include "pages/page_command.h"
#include "prefs/default_browser.h"
#include "prefs/prefs_window.h"
#include "profile/profile.h"
#include "siteperms/site_perm_store.h"
#include "tab/load_policy.h"
#include "tab/page_signals.h"

namespace {

constexpr const char* kPage = "https://notes.example.test/page";

// Every question answered so that the decision goes as far as it can.
class AnyEnvironment : public LoadPolicy::Environment {
 public:
  bool HttpsOnly() override { return true; }
  bool BlockAds() override { return false; }
  bool UserGesture(double) override { return true; }
  bool PageGesture(double) override { return true; }
  bool RecentInput(double) override { return true; }
  std::string UpgradeFor(const std::string&) override { return ""; }
  bool HostBlocked(const std::string&) override { return false; }
  void RefreshCookies() override {}
  bool LooksLikeDownload(const std::string&) override { return false; }
  bool MightBeDownload(const std::string&) override { return false; }
  bool IsAuthURL(const std::string&) override { return false; }
  bool AllowDownloadBurst() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string raw(fuzzhome::Bytes(data, size));
  for (const std::string& url : {raw, std::string(PageSignals::kCommandHost) + raw}) {
    PageSignals::IsCommandNamed(url, "httpok");
    PageSignals::DecodeComponent(PageSignals::CommandValue(url, "u="));
    Text::LeftChars(PageSignals::DecodeComponent(PageSignals::CommandValue(url, "i=")), 2000);

    const std::vector<std::string> checked;
    LoadPolicy::TabState tab;
    tab.checked_pages = &checked;
    AnyEnvironment env;
    LoadPolicy::Decide(url, tab, env);

    if (const auto command = PageCommand::Decode(url)) {
      command->Number("i", 0);
      command->Real("w", 0);
      command->Text("u");
      // What the preferences do with their page's commands, short of a window.
      if (command->Is("set")) PrefsWindow::StoreSetting(command->Text("k"), command->Text("v"));
      if (command->Is("size")) PrefsWindow::TargetHeight(command->Number("h", 0));
      if (command->Is("permset")) SitePerms::SetPerm(command->Text("h"), command->Text("k"), command->Text("v"));
      if (command->Is("permdef")) SitePerms::SetDefault(command->Text("k"), command->Text("v"));
      if (command->Is("defbrowser")) DefaultBrowser::ListedID(command->Text("id"));
    }

    if (Profile::Current().Notes().Ids().empty()) Profile::Current().Notes().Add(kPage, "passage", "y", "");
    const std::string note =
        fuzzhome::Replaced(fuzzhome::Replaced(url, "@tok@", PageNotes::Token()), "@id@", Profile::Current().Notes().Ids()[0]);
    Profile::Current().Notes().RunCommand(kPage, note);
  }
  return 0;
}
