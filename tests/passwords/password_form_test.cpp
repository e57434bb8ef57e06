// The entry form without a display: its commands, the checks of a save and
// the save into the vault, and the page's password generator run in a script
// engine of its own.
#include "passwords/password_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "passwords/password_form_page.h"
#include "platform/resources.h"
#include "platform/script_context.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;
using Kind = PasswordForm::Request::Kind;

TEST(PasswordFormTest, CommandsAreKnownByTheirBeginningAndSaveCarriesItsDecodedPayload) {
  const struct {
    const char* url;
    Kind kind;
    const char* payload;
  } cases[] = {
      {"http://vovazur.ido/pwcancel", Kind::Cancel, ""},
      {"HTTP://VOVAZUR.IDO/PWCANCEL", Kind::Cancel, ""},
      {"http://vovazur.ido/pwcancelled?x=1", Kind::Cancel, ""},
      {"http://vovazur.ido/pwsave?d=%7B%22t%22%3A%22%C3%A9%20a%26b%22%7D", Kind::Save, "{\"t\":\"é a&b\"}"},
      {"http://vovazur.ido/PwSave?D=x%2", Kind::Save, "x%2"},  // a broken escape stays
      {"http://vovazur.ido/pwsave?d=", Kind::Save, ""},
      {"http://vovazur.ido/pwsave", Kind::None, ""},
      {"http://vovazur.ido/pwadd", Kind::None, ""},
      {"http://elsewhere.test/pwcancel", Kind::None, ""},
      {"file:///tmp/pwcancel", Kind::None, ""},
  };
  for (const auto& c : cases) {
    const PasswordForm::Request request = PasswordForm::ReadCommand(c.url);
    EXPECT_EQ(request.kind, c.kind) << c.url;
    EXPECT_EQ(request.payload, c.payload) << c.url;
  }
  const std::string huge = "http://vovazur.ido/pwcancel?" + std::string(PasswordForm::kMaxCommand, 'x');
  EXPECT_EQ(PasswordForm::ReadCommand(huge).kind, Kind::None);
}

TEST(PasswordFormTest, ChecksTrimCompleteTheSiteAndDeriveTheTitle) {
  const char* kUnreadable = "Les données du formulaire sont illisibles.";
  const char* kNeeded = "Un titre (ou un site) et un mot de passe sont nécessaires.";
  const struct {
    std::string json;
    std::string t, w, error;
  } cases[] = {
      // A bare host with a path: https in front, the rest's letter case kept; the title is the host.
      {R"({"t":"","p":"pw","w":" Shop.Example.COM/Login "})", "shop.example.com",
       "https://Shop.Example.COM/Login", ""},
      {R"({"p":"pw","w":"https://WWW.Shop.TEST/a?b=1"})", "shop.test", "https://WWW.Shop.TEST/a?b=1", ""},
      {R"({"t":"Bank","p":"pw","w":"HTTP://bank.test"})", "Bank", "HTTP://bank.test", ""},
      {R"({"t":"Bank","p":"pw","w":"hTTps://bank.test"})", "Bank", "hTTps://bank.test", ""},
      {R"({"t":"Files","p":"pw","w":"ftp://files.test"})", "Files", "https://ftp://files.test", ""},
      {R"({"t":"Only a title","p":"pw","w":""})", "Only a title", "", ""},
      {R"({"t":"   ","p":"pw","w":""})", "", "", kNeeded},
      {R"({"p":"pw","w":"/"})", "", "https:///", kNeeded},  // no host to take a title from
      {R"({"t":"Bank","p":"","w":"bank.test"})", "Bank", "https://bank.test", kNeeded},
      {R"({"t":"Bank","w":"bank.test"})", "Bank", "https://bank.test", kNeeded},
      {R"({"t":7,"p":"pw","w":["a"]})", "", "", kNeeded},  // members that are no text count as empty
      {"not json", "", "", kUnreadable},
      {R"(["t","p"])", "", "", kUnreadable},
      {R"("text")", "", "", kUnreadable},
      {"", "", "", kUnreadable},
  };
  for (const auto& c : cases) {
    const PasswordForm::Checked checked = PasswordForm::Check(c.json);
    EXPECT_EQ(checked.error, c.error) << c.json;
    EXPECT_EQ(checked.values.t, c.t) << c.json;
    EXPECT_EQ(checked.values.w, c.w) << c.json;
  }
  // The password and the notes stay exactly as sent; the rest is trimmed.
  const PasswordForm::Checked kept =
      PasswordForm::Check(R"({"t":" T ","n":" ann\t","p":"   ","w":"","o":" JBSWY3DP ","m":"  a\nb  "})");
  EXPECT_EQ(kept.error, "");
  EXPECT_EQ(kept.values.n, "ann");
  EXPECT_EQ(kept.values.p, "   ");
  EXPECT_EQ(kept.values.o, "JBSWY3DP");
  EXPECT_EQ(kept.values.m, "  a\nb  ");
}

TEST(PasswordFormTest, FormsOpenAtOnceHaveAPageFileEach) {
  const std::string first = PasswordPage::TakeFormFile();
  const std::string second = PasswordPage::TakeFormFile();
  EXPECT_EQ(first, "rezuvid_motdepasse_form.html");
  EXPECT_EQ(second, "rezuvid_motdepasse_form2.html");
  PasswordPage::ReleaseFormFile(first);
  EXPECT_EQ(PasswordPage::TakeFormFile(), first);  // free again once its form has gone
  PasswordPage::ReleaseFormFile(first);
  PasswordPage::ReleaseFormFile(second);
}

class PasswordFormSaveTest : public testsupport::VaultFakesFixture {
 protected:
  void SetUp() override {
    VaultFakesFixture::SetUp();
    clock_.SetWall(1'700'000'000);
    Open();
    first_ = Vault::IDAt(Vault::Add("First", "https://first.test", "ann", "one", "", ""));
    second_ = Vault::IDAt(Vault::Add("Second", "https://second.test", "bob", "two", "", ""));
  }
  static std::string Payload(const std::string& t, const std::string& p, const std::string& w) {
    return R"({"t":")" + t + R"(","n":" zoe ","p":")" + p + R"(","w":")" + w +
           R"(","o":"JBSWY3DP","m":"note "})";
  }
  static PasswordForm::Target Edit(const std::string& id) { return {.is_new = false, .id = id}; }

  std::string first_, second_;
};

TEST_F(PasswordFormSaveTest, ANewEntryTakesTheSixTextsInTheirFields) {
  EXPECT_EQ(PasswordForm::Save(Payload("", "  s3cret ", "new.test/x"), {}), "");
  ASSERT_EQ(Vault::Count(), 3);
  EXPECT_EQ(Vault::TitleAt(2), "new.test");
  EXPECT_EQ(Vault::URLAt(2), "https://new.test/x");
  EXPECT_EQ(Vault::UserAt(2), "zoe");
  EXPECT_EQ(Vault::PassAt(2), "  s3cret ");
  EXPECT_EQ(Vault::OTPAt(2), "JBSWY3DP");
  EXPECT_EQ(Vault::NotesAt(2), "note ");
}

TEST_F(PasswordFormSaveTest, AnEditChangesThatEntryOrNoneWhenItIsGone) {
  EXPECT_EQ(PasswordForm::Save(Payload("Second!", "deux", "second.test"), Edit(second_)), "");
  EXPECT_EQ(Vault::TitleAt(1), "Second!");
  EXPECT_EQ(Vault::PassAt(1), "deux");
  EXPECT_EQ(Vault::TitleAt(0), "First");

  // The first entry is purged while the form is open: the save of its form
  // fails and the entry now at its index is left alone.
  ASSERT_TRUE(Vault::Purge(Vault::IndexOfID(first_)));
  EXPECT_EQ(PasswordForm::Save(Payload("First", "one!", ""), Edit(first_)),
            "Le coffre n'a pas pu être enregistré.");
  EXPECT_EQ(PasswordForm::Save(Payload("Blank", "pw", ""), Edit("")),
            "Le coffre n'a pas pu être enregistré.");
  ASSERT_EQ(Vault::Count(), 1);
  EXPECT_EQ(Vault::TitleAt(0), "Second!");
}

TEST_F(PasswordFormSaveTest, ALockedVaultAsksOnEachSaveUntilOpened) {
  Vault::Lock();
  messages_.clear();
  answers_ = {std::nullopt};  // the user cancels
  EXPECT_EQ(PasswordForm::Save(Payload("Mine", "pw", ""), {}), "Authentification annulée.");
  EXPECT_EQ(messages_.size(), 1u);
  // A payload refused by the checks asks nothing.
  EXPECT_EQ(PasswordForm::Save(Payload("", "pw", ""), {}),
            "Un titre (ou un site) et un mot de passe sont nécessaires.");
  EXPECT_EQ(messages_.size(), 1u);
  answers_ = {kPassword};
  EXPECT_EQ(PasswordForm::Save(Payload("Mine", "pw", ""), {}), "");
  EXPECT_EQ(messages_.size(), 2u);
  ASSERT_EQ(Vault::Count(), 3);
  EXPECT_EQ(Vault::TitleAt(2), "Mine");
}

TEST_F(PasswordFormSaveTest, AFailedSaveSaysSoAndAddsNothing) {
  fs::remove(Settings::DataFolder() / "coffre.verrou");  // a folder in its place: every save fails
  fs::create_directories(Settings::DataFolder() / "coffre.verrou" / "in-the-way");
  EXPECT_EQ(PasswordForm::Save(Payload("Mine", "pw", ""), {}), "Le coffre n'a pas pu être enregistré.");
  EXPECT_EQ(Vault::Count(), 2);
}

// The generator of the page, with the page's own script and a source of
// random values given by the test.
class PasswordFormScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(js_.Run(platform::Resource("pages/passwordform.js")).ok); }
  std::string Js(const std::string& script) {
    const auto out = js_.Run(script);
    return out.ok ? out.text : "error: " + out.text;
  }
  platform::ScriptContext js_;
};

TEST_F(PasswordFormScriptTest, EveryPasswordHasTwentyCharactersOfThePoolAndEachFamily) {
  // A seeded source (xorshift32), many passwords.
  ASSERT_EQ(Js("var seed=2463534242;function src(){seed^=seed<<13;seed>>>=0;seed^=seed>>>17;seed^=seed<<5;"
               "seed>>>=0;return seed}"
               "function fault(p){if(p.length!==20)return 'length '+p;"
               " for(var i=0;i<20;i++)if(POOL.indexOf(p[i])<0)return 'outside the pool '+p;"
               " for(var f=0;f<4;f++)if(!p.split('').some(function(c){return FAMILIES[f].indexOf(c)>=0}))"
               "  return 'family '+f+' missing in '+p;return ''}"
               "var bad='';for(var n=0;n<5000&&!bad;n++)bad=fault(genPassword(src));bad"),
            "");
  EXPECT_EQ(Js("POOL.length+'|'+/[lIO01]/.test(POOL)"), "70|false");

  // A source that always draws 0 makes twenty "a" and asks every missing
  // family for the same position: each family still keeps a place of its own.
  EXPECT_EQ(Js("genPassword(function(){return 0})"), "aA2!aaaaaaaaaaaaaaaa");
  // Draws past the last whole multiple of the range are drawn again.
  EXPECT_EQ(Js("var q=[4294967295,4294967290,75];rndIndex(function(){return q.shift()},70)"), "5");
}

}  // namespace
