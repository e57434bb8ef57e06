// The bookmarks page in a real window with real keys and a real pointer: quick
// Deletes, an address edited on the page, and a drag of a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/list_files.h"
#include "favorites/favorites_store.h"
#include "platform/loop.h"
#include "platform/pointer_input.h"
#include "window/input_window_fixture.h"
#include "support/profile_stores.h"

namespace {

using List = std::vector<std::string>;
using testinput::MoveTo;
using testinput::Xdo;

class BookmarksPageInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    testsupport::Favs().Clear();
  }
  void TearDown() override {
    testsupport::Favs().Clear();
    InputWindowFixture::TearDown();
  }
  // The window with the bookmarks page current and showing rows, in front.
  BrowserTab* OpenPage(const std::string& rows) {
    window_ = OpenAt({"a"}, {40, 30, 1000, 700});
    window_->OpenBookmarksManager();
    BrowserTab* page = window_->CurrentTab();
    EXPECT_TRUE(WaitUntil([&] { return !page->State().IsLoading() && Rows(page) == rows; })) << Rows(page);
    EXPECT_TRUE(WaitUntil([&] {
      if (!window_->IsActive()) window_->Present();
      return window_->IsActive();
    }));
    return page;
  }
  // The titles of the page's rows.
  static std::string Rows(BrowserTab* tab) {
    return RunScriptText(tab->Web(),
                         "[].map.call(document.querySelectorAll('#list .row .tt'),"
                         "function(e){return e.textContent}).join('|')");
  }
  // A point of a cell of the row of entry i, in the web view's own coordinates: "x,y".
  static std::pair<int, int> PointIn(BrowserTab* tab, int i, const std::string& cell, double fy = 0.5) {
    const std::string at = RunScriptText(
        tab->Web(), "var r=document.querySelector(\".row[data-i='" + std::to_string(i) + "']\")" +
                        (cell.empty() ? "" : ".querySelector('" + cell + "')") +
                        ".getBoundingClientRect();Math.round(r.left+8)+','+Math.round(r.top+r.height*" +
                        Numbers::Str(fy) + ")");
    const std::size_t comma = at.find(',');
    if (comma == std::string::npos) return {-1, -1};
    return {std::stoi(at.substr(0, comma)), std::stoi(at.substr(comma + 1))};
  }
  bool Click(BrowserTab* tab, int i, const std::string& cell, int clicks = 1) {
    const auto [x, y] = PointIn(tab, i, cell);
    return x >= 0 && MoveTo(tab->Web(), x, y) &&
           Xdo({"click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
  }

  MainWindow* window_ = nullptr;
};

TEST_F(BookmarksPageInputTest, TwoQuickDeletesRemoveExactlyTheSelectedFavorite) {
  testsupport::Favs().SetRows({"Alpha", "Beta", "Gamma"}, {server_.URL("/a"), server_.URL("/b"), server_.URL("/c")}, {"", "", ""});
  BrowserTab* page = OpenPage("Favoris|Alpha|Beta|Gamma");
  // The keys go to the page's list once the row is selected and the search field has no focus
  // (the view taking the focus may give it back to the field: the person clicks again).
  ASSERT_TRUE(WaitUntil([&] {
    if (!window_->IsActive()) window_->Present();
    if (!window_->IsActive() || !Click(page, 1, ".tt")) return false;
    auto ready = [&] {
      return page->Web().HasFocus() &&
             RunScriptText(page->Web(), "String(sel)+(document.activeElement===Q)") == "1false";
    };
    if (!ready()) return false;
    platform::DrainPendingEvents();  // a focus change still on its way would send the keys to the field
    return ready();
  }));
  // The second press reaches the page before it is written again: it names Beta, which is gone.
  ASSERT_TRUE(Xdo({"key", "--delay", "10", "Delete", "Delete"}));
  ASSERT_TRUE(WaitUntil([&] { return !page->State().IsLoading() && Rows(page) == "Favoris|Alpha|Gamma"; })) << Rows(page);
  Settings::FlushDataFileWrites();
  WaitUntil([] { return false; }, 300);  // a wrong second removal would come in this time
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Alpha", "Gamma"}));
}

TEST_F(BookmarksPageInputTest, AnAddressOfThisMachineTypedOnThePageOpens) {
  testsupport::Favs().SetRows({"Local"}, {"https://elsewhere.test/"}, {""});
  BrowserTab* page = OpenPage("Favoris|Local");
  ASSERT_TRUE(Click(page, 0, ".u", 2));
  ASSERT_TRUE(WaitUntil([&] {
    if (!window_->IsActive()) window_->Present();
    return window_->IsActive() && page->Web().HasFocus() &&
           RunScriptText(page->Web(), "String(editing)") == "true";
  }));
  const std::string typed = "127.0.0.1:" + std::to_string(server_.Port()) + "/b";
  ASSERT_TRUE(Xdo({"key", "ctrl+a"}));
  ASSERT_TRUE(Xdo({"type", "--delay", "20", typed}));
  ASSERT_TRUE(Xdo({"key", "Return"}));
  ASSERT_TRUE(WaitUntil([&] { return testsupport::Favs().URLs() == List{"http://" + typed}; }));
  // Written again, the row opens its address in a new tab: the local page loads. The page is
  // the new one once its data holds the address (the old one, no longer editing, may still show).
  ASSERT_TRUE(WaitUntil([&] {
    return !page->State().IsLoading() &&
           RunScriptText(page->Web(), "String(!editing&&D.some(function(e){return e.u==='http://" + typed +
                                          "'}))") == "true";
  }));
  ASSERT_TRUE(Click(page, 0, ".fi", 2));
  ASSERT_TRUE(WaitUntil([&] {
    BrowserTab* tab = window_->CurrentTab();
    return tab != page && tab->State().PageURL() == server_.URL("/b") && !tab->State().IsLoading() && tab->State().PageTitle() == "b";
  }));
}

TEST_F(BookmarksPageInputTest, ARowDraggedWithThePointerMovesBeforeTheRowItIsDroppedOn) {
  testsupport::Favs().SetRows({"Alpha", "Beta", "Gamma"}, {server_.URL("/a"), server_.URL("/b"), server_.URL("/c")}, {"", "", ""});
  BrowserTab* page = OpenPage("Favoris|Alpha|Beta|Gamma");
  const auto [x0, y0] = PointIn(page, 2, ".tt");
  const auto [x1, y1] = PointIn(page, 0, "", 0.2);
  ASSERT_GE(x0, 0);
  ASSERT_GE(x1, 0);
  auto has = [&](int i, const char* mark) {
    return RunScriptText(page->Web(), "String(document.querySelector(\".row[data-i='" + std::to_string(i) +
                                          "']\").classList.contains('" + mark + "'))") == "true";
  };
  ASSERT_TRUE(MoveTo(page->Web(), x0, y0));
  ASSERT_TRUE(Xdo({"mousedown", "1"}));
  // The drag starts once the pointer has moved far enough while pressed; over the target the
  // pointer keeps moving a little, as a hand does, until the row shows where the drop goes.
  int wiggle = 0;
  ASSERT_TRUE(WaitUntil([&] {
    ++wiggle;
    MoveTo(page->Web(), x0 + 4 + wiggle % 8, y0 - wiggle % 8);
    return has(2, "dragging");
  }));
  ASSERT_TRUE(WaitUntil([&] {
    MoveTo(page->Web(), x1 + (++wiggle % 2), y1);
    return has(0, "mk-before");
  }));
  ASSERT_TRUE(Xdo({"mouseup", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return !page->State().IsLoading() && Rows(page) == "Favoris|Gamma|Alpha|Beta"; }))
      << Rows(page);
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Gamma", "Alpha", "Beta"}));
}

}  // namespace
