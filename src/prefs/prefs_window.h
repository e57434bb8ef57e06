#pragma once
// The preferences window: the settings page in a web view filling a document
// window 820 wide whose height follows the pane shown (eased over 14 steps of
// 16 ms), with our own title bar over the page's top 34 px, which drags it.
// One for the whole application (PrefsPage::Current), and at most one more made
// ahead and not shown yet (PrefsPage::Ahead). Its page's commands run
// from the window's queue; every change is applied and saved at once. Its
// closing saves the settings, tells every main window what changed and lets
// each apply the rest (MainWindow::ApplyPrefs).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pages/page_window.h"
#include "prefs/prefs_page.h"
#include "platform/canvas.h"
#include "platform/loop.h"

class PrefsView;

class FavoritesStore;

class PrefsWindow : public PageWindow {
 public:
  static constexpr int kWidth = 820;
  static constexpr int kHeight = 520;
  static constexpr int kMinHeight = 200;
  static constexpr int kMaxHeight = 900;
  static constexpr int kStripHeight = 34;
  static constexpr int kSteps = 14;
  static constexpr int kStepMs = 16;
  static constexpr int kDefaultPushMs = 1500;
  // The page's switches that start or stop a sync, outside the settings table's switches.
  static constexpr const char* kSyncSwitches[] = {"syncfavs", "syncvault", "syncprefs", "synchist", "syncnotes"};

  // Makes the window (its opening runs; the page loads 1 ms later); it is
  // shown by Show. It owns itself and goes on a later turn of the loop after it closes.
  // Its page clears the rows of favorites. related: a view whose web process
  // the page starts in, else null.
  static PrefsWindow* Make(FavoritesStore& favorites, const platform::WebView* related = nullptr);
  // Makes a preferences window and shows it.
  static PrefsWindow* MakeAndShow(FavoritesStore& favorites);
  // Makes the window unshown (PrefsPage::Ahead), its page loaded for the
  // asking page's address current_url, so that showing it leaves only its
  // mapping and a paint. Until shown it is not Current and its closing does
  // nothing a shown one's does.
  struct Ahead {
    const platform::WebView* related = nullptr;  // a view whose web process it starts in
    platform::Window* park_in = nullptr;          // a shown window its view waits in, out of sight
    int park_x = 0;                               // there, far outside its content
    const void* owner = nullptr;                  // what it was made for (OwnedBy)
    std::string current_url;
  };
  static PrefsWindow* MakeAhead(FavoritesStore& favorites, const Ahead& ahead);
  // Shows the window made ahead when its page is the one a fresh window would
  // show now for this store and asking page; else it goes, and false.
  bool ShowMadeAhead(const FavoritesStore& favorites, const std::string& current_url);
  // Closes the window made ahead unshown; nothing once shown.
  void Discard();
  // The page's script has run since it was last written (its first height came).
  bool PageReady() const { return mPageReady; }
  bool OwnedBy(const void* owner) const { return mAhead && owner == mOwner; }
  // Shows the window and brings it forward.
  void Show();
  PrefsView* View();

  // The address of the page the asking window showed, for the page's
  // "usecurrent"; empty when it showed no web page.
  std::string CurrentPageURL;

  // Answers to the page.
  void Toast(const std::string& text);
  // The five syncs' switches and status lines.
  void PushSync();
  // The desktop's default browser of this moment, read off the main loop.
  void PushDefault();
  // The height the page asks for: below 200 ignored, above 900 cut; at once
  // when first or not shown, else eased from the present height.
  void AnimateTo(int height, bool first);
  // Every browser window applies the site rules again to its tabs.
  void RefreshOpenPages();
  // One setting from the page, applied and saved; a sync switch also runs or
  // forgets its sync and tells the page.
  void ApplySetting(const std::string& key, const std::string& value);
  // A setting other than the sync switches stored by the page's rules, saved,
  // and the windows told; false (nothing saved) for a key that is none of them.
  static bool StoreSetting(const std::string& key, const std::string& value);
  // The height the window takes for the page's request; 0 for one it ignores.
  static int TargetHeight(int requested);
  // The height after step of the kSteps steps from from to target.
  static int StepHeight(int from, int target, int step);
  // Makes the listed browser of that id the default; the page learns the
  // outcome 1.5 s later.
  void ChooseBrowser(const std::string& id);

  // The site data window, opened beside this window or brought forward.
  static std::function<void(PrefsWindow& beside)> OpenSiteData;

 private:
  explicit PrefsWindow(FavoritesStore& favorites);
  std::string WritePage(bool glass) override;
  void DeletePage() override;
  void RunCommand(const PageCommand::Command& command) override;
  void Opened() override;
  void Closing() override;
  // Escape closes the window, as Ctrl+W does; an open list of the page's takes it first.
  bool Event_KeyDown(const platform::KeyEvent& key) override;
  // The window becomes Current and its syncs' runs reach it.
  void BecomeCurrent();
  static PrefsWindow* Make(FavoritesStore& favorites, const platform::WebView* related, bool ahead);

  // Reads the desktop's browsers off the main loop; the page gets them once
  // both are there, or only the default once the user has chosen one.
  void ReadDesktop(bool only_default);
  void PushBrowsers();

  void AnimStep();
  void SetHeight(int height);
  void SyncNow();
  void SyncSwitch(const std::string& key, bool on);
  // message and action are translation keys, explanation is translated.
  bool Confirm(const std::string& message, const std::string& explanation, const std::string& action);

  platform::Canvas DragStrip;
  bool mClosed = false;
  int mHeight = kHeight;
  int mTarget = 0;
  int mFrom = 0;
  int mStep = 0;
  bool mAnimating = false;
  FavoritesStore& favorites_;
  // The desktop's browsers once read; the page shows without them until then.
  std::optional<DefaultBrowser::Desktop> mDesktop;
  bool mPageReady = false;      // the page's script has run (its first "size")
  bool mWrittenWithDesktop = false;
  // Made ahead and not shown yet: the page it wrote, for what it was written with.
  bool mAhead = false;
  // Its picture, taken a moment after the page made ahead told its height.
  static constexpr int kPictureAfterMs = 300;
  platform::OneShotTimer mPicture;
  const void* mOwner = nullptr;
  std::string mWrittenText;
  std::string mWrittenURL;
  bool mWrittenGlass = false;
  std::optional<DefaultBrowser::Desktop> mWrittenDesktop;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
