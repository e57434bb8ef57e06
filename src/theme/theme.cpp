#include "theme/theme.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "core/settings_look.h"
#include "core/settings_notify.h"
#include "core/text.h"
#include "platform/appearance.h"
#include "platform/loop.h"

namespace Theme {
namespace {

constexpr int kFramePeriodMs = 16;
constexpr double kFadeMicros = 250000.0;

bool mDark = false;
double mMix = 0.0;
double mFadeFrom = 0.0;
std::int64_t mFadeStart = 0;
platform::TimerId mFadeTimer = 0;
bool mReady = false;

// "Dark" is dark too: the settings store keeps the letter case it read.
bool ModeIs(const char* mode) { return Text::EqualsNoCase(Settings::Look().ThemeMode, mode); }
bool ModeFollowsSystem() { return !ModeIs("dark") && !ModeIs("light"); }

}  // namespace

void Setup() {
  // Once per run in practice; a second call still jumps to the look without a fade.
  mReady = false;
  platform::CancelTimer(mFadeTimer);
  mFadeTimer = 0;
  Apply();
  Recompute();
  mMix = mDark ? 1.0 : 0.0;
  mReady = true;
}

void Refresh() {
  Apply();
  Recompute();
  Settings::NotifyAppearanceChanged();
}

bool SystemIsDark() { return platform::SystemPrefersDark(); }

void StartWatch() { platform::WatchSystemLook(WatchTick); }

void WatchTick() {
  if (!ModeFollowsSystem()) return;
  if (SystemChanged()) Settings::NotifyAppearanceChanged();
}

bool SystemChanged() { return Recompute(); }

bool Recompute() {
  bool dark = ModeIs("dark") ? true : ModeIs("light") ? false : SystemIsDark();
  bool previous = mDark;
  mDark = dark;
  bool changed = dark != previous;
  if (changed && mReady) StartFade();
  return changed;
}

bool IsDark() { return mMix >= 0.5; }

bool DarkInForce() { return mDark; }

double FadeMix() { return mMix; }

void Apply() {
  try {
    platform::SetAppLook(ModeIs("dark")    ? platform::AppLook::Dark
                         : ModeIs("light") ? platform::AppLook::Light
                                           : platform::AppLook::System);
  } catch (const std::exception&) {
    // The application keeps the look it had.
  }
}

void StartFade() {
  mFadeFrom = mMix;
  mFadeStart = platform::MonotonicMicros();
  // A running fade keeps its timer and restarts from the mix reached so far.
  if (!platform::TimerPending(mFadeTimer)) mFadeTimer = platform::CallEvery(kFramePeriodMs, FadeTick);
}

void FadeTick() {
  double t = std::min(1.0, static_cast<double>(platform::MonotonicMicros() - mFadeStart) / kFadeMicros);
  double target = mDark ? 1.0 : 0.0;
  double eased = t * t * (3.0 - 2.0 * t);
  mMix = mFadeFrom + eased * (target - mFadeFrom);
  bool done = t >= 1.0;
  // The last frame ends the fade before any window is told, so a window that
  // fails to repaint cannot leave the timer running or the mix short of its target.
  if (done) {
    mMix = target;
    platform::CancelTimer(mFadeTimer);
    mFadeTimer = 0;
  }
  Settings::NotifyThemeFrame();
  if (done) Settings::NotifyAppearanceChanged();
}

namespace testing {

void SetMix(double mix) { mMix = mix; }

}  // namespace testing

}  // namespace Theme
