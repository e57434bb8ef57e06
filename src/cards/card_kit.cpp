#include "cards/card_kit.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "platform/loop.h"

namespace {

constexpr int kFrameMs = 16;
constexpr double kFadeSeconds = 0.4;
constexpr double kSlideSeconds = 0.38;
constexpr int kTaskStartMs = 900;
constexpr int kStepWorkMs = 120;
constexpr int kNextStepMs = 520;
constexpr int kFinishMs = 650;

double EaseOut(double t) { return 1 - std::pow(1 - t, 3); }

}  // namespace

CardKit::CardKit(Policy policy) : policy_(std::move(policy)) {}

CardKit::~CardKit() = default;

double CardKit::Now() { return static_cast<double>(platform::MonotonicMicros()) / 1e6; }

void CardKit::Later(int ms, void (CardKit::*fn)()) {
  platform::CallLater(ms, [life = std::weak_ptr<CardKit*>(life_), fn] {
    if (auto alive = life.lock()) ((**alive).*fn)();
  });
}

// ---- hooks ----

void CardKit::DrawPage(platform::Graphics&, int, double, double) {}

void CardKit::Act(int) {}

void CardKit::DoTask() {
  if (Closed || !Running) return;
  if (Phase >= static_cast<int>(TaskState.size())) Running = false;
}

void CardKit::FinishTask() {
  if (Closed) return;
  Running = false;
  DoneStart = Now();
  GoStep(kDonePage);
}

int CardKit::HitAt(int x, int y) const { return HitListAt(x, y); }

void CardKit::Ease() { Ring += (RingTo - Ring) * 0.09; }

void CardKit::Tick() {
  if (Closed) {
    TickRunning = false;
    return;
  }
  const double now = Now();
  const double a = (now - AppearStart) / kFadeSeconds;
  if (a < 1) {
    SetCardAlpha(EaseOut(std::max(0.0, a)));
  } else if (!Shown) {
    Shown = true;
    SetCardAlpha(1);
  }
  PageT = std::min(1.0, (now - PageStart) / kSlideSeconds);
  Ease();
  RepaintStage();
  Later(kFrameMs, &CardKit::TickNow);
}

// ---- stage ----

void CardKit::Stage_Paint(platform::Graphics& g) {
  HitID.clear();
  HitX.clear();
  HitY.clear();
  HitW.clear();
  HitH.clear();
  const double width = g.Width();
  g.SetColor(policy_.ink == InkPolicy::Update ? PanelInk(0.34) : Ink(255, 255, 255, 0.34));
  g.FillRect(0, 0, width, g.Height());

  if (PageT < 1) {
    const double e = EaseOut(std::max(0.0, PageT));
    DrawPage(g, PrevStep, -40 * e, 1 - e);
    DrawPage(g, StepNo, 52 * (1 - e), e);
  } else {
    DrawPage(g, StepNo, 0, 1);
  }

  const double cx = width - 29;
  AddHit(policy_.close_id, cx - 14, 13, 28, 28);
  g.SetColor(Ink(120, 120, 128, HoverId == policy_.close_id ? 0.22 : 0.13));
  g.FillOval(cx - 11, 16, 22, 22);
  g.SetPenWidth(1.5);
  g.SetColor(Ink(90, 90, 98, 0.9));
  g.DrawLine(cx - 3.5, 23.5, cx + 3.5, 30.5);
  g.DrawLine(cx - 3.5, 30.5, cx + 3.5, 23.5);
  g.SetPenWidth(1);
}

void CardKit::PointerChanged() {
  if (policy_.repaint_on_pointer) RepaintStage();
}

void CardKit::Stage_MouseMove(int x, int y) {
  const int id = HitAt(x, y);
  if (id == HoverId) return;
  HoverId = id;
  SetStageTooltip(id == policy_.close_id ? Loc::T(policy_.close_tip) : "");
  PointerChanged();
}

void CardKit::Stage_MouseExit() {
  HoverId = 0;
  PressId = 0;
  PointerChanged();
}

bool CardKit::Stage_MouseDown(int x, int y) {
  PressId = HitAt(x, y);
  PointerChanged();
  return PressId > 0;
}

void CardKit::Stage_MouseUp(int x, int y) {
  const int pressed = PressId;
  PressId = 0;
  PointerChanged();
  if (pressed > 0 && HitAt(x, y) == pressed) Act(pressed);
}

bool CardKit::Card_KeyDown(const platform::KeyEvent& key) {
  if (key.key == "Escape") {
    if (!Running) CloseCard();
    return true;
  }
  if (key.key == "Return" || key.key == "KP_Enter") {
    Act(2);
    return true;
  }
  return false;
}

// ---- frames, pages, tasks ----

void CardKit::BeginAppear() {
  const double now = Now();
  AppearStart = now;
  PageStart = now - 5;
  PageT = 1;
  Ring = 0;
  StartTick();
}

void CardKit::StartTick() {
  if (TickRunning) return;
  TickRunning = true;
  Later(kFrameMs, &CardKit::TickNow);
}

void CardKit::GoStep(int n) {
  PrevStep = StepNo;
  StepNo = n;
  PageStart = Now();
  PageT = 0;
}

void CardKit::StartTask(const std::vector<TaskStep>& steps) {
  TaskKind.clear();
  TaskText.clear();
  TaskState.clear();
  for (const TaskStep& step : steps) {
    TaskKind.push_back(step.kind);
    TaskText.push_back(step.text);
    TaskState.push_back(kWaiting);
  }
  Phase = 0;
  Ring = 0;
  RingTo = 0;
  Running = true;
  GoStep(kProgressPage);
  Later(kTaskStartMs, &CardKit::RunTask);
}

void CardKit::RunTask() {
  if (Closed || !Running) return;
  if (Phase < 0 || Phase >= static_cast<int>(TaskState.size())) return;
  TaskState[static_cast<std::size_t>(Phase)] = kRunning;
  Later(kStepWorkMs, &CardKit::DoTask);
}

void CardKit::EndStep(int state) {
  if (Closed || !Running) return;
  const int count = static_cast<int>(TaskState.size());
  if (Phase < 0 || Phase >= count) return;
  TaskState[static_cast<std::size_t>(Phase)] = state;
  ++Phase;
  RingTo = static_cast<double>(Phase) / count;
  if (Phase < count)
    Later(kNextStepMs, &CardKit::RunTask);
  else
    Later(kFinishMs, &CardKit::FinishTask);
}

void CardKit::FailTask() {
  Running = false;
  GoStep(kFailurePage);
}

// ---- hit list ----

void CardKit::AddHit(int id, double x, double y, double w, double h) {
  HitID.push_back(id);
  HitX.push_back(x);
  HitY.push_back(y);
  HitW.push_back(w);
  HitH.push_back(h);
}

int CardKit::HitListAt(int x, int y) const {
  for (std::size_t i = HitID.size(); i-- > 0;) {
    if (x >= HitX[i] && x <= HitX[i] + HitW[i] && y >= HitY[i] && y <= HitY[i] + HitH[i]) return HitID[i];
  }
  return 0;
}

std::string CardKit::Plural(int n, const std::string& one, const std::string& many) {
  // French counts none as one, the other languages as many.
  const bool single = n == 1 || (n == 0 && Loc::Lang() == "fr");
  return std::to_string(n) + " " + (single ? one : many);
}
