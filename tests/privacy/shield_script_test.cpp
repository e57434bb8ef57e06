// The shield script in a page, driven by the page's own scripts (no user
// input): what it refuses, what it lets through, and that every message
// reaches the program on its own without touching the page's title.
#include "privacy/ad_shield.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/page_view.h"

namespace {

class ShieldScriptTest : public testsupport::PageViewTest {
 protected:
  void SetUp() override {
    PageViewTest::SetUp();
    if (HasFatalFailure()) return;
    web_->AddUserScript(AdShield::ShieldScript(), true);
    web_->ListenInPage(std::string(AdShield::kMessageName), [this](const std::string& text) { messages_.push_back(text); });
    LoadHTML("<!doctype html><title>Chat</title>"
             "<a id=away href='http://other.test/x' target=_blank>a</a>"
             "<a id=self href='http://other.test/y'>s</a>"
             "<a id=near href='#near'>n</a>"
             "<button id=dl>T\u00e9l\u00e9charger</button>",
             "https://shop.test/page");
  }

  // Runs a script, then waits for that many messages in all.
  std::vector<std::string> After(const std::string& script, std::size_t total) {
    Js(script + "; 1");
    EXPECT_TRUE(WaitUntil([&] { return messages_.size() >= total; })) << script;
    return messages_;
  }

  std::vector<std::string> messages_;
};

TEST_F(ShieldScriptTest, RequestsWithoutAGestureAreRefusedEachWithItsOwnMessage) {
  // Twice in one turn: two messages, and the page's title stays as it is.
  EXPECT_EQ(After("window.open(); window.open('http://other.test/p')", 2),
            (std::vector<std::string>{"blocked|", "blocked|http://other.test/p"}));
  EXPECT_EQ(Js("document.title"), "Chat");

  // A script's click on a link to another site, for another window or this one.
  After("document.getElementById('away').click()", 3);
  After("document.getElementById('self').click()", 4);
  EXPECT_EQ(messages_[2], "blocked|http://other.test/x");
  EXPECT_EQ(messages_[3], "blocked|http://other.test/y");
  // A same-site link for this window passes.
  Js("document.getElementById('near').click(); 1");
  ASSERT_TRUE(WaitUntil([&] { return Js("location.hash") == "#near"; }));

  // A long address arrives cut to 300 characters.
  const auto all = After("window.open('http://other.test/' + 'a'.repeat(400))", 5);
  EXPECT_EQ(all[4], "blocked|http://other.test/" + std::string(300 - 18, 'a'));
  EXPECT_EQ(messages_.size(), 5u);
}

TEST_F(ShieldScriptTest, ASecondRunChangesNothingAndADownloadControlIsTraced) {
  // Run again in the same document: the guard holds, so one refusal is still one message.
  Js(AdShield::ShieldScript() + "; 1");
  EXPECT_EQ(Js("var d = Object.getOwnPropertyDescriptor(window, '__dorvShield');"
               "[d.value, d.writable, d.enumerable, d.configurable].join()"),
            "true,false,false,false");
  After("window.open('http://other.test/q')", 1);

  After("document.getElementById('dl').click()", 2);
  EXPECT_EQ(messages_[1], "dltrace|BUTTON | trusted=false | href= | download=false | label=T\u00e9l\u00e9charger");
  EXPECT_EQ(messages_.size(), 2u);
}

}  // namespace
