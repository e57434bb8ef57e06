// The fill script in real pages: which fields it picks and what it answers.
#include "autofill/autofill.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/webview.h"
#include "platform/window.h"
#include "support/display.h"

namespace {

class FillScriptTest : public testsupport::DisplayTest {
 protected:
  // Loads the body, runs the fill and gives its answer, then the values of
  // the inputs with an id, as "answer:id=value,id=value".
  std::string Fill(const std::string& body, const std::string& user, const std::string& pass) {
    platform::Window window;
    window.Resize(500, 400);
    platform::WebView web;
    web.PlaceIn(window, {0, 0, 500, 400});
    window.Show();
    bool loaded = false;
    web.OnLoadFinished = [&] { loaded = true; };
    web.LoadHTML("<!doctype html><body>" + body + "</body>", "https://shop.test/");
    EXPECT_TRUE(WaitUntil([&] { return loaded; }));
    const std::string answer = RunScriptText(web, Autofill::FillScript(user, pass));
    return answer + ":" +
           RunScriptText(web,
                         "[].map.call(document.querySelectorAll('input[id]'),function(e){"
                         "return e.id+'='+e.value}).join(',')");
  }
};

TEST_F(FillScriptTest, PicksTheLastUserFieldBeforeThePasswordAndSkipsHiddenOrLockedOnes) {
  const struct {
    const char* body;
    const char* user;
    const char* pass;
    const char* expected;
  } cases[] = {
      // The text field right before the first password field takes the user name.
      {"<input id=a><input id=b type=email><input id=p type=password><input id=q type=password>", "ann", "pw",
       "up:a=,b=ann,p=pw,q="},
      // Hidden, disabled and read-only fields are not candidates.
      {"<input id=a><input id=h style='display:none'><input id=d disabled><input id=r readonly>"
       "<input id=x type=password style='visibility:hidden'><input id=p type=password>",
       "ann", "pw", "up:a=ann,h=,d=,r=,x=,p=pw"},
      // No password field: the field marked as a user name, else the first.
      {"<input id=a><input id=b autocomplete=username>", "ann", "pw", "u:a=,b=ann"},
      {"<input id=a type=tel><input id=b>", "ann", "pw", "u:a=ann,b="},
      // A password field with no text field before it; an empty user name touches nothing.
      {"<input id=p type=password><input id=a>", "ann", "pw", "p:p=pw,a="},
      {"<input id=a value=kept><input id=p type=password>", "", "pw", "up:a=kept,p=pw"},
      {"<input id=c type=checkbox>", "ann", "pw", ":c=on"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fill(c.body, c.user, c.pass), c.expected) << c.body;
}

TEST_F(FillScriptTest, ValuesReachTheFieldsAsTheyAreAndThePageHearsTheInput) {
  const std::string result = Fill(
      "<input id=a><input id=p type=password><input id=s type=hidden>"
      "<script>document.getElementById('p').addEventListener('change',function(){"
      "document.getElementById('s').value='heard'})</script>",
      "o'hara\\x", "</script><b>\"'");
  EXPECT_EQ(result, "up:a=o'hara\\x,p=</script><b>\"',s=heard");
}

}  // namespace
