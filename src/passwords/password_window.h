#pragma once
// The password manager window: the manager page in a web view filling a
// resizable document window whose top 44 px move it. At most one is open
// (PasswordPage::Current). The page follows the vault's lock state (a watch
// every 3 s); its commands run from the window's queue, each looking its
// entry up by id, so that a command for an entry that is gone does nothing.
// Closing the window locks the vault.

#include <functional>
#include <string>
#include <vector>

#include "pages/page_window.h"
#include "passwords/password_page.h"
#include "platform/canvas.h"
#include "platform/loop.h"

class PasswordView;
namespace platform {
class WebView;
class Window;
}  // namespace platform
namespace Vault {
enum class Opened;
}  // namespace Vault

class PasswordWindow : public PageWindow {
 public:
  static constexpr int kWidth = 1040;
  static constexpr int kHeight = 680;
  static constexpr int kMinWidth = 880;
  static constexpr int kMinHeight = 540;
  static constexpr int kStripHeight = 44;
  static constexpr int kWatchMs = 3000;
  // The file holds user names: it goes once the page has surely read it.
  static constexpr int kDeletePageMs = 6000;
  // Site icons looked up in one turn of the loop: some milliseconds.
  static constexpr std::size_t kIconSlice = 500;

  // Makes the window (its opening runs and the page loads 1 ms later) and shows it.
  static PasswordWindow* MakeAndShow();
  // Makes the window unshown while the vault is still being opened: its page
  // loads locked (no entry in it), so that showing it once the vault is open
  // costs little. It is not Current.
  struct Ahead {
    const platform::WebView* related = nullptr;  // a view whose web process it starts in
    platform::Window* park_in = nullptr;          // a shown window its view waits in, out of sight
    int park_x = 0;                               // there, far outside its content
  };
  static PasswordWindow* MakeAhead(const Ahead& ahead);
  // Shows a window made ahead once the vault is open: the entries reach its
  // page before it is first drawn, never its locked view.
  void ShowMadeAhead();
  // Closes a window made ahead that is not wanted (the unlock did not open
  // the vault): its view, page and process go with it, the vault as it is.
  void Discard();
  // The view's page has loaded; PageReady: since the last page was written.
  void Event_PageLoaded();
  bool PageReady() const { return mPageLoaded; }

  // Shows the window and brings it forward.
  void Show();
  // Brings the page's list to the vault's entries and site icons: the records
  // that changed since the last list it was given, or the whole list; it
  // leaves its locked view.
  void PushData();
  // The same with the whole list made away from the loop (PasswordPage::MakeList)
  // for the vault as it now is.
  void PushList(const std::shared_ptr<PasswordPage::MadeList>& list);
  // A short message in the page (already translated).
  void Toast(const std::string& text);
  // The page forgets what it was sent and shows its locked view.
  void ShowLocked();
  // The vault is open, asking the user with reason when it is not; false
  // leaves the locked view (and an alert for a failure other than a refusal).
  bool Ensure(const std::string& reason);
  // The alert for an unlock that failed with code.
  void ShowError(Vault::Opened result);
  PasswordView* View();
  bool LockedShown() const { return mLockedShown; }

  // The address "pwopen" opens for a site address; "" for none (another
  // scheme, a bare host with a port).
  static std::string SiteAddress(const std::string& url);
  // Opens the address in a new tab of the frontmost browser window.
  static void OpenInBrowser(const std::string& url);

  // The breach check's reports (password_leaks.cpp): done of total
  // passwords dealt with, shown on the page's button; then the outcome in a
  // toast, the button back to its idle label.
  virtual void LeakProgress(int done, int total);
  virtual void LeakDone(int found, int failed, int total);
  // The toast's text for an outcome.
  static std::string LeakSummary(int found, int failed, int total);
  // The consent question's explanation, naming the service's domain.
  static std::string LeakConsent();

  // Work of other windows the page starts; nothing happens while unset.
  // The entry form for the entry at index (-1 a new one), modal over the
  // manager; true when it saved.
  static std::function<bool(int index, PasswordWindow& over)> EditForm;
  // Opens the import wizard.
  static std::function<void()> OpenImport;

 private:
  PasswordWindow();
  static PasswordWindow* Make(const platform::WebView* related, bool ahead);
  std::string WritePage(bool glass) override;
  void DeletePage() override;
  void RunCommand(const PageCommand::Command& command) override;
  void Opened() override;
  void Closing() override;

  void Watch();
  // Asks the user's consent, opens the vault and starts the breach check.
  void StartLeakCheck();
  void SendDetails(const std::string& id);
  void SendCode(const std::string& id, bool copy);
  void EditEntry(const std::string& id);
  void EntryCommand(const std::string& name, const std::string& id);
  void ManyCommand(const std::string& name, const std::string& ids);
  bool Confirm(const std::string& message, const std::string& explanation);

  platform::Canvas DragStrip;
  bool mClosed = false;
  bool mLockedShown = false;
  bool mAhead = false;
  bool mWritten = false;     // a page load has begun
  bool mPageLoaded = false;  // and ended
  bool mListOwed = false;    // the page was written without the list, to be handed over once loaded
  PasswordPage::SentList mSent;  // the list the page holds
  // A whole list going to the page a part per turn: its number (a later list,
  // or a lock, stops it), and whether a push came meanwhile, made once it is in.
  std::uint64_t mListSends = 0;
  bool mSendingList = false;
  bool mPushOwed = false;
  // Hands the page the made list's part and those after it, one per turn of the loop.
  void PushPart(std::shared_ptr<PasswordPage::MadeList> list, std::size_t part, std::uint64_t send);
  // Expires with the window: a step on a later turn of the loop checks it.
  std::shared_ptr<char> mAlive = std::make_shared<char>();
  // Hands the page the made list's icons from on, looked up a slice per turn of the loop, then all at once.
  void PushIcons(std::shared_ptr<PasswordPage::MadeList> list, std::size_t from, std::string members);
  platform::RepeatingTimer mWatch;
  // Each opening of the vault while this window is up makes its list off the loop.
  PasswordPage::ReadLists mReads;
};
