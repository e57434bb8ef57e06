#pragma once
// The engine of the hand-painted card windows. A card paints everything on
// one transparent canvas, the stage, at every repaint: the page of the
// current step, then a round close button. Each painted button registers its
// rectangle in a hit list that the paint rebuilds; a press and a release on
// the same rectangle run the card's action for that id. A 16 ms frame loop
// fades the card in, slides pages when the step changes and eases the card's
// values; long work runs as a chain of task steps, one per deferred call, so
// that the progress page keeps moving between them.
//
// The kit holds no window: a card window (cards/card_window.h) gives it its
// stage and its opacity, and each card keeps the kit's fields and chooses its
// policy (colours, close id, pointer repaints). Its hooks are the card's own.

#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/graphics.h"
#include "platform/input.h"

class CardKit {
 public:
  // How a card's colours follow the look: not at all, through the theme's
  // blended dark colours, or by the update card's own remapping.
  enum class InkPolicy { Plain, Theme, Update };

  struct Policy {
    InkPolicy ink = InkPolicy::Plain;
    int close_id = 4;                // the close button's hit id
    std::string close_tip = "Fermer";  // its tooltip, translated when shown
    // The site and tour cards repaint at once on a pointer change; the
    // wizards leave it to the next frame.
    bool repaint_on_pointer = false;
  };

  // Task step states.
  enum : int { kWaiting = 0, kRunning = 1, kDone = 2, kFailed = 3 };
  // Pages of the task wizards.
  enum : int { kProgressPage = 2, kDonePage = 3, kFailurePage = 4 };

  explicit CardKit(Policy policy);
  virtual ~CardKit();
  CardKit(const CardKit&) = delete;
  CardKit& operator=(const CardKit&) = delete;

  // ---- hooks of the card ----
  // Paints a page shifted right by dx at opacity alpha; registers hits only
  // for the page that is StepNo.
  virtual void DrawPage(platform::Graphics& g, int page, double dx, double alpha);
  virtual void Act(int id);
  // Performs task step Phase, then ends it with EndStep or FailTask.
  virtual void DoTask();
  // One frame (see Tick below); re-arms itself.
  virtual void Tick();
  // The task's last step has ended (650 ms later): Running off, the done page.
  virtual void FinishTask();
  // The hit id at a point of the stage; the hit list unless the card has fixed areas.
  virtual int HitAt(int x, int y) const;
  // The card's own eased values, once a frame; the task wizards' ring by default.
  virtual void Ease();

  // ---- what the kit asks of its window ----
  virtual void RepaintStage() {}
  virtual void SetStageTooltip(const std::string& text) { (void)text; }
  virtual void SetCardAlpha(double alpha) { (void)alpha; }
  virtual void CloseCard() {}

  // ---- stage ----
  void Stage_Paint(platform::Graphics& g);
  void Stage_MouseMove(int x, int y);
  void Stage_MouseExit();
  // True takes the press, so that its release comes back.
  bool Stage_MouseDown(int x, int y);
  void Stage_MouseUp(int x, int y);
  // Escape closes (not while a task runs), Return and Enter run Act(2).
  bool Card_KeyDown(const platform::KeyEvent& key);

  // ---- frames, pages, tasks ----
  // The card begins to appear now: fade from 0, no slide, frames started.
  void BeginAppear();
  // Arms the frame loop once; a second call while armed does nothing.
  void StartTick();
  // Slides to page n over 0.38 s.
  void GoStep(int n);
  // Empties the task lists, appends the steps, and starts the chain on the
  // progress page 900 ms later.
  struct TaskStep {
    int kind = 0;
    std::string text;  // translated
  };
  void StartTask(const std::vector<TaskStep>& steps);
  // Marks step Phase running and performs it 120 ms later.
  void RunTask();
  // Step Phase ended (kDone or kFailed): the next one 520 ms later, or the
  // finish 650 ms after the last.
  void EndStep(int state);
  // The task ends on the failure page.
  void FailTask();

  // ---- hit list ----
  void AddHit(int id, double x, double y, double w, double h);
  int HitListAt(int x, int y) const;

  // ---- drawing ----
  platform::Color Ink(int red, int green, int blue, double opacity) const;
  // The update card's panel colour: white, or its dark wash in the dark look.
  platform::Color PanelInk(double opacity) const;
  // A colour that holds in both looks: the coloured tiles and the white
  // glyphs on tiles, badges, marks and filled buttons.
  static platform::Color Fixed(int red, int green, int blue, double opacity);
  // The fill of a list row or a switch card: white in the light look; in the
  // dark one a faint white wash, so that the row still stands out of the card.
  platform::Color RowFill(double opacity) const;
  // White text (a glyph on a tile or badge) at x, or centred on it.
  void WhiteText(platform::Graphics& g, const std::string& text, double x, double y, double size, bool bold,
                 bool centred, double opacity) const;
  void T(platform::Graphics& g, const std::string& text, double x, double y, double size, bool bold, int red,
         int green, int blue, double opacity) const;
  // Centred on x.
  void TC(platform::Graphics& g, const std::string& text, double x, double y, double size, bool bold, int red,
          int green, int blue, double opacity) const;
  // A 38 px pill, filled (primary) or a link; its hit only when enabled and on StepNo.
  void Btn(platform::Graphics& g, int page, int id, const std::string& caption, double x, double y,
           double width, bool primary, bool enabled, double opacity);
  void Heading(platform::Graphics& g, const std::string& title, const std::string& subtitle, double x,
               double dx, double opacity) const;
  void DrawSwitch(platform::Graphics& g, double x, double y, double on, double opacity) const;
  // A tick mark drawn as a chain of discs; progress is the share drawn.
  void DrawCheck(platform::Graphics& g, double cx, double cy, double scale, double progress, int red, int green,
                 int blue, double opacity) const;
  // Lines of at most width in the surface's present font, broken at spaces;
  // a word wider than that stands alone.
  static std::vector<std::string> WrapLines(platform::Graphics& g, const std::string& text, double width);
  static std::vector<std::string> WrapLines(const std::string& text, const platform::Font& font, double width);

  // ---- pieces of the task wizards' pages ----
  struct Rgb {
    int r, g, b;
  };
  // The pages' text colours, given for the light look.
  static constexpr Rgb kTitleInk{29, 29, 31};
  static constexpr Rgb kSubtitleInk{100, 100, 110};
  static constexpr Rgb kSummaryInk{80, 80, 90};
  static constexpr Rgb kDetailInk{140, 140, 150};
  // The round emblem beside a wizard's title: three dots circling a blue
  // disc with a white arrow, up (export) or down (import).
  void DrawEmblem(platform::Graphics& g, double dx, const Rgb (&dots)[3], bool up, double alpha) const;
  // The emblem without its sign: the pale halo, the three dots and the blue disc centred on (cx, cy).
  void DrawEmblemDisc(platform::Graphics& g, double cx, double cy, const Rgb (&dots)[3], double alpha) const;
  // A selectable row of a list (56 high): the tile with its letter or small
  // label, the name and detail, and a radio mark or a chevron. Its hit id
  // covers it when page is StepNo.
  struct ChoiceRow {
    int id = 0;
    Rgb tile{0, 0, 0};
    std::string letter;  // "HTML" and "CSV" are drawn as small labels
    std::string name;
    std::string detail;
    bool selected = false;
    bool chevron = false;
  };
  void DrawChoiceRow(platform::Graphics& g, int page, const ChoiceRow& row, double x, double y, double width,
                     double alpha);
  // A card (76 high) with its icon, title, description and switch: the
  // favorites (star) or the history (clock). fade dims all but the card;
  // its hit id covers it when page is StepNo and it takes clicks.
  struct SwitchCard {
    int id = 0;
    bool history = false;
    std::string title;
    std::string detail;
    double position = 0;
    double fade = 1;
    bool clickable = true;
  };
  void DrawSwitchCard(platform::Graphics& g, int page, const SwitchCard& card, double x, double y, double width,
                      double alpha);
  // The "i" note under the cards, wrapped to the content width.
  void DrawInfoNote(platform::Graphics& g, double x, double width, const std::string& text, double alpha) const;
  // The progress page below its heading: the dotted ring with the share done,
  // the percentage, and one line per task step with its mark.
  void DrawTaskProgress(platform::Graphics& g, double dx, double alpha) const;
  // The green badge of the done page, growing and ticking from DoneStart.
  void DrawDoneBadge(platform::Graphics& g, double cx, double alpha) const;
  // The orange badge with an exclamation mark.
  void DrawAlertBadge(platform::Graphics& g, double cx, double alpha) const;
  // Under a failure page's title: the message centred on cx and wrapped to
  // width, then, when there is one, the detail in small type (at most max_detail lines).
  void DrawFailureText(platform::Graphics& g, double cx, double width, const std::string& message,
                       const std::string& detail, std::size_t max_detail, double alpha) const;

  // A count with the singular or plural word: "1 favori", "3 favoris".
  static std::string Plural(int n, const std::string& one, const std::string& many);
  // Opacity 0..1 (clamped) as the colour's transparency byte.
  static int Transparency(double opacity);
  // The update card's dark colour for a light one.
  static platform::Color UpdateDark(int red, int green, int blue);
  // Seconds of the monotonic clock.
  static double Now();

  // ---- fields ----
  double AppearStart = 0;
  bool Closed = false;
  double DoneStart = 0;
  std::vector<double> HitH;
  std::vector<int> HitID;
  std::vector<double> HitW;
  std::vector<double> HitX;
  std::vector<double> HitY;
  int HoverId = 0;
  double PageStart = 0;
  double PageT = 1;
  int Phase = 0;
  int PressId = 0;
  int PrevStep = 0;
  double Ring = 0;
  double RingTo = 0;
  bool Running = false;
  bool Shown = false;
  int StepNo = 0;
  std::vector<int> TaskKind;
  std::vector<int> TaskState;
  std::vector<std::string> TaskText;
  bool TickRunning = false;

 protected:
  const Policy& GetPolicy() const { return policy_; }
  // Runs fn ms later unless the kit is gone by then.
  void Later(int ms, void (CardKit::*fn)());

 private:
  void TickNow() { Tick(); }
  void PointerChanged();

  Policy policy_;
  std::shared_ptr<CardKit*> life_ = std::make_shared<CardKit*>(this);
};
