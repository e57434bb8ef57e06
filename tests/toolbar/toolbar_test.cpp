// The toolbar on a stand-in window: its commands, overflow entries, hover
// clock, its presses and the row its layout keeps.
#include "toolbar/toolbar.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "support/stand_in_basics.h"
#include "support/virtual_clock.h"
#include "theme/hover_fill.h"

namespace {

// Plays every role the toolbar needs from its window and writes each command into one string, so a
// test can compare both the commands and their order. The canvases are null, so nothing is drawn.
class StandInToolbarWindow : public ToolbarHost, public testsupport::StandInBasics, public ToolbarFavorites,
                             public HoverFadeStrip {
 public:
  StandInToolbarWindow() {
    // Commands that arrive through the shared basics are logged as "op:arg", for example
    // "menu:print". The callback holds this object's address, so the object must stay where it was
    // built.
    did = [this](const std::string& op, const std::string& arg) { Call(op + ":" + arg); };
  }
  double strip_level = 1.0;  // nothing hovered on the strip
  std::string calls;
  int strip_repaints = 0;
  int address_left = -1;

  bool AddressFocused() override { return false; }
  platform::Canvas* ToolCanvas(const std::string&) override { return nullptr; }
  platform::Canvas* LayerCanvas() override { return nullptr; }
  void PlaceAddress(int left, int) override { address_left = left; }
  void RepaintStrip() override { ++strip_repaints; }
  double FadeLevel() const override { return strip_level; }
  void SetFadeLevel(double level) override { strip_level = level; }
  ToolPageState PageNow() override { return {}; }
  void ToolAction(const std::string& id) override { Call("action:" + id); }
  void ToggleFavorite() override { Call("favorite"); }
  void ShowFavoritesMenu() override { Call("favmenu"); }
  void ShowDownloadsFlyout() override { Call("downloads"); }
  void ShowMoreMenu() override { Call("more"); }
  void AutofillClicked() override { Call("autofill"); }
  void ShowNoteMenu() override { Call("notemenu"); }
  void ToggleDarkMode() override { Call("dark"); }
  void ToggleReader() override { Call("reader"); }
  void ShowToolbarEditor() override { Call("editor"); }

 private:
  // Entries are joined by one blank, with none in front of the first.
  void Call(const std::string& what) { calls += calls.empty() ? what : " " + what; }
};

class ToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "fr";
    Settings::Look().ToolbarItems.clear();
    // Joins the strip's fade to the toolbar's, which lets the hover test watch both levels rise on
    // the same ticks.
    toolbar_.ShareHoverFade(window_);
  }
  void TearDown() override {
    Settings::Look().ToolbarItems.clear();
    Loc::testing::Reset();
  }
  std::string Run(const std::string& word) {
    // Emptied first, so the result holds what this one word caused.
    window_.calls.clear();
    toolbar_.RunToolItem(word);
    return window_.calls;
  }
  // Order matters: the toolbar refers to the window, so it is built after it and destroyed before
  // it, and the clock outlives them both.
  testsupport::VirtualClock clock_;
  StandInToolbarWindow window_;
  Toolbar toolbar_{window_, window_, window_};
};

TEST_F(ToolbarTest, RunToolItemTurnsToolIdsAndKindsIntoCommands) {
  // An empty result means that the word runs nothing. That holds for kinds that stand for a pair
  // (nav, zoom), for the capsule and for the button ids favhub and download, whose menu words are
  // favs and dl. "Print" shows that a capital letter does not matter there.
  const std::pair<const char*, const char*> table[] = {
      {"back", "action:back"},     {"forward", "action:forward"},  {"reload", "action:reload"},
      {"home", "action:home"},     {"star", "favorite"},           {"favs", "favmenu"},
      {"dl", "downloads"},         {"more", "more"},               {"key", "autofill"},
      {"pwd", "menu:passwords"},   {"zoomout", "menu:zoomout"},    {"zoomin", "menu:zoomin"},
      {"share", "menu:share"},     {"print", "menu:print"},        {"insp", "menu:devinspector"},
      {"capture", "menu:capture"}, {"note", "notemenu"},           {"dark", "dark"},
      {"Print", "menu:print"},     {"favhub", ""},                 {"download", ""},
      {"reader", ""},              {"overflow", ""},               {"nav", ""},
      {"zoom", ""},                {"addr", ""},                   {"", ""}};
  for (const auto& [word, expected] : table) EXPECT_EQ(Run(word), expected) << word;
}

TEST_F(ToolbarTest, OverflowEntriesFollowTheHiddenKinds) {
  std::vector<std::string> captions;
  std::vector<std::string> tags;
  // One entry comes out per tool, not per kind: five kinds give six entries because zoom splits
  // into smaller and larger. Each tag is "tool:" and the tool's id.
  for (const platform::popup::Item& item : Toolbar::OverflowItems({"pwd", "zoom", "share", "print", "dark"})) {
    captions.push_back(item.caption);
    tags.push_back(item.tag);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Fenêtre des mots de passe", "Réduire la taille du texte",
                                                "Agrandir la taille du texte", "Partager", "Imprimer",
                                                "Activer/désactiver le mode sombre"}));
  EXPECT_EQ(tags, (std::vector<std::string>{"tool:pwd", "tool:zoomout", "tool:zoomin", "tool:share",
                                            "tool:print", "tool:dark"}));
  const std::vector<platform::popup::Item> nav = Toolbar::OverflowItems({"nav"});
  ASSERT_EQ(nav.size(), 2u);
  EXPECT_EQ(nav[0].caption, "Page précédente");
  EXPECT_EQ(nav[0].tag, "tool:back");
  EXPECT_EQ(nav[1].caption, "Page suivante");
  EXPECT_TRUE(Toolbar::OverflowItems({}).empty());
}

TEST_F(ToolbarTest, HoverRisesInFourTicksForToolAndStripAlikeThenStops) {
  // The strip starts at full level by default and would have nothing to rise to, so it is set to 0
  // here.
  window_.strip_level = 0;
  toolbar_.MouseEnter("home");
  toolbar_.MouseEnter("home");  // a second enter sets no second timer
  // Fractions are cut, not rounded: half and three quarters of 17 are 8.5 and 12.75, and give 8
  // and 12.
  const int light[] = {4, 8, 12, 17};
  const int dark[] = {6, 12, 19, 25};
  for (int tick = 0; tick < 4; ++tick) {
    // A timer must be pending before each of the four steps of 16 ms and none after the last, when
    // the level has reached 1.
    EXPECT_TRUE(toolbar_.HoverPending());
    clock_.Advance(16);
    EXPECT_DOUBLE_EQ(toolbar_.HoverLevel(), 0.25 * (tick + 1));
    EXPECT_DOUBLE_EQ(window_.strip_level, 0.25 * (tick + 1));
    EXPECT_EQ(HoverFill::Opacity(toolbar_.HoverLevel(), false, false), light[tick]);
    EXPECT_EQ(HoverFill::Opacity(toolbar_.HoverLevel(), false, true), dark[tick]);
  }
  EXPECT_FALSE(toolbar_.HoverPending());
  // One repaint per tick; a second timer from the repeated enter would have shown up as more.
  EXPECT_EQ(window_.strip_repaints, 4);
  // With the second argument set, the full level gives 33 and 50 in place of 17 and 25.
  EXPECT_EQ(HoverFill::Opacity(1, true, false), 33);
  EXPECT_EQ(HoverFill::Opacity(1, true, true), 50);

  // Straight to the neighbour: its enter comes before the first tool's exit.
  toolbar_.MouseEnter("forward");
  // This exit arrives late and names a tool that is no longer hovered, so it must not clear the
  // new hover. The level starts again at 0 for the neighbour.
  toolbar_.MouseExit("home");
  EXPECT_EQ(toolbar_.Hover(), "forward");
  EXPECT_DOUBLE_EQ(toolbar_.HoverLevel(), 0);
  toolbar_.MouseExit("forward");
  EXPECT_EQ(toolbar_.Hover(), "");
  window_.closing = true;
  clock_.Advance(16);  // the pending tick ends without effect
  EXPECT_DOUBLE_EQ(toolbar_.HoverLevel(), 0);
  // While the window is closing, an enter starts no timer.
  toolbar_.MouseEnter("home");
  EXPECT_FALSE(toolbar_.HoverPending());
}

TEST_F(ToolbarTest, PressesActOnReleaseInsideOnPressForStarDownloadsAndMenus) {
  toolbar_.MouseEnter("back");
  EXPECT_TRUE(toolbar_.MouseDown("back"));
  EXPECT_EQ(toolbar_.Pressed(), "back");
  // The arguments are the point and then the tool's size; x 40 lies beyond a width of 34, so the
  // press is dropped without a command.
  toolbar_.MouseUp("back", 40, 10, 34, 30);  // released outside
  EXPECT_EQ(toolbar_.Pressed(), "");
  EXPECT_EQ(toolbar_.Hover(), "back");
  EXPECT_EQ(window_.calls, "");
  toolbar_.MouseDown("back");
  // 33 and 29 are the last positions inside a tool of 34 by 30; the right and bottom limits
  // themselves are outside.
  toolbar_.MouseUp("back", 33, 29, 34, 30);
  // A press works without an enter before it.
  toolbar_.MouseDown("reader");
  toolbar_.MouseUp("reader", 1, 1, 30, 30);
  toolbar_.MouseDown("pwd");
  toolbar_.MouseUp("pwd", 1, 1, 32, 30);
  EXPECT_EQ(window_.calls, "action:back reader menu:passwords");

  window_.calls.clear();
  toolbar_.MouseEnter("star");
  toolbar_.MouseDown("star");
  // The star has already run on the press, so no pressed state is left waiting for a release.
  EXPECT_EQ(toolbar_.Pressed(), "");
  EXPECT_EQ(toolbar_.Hover(), "star");  // the hover stays
  toolbar_.MouseEnter("more");
  toolbar_.MouseDown("more");
  EXPECT_EQ(toolbar_.Hover(), "");  // no highlight after the menu until the mouse comes again
  toolbar_.MouseDown("download");
  toolbar_.MouseDown("favhub");
  EXPECT_EQ(window_.calls, "favorite more downloads favmenu");
}

TEST_F(ToolbarTest, LayoutKeepsTheRowItPlaced) {
  // A reference to the toolbar's own row, so every later Layout() call shows through it without
  // asking again.
  const Toolbar::Row& row = toolbar_.LastRow();
  // Before any layout the capsule has the designed place.
  EXPECT_EQ(row.addr_l, 136);
  EXPECT_EQ(row.addr_w, 700);
  Settings::Look().ToolbarItems = "nav,home,addr,share";
  window_.size.width = 623;
  toolbar_.Layout();
  // At 623 the four items miss their 624 by one. The right-hand group then starts at 623 - 120 =
  // 503, the overflow button 40 before it at 463, and the address capsule after nav at 10 + 78 + 8
  // = 96.
  EXPECT_EQ(row.hidden, (std::vector<std::string>{"home", "share"}));
  EXPECT_EQ(row.cap_l, (std::vector<int>{10, 503, 463}));
  EXPECT_EQ(row.div_x, std::vector<int>{49});
  EXPECT_EQ(row.addr_l, 96);
  // The address field starts 38 inside the capsule: 96 + 38 = 134.
  EXPECT_EQ(window_.address_left, 134);
  window_.size.width = 1100;
  toolbar_.Layout();  // nothing carries over
  EXPECT_TRUE(row.hidden.empty());
  // Nav, home, share and the right-hand group; the overflow capsule is gone again.
  EXPECT_EQ(row.cap_l.size(), 4u);
  window_.closing = true;
  window_.size.width = 623;
  // A closing window is not laid out: at 623 two kinds would be hidden, yet the row from the wide
  // window stays.
  toolbar_.Layout();
  EXPECT_TRUE(row.hidden.empty());
}

TEST_F(ToolbarTest, TheCapsuleFlagsReportOnlyAChangeAndMakeRoomInTheCapsule) {
  toolbar_.Layout();
  const int plain = window_.address_left;
  // The flag starts off, so turning it off again reports no change.
  EXPECT_FALSE(toolbar_.SetReaderVis(false));
  EXPECT_TRUE(toolbar_.SetReaderVis(true));
  EXPECT_FALSE(toolbar_.SetReaderVis(true));
  EXPECT_TRUE(toolbar_.ReaderVis());
  // The setter changes the flag, and it is this layout that moves the field.
  toolbar_.Layout();
  EXPECT_GT(window_.address_left, plain);  // the reader tool stands before the field
  EXPECT_TRUE(toolbar_.SetKeyOn(true));
  EXPECT_FALSE(toolbar_.SetKeyOn(true));
  EXPECT_TRUE(toolbar_.KeyOn());
}

}  // namespace
