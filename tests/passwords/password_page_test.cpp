// The password manager's page data and file: never a password, a note or a
// one-time-code secret; reuse counted exactly; the file private and filled.
#include "passwords/password_page.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "core/settings_privacy.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "support/waits.h"
#include "tab/favicons.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;

class PasswordPageTest : public testsupport::VaultFixture {
 protected:
  void TearDown() override {
    Settings::Privacy().VaultLockMinutes = 5;
    VaultFixture::TearDown();
  }
  static std::string Record(int i) {
    const std::string all = PasswordPage::DataJS();
    const std::string start = "{id:'" + Vault::IDAt(i) + "'";
    const std::size_t at = all.find(start);
    return at == std::string::npos ? "" : all.substr(at, all.find('}', at) + 1 - at);
  }
};

TEST_F(PasswordPageTest, RecordsCarryElevenKeysEscapedAndNoSecret) {
  EXPECT_EQ(PasswordPage::DataJS(), "[]");
  Open();
  const int a = Vault::Add("L'épicerie </script>\r\n", "https://www.Shop.test:443/in", "ann\\n",
                           "Secret-pass-1", "my note", "JBSWY3DP");
  const int b = Vault::Add("", "", "", "", "", "");
  Vault::SetLeak(a, 3);
  EXPECT_EQ(PasswordPage::DataJS(),
            "[{id:'" + Vault::IDAt(a) +
                "',t:'L\\'épicerie \\x3c/script>\\n',u:'https://www.Shop.test:443/in',h:'shop.test',"
                "n:'ann\\\\n',o:1,w:3,r:0,k:3,y:1700000000000,d:0},{id:'" +
                Vault::IDAt(b) + "',t:'',u:'',h:'',n:'',o:0,w:0,r:0,k:-1,y:1700000000000,d:0}]");
  const std::string all = PasswordPage::DataJS();
  for (const char* secret : {"Secret-pass-1", "my note", "JBSWY3DP"})
    EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST_F(PasswordPageTest, ReuseCountsOtherLiveEntriesWithExactlyTheSamePassword) {
  Open();
  const int a = Vault::Add("A", "", "", "Secret-1", "", "");
  const int b = Vault::Add("B", "", "", "secret-1", "", "");  // differs only in case: not the same
  const int c = Vault::Add("C", "", "", "Secret-1", "", "");
  const int d = Vault::Add("D", "", "", "Secret-1", "", "");
  const int e = Vault::Add("E", "", "", "", "", "");
  const int f = Vault::Add("F", "", "", "", "", "");
  clock_.SetWall(1700000001.9999);  // stamps are cut to whole milliseconds
  ASSERT_TRUE(Vault::Trash(d));
  EXPECT_EQ(PasswordPage::ReuseCounts(), (std::vector<int>{1, 0, 1, 2, 0, 0}));
  EXPECT_EQ((std::vector<int>{a, b, c, d, e, f}), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_NE(Record(d).find(",r:2,k:-1,"), std::string::npos) << Record(d);
  EXPECT_NE(Record(d).find(",d:1700000001999}"), std::string::npos) << Record(d);
  EXPECT_NE(Record(a).find(",r:1,"), std::string::npos) << Record(a);

  // A long vault, its digests worked out by several threads, counts the same.
  Vault::ImportRows rows;
  for (int i = 0; i < 9000; ++i) {
    rows.titles.Add("Login " + std::to_string(i));
    rows.urls.Add("https://site" + std::to_string(i) + ".test/");
    rows.users.Add("user");
    const std::string group = i % 3 == 0 ? "Pw" + std::to_string(i % 500) : "pw" + std::to_string(i % 1300);
    rows.passwords.Add(i % 7 == 0 ? std::string() : group);
    rows.notes.Add("");
    rows.secrets.Add("");
  }
  ASSERT_EQ(Vault::ImportRecords(rows).at(0), 9000);
  std::vector<std::string> trashed;
  for (int i = 0; i < Vault::Count(); i += 11) trashed.push_back(Vault::IDAt(i));
  ASSERT_GT(Vault::TrashIDs(trashed), 0);
  std::map<std::string, int> live;
  for (int i = 0; i < Vault::Count(); ++i)
    if (Vault::DeletedAt(i) == 0) ++live[Vault::PassAt(i).str()];
  std::vector<int> expected;
  for (int i = 0; i < Vault::Count(); ++i) {
    const std::string pass = Vault::PassAt(i).str();
    expected.push_back(pass.empty() ? 0 : live[pass] - (Vault::DeletedAt(i) == 0 ? 1 : 0));
  }
  EXPECT_EQ(PasswordPage::ReuseCounts(), expected);
}

TEST_F(PasswordPageTest, AnEntryKeepsItsStrengthUntilItsPasswordChanges) {
  Open();
  const int a = Vault::Add("A", "", "", "abcdefga", "", "");
  const int b = Vault::Add("B", "", "", "Tr0ub4dor&3xyzQ!", "", "");
  Vault::Add("C", "", "", "", "", "");
  const int before = PasswordPage::testing::ScoresWorkedOut();
  PasswordPage::DataJS();
  EXPECT_EQ(PasswordPage::testing::ScoresWorkedOut() - before, 3);
  PasswordPage::DataJS();  // nothing changed: nothing scored again
  EXPECT_EQ(PasswordPage::testing::ScoresWorkedOut() - before, 3);

  // A new title keeps the score; a new password, even one differing only in case, is scored again.
  ASSERT_TRUE(Vault::Update(a, "A2", "", "", "abcdefga", "", ""));
  EXPECT_NE(Record(a).find(",w:1,"), std::string::npos) << Record(a);
  EXPECT_EQ(PasswordPage::testing::ScoresWorkedOut() - before, 3);
  ASSERT_TRUE(Vault::Update(b, "B", "", "", "tR0ub4dor&3xyzQ!", "", ""));
  ASSERT_TRUE(Vault::Update(a, "A2", "", "", "aaaa", "", ""));
  EXPECT_NE(Record(a).find(",w:0,"), std::string::npos) << Record(a);
  EXPECT_NE(Record(b).find(",w:4,"), std::string::npos) << Record(b);
  EXPECT_EQ(PasswordPage::testing::ScoresWorkedOut() - before, 5);
}

TEST_F(PasswordPageTest, TheFirstEntryOfAHostDecidesItsIcon) {
  platform::Picture red(32, 32);
  red.Paint([](platform::Graphics& g) { g.Clear(platform::Color::Hex(0xFF0000)); });
  Favicons::Store("a.test", red);
  Favicons::Store("www.b.test", red);
  Open();
  Vault::Add("A", "https://a.test/x", "", "", "", "");
  Vault::Add("A again", "https://a.test/y", "", "", "", "");
  Vault::Add("B", "https://b.test/", "", "", "", "");        // no icon of its own
  Vault::Add("B www", "https://www.b.test/", "", "", "", "");  // the same host: not tried
  Vault::Add("none", "", "", "", "", "");
  const std::string icon = Favicons::DataURIFor("https://a.test/x");
  ASSERT_EQ(icon.rfind("data:image/png;base64,", 0), 0u);
  EXPECT_EQ(PasswordPage::IconsJS(), "{'a.test':'" + icon + "'}");
  // A later list and its icons work out no host again, only that of an address new to them.
  EXPECT_NE(PasswordPage::DataJS().find("h:'b.test'"), std::string::npos);
  const int worked_out = PasswordPage::testing::HostsWorkedOut();
  Vault::Add("C", "https://C.test:443/", "", "", "", "");
  EXPECT_EQ(PasswordPage::IconsJS(), "{'a.test':'" + icon + "'}");
  EXPECT_NE(PasswordPage::DataJS().find("u:'https://C.test:443/',h:'c.test'"), std::string::npos);
  EXPECT_EQ(PasswordPage::testing::HostsWorkedOut() - worked_out, 1);
  // Nothing changed: the last icons again, without a look-up; a new icon is looked up.
  const int made = PasswordPage::testing::IconListsMade();
  EXPECT_EQ(PasswordPage::IconsJS(), "{'a.test':'" + icon + "'}");
  EXPECT_EQ(PasswordPage::testing::IconListsMade(), made);
  Favicons::Store("b.test", red);
  EXPECT_EQ(PasswordPage::IconsJS(), "{'a.test':'" + icon + "','b.test':'" + Favicons::DataURIFor("https://b.test/") + "'}");
  EXPECT_EQ(PasswordPage::testing::IconListsMade(), made + 1);
}

TEST_F(PasswordPageTest, ThePageFileFillsItsFourPlaceholdersAndStaysPrivate) {
  const fs::path file = platform::files::TempFolder() / PasswordPage::kFileName;
  Settings::Privacy().VaultLockMinutes = 0;
  const std::string url = PasswordPage::WriteWindowPage();
  EXPECT_NE(url.find(PasswordPage::kFileName), std::string::npos);
  std::string page = testsupport::ReadText(file);
  for (const char* filled : {"var ICONS={};", "var D=[];", "var LOCKED=true;", "var MIN=5;"})
    EXPECT_NE(page.find(filled), std::string::npos) << filled;
  EXPECT_NE(page.find("<title>Mots de passe</title>"), std::string::npos);

  Open();
  Settings::Privacy().VaultLockMinutes = 90;
  Vault::Add("Shop /*DATA*/ /*MIN*/", "https://shop.test", "ann", "s3cret-pass", "my note", "");
  PasswordPage::WriteWindowPage();
  page = testsupport::ReadText(file);
  EXPECT_NE(page.find("var LOCKED=false;"), std::string::npos);
  EXPECT_NE(page.find("var MIN=90;"), std::string::npos);
  EXPECT_NE(page.find("var D=JSON.parse('[{\"id\":\""), std::string::npos);
  EXPECT_NE(page.find("\"t\":\"Shop /*DATA*/ /*MIN*/\""), std::string::npos);  // the data is filled in last
  EXPECT_EQ(page.find("s3cret-pass"), std::string::npos);
  EXPECT_EQ(page.find("my note"), std::string::npos);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  PasswordPage::DeleteTempPage();
  EXPECT_FALSE(fs::exists(file));
  PasswordPage::DeleteTempPage();  // nothing to delete: no error
}

// A large vault names many sites, few with an icon: the folder is looked at
// once, and only the icons it holds are read, each once.
TEST_F(PasswordPageTest, TheIconsAreFoundWithoutTryingAFilePerSite) {
  platform::Picture blue(32, 32);
  blue.Paint([](platform::Graphics& g) { g.Clear(platform::Color::Hex(0x0000FF)); });
  Favicons::Store("one.test", blue);
  Favicons::Store("two.test", blue);
  Favicons::testing::Forget();  // as in a new run: the files only
  Open();
  for (const char* url : {"https://one.test/", "https://two.test/in", "https://three.test/", "https://four.test/",
                          "http://five.test/", "https://six.test:8443/", "https://one.test/again"})
    Vault::Add(url, url, "", "", "", "");
  const int before = Favicons::testing::FilesRead();
  const std::string icons = PasswordPage::IconsJS();
  EXPECT_EQ(Favicons::testing::FilesRead() - before, 2);
  EXPECT_EQ(icons, "{'one.test':'" + Favicons::DataURIFor("https://one.test/") + "','two.test':'" +
                       Favicons::DataURIFor("https://two.test/") + "'}");
}

// A long list stays out of the page file for the window to hand over; a
// short one, and a page written for no window, carry it as before.
TEST_F(PasswordPageTest, ALongListIsLeftOutOfThePageFileForTheWindowToHandOver) {
  const fs::path file = platform::files::TempFolder() / PasswordPage::kFileName;
  Open();
  Vault::Add("Shop", "https://shop.test", "ann-of-the-shop", "s3cret-pass", "", "");
  bool left_out = true;
  PasswordPage::WriteWindowPage(&left_out);
  EXPECT_FALSE(left_out);
  EXPECT_NE(testsupport::ReadText(file).find("var D=JSON.parse('[{\"id\":\""), std::string::npos);

  Vault::ImportRows rows;
  for (int i = 0; i < 3000; ++i) {
    rows.titles.Add("Login " + std::to_string(i));
    rows.urls.Add("https://site" + std::to_string(i) + ".test/");
    rows.users.Add("user" + std::to_string(i));
    rows.passwords.Add("pw");
    rows.notes.Add("");
    rows.secrets.Add("");
  }
  ASSERT_EQ(Vault::ImportRecords(rows).at(0), 3000);
  ASSERT_GT(Vault::Count(), PasswordPage::kListInFileEntries);
  PasswordPage::WriteWindowPage(&left_out);
  EXPECT_TRUE(left_out);
  std::string page = testsupport::ReadText(file);
  for (const char* filled : {"var ICONS={};", "var D=null;", "var LOCKED=false;"})
    EXPECT_NE(page.find(filled), std::string::npos) << filled;
  EXPECT_EQ(page.find("ann-of-the-shop"), std::string::npos);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  PasswordPage::WriteWindowPage();
  EXPECT_NE(testsupport::ReadText(file).find("user2999"), std::string::npos);
}

}  // namespace

namespace {

// The whole list for an open manager after an import is made beside the vault
// on a worker thread: the same list as the loop would make, and what it
// worked out serves the next lists.
TEST_F(PasswordPageTest, AListMadeOffTheLoopIsTheLoopsOwnAndItsWorkIsKept) {
  Open();
  Vault::ImportRows rows;
  for (int i = 0; i < 3000; ++i) {
    rows.titles.Add("Login " + std::to_string(i));
    rows.urls.Add("https://site" + std::to_string(i % 700) + ".test/");
    rows.users.Add("user" + std::to_string(i));
    rows.passwords.Add(i % 5 == 0 ? std::string() : "pw" + std::to_string(i % 900));
    rows.notes.Add("");
    rows.secrets.Add("");
  }
  std::shared_ptr<PasswordPage::MadeList> made;
  std::optional<std::vector<long long>> counts;
  std::thread::id made_on;
  Vault::ImportRecordsOffLoop([&rows] { return std::move(rows); },
                              [&](std::vector<long long> c) { counts = std::move(c); },
                              [&](const std::vector<Vault::Entry>& entries) {
                                made_on = std::this_thread::get_id();
                                made = PasswordPage::MakeList(entries);
                              });
  ASSERT_TRUE(platform::RunLoopUntil([&] { return counts.has_value(); }, testsupport::kWaitMs));
  ASSERT_EQ(counts, (std::vector<long long>{3000, 0, 0, 1}));
  ASSERT_TRUE(made);
  EXPECT_NE(made_on, std::this_thread::get_id());
  const int scored = PasswordPage::testing::ScoresWorkedOut(), hosted = PasswordPage::testing::HostsWorkedOut();
  PasswordPage::KeepWork(*made);
  PasswordPage::SentList sent;
  ASSERT_EQ(made->parts.size(), 1u);
  EXPECT_EQ(PasswordPage::DataScript(&sent), made->parts[0]);
  EXPECT_EQ(sent.ids, made->sent.ids);
  EXPECT_EQ(sent.marks, made->sent.marks);
  EXPECT_EQ(sent.reused, made->sent.reused);
  EXPECT_TRUE(made->sent.valid);
  // The loop scored no password and worked out no host again: the worker had.
  EXPECT_EQ(PasswordPage::testing::ScoresWorkedOut(), scored + 3000);
  EXPECT_EQ(PasswordPage::testing::HostsWorkedOut(), hosted + 700);
}

}  // namespace

namespace {

// A long list goes to the page in parts, a few milliseconds of the engine's
// each: of kRecordsPerPart records, in vault order, together the whole list.
TEST_F(PasswordPageTest, ALongListIsMadeInPartsThatTogetherAreTheWholeList) {
  Open();
  const std::size_t count = 2 * PasswordPage::kRecordsPerPart + 5;
  Vault::ImportRows rows;
  for (std::size_t i = 0; i < count; ++i) {
    rows.titles.Add("Login " + std::to_string(i));
    rows.urls.Add("https://site" + std::to_string(i % 700) + ".test/");
    rows.users.Add("user" + std::to_string(i));
    rows.passwords.Add("pw" + std::to_string(i % 900));
    rows.notes.Add("");
    rows.secrets.Add("");
  }
  std::shared_ptr<PasswordPage::MadeList> made;
  std::optional<std::vector<long long>> counts;
  Vault::ImportRecordsOffLoop([&rows] { return std::move(rows); },
                              [&](std::vector<long long> c) { counts = std::move(c); },
                              [&](const std::vector<Vault::Entry>& entries) { made = PasswordPage::MakeList(entries); });
  ASSERT_TRUE(platform::RunLoopUntil([&] { return counts.has_value(); }, testsupport::kWaitMs));
  ASSERT_TRUE(made);
  ASSERT_EQ(made->parts.size(), 3u);
  // The text of the records inside a part's brackets.
  const auto records = [](const std::string& script) {
    const std::string open = "JSON.parse('[", close = "]')";
    EXPECT_EQ(script.substr(0, open.size()), open);
    EXPECT_EQ(script.substr(script.size() - close.size()), close);
    return script.substr(open.size(), script.size() - open.size() - close.size());
  };
  std::string joined;
  for (const std::string& part : made->parts) joined += (joined.empty() ? "" : ",") + records(part);
  PasswordPage::KeepWork(*made);
  EXPECT_EQ(joined, records(PasswordPage::DataScript()));
  const std::string last = records(made->parts[2]);
  const auto user = [](std::size_t i) { return "\"user" + std::to_string(i) + "\""; };
  EXPECT_NE(records(made->parts[0]).find(user(0)), std::string::npos);
  EXPECT_NE(last.find(user(count - 1)), std::string::npos);
  EXPECT_EQ(last.find(user(count - 6)), std::string::npos);  // the last of the second part
}

}  // namespace
