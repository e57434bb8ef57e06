// The login scripts as a script engine without a page sees them: they all
// compile, and the fill guard lets a script run only on its own host over
// https or on this machine.
#include <gtest/gtest.h>

#include <string>

#include "autofill/account_menu.h"
#include "autofill/autofill.h"
#include "core/script_literal.h"
#include "platform/script_context.h"

namespace {

// Checks the login scripts in a bare script context, without a page or a document. The first test
// passes each script as a string to new Function, which compiles the text without running it, so
// the missing document does no harm; the fill values hold quotes, a backslash and line breaks to
// try the quoting. The second test sets up a made-up location, runs a guarded body and reads back
// the flag which that body sets.
TEST(LoginScriptsTest, EveryScriptCompiles) {
  platform::ScriptContext js;
  const std::string scripts[] = {Autofill::CheckScript(), Autofill::FocusScript(),
                                 Autofill::FocusReadScript(), Autofill::SubmitScript(),
                                 Autofill::FillScript("a'b\\c\n<", "p\"w\t")};
  for (const std::string& script : scripts) {
    const auto out = js.Run("new Function(" + Js::BreaksEscapedInPage(script) + ");'ok'");
    EXPECT_TRUE(out.ok && out.text == "ok") << out.text << "\n" << script.substr(0, 200);
  }
}

TEST(LoginScriptsTest, TheGuardRunsTheBodyOnlyOnItsHostOverHttpsOrLocalhost) {
  const struct {
    const char* host;   // the host the fill is for
    const char* where;  // the page's live location: host, protocol, host name
    bool runs;
  } cases[] = {
      {"shop.test", "{host:'shop.test',protocol:'https:',hostname:'shop.test'}", true},
      {"shop.test", "{host:'www.shop.test',protocol:'https:',hostname:'www.shop.test'}", true},
      {"shop.test", "{host:'shop.test',protocol:'http:',hostname:'shop.test'}", false},
      {"shop.test", "{host:'evil.test',protocol:'https:',hostname:'evil.test'}", false},
      {"shop.test", "{host:'shop.test.evil.test',protocol:'https:',hostname:'shop.test.evil.test'}", false},
      {"localhost:8080", "{host:'localhost:8080',protocol:'http:',hostname:'localhost'}", true},
      {"localhost:8080", "{host:'localhost:9090',protocol:'http:',hostname:'localhost'}", false},
      {"127.0.0.1:8080", "{host:'127.0.0.1:8080',protocol:'http:',hostname:'127.0.0.1'}", true},
      {"127.4.5.6", "{host:'127.4.5.6',protocol:'http:',hostname:'127.4.5.6'}", true},
      {"[::1]:8080", "{host:'[::1]:8080',protocol:'http:',hostname:'[::1]'}", true},
      {"app.localhost", "{host:'app.localhost',protocol:'http:',hostname:'app.localhost'}", true},
      {"127.0.0.1.evil.test", "{host:'127.0.0.1.evil.test',protocol:'http:',hostname:'127.0.0.1.evil.test'}", false},
      {"localhost.evil.test", "{host:'localhost.evil.test',protocol:'http:',hostname:'localhost.evil.test'}", false},
      {"127.0.0.256", "{host:'127.0.0.256',protocol:'http:',hostname:'127.0.0.256'}", false},
      {"localhost", "{host:'localhost',protocol:'file:',hostname:'localhost'}", false},
  };
  for (const auto& c : cases) {
    // A new context for each row, so that no ran or location is left over from the row before.
    platform::ScriptContext js;
    ASSERT_TRUE(js.Run(std::string("var ran=false,location=") + c.where + ";1").ok);
    // The run must succeed for refused pages too: the guard skips the body quietly instead of
    // throwing.
    ASSERT_TRUE(js.Run(AccountMenu::Guarded(c.host, "ran=true;")).ok);
    EXPECT_EQ(js.Run("String(ran)").text, c.runs ? "true" : "false") << c.host << " " << c.where;
  }
}

}  // namespace
