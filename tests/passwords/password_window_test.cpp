// The password manager window with the real keyring and vault: it opens
// after unlocking, shows and filters the entries, answers the page's
// commands, keeps the page off the network and locks the vault as it closes.
#include "passwords/password_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/pw_tools.h"
#include "core/settings_language.h"
#include "passwords/import_wizard.h"
#include "passwords/password_manager_fixture.h"
#include "passwords/password_page.h"
#include "passwords/password_view.h"
#include "passwords/totp.h"
#include "platform/appearance.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/page_contrast.h"
#include "tab/favicons.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kOtp = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";

class PasswordWindowTest : public testsupport::PasswordManagerFixture {
 protected:
  void SetUp() override {
    PasswordManagerFixture::SetUp();
    PwTools::testing::Reset();
  }
  void TearDown() override {
    PasswordManagerFixture::TearDown();
    PwTools::testing::Reset();
  }

  // Four logins written into the vault file, which is then locked.
  void FillVault() {
    // The page counts trash days on the real calendar.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    clock_.SetWall(std::floor(std::chrono::duration<double>(now).count()) - 60);
    vault_.Open();
    alpha_ = Vault::IDAt(Vault::Add("Alpha Bank", "https://alpha.test/login", "alice", "Tr0ub4dor&3xyzQ!",
                                    "line one\nline two", ""));
    clock_.SetWall(clock_.Wall() + 10);
    beta_ = Vault::IDAt(Vault::Add("Beta Mail", "beta.test/inbox", "bob", "abc", "", kOtp));
    clock_.SetWall(clock_.Wall() + 10);
    cafe_ = Vault::IDAt(Vault::Add("Cafe", "https://cafe.test", "carol", "S3cure-Cafe-Pass!", "", ""));
    delta_ = Vault::IDAt(Vault::Add("Delta", "", "dave", "pa'ss<\\word", "", ""));
    ASSERT_TRUE(Vault::Trash(Vault::IndexOfID(delta_)));
    Vault::Lock();
  }

  // n logins "Login 0000"… of users "user0000"… into the open vault; the title order is the number's.
  void ImportLogins(int n) {
    Vault::ImportRows rows;
    for (int i = 0; i < n; ++i) {
      const std::string k = std::to_string(10000 + i).substr(1);
      rows.titles.Add("Login " + k);
      rows.urls.Add("https://site" + k + ".test/");
      rows.users.Add("user" + k);
      rows.passwords.Add("Pw-" + k + "-Long-Enough!");
      rows.notes.Add("");
      rows.secrets.Add("");
    }
    ASSERT_EQ(Vault::ImportRecords(rows).at(0), n);
  }

  void Click(const std::string& selector, const std::string& keys = "") {
    ASSERT_EQ(Page("var el=document.querySelector(\"" + selector + "\");el&&el.dispatchEvent(new MouseEvent("
                   "'click',{bubbles:true" + keys + "}))"),
              "true")
        << selector;
  }
  std::string Text(const std::string& selector) {
    return Page("(document.querySelector(\"" + selector + "\")||{}).textContent");
  }
  std::string Rows() {
    return Page("[].map.call(document.querySelectorAll('.row .rt'),e=>e.textContent).join()");
  }
  void Key(const std::string& key) {
    Page("document.dispatchEvent(new KeyboardEvent('keydown',{key:'" + key + "',bubbles:true}));1");
  }

  std::string alpha_, beta_, cafe_, delta_;
};

TEST_F(PasswordWindowTest, TheManagerListsFiltersSearchesSortsAndSelects) {
  FillVault();
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(Vault::IsActive());
  EXPECT_FALSE(manager->LockedShown());
  EXPECT_EQ(Page("[].map.call(document.querySelectorAll('.tile'),e=>e.textContent).join('|')"),
            "3Tout|1Codes|1Sécurité|1Supprimés");
  EXPECT_EQ(Rows(), "Alpha Bank,Beta Mail,Cafe");
  EXPECT_EQ(Text("#fcount"), "3 éléments");
  // The first row is selected and its notes arrive.
  EXPECT_EQ(Text("#notes"), "line one\nline two");
  EXPECT_EQ(Text(".row.on .rt"), "Alpha Bank");
  EXPECT_EQ(Text("#pw"), "••••••••••••");

  // The page file goes 6 s after the load.
  const fs::path file = platform::files::TempFolder() / PasswordPage::kFileName;
  EXPECT_TRUE(fs::exists(file));
  clock_.Advance(PasswordWindow::kDeletePageMs);
  EXPECT_FALSE(fs::exists(file));

  // The filter tiles.
  Click(".tile[data-f=sec]");
  EXPECT_EQ(Rows(), "Beta Mail");
  Pump();
  Click(".tile[data-f=del]");
  EXPECT_EQ(Rows(), "Delta");
  EXPECT_EQ(Text(".alert p"), "Cet identifiant sera effacé définitivement dans 30 jours.");
  Pump();
  Click(".tile[data-f=all]");
  Pump();

  // Search: title, host and user name, letter case ignored; not the address's path.
  Page("var q=document.getElementById('q');q.value='CAROL';q.dispatchEvent(new Event('input'));1");
  EXPECT_EQ(Rows(), "Cafe");
  Pump();
  Page("q.value='inbox';q.dispatchEvent(new Event('input'));1");
  EXPECT_EQ(Rows(), "");
  EXPECT_EQ(Text(".empty h3"), "Aucun résultat");
  Page("q.value='';q.dispatchEvent(new Event('input'));1");
  Pump();

  // Both sorts.
  Click("#sortb");
  EXPECT_EQ(Rows(), "Cafe,Beta Mail,Alpha Bank");
  Click("#sortb");
  EXPECT_EQ(Rows(), "Alpha Bank,Beta Mail,Cafe");

  // Multi-selection with Control and Shift; Escape ends it.
  Click(".row[data-id='" + alpha_ + "']");
  Pump();
  Click(".row[data-id='" + cafe_ + "']", ",ctrlKey:true");
  EXPECT_EQ(Text(".none h3"), "2 éléments sélectionnés");
  EXPECT_EQ(Page("document.querySelectorAll('.row.on').length"), "2");
  Key("Escape");
  EXPECT_EQ(Page("document.querySelectorAll('.row.on').length"), "1");
  EXPECT_EQ(Text(".row.on .rt"), "Cafe");
  Click(".row[data-id='" + alpha_ + "']");
  Pump();
  Click(".row[data-id='" + cafe_ + "']", ",shiftKey:true");
  EXPECT_EQ(Text(".none h3"), "3 éléments sélectionnés");
  Click(".row[data-id='" + beta_ + "']", ",ctrlKey:true");
  EXPECT_EQ(Text(".none h3"), "2 éléments sélectionnés");
  Page("document.body.focus();1");
  Key("Escape");
  Key("ArrowUp");
  Pump();
  EXPECT_EQ(Text(".row.on .rt"), "Beta Mail");
  Key("ArrowDown");
  Key("ArrowDown");  // stays on the last row
  Pump();
  EXPECT_EQ(Text(".row.on .rt"), "Cafe");
}

TEST_F(PasswordWindowTest, TheCountSaysItemInTheLanguagesOwnNumber) {
  FillVault();
  const struct {
    const char* lang;
    const char* query;
    const char* count;
  } cases[] = {
      {"fr", "", "3 éléments"}, {"fr", "cafe", "1 élément"}, {"fr", "nothing like it", "0 élément"},
      {"en", "", "3 items"},    {"en", "cafe", "1 item"},    {"en", "nothing like it", "0 items"},
  };
  std::string open;
  for (const auto& c : cases) {
    if (open != c.lang) {
      if (PasswordPage::Current) PasswordPage::Current->Close();
      Settings::Language().AppLanguage = c.lang;
      Loc::testing::Reset();
      ASSERT_NE(OpenManager(), nullptr);
      open = c.lang;
    }
    Page("var q=document.getElementById('q');q.value='" + std::string(c.query) +
         "';q.dispatchEvent(new Event('input'));1");
    EXPECT_EQ(Text("#fcount"), c.count) << c.lang << " \"" << c.query << "\"";
  }
}

TEST_F(PasswordWindowTest, TheListShowsWhatAnImportWizardAddedWhileItWasOpen) {
  FillVault();
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Text("#fcount"), "3 éléments");
  const fs::path csv = home_.Root() / "logins.csv";
  testsupport::WriteText(csv, "name,url,username,password\nMail,https://mail.test,bob,pw2\n"
                              "Bank,https://bank.test,alice,pw1\n");
  platform::dialogs::testing::SetChooseFileHook([&] { return std::optional<std::string>(csv.string()); });
  ImportWizard wizard;
  wizard.WantTrash = false;
  wizard.Act(ImportWizard::kMain);  // the file chosen and read
  ASSERT_TRUE(WaitUntil([&] { return !wizard.Reading; }));
  wizard.Act(ImportWizard::kMain);  // imported
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(16);
    return wizard.StepNo == CardKit::kDonePage;
  }));
  platform::dialogs::testing::SetChooseFileHook(nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Rows() == "Alpha Bank,Bank,Beta Mail,Cafe,Mail"; })) << Rows();
  EXPECT_EQ(Text("#fcount"), "5 éléments");
}

TEST_F(PasswordWindowTest, DetailsRevealCodesAndCopies) {
  FillVault();
  ASSERT_NE(OpenManager(), nullptr);
  // The reveal: the page hides the password again on its own 10 s timer, run here by hand.
  Page("window.__t=[];var st=window.setTimeout;window.setTimeout=function(f,ms){__t.push({f:f,ms:ms});"
       "return st(function(){},1e9);};1");
  Click("[data-c=pwshow]");
  Pump();
  EXPECT_TRUE(WaitUntil([&] { return Text("#pw") == "Tr0ub4dor&3xyzQ!"; }));
  EXPECT_EQ(Page("__t.filter(t=>t.ms===10000).length"), "1");
  Page("__t.filter(t=>t.ms===10000)[0].f();1");
  EXPECT_EQ(Text("#pw"), "••••••••••••");

  // Copies: the user name, then the password, gone from the clipboard a minute after the last copy.
  Click("[data-c=pwcopyuser]");
  Pump();
  EXPECT_TRUE(WaitUntil([] { return platform::clipboard::testing::Text() == "alice"; }));
  EXPECT_TRUE(platform::clipboard::testing::MarkedSecret());
  EXPECT_TRUE(WaitUntil([&] { return Text("#toast") == "Identifiant copié."; }));
  clock_.Advance(30000);
  Click("[data-c=pwcopypass]");
  Pump();
  EXPECT_TRUE(WaitUntil([] { return platform::clipboard::testing::Text() == "Tr0ub4dor&3xyzQ!"; }));
  clock_.Advance(30000);
  EXPECT_EQ(platform::clipboard::testing::Text(), "Tr0ub4dor&3xyzQ!");
  clock_.Advance(30000);
  EXPECT_EQ(platform::clipboard::testing::Text(), "");

  // A one-time code with its countdown; copying it. The code's step starts 10 s back, so that the
  // page's own countdown (real seconds) never ends the step and asks for the next code mid-test.
  clock_.SetWall(std::floor(clock_.Wall() / 30) * 30 + 40);
  Click(".row[data-id='" + beta_ + "']");
  Pump();
  int left = 0, period = 0;
  const std::string code = Totp::Code(kOtp, left, period);
  ASSERT_EQ(code.size(), 6u);
  EXPECT_TRUE(WaitUntil([&] { return Text("#code") == code.substr(0, 3) + " " + code.substr(3); }));
  EXPECT_EQ(Page("document.querySelectorAll('#ring circle').length"), "2");
  const std::string rem = Page("codeInfo['" + beta_ + "'].rem");
  // The page counts down from the seconds sent, in real time: a loaded machine may have ticked since.
  EXPECT_TRUE(std::stoi(rem) >= 1 && std::stoi(rem) <= left) << rem << " of " << left;
  EXPECT_TRUE(WaitUntil([&] { return Page("codeInfo['" + beta_ + "'].rem") != rem; }));  // the countdown runs
  Click("[data-c=pwcopycode]");
  Pump();
  EXPECT_TRUE(WaitUntil([&] { return platform::clipboard::testing::Text() == code; }));
  EXPECT_TRUE(WaitUntil([&] { return Text("#toast") == "Code copié."; }));
  // A weak password's warning.
  EXPECT_EQ(Text(".alert b"), "Mot de passe faible");
}

TEST_F(PasswordWindowTest, TrashRestorePurgeAndClosingLocks) {
  FillVault();
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  Click(".row[data-id='" + cafe_ + "']");
  Pump();
  Click("[data-c=pwdelete]");
  Pump();
  EXPECT_GT(Vault::DeletedAt(Vault::IndexOfID(cafe_)), 0);
  EXPECT_TRUE(questions_.empty());  // no question for the trash
  EXPECT_TRUE(WaitUntil([&] { return Rows() == "Alpha Bank,Beta Mail"; }));
  EXPECT_TRUE(WaitUntil([&] { return Text("#toast").find("Supprimés") != std::string::npos; }));

  Click(".tile[data-f=del]");  // the selected entry is in this filter: it stays selected
  EXPECT_EQ(Text(".row.on .rt"), "Cafe");
  Click("[data-c=pwrestore]");
  Pump();
  EXPECT_EQ(Vault::DeletedAt(Vault::IndexOfID(cafe_)), 0);
  EXPECT_TRUE(WaitUntil([&] { return Text("#toast") == "Identifiant récupéré."; }));

  // Purging asks; cancelling keeps the entry.
  Click(".row[data-id='" + delta_ + "']");
  Pump();
  Click("[data-c=pwpurge]");
  Pump();
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], "Supprimer définitivement « Delta » ?");
  EXPECT_GE(Vault::IndexOfID(delta_), 0);
  ask_answer_ = 0;
  Click("[data-c=pwpurge]");
  Pump();
  EXPECT_EQ(Vault::IndexOfID(delta_), -1);
  EXPECT_TRUE(WaitUntil([&] { return Page("D.length") == "3"; }));

  // A command for an entry that is gone does nothing.
  manager->Command("http://vovazur.ido/pwrestore?id=" + delta_);
  clock_.Advance(1);
  EXPECT_EQ(Vault::Count(), 3);

  // "pwlock" locks; the next command that needs the vault asks again.
  Click("[data-c=pwlock]");
  Pump();
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_TRUE(manager->LockedShown());
  EXPECT_TRUE(WaitUntil([&] { return Page("document.body.classList.contains('locked')") == "true"; }));
  EXPECT_EQ(Page("D.length"), "0");
  vault_.answers = {testsupport::VaultStandIn::kPassword};
  Page("window.__sent=0;var __set=dorvSetData;dorvSetData=function(l,i){__sent++;__set(l,i)};1");
  Click("#lockov [data-c=pwunlock]");
  Pump();
  EXPECT_TRUE(Vault::IsActive());
  EXPECT_TRUE(WaitUntil([&] { return Page("D.length") == "3"; }));
  EXPECT_EQ(Page("__sent"), "1");  // the list is made and sent once

  // A lock made elsewhere reaches the page within the watch's 3 s, without a prompt.
  Vault::Lock();
  clock_.Advance(PasswordWindow::kWatchMs);
  EXPECT_TRUE(manager->LockedShown());
  EXPECT_TRUE(WaitUntil([&] { return Page("document.body.classList.contains('locked')") == "true"; }));
  EXPECT_TRUE(vault_.answers.empty());
  vault_.answers = {std::nullopt};  // a cancelled unlock leaves the locked view, without an alert
  Click("#lockov [data-c=pwunlock]");
  Pump();
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_EQ(questions_.size(), 2u);
  vault_.answers = {testsupport::VaultStandIn::kPassword};
  Click("#lockov [data-c=pwunlock]");
  Pump();
  EXPECT_TRUE(WaitUntil([&] { return Page("D.length") == "3"; }));

  manager->Close();
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_EQ(PasswordPage::Current, nullptr);
  EXPECT_FALSE(fs::exists(platform::files::TempFolder() / PasswordPage::kFileName));
}

TEST_F(PasswordWindowTest, SelectionCommandsAskWithTheSentCountAndTellTheChangedOne) {
  FillVault();
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  ask_answer_ = 0;
  // Three ids, one of them already in the trash; the commas travel encoded.
  manager->Command("http://vovazur.ido/pwdeletemany?id=" + alpha_ + "%2C" + beta_ + "%2C" + delta_);
  clock_.Advance(1);
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], "Supprimer 3 identifiants ?");
  EXPECT_TRUE(WaitUntil([&] { return Text("#toast") == "2 identifiants déplacés dans « Supprimés »."; }));
  EXPECT_GT(Vault::DeletedAt(Vault::IndexOfID(beta_)), 0);

  // From the page: Control-A and Delete in the trash filter purge after asking.
  Click(".tile[data-f=del]");  // the selected entry went there too: no new selection
  Page("document.body.focus();1");
  Page("document.dispatchEvent(new KeyboardEvent('keydown',{key:'a',ctrlKey:true,bubbles:true}));1");
  EXPECT_EQ(Text(".none h3"), "3 éléments sélectionnés");
  Key("Delete");
  Pump();
  ASSERT_EQ(questions_.size(), 2u);
  EXPECT_EQ(questions_[1], "Supprimer définitivement 3 identifiants ?");
  EXPECT_EQ(Vault::Count(), 1);
  EXPECT_TRUE(WaitUntil([&] { return Text("#toast") == "3 identifiants effacés."; }));

  // Nothing to restore: the singular with 0, and the page is sent its data all the same.
  manager->Command("http://vovazur.ido/PWRESTOREMANY?id=" + alpha_);
  clock_.Advance(1);
  EXPECT_TRUE(WaitUntil([&] { return Text("#toast") == "0 identifiant récupéré."; }));
  EXPECT_EQ(questions_.size(), 2u);
}

TEST_F(PasswordWindowTest, ALongListBuildsTheRowsInSightAndStillReachesAndSelectsEveryEntry) {
  constexpr int kLogins = 2000;
  vault_.Open();
  ImportLogins(kLogins);
  Vault::Lock();
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Text("#fcount"), "2000 éléments");
  const auto built = [&] { return std::stoi(Page("document.querySelectorAll('.row').length")); };
  EXPECT_GT(built(), 5);
  EXPECT_LT(built(), 200);
  EXPECT_EQ(Text(".row.on .rt"), "Login 0000");

  // The scroll bar spans the whole list, and the rows at its end are built as they come in sight.
  Page("var b=document.getElementById('rows');b.scrollTop=b.scrollHeight;b.dispatchEvent(new Event('scroll'));1");
  Page("var last=()=>[].slice.call(document.querySelectorAll('.row')).pop();1");
  EXPECT_EQ(Page("last().querySelector('.rt').textContent"), "Login 1999");
  EXPECT_LT(built(), 200);
  // A Shift range to a row far from the first covers every row between.
  Page("last().dispatchEvent(new MouseEvent('click',{bubbles:true,shiftKey:true}));1");
  EXPECT_EQ(Text(".none h3"), "2000 éléments sélectionnés");
  Page("document.body.focus();1");
  Key("Escape");
  // A move with the keys brings the next row back in sight.
  Key("ArrowUp");
  Pump();
  EXPECT_EQ(Text(".row.on .rt"), "Login 1998");
  Page("b.scrollTop=0;b.dispatchEvent(new Event('scroll'));1");
  Key("ArrowUp");
  Pump();
  EXPECT_EQ(Text(".row.on .rt"), "Login 1997");

  // A search finds an entry beyond the first screenful.
  Page("var q=document.getElementById('q');q.value='USER1500';q.dispatchEvent(new Event('input'));1");
  EXPECT_EQ(Rows(), "Login 1500");
  Pump();
  Page("q.value='';q.dispatchEvent(new Event('input'));1");  // the found entry stays selected

  // Select all: the bulk command carries every id.
  ask_answer_ = 1;  // kept
  Page("document.body.focus();1");
  Page("document.dispatchEvent(new KeyboardEvent('keydown',{key:'a',ctrlKey:true,bubbles:true}));1");
  EXPECT_EQ(Text(".none h3"), "2000 éléments sélectionnés");
  Click("[data-many=pwdeletemany]");
  Pump();
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], "Supprimer 2000 identifiants ?");
}

// Opened with the vault already open, a long list is not read from the page
// file, which the web engine reads slowly: it is handed to the loaded page.
TEST_F(PasswordWindowTest, ALongListOpenedWithTheVaultOpenReachesThePageOnceLoaded) {
  vault_.Open();
  ImportLogins(3000);
  ASSERT_NE(OpenManager(), nullptr);
  const std::string file = testsupport::ReadText(platform::files::TempFolder() / PasswordPage::kFileName);
  EXPECT_NE(file.find("var D=null;"), std::string::npos);
  EXPECT_EQ(file.find("user0001"), std::string::npos);
  EXPECT_TRUE(WaitUntil([&] { return Text("#fcount") == "3000 éléments"; }));
  EXPECT_EQ(Text(".row.on .rt"), "Login 0000");
  EXPECT_EQ(Text(".tile.on .n"), "3000");
  EXPECT_EQ(Page("document.body.classList.contains('locked')"), "false");
  // The search's keys are made at the first search, not before the list shows.
  EXPECT_EQ(Page("D.filter(function(e){return '_q' in e}).length"), "0");
  for (const auto& [typed, found] : {std::pair{"USER2999", "1 élément"}, std::pair{"site017", "10 éléments"},
                                     std::pair{"login 000", "10 éléments"}, std::pair{"", "3000 éléments"}}) {
    Page(std::string("var q=$('q');q.value='") + typed + "';q.dispatchEvent(new Event('input'));1");
    EXPECT_TRUE(WaitUntil([&] { return Text("#fcount") == found; })) << typed << ": " << Text("#fcount");
  }
}

TEST_F(PasswordWindowTest, TheListSentToAnOpenPageCarriesEveryCharacterAsTheScriptFormDoes) {
  FillVault();
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  const std::string id = Vault::IDAt(Vault::Add("Q\"uo'te \\back\ttab\x01ctl </script> \u00e9\u20ac\u2028",
                                                "https://odd.test/?a=\"b\"", "line\nbreak\r", "pass", "", ""));
  manager->PushData();
  ASSERT_TRUE(WaitUntil([&] { return Page("D.length") == "5"; }));
  EXPECT_EQ(Page("byId('" + id + "').n"), "line\nbreak");
  const std::string keys = "['id','t','u','h','n','o','w','r','k','y','d']";
  EXPECT_EQ(Page("var A=JSON.stringify(D," + keys + ");dorvSetData(" + PasswordPage::DataJS() + ");A===JSON.stringify(D," +
                 keys + ")"),
            "true");
}

// An edit or a removal reaches the page as the one record it changed, not the list.
TEST_F(PasswordWindowTest, AnEditOrADeleteSendsThePageOnlyWhatChanged) {
  FillVault();
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  const auto saved = PasswordWindow::EditForm;
  PasswordWindow::EditForm = [&](int index, PasswordWindow&) {
    return Vault::Update(index, "Cafe Noir", Vault::URLAt(index), Vault::UserAt(index), "S3cure-Cafe-Pass!", "", "");
  };
  Page("window.__calls=[];['dorvSetData','dorvUpdate'].forEach(function(n){var f=window[n];"
       "window[n]=function(){__calls.push(n==='dorvSetData'?'list':"
       "'set '+arguments[0].length+' gone '+arguments[1].length+' added '+arguments[2].length);"
       "return f&&f.apply(null,arguments)}});1");
  const auto calls = [&] { return Page("__calls.join('; ')"); };
  Click(".row[data-id='" + cafe_ + "']");
  Pump();
  Click("#modb");
  Pump();
  EXPECT_TRUE(WaitUntil([&] { return Text(".row.on .rt") == "Cafe Noir"; })) << calls();
  Click("[data-c=pwdelete]");
  Pump();
  EXPECT_TRUE(WaitUntil([&] { return Rows() == "Alpha Bank,Beta Mail"; })) << calls();
  Click(".tile[data-f=del]");
  ask_answer_ = 0;
  Click(".row[data-id='" + delta_ + "']");
  Pump();
  Click("[data-c=pwpurge]");
  Pump();
  EXPECT_TRUE(WaitUntil([&] { return Page("D.length") == "3"; })) << calls();
  EXPECT_EQ(calls(), "set 1 gone 0 added 0; set 1 gone 0 added 0; set 0 gone 1 added 0");
  PasswordWindow::EditForm = saved;
}

// A change made while the page loads reaches it once it has loaded.
TEST_F(PasswordWindowTest, AChangeMadeWhileThePageLoadsReachesItOnceLoaded) {
  FillVault();
  vault_.Open();
  PasswordWindow* manager = PasswordWindow::MakeAndShow();
  clock_.Advance(1);  // the page is written, with the list, and starts loading
  ASSERT_TRUE(Vault::Update(Vault::IndexOfID(alpha_), "Renamed", "https://alpha.test/login", "alice",
                            "Tr0ub4dor&3xyzQ!", "", ""));
  manager->PushData();
  EXPECT_TRUE(WaitUntil([&] { return manager->PageReady() && Page("D.length") == "4"; }));
  EXPECT_TRUE(WaitUntil([&] { return Page("byId('" + alpha_ + "').t") == "Renamed"; }))
      << Page("byId('" + alpha_ + "').t");
}

// Changes handed over one by one leave the page holding what the whole list
// would give it: records, both orders, counts, icons and the selection.
TEST_F(PasswordWindowTest, ChangesHandedOverLeaveThePageAsTheWholeListWould) {
  platform::Picture red(32, 32);
  red.Paint([](platform::Graphics& g) { g.Clear(platform::Color::Hex(0xFF0000)); });
  for (const char* host : {"www.b.test", "c.test", "e.test"}) Favicons::Store(host, red);
  vault_.Open();
  std::vector<std::string> ids;
  const auto add = [&](const std::string& title, const std::string& url, const std::string& pass) {
    clock_.SetWall(clock_.Wall() + 5);
    ids.push_back(Vault::IDAt(Vault::Add(title, url, "u-" + title, pass, "", "")));
  };
  add("b", "https://b.test/", "same-Pass-1!");      // 0: the first of its host, no icon of its own
  add("B www", "https://www.b.test/", "other-2?");  // 1
  add("c", "https://c.test/", "same-Pass-1!");      // 2
  add("d", "", "same-Pass-1!");                     // 3
  for (int i = 4; i < 12; ++i) {
    const std::string k = std::to_string(i);
    add("m" + k, "https://m" + k + ".test/", "pw" + k);
  }
  Vault::Lock();
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  const auto at = [&](int k) { return Vault::IndexOfID(ids[std::size_t(k)]); };
  const auto edit = [&](int k, const std::string& title, const std::string& url, const std::string& pass) {
    const int i = at(k);
    ASSERT_TRUE(Vault::Update(i, title, url, Vault::UserAt(i), pass, "", ""));
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"trash one holder of a shared password", [&] { Vault::Trash(at(2)); }},
      {"restore it", [&] { Vault::Restore(at(2)); }},
      {"retitle one (its place in the order)", [&] { edit(5, "a first", Vault::URLAt(at(5)), "pw5"); }},
      {"give one the shared password", [&] { edit(6, "m6", Vault::URLAt(at(6)), "same-Pass-1!"); }},
      {"move one to a host with an icon", [&] { edit(7, "m7", "https://e.test/x", "pw7"); }},
      {"purge the first entry of a host", [&] { Vault::Purge(at(0)); }},
      {"purge a run of three", [&] { Vault::PurgeIDs({ids[8], ids[9], ids[10]}); }},
      {"add two", [&] {
         ids.push_back(Vault::IDAt(Vault::Add("new", "https://c.test/n", "n", "same-Pass-1!", "", "")));
         ids.push_back(Vault::IDAt(Vault::Add("Zed", "", "z", "", "", "")));
       }},
      {"trash several", [&] { Vault::TrashIDs({ids[3], ids[4], ids[12]}); }},
      {"a breach count", [&] { Vault::SetLeak(at(11), 7); }},
  };
  const std::string keys = "['id','t','u','h','n','o','w','r','k','y','d']";
  const std::string model =
      "JSON.stringify([D.map(function(e){return JSON.stringify(e," + keys + ")}),"
      "(sortMode='date',sorted()).map(function(e){return e.id}),"
      "(sortMode='title',sorted()).map(function(e){return e.id}),"
      "counts(),visible().map(function(e){return e.id}),sel,"
      "Object.keys(ICONS).sort().map(function(k){return [k,ICONS[k]]}),$('rows').innerHTML,$('tiles').innerHTML])";
  for (const Case& c : cases) {
    Page("sortMode='date';sorted();sortMode='title';sorted();window.__done=0;var __up=window.__up||dorvUpdate;"
         "window.__up=__up;dorvUpdate=function(){__up.apply(null,arguments);__done=1};1");
    c.change();
    manager->PushData();
    ASSERT_TRUE(WaitUntil([&] { return Page("__done") == "1"; })) << c.what;
    const std::string updated = Page(model);
    Page("dorvSetData(" + PasswordPage::DataJS() + "," + PasswordPage::IconsJS() + ");1");
    EXPECT_EQ(updated, Page(model)) << c.what;
  }
}

TEST(PasswordWindowAddressTest, OpeningASiteCompletesOnlyWebAddresses) {
  const struct {
    const char *stored, *opened;
  } cases[] = {
      {"https://shop.test/a", "https://shop.test/a"},
      {"HTTP://Shop.test", "HTTP://Shop.test"},
      {"  shop.test/login ", "https://shop.test/login"},
      {"mailto:ann@shop.test", ""},
      {"intranet:8080", ""},
      {"about:blank", ""},
      {"shop.test:8443/x", "https://shop.test:8443/x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PasswordWindow::SiteAddress(c.stored), c.opened) << c.stored;
}

TEST_F(PasswordWindowTest, ThePageReachesNoWebAddress) {
  server_.Route("/leak", testsupport::Response{.body = "x"});
  FillVault();
  ASSERT_NE(OpenManager(), nullptr);
  const std::string url = server_.URL("/leak");
  Page("window.__f='';fetch('" + url + "').then(()=>__f='fetched',()=>__f='refused');"
       "var i=new Image();i.onerror=()=>__i='refused';i.onload=()=>__i='loaded';i.src='" + url + "?img';"
       "window.__i='';1");
  EXPECT_TRUE(WaitUntil([&] { return Page("__f") != "" && Page("__i") != ""; }));
  EXPECT_EQ(Page("__f"), "refused");
  EXPECT_EQ(Page("__i"), "refused");
  Page("location.href='" + url + "?nav';1");
  Page("var fr=document.createElement('iframe');fr.src='" + url + "?frame';document.body.appendChild(fr);1");
  Settle(500);
  EXPECT_EQ(server_.RequestCount("/leak"), 0u);
  EXPECT_EQ(Page("typeof dorvSetData"), "function");  // still the manager page
}

TEST_F(PasswordWindowTest, PicturesInBothLooks) {
  FillVault();
  ASSERT_NE(OpenManager(), nullptr);
  Click(".row[data-id='" + beta_ + "']");
  Pump();
  for (const char* look : {"light", "dark"}) {
    platform::SetAppLook(std::string(look) == "dark" ? platform::AppLook::Dark : platform::AppLook::Light);
    const std::string want = std::string(look) == "dark" ? "true" : "false";
    ASSERT_TRUE(
        WaitUntil([&] { return Page("matchMedia('(prefers-color-scheme: dark)').matches") == want; }));
    // The colours have finished their change.
    const bool dark = std::string(look) == "dark";
    const std::string list = dark ? "rgb(37, 37, 37)" : "rgb(255, 255, 255)";
    const std::string text = dark ? "rgb(224, 224, 226)" : "rgb(29, 29, 31)";
    ASSERT_TRUE(WaitUntil([&] {
      return Page("getComputedStyle(document.getElementById('lst')).backgroundColor") == list &&
             Page("getComputedStyle(document.querySelector('.tile:not(.on) .l')).color") == text &&
             Page("getComputedStyle(document.querySelector('.head h2')).color") == text;
    }));
    KeepPicture(std::string("passwords_") + look);
    if (!dark) continue;
    // Every text of the dark picture reads on its ground.
    ASSERT_TRUE(WaitUntil([&] { return Page(testsupport::PageSettledScript()) == "true"; }));
    testsupport::ExpectPageTextsRead(Page(testsupport::PageContrastScript()), 5u);
  }
}

}  // namespace
