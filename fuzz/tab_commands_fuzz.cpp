// A command from one of the program's pages shown in a tab (the new-tab page
// and its "ntcfg" settings, bookmarks, history, notes), run against a few
// favorites: the first byte picks the page that sends it, "@k0@" to "@k3@"
// stand for the keys of the rows, which the bookmarks page would send. Only
// web addresses are navigated to, only openable ones opened in a tab, and
// the new-tab settings stay bounded. The two clearing commands ask a modal
// question and are left out.
#include <cstdlib>
#include <string>

#include "core/settings.h"
#include "core/settings_tabs.h"
#include "core/text.h"
#include "favorites/fav_address.h"
#include "profile/profile.h"
#include "fuzz_home.h"
#include "pages/tab_commands.h"
#include "tab/page_signals.h"

namespace {

constexpr std::size_t kConfigChars = 3000;

bool IsWeb(const std::string& url) {
  return Text::StartsWithNoCase(url, "https://") || Text::StartsWithNoCase(url, "http://");
}

class CheckingWindow : public WindowBasics {
 public:
  bool IsClosing() const override { return false; }
  bool PrivateWindow() const override { return false; }
  bool WindowIsKey() const override { return true; }
  platform::Size ContentSize() const override { return {1100, 760}; }
  int ContentTop() const override { return 78; }
  std::string TabTitle(const BrowserTab*) const override { return ""; }
  void NavigateTo(const std::string& url) override {
    if (!IsWeb(url)) std::abort();
  }
  void NewTab(const std::string& url) override {
    if (!FavAddress::CanOpen(url)) std::abort();
  }
  void SelectTab(int) override {}
  void CloseTab(int) override {}
  bool HandleMenu(const std::string&) override { return true; }
  void RefreshUI() override {}
  void LayoutTabs() override {}
};

class CheckingHost : public TabCommands::Host {
 public:
  FavoritesStore& Favorites() override { return Profile::Current().Favorites(); }
  PageNotes::Store& Notes() override { return Profile::Current().Notes(); }
  void CopyText(const std::string&) override {}
  void OpenFolderInTabs(int) override {}
  void DeleteFavoriteEntry(int) override {}
  void MoveFavorite(int from, int to, const std::string& mode) override { Profile::Current().Favorites().Move(from, to, mode); }
  void SetBookmarkStartRename(BrowserTab*, int) override {}
  void OpenBookmarksManager() override {}
  void SendBookmarkRows(BrowserTab*, int, const std::string&) override {}
  void ShowHistoryPage(BrowserTab*) override {}
  void ShowNotesPage(BrowserTab*) override {}
  void ClearNoteMarks() override {}
  void SetScrollNote(const std::string&) override {}
  void ChooseNewTabImage(const std::string& config) override {
    if (fuzzhome::CodePoints(config) > kConfigChars) std::abort();
  }
  void StartTour() override {}
  bool FindAgain(BrowserTab*&) override { return true; }
  platform::Window* DialogParent() override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  std::string_view bytes = fuzzhome::Bytes(data, size);
  if (bytes.empty()) return 0;
  const auto kind = static_cast<TabCommands::PageKind>(static_cast<unsigned char>(bytes[0]) % 6);
  bytes.remove_prefix(1);

  FavoritesStore& favorites = Profile::Current().Favorites();
  favorites.Clear();
  favorites.Add("Un", "https://un.example/", "");
  favorites.AddFolder("Dossier");
  favorites.Add("Deux", "https://deux.example/", "Dossier");
  favorites.Add("Script", "javascript:alert(1)", "");

  const std::string command_host(PageSignals::kCommandHost);
  std::string url(bytes);
  if (!Text::StartsWithNoCase(url, command_host)) url = command_host + url;
  for (int row = 0; row < 4; ++row)
    url = fuzzhome::Replaced(url, "@k" + std::to_string(row) + "@", favorites.RowKey(row));
  const std::optional<PageCommand::Command> command = PageCommand::Decode(url);
  if (!command || command->Is("histclear") || command->Is("noteclear")) return 0;
  const bool allowed = kind == TabCommands::PageKind::Other ? TabCommands::AllowedWithoutPage(command->name)
                                                            : TabCommands::Allowed(kind, command->name);
  if (!allowed) return 0;
  CheckingHost host;
  CheckingWindow window;
  TabCommands::Run(*command, nullptr, host, window);
  if (fuzzhome::CodePoints(Settings::Tabs().NewTabConfig) > kConfigChars) std::abort();
  if (favorites.Titles().size() != favorites.URLs().size() || favorites.Folders().size() != favorites.URLs().size())
    std::abort();
  return 0;
}
