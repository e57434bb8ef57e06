#include "prefs/prefs_ahead.h"

#include "platform/memory_watch.h"
#include "platform/timeline.h"
#include "prefs/prefs_page.h"
#include "prefs/prefs_window.h"

namespace {

// The ready start page is made once calm too: the wait starts again while its view loads, and
// a few times while it is not made yet.
constexpr int kShareTries = 5;
// The start page made ahead waited for calm already: once it has loaded, a short calm only, as for
// the window's other pages made ahead, so that a program that never rests has them within seconds.
constexpr int kCalmAtMostMs = 1000;
constexpr int kAfterCloseMs = 500;

}  // namespace

PrefsAhead::PrefsAhead(PrefsAheadHost& host)
    : host_(host), calm_([this] { return host_.ShownPageLoading(); }, [this] { return host_.ProgramCpuMs(); }) {}

PrefsAhead::~PrefsAhead() { Drop(); }

void PrefsAhead::PrepareOnceCalm() {
  if (released_ || !host_.KeepsPageReady() || PrefsPage::Ahead || PrefsPage::Current || calm_.Pending() ||
      later_.Pending())
    return;
  tries_ = 0;
  calm_.Start([this] { Make(); }, kCalmAtMostMs);
}

void PrefsAhead::PrepareLater() {
  if (released_ || !host_.KeepsPageReady() || PrefsPage::Ahead || PrefsPage::Current || later_.Pending()) return;
  calm_.Cancel();
  tries_ = 0;
  later_.Start(kAfterCloseMs, [this] { Make(); });
}

void PrefsAhead::Make() {
  if (released_ || !host_.KeepsPageReady() || PrefsPage::Ahead || PrefsPage::Current) return;
  // Never a web process of its own.
  const platform::WebView* share = host_.Share();
  if (!share) {
    if (host_.ShareComing() || ++tries_ < kShareTries) calm_.Start([this] { Make(); }, kCalmAtMostMs);
    return;
  }
  PrefsWindow::MakeAhead(host_.Favorites(), {.related = share,
                                             .park_in = &host_.ParkIn(),
                                             .park_x = host_.ParkX(),
                                             .owner = this,
                                             .current_url = host_.CurrentPageURL()});
  platform::timeline::Note("preferences made ahead");
  // Only there to be quick: memory running low takes it back. Watched from the first one made,
  // as the system's monitor has no place on the way to the first page.
  if (!low_memory_)
    low_memory_ = std::make_unique<platform::LowMemoryWatch>([this] { Release(); });
}

void PrefsAhead::Show() {
  if (PrefsPage::Current) {
    PrefsPage::Current->Show();
    return;
  }
  const std::string current_url = host_.CurrentPageURL();
  if (PrefsWindow* ahead = PrefsPage::Ahead) {
    if (host_.KeepsPageReady() && ahead->ShowMadeAhead(host_.Favorites(), current_url)) return;
    // One window of the page at a time: the one not taken goes.
    ahead->Discard();
  }
  // In the ready start page's web process when there is one: no process is started
  // for it, and its fonts and drawing are already set up there.
  PrefsWindow* prefs = PrefsWindow::Make(host_.Favorites(), host_.Share());
  prefs->CurrentPageURL = current_url;
  prefs->Show();
}

void PrefsAhead::Drop() {
  calm_.Cancel();
  later_.Cancel();
  if (PrefsWindow* ahead = PrefsPage::Ahead; ahead && ahead->OwnedBy(this)) ahead->Discard();
}

void PrefsAhead::Release() {
  if ((PrefsPage::Ahead && PrefsPage::Ahead->OwnedBy(this)) || calm_.Pending() || later_.Pending()) released_ = true;
  Drop();
}

void PrefsAhead::Resume() {
  if (!released_) return;
  released_ = false;
  PrepareOnceCalm();
}
