#pragma once
// The suggestion model on a stand-in window, in French, in a throw-away home
// on the virtual clock, with the stores read from files the test writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbar/omnibox.h"
#include "addressbar/search_services.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_privacy.h"
#include "favorites/favorites_store.h"
#include "support/french_test.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "tab/habits.h"
#include "tab/page_index.h"

namespace testsupport {

// A window as the card hosting treats its own model: no rows hide the card.
class StandInOwner : public OmniboxOwner {
 public:
  Omnibox::Model model{testsupport::Favs()};
  bool Private = false;
  int Changed = 0;
  int Hidden = 0;
  std::vector<std::string> Selections;

  bool IsPrivateWindow() const override { return Private; }
  void HideSuggest() override {
    ++Hidden;
    model.Close();
  }
  void SuggestChanged() override {
    ++Changed;
    if (model.RowCount() == 0) HideSuggest();
  }
  void SuggestSelectionChanged(const std::string& text) override { Selections.push_back(text); }
};

class OmniboxTest : public FrenchTest {
 protected:
  static constexpr double kNow = 1700000000;
  static constexpr double kDay = 86400;

  void SetUp() override {
    FrenchTest::SetUp();
    ResetAll();
    Settings::Privacy().KeepHistory = true;
    Settings::Browsing().SuggestEnabled = false;  // the remote tests switch it on with their own connection
    Settings::Browsing().EngineName = "Bing";
    Omnibox::RequestIcon = [this](const std::string& url) { icons_.push_back(url); };
    WritePages({});
    WriteHabits({});
  }
  void TearDown() override {
    ResetAll();
    FrenchTest::TearDown();
  }
  void ResetAll() {
    Omnibox::testing::Reset();
    Habits::testing::Reset();
    PageIndex::testing::Reset();
    SearchServices::Reset();
    testsupport::Favs().Clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditURLs().clear();
  }

  struct Page {
    std::string url;
    std::string title;
    double time = 0;
    int visits = 1;
  };
  // The visited-pages index as a run finds it.
  void WritePages(const std::vector<Page>& pages) {
    std::string text;
    for (const Page& p : pages)
      text += p.title + "\t" + Numbers::Str(static_cast<std::int64_t>(p.time)) + " " +
              Numbers::Str(p.visits) + " " + p.url + "\n";
    WriteText(Settings::DataFolder() / "pages.txt", text);
    PageIndex::testing::Reset();
  }
  // Host habits, all visited now.
  void WriteHabits(const std::vector<std::pair<std::string, int>>& hosts) {
    std::string text;
    for (const auto& [host, count] : hosts)
      text += host + "\t" + Numbers::Str(count) + "," + Numbers::Str(kNow / kDay) + "\n";
    WriteText(Settings::DataFolder() / "habitudes.txt", text);
    Habits::testing::Reset();
  }
  void AddFavorite(const std::string& title, const std::string& url) {
    testsupport::Favs().Add(title, url, "");
  }
  // The rows' titles (kinds and titles for headers: "#" + title), of the fixture's window when none is named.
  std::vector<std::string> Titles() { return Titles(model_); }
  static std::vector<std::string> Titles(const Omnibox::Model& model) {
    std::vector<std::string> titles;
    for (const auto& row : model.Rows)
      titles.push_back((row.kind == Omnibox::kHeader ? "#" : "") + row.title);
    return titles;
  }

  VirtualClock clock_{kNow};
  StandInOwner owner_;
  Omnibox::Model& model_ = owner_.model;
  std::vector<std::string> icons_;
};

}  // namespace testsupport
