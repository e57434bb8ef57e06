// Remote suggestions with a stand-in connection that records its requests
// and lets the test answer them.
#include <gtest/gtest.h>

#include <memory>

#include "addressbar/omnibox.h"
#include "addressbar/card_rows.h"
#include "addressbar/omnibox_fixture.h"
#include "core/settings_browsing.h"
#include "platform/guard.h"

namespace {

using List = std::vector<std::string>;

class StandInFetch : public SuggestFetch {
 public:
  std::string url;
  int timeout = 0;
  bool disconnected = false;
  void Send(const std::string& u, int t) override {
    url = u;
    timeout = t;
  }
  void Disconnect() override { disconnected = true; }
};

class OmniboxRemoteTest : public testsupport::OmniboxTest {
 protected:
  void SetUp() override {
    OmniboxTest::SetUp();
    Settings::Browsing().SuggestEnabled = true;
    Omnibox::MakeFetch = [this] {
      auto fetch = std::make_shared<StandInFetch>();
      sent_.push_back(fetch);
      return fetch;
    };
    // Every text typed here has rows, so the card stays open.
    AddFavorite("Weather", "https://weather.test/");
    AddFavorite("Example", "https://example.com/");
  }
  void TearDown() override {
    platform::SetErrorHook(nullptr);
    OmniboxTest::TearDown();
  }

  void Type(const std::string& text) { model_.Update(&owner_, text, false); }
  void Answer(std::size_t request, const std::string& body, int status = 200) {
    sent_.at(request)->Event_ContentReceived(sent_[request]->url, status, body);
  }
  // The text a request asked for.
  std::string Query(std::size_t request) {
    const std::string& url = sent_.at(request)->url;
    return url.substr(url.find("query=") + 6);
  }

  std::vector<std::shared_ptr<StandInFetch>> sent_;
};

TEST_F(OmniboxRemoteTest, KeysWithinThePauseShareOneRequestForTheLatestText) {
  Type("w");
  for (const char* text : {"we", "wea", "weat", "weath"}) {
    clock_.Advance(40);
    Type(text);
  }
  clock_.Advance(19);  // 179 ms after the first key: the timer was not restarted
  EXPECT_TRUE(sent_.empty());
  clock_.Advance(1);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(Query(0), "weath");
  EXPECT_EQ(sent_[0]->timeout, 60);
  EXPECT_EQ(sent_[0]->Token, model_.Token);

  // Back to the text of the last request, or the same in capitals: nothing new is sent.
  Type("weathe");
  Type("WEATH");
  clock_.Advance(180);
  EXPECT_EQ(sent_.size(), 1u);
  Answer(0, R"(["weath",["weather today","weather tomorrow"]])");
  EXPECT_EQ(Titles(), (List{"#Suggestions Bing", "weather today", "weather tomorrow",
                            "#Favoris et historique", "Weather"}));
}

TEST_F(OmniboxRemoteTest, AStaleOrClosedAnswerIsDroppedAndTheCurrentOneTaken) {
  Type("weat");
  clock_.Advance(180);
  Type("weath");
  clock_.Advance(180);
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_TRUE(sent_[0]->disconnected);
  Answer(0, R"(["weat",["weather old"]])");
  EXPECT_TRUE(model_.Remote.empty());
  Answer(1, R"(["weath",["weather new"]])", 404);
  EXPECT_TRUE(model_.Remote.empty());
  Answer(1, R"(["weath",["weather new"]])");
  EXPECT_EQ(model_.Remote, List{"weather new"});

  Type("weathe");
  clock_.Advance(180);
  model_.Close();
  EXPECT_TRUE(sent_[2]->disconnected);
  Answer(2, R"(["weathe",["weather late"]])");
  EXPECT_TRUE(model_.Remote.empty());

  Type("weathe");  // closing forgot the last request: the same text goes again
  clock_.Advance(180);
  EXPECT_EQ(sent_.size(), 4u);
}

TEST_F(OmniboxRemoteTest, AtMostEightStringsAreKeptAndNonJsonIsCaughtAndLoggedOnce) {
  int logged = 0;
  platform::SetErrorHook([&](const platform::CaughtError&) { ++logged; });
  Type("w");
  clock_.Advance(180);
  Answer(0, R"( ["w",["w1",2,"w2",null,{"a":1},"w3","w4","w5","w6","w7","w8","w9"],["ignored"]] )");
  EXPECT_EQ(model_.Remote, (List{"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8"}));
  // The card's search rows at most, after their header: the favorites' header follows.
  ASSERT_GT(Titles().size(), Omnibox::kSearchRows + 1);
  EXPECT_EQ(Titles()[Omnibox::kSearchRows], "w" + std::to_string(Omnibox::kSearchRows));
  EXPECT_EQ(Titles()[Omnibox::kSearchRows + 1].front(), '#');

  for (const char* body : {"[not json]", "[\"w\", [\"x\"]", "{\"w\": []}", "[\"w\"]", "[\"w\", \"x\"]",
                           "[\"w\", [\"x\"]] trailing", "[1, [\"x\",]]"})
    Answer(0, body);
  EXPECT_EQ(model_.Remote.size(), 8u);
  EXPECT_EQ(logged, 1);

  Answer(0, R"(["w",[]])");  // an accepted reply without strings empties the list
  EXPECT_TRUE(model_.Remote.empty());
}

TEST_F(OmniboxRemoteTest, NothingLeavesForPrivateWindowsAddressesOrWithSuggestionsOff) {
  const struct {
    const char* text;
    bool is_private;
    bool enabled;
    bool sent;
  } cases[] = {
      {"weather", false, true, true},
      {"weather in paris.", false, true, true},  // a sentence, not a host
      {"weather", true, true, false},
      {"weather", false, false, false},
      {"example.com", false, true, false},
      {"https://weather", false, true, false},
  };
  AddFavorite("Weather in Paris.", "https://weather.test/paris");
  for (const auto& c : cases) {
    model_.Close();
    sent_.clear();
    owner_.Private = c.is_private;
    Settings::Browsing().SuggestEnabled = c.enabled;
    Type(c.text);
    clock_.Advance(180);
    EXPECT_EQ(sent_.size(), c.sent ? 1u : 0u) << c.text << " private " << c.is_private;
  }
}

TEST_F(OmniboxRemoteTest, TextThatTurnsIntoAHostOrMovesToAPrivateWindowDuringThePauseStaysHome) {
  Type("exa");
  clock_.Advance(100);
  Type("example.com");
  clock_.Advance(80);
  EXPECT_TRUE(sent_.empty());

  // A private window's own model never asks, whatever the text.
  AddFavorite("Weather secret", "https://weather.test/secret");
  testsupport::StandInOwner private_window;
  private_window.Private = true;
  private_window.model.Update(&private_window, "weather secret", false);
  clock_.Advance(180);
  EXPECT_EQ(private_window.model.Owner, &private_window);
  EXPECT_GT(private_window.model.RowCount(), 0);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(OmniboxRemoteTest, AWindowThatGoesAwayTakesItsModelAndNothingOnItsWayReachesIt) {
  auto closing = std::make_unique<testsupport::StandInOwner>();
  closing->model.Update(closing.get(), "weather", false);
  clock_.Advance(180);
  ASSERT_EQ(sent_.size(), 1u);
  closing->model.Update(closing.get(), "weath", false);  // the next request waits for its pause
  closing.reset();
  EXPECT_TRUE(sent_[0]->disconnected);
  EXPECT_EQ(sent_[0]->Asker, nullptr);
  clock_.Advance(180);
  EXPECT_EQ(sent_.size(), 1u);
  Answer(0, R"(["weather",["weather today"]])");  // late: it reaches nothing
  sent_[0]->Event_Error("late");
}

TEST_F(OmniboxRemoteTest, AnAnswerKeepsTheRowChosenWithTheArrowKeys) {
  Type("w");
  clock_.Advance(180);
  Answer(0, R"(["w",["w1","w2"]])");
  ASSERT_EQ(model_.FillAt(2), "w2");
  model_.Sel = 2;  // as the arrow keys leave it
  model_.UserMoved = true;
  Answer(0, R"(["w",["w0","w2"]])");
  EXPECT_EQ(model_.Sel, 2);
  Answer(0, R"(["w",["w0","w1"]])");
  EXPECT_EQ(model_.Sel, -1);
  EXPECT_EQ(owner_.Changed, 4);
}

}  // namespace
