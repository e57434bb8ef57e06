// What sites keep, as the site data window gets it: the labels of the kinds,
// the list literal, and the removals over a stand-in store. No display.
#include "privacy/site_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/script_context.h"
#include "support/french_test.h"
#include "support/virtual_clock.h"

namespace {

using platform::WebDataRecord;
using platform::WebDataType;
using Records = std::vector<WebDataRecord>;

unsigned Flags(std::initializer_list<WebDataType> types) {
  unsigned flags = 0;
  for (WebDataType t : types) flags |= static_cast<unsigned>(t);
  return flags;
}

// Answers each request at once, as told, and keeps what it was asked.
class StandInStore : public SiteData::Store {
 public:
  bool reachable = true;
  std::optional<Records> records = Records{};
  std::vector<std::string> calls;
  std::vector<std::string> removed;

  bool Reachable() override { return reachable; }
  bool Fetch(platform::WebDataFetched done) override {
    calls.push_back("fetch");
    done(records);
    return true;
  }
  bool Remove(const Records& gone, unsigned kinds, std::function<void()> done) override {
    calls.push_back("remove" + Kinds(kinds));
    for (const WebDataRecord& r : gone) {
      removed.push_back(r.name);
      if (!forgets || !records) continue;
      for (WebDataRecord& listed : *records)
        if (listed.name == r.name) listed.types &= ~kinds;
      std::erase_if(*records, [](const WebDataRecord& listed) { return listed.types == 0; });
    }
    done();
    return true;
  }
  // While set, what goes is no longer listed.
  bool forgets = false;
  bool Clear(unsigned kinds, std::function<void()> done) override {
    calls.push_back("clear" + Kinds(kinds));
    if (holds)
      held.push_back(std::move(done));
    else
      done();
    return true;
  }
  // While set, clearing answers only when told, as a busy engine does.
  bool holds = false;
  std::vector<std::function<void()>> held;
  static std::string Kinds(unsigned kinds) {
    if (kinds == platform::kEveryWebDataKind) return "";
    return kinds == Flags({WebDataType::DiskCache}) ? " disk cache" : " " + std::to_string(kinds);
  }
};

class SiteDataTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    SiteData::testing::Reset();
    SiteData::testing::UseStore(&store_);
    SiteData::SetListener([this](const std::string& list, const std::string& error) {
      answers_.push_back(error.empty() ? list : "error: " + error);
    });
  }
  void TearDown() override {
    SiteData::testing::UseStore(nullptr);
    SiteData::testing::Reset();
    FrenchTest::TearDown();
  }
  void Listed(Records records) {
    store_.records = std::move(records);
    SiteData::Fetch();
    store_.calls.clear();
    answers_.clear();
  }

  StandInStore store_;
  std::vector<std::string> answers_;
  testsupport::VirtualClock clock_;
};

TEST_F(SiteDataTest, EachKindHasItsLabelAndKindsNotShownHaveNone) {
  struct Case {
    WebDataType type;
    const char* label;
  };
  for (const Case& c : {Case{WebDataType::Cookies, "Cookies"}, Case{WebDataType::LocalStorage, "Stockage local"},
                        Case{WebDataType::SessionStorage, "Stockage de session"},
                        Case{WebDataType::IndexedDB, "Bases de données"}, Case{WebDataType::MemoryCache, "Cache"},
                        Case{WebDataType::DiskCache, "Cache"}, Case{WebDataType::OfflineAppCache, "Cache"},
                        Case{WebDataType::DomCache, "Cache"}, Case{WebDataType::ServiceWorkers, "Service workers"},
                        Case{WebDataType::Hsts, ""}, Case{WebDataType::TrackingPrevention, ""},
                        Case{WebDataType::DeviceIdSalt, ""}})
    EXPECT_EQ(SiteData::KindName(c.type), c.label) << static_cast<unsigned>(c.type);
  // Every kind the records may carry is listed once.
  unsigned all = 0;
  for (WebDataType t : platform::kWebDataTypes) {
    EXPECT_EQ(all & static_cast<unsigned>(t), 0u);
    all |= static_cast<unsigned>(t);
  }
  EXPECT_EQ(all, Flags({WebDataType::Cookies, WebDataType::LocalStorage, WebDataType::SessionStorage,
                        WebDataType::IndexedDB, WebDataType::MemoryCache, WebDataType::DiskCache,
                        WebDataType::OfflineAppCache, WebDataType::DomCache, WebDataType::ServiceWorkers,
                        WebDataType::Hsts, WebDataType::TrackingPrevention, WebDataType::DeviceIdSalt}));
}

TEST_F(SiteDataTest, TheKindsTextNamesEachLabelOnceAndLeavesUnlabelledKindsOut) {
  EXPECT_EQ(SiteData::KindsText(Flags({WebDataType::MemoryCache, WebDataType::DiskCache, WebDataType::DomCache})),
            "Cache");
  EXPECT_EQ(SiteData::KindsText(Flags({WebDataType::DiskCache, WebDataType::LocalStorage, WebDataType::Cookies,
                                       WebDataType::Hsts})),
            "Cookies, Stockage local, Cache");
  EXPECT_EQ(SiteData::KindsText(Flags({WebDataType::Hsts, WebDataType::DeviceIdSalt})), "");
  EXPECT_EQ(SiteData::KindsText(0), "");
}

TEST_F(SiteDataTest, TheListLiteralCarriesAnyNameBackToThePageUnchanged) {
  EXPECT_EQ(SiteData::ListJS({}), "[]");
  EXPECT_EQ(SiteData::ListJS({{"site one", Flags({WebDataType::Cookies, WebDataType::DiskCache}), nullptr},
                              {"site two", Flags({WebDataType::Hsts}), nullptr}}),
            "[{i:0,n:'site one',k:'Cookies, Cache'},{i:1,n:'site two',k:''}]");

  const Records odd = {{"it's", 0, nullptr},       {"back\\slash", 0, nullptr}, {"<script>x</script>", 0, nullptr},
                       {"tab\there", 0, nullptr}, {"line\nbreak", 0, nullptr}, {"", 0, nullptr}};
  const std::string list = SiteData::ListJS(odd);
  EXPECT_EQ(list.find('<'), std::string::npos);
  EXPECT_EQ(list.find('\n'), std::string::npos);
  platform::ScriptContext js;
  ASSERT_TRUE(js.Run("var D=" + list + ";").ok);
  for (std::size_t i = 0; i < odd.size(); ++i) {
    const auto name = js.Run("D[" + std::to_string(i) + "].n");
    ASSERT_TRUE(name.ok) << name.text;
    EXPECT_EQ(name.text, odd[i].name);
    EXPECT_EQ(js.Run("D[" + std::to_string(i) + "].i").text, std::to_string(i));
  }
}

TEST_F(SiteDataTest, AListingReportsTheListOrWhyThereIsNone) {
  store_.records = Records{{"a.test", Flags({WebDataType::Cookies}), nullptr}};
  SiteData::Fetch();
  // A listing that failed says so, as an unreachable store does, and keeps the rows the page still names.
  store_.records.reset();
  SiteData::Fetch();
  store_.reachable = false;
  SiteData::Fetch();
  const std::string out_of_reach = "error: Les données des sites ne sont pas accessibles sur cet ordinateur.";
  EXPECT_EQ(answers_, (std::vector<std::string>{"[{i:0,n:'a.test',k:'Cookies'}]", out_of_reach, out_of_reach}));
  store_.reachable = true;
  store_.calls.clear();
  SiteData::RemoveSite(0, "a.test");
  EXPECT_EQ(store_.calls, (std::vector<std::string>{"remove", "fetch"}));
  // With nobody listening the answer goes nowhere.
  const std::size_t answered = answers_.size();
  SiteData::SetListener(nullptr);
  SiteData::Fetch();
  EXPECT_EQ(answers_.size(), answered);
}

TEST_F(SiteDataTest, ASiteGoesOnlyWhenTheRowStillNamesIt) {
  Listed({{"a.test", Flags({WebDataType::Cookies}), nullptr}, {"b.test", Flags({WebDataType::LocalStorage}), nullptr}});
  struct Case {
    int index;
    const char* name;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {-1, "a.test", {}},                  // no index
      {2, "b.test", {}},                   // past the list
      {0, "b.test", {"fetch"}},            // an older list's row: listed again, nothing removed
      {1, "B.TEST", {"fetch"}},            // names compare exactly
      {1, "b.test", {"remove", "fetch"}},  // the removal is followed by a listing
  };
  for (const Case& c : cases) {
    store_.calls.clear();
    store_.removed.clear();
    SiteData::RemoveSite(c.index, c.name);
    EXPECT_EQ(store_.calls, c.calls) << c.index << " " << c.name;
  }
  EXPECT_EQ(store_.removed, std::vector<std::string>{"b.test"});
}

TEST_F(SiteDataTest, RemovingEverythingClearsTheStoreAndListsAgainUnlessTheStoreIsOutOfReach) {
  Listed({{"a.test", Flags({WebDataType::Cookies}), nullptr}});
  store_.records = Records{};
  SiteData::RemoveAll();
  EXPECT_EQ(store_.calls, (std::vector<std::string>{"clear", "fetch"}));
  EXPECT_EQ(answers_, std::vector<std::string>{"[]"});
  // The emptied list is the one the indexes now name.
  store_.calls.clear();
  SiteData::RemoveSite(0, "a.test");
  EXPECT_TRUE(store_.calls.empty());

  store_.reachable = false;
  SiteData::RemoveAll();
  EXPECT_TRUE(store_.calls.empty());
}

// The engine writes a load's disk cache a moment after the load, past a
// removal that came first: what was removed loses its disk cache once more.
TEST_F(SiteDataTest, WhatWasRemovedLosesItsDiskCacheOnceMoreWhenTheLateWritesHaveLanded) {
  Listed({{"a.test", Flags({WebDataType::Cookies}), nullptr}, {"b.test", Flags({WebDataType::DiskCache}), nullptr}});
  SiteData::RemoveSite(0, "a.test");
  clock_.Advance(SiteData::kLateCacheMs / 2);
  SiteData::RemoveSite(1, "b.test");
  EXPECT_EQ(store_.calls, (std::vector<std::string>{"remove", "fetch", "remove", "fetch"}));
  // One late pass, counted from the last removal, for both sites, which the engine lists no more.
  store_.records = Records{};
  store_.calls.clear();
  store_.removed.clear();
  clock_.Advance(SiteData::kLateCacheMs - 1);
  EXPECT_TRUE(store_.calls.empty());
  EXPECT_TRUE(SiteData::testing::LatePending());
  answers_.clear();
  clock_.Advance(1);
  EXPECT_EQ(store_.calls, (std::vector<std::string>{"remove disk cache", "fetch"}));
  EXPECT_EQ(store_.removed, (std::vector<std::string>{"a.test", "b.test"}));
  EXPECT_EQ(answers_.size(), 1u);
  EXPECT_TRUE(SiteData::testing::LatePending());  // and more, for writes later still

  // Everything removed: the late pass empties the whole disk cache, whatever site was removed before.
  Listed({{"a.test", Flags({WebDataType::Cookies}), nullptr}});
  SiteData::RemoveSite(0, "a.test");
  store_.records = Records{};
  SiteData::RemoveAll();
  store_.calls.clear();
  clock_.Advance(SiteData::kLateCacheMs);
  EXPECT_EQ(store_.calls, (std::vector<std::string>{"clear disk cache", "fetch"}));
  store_.calls.clear();
  clock_.Advance(SiteData::kLateCacheMs);
  EXPECT_TRUE(store_.calls.empty());
}

// The debt of the late pass as the next start finds it in the data folder.
platform::files::fs::path OwedFile() { return Settings::DataFolder() / "cache-a-retirer.txt"; }

// On a slow machine the engine writes the data of a load that ended just
// before the removal long after it, even after a listing that lacked the site:
// the passes go on, each twice as late, and the next one removes it again.
// What comes back before any listing lacked the site goes whole; after one, a
// new visit's cookies are kept. A write after the last pass stays.
TEST_F(SiteDataTest, ASiteRemovedRightAfterALoadStaysRemovedWhenTheEnginesWritesComeLate) {
  const unsigned cache = Flags({WebDataType::DiskCache});
  const std::string b = "{i:0,n:'b.test',k:'Cookies'}";
  int last_pass_ms = 0;
  for (int i = 0; i < SiteData::kLatePasses; ++i) last_pass_ms += SiteData::kLateCacheMs << i;
  const struct {
    const char* name;
    unsigned kinds;
    std::vector<int> lands_at_ms;  // after the removal
    std::string listed_at_last;
  } cases[] = {
      {"no late write", cache, {}, "[" + b + "]"},
      {"cache and storage before the first pass", cache | Flags({WebDataType::LocalStorage}), {1000}, "[" + b + "]"},
      {"cache after a listing that lacked the site", cache, {4000}, "[" + b + "]"},
      {"cache again and again", cache, {1000, 5000, 30000, 200000, last_pass_ms - 1}, "[" + b + "]"},
      {"a new visit after a listing that lacked the site", cache | Flags({WebDataType::Cookies}), {4000},
       "[" + b + ",{i:1,n:'a.test',k:'Cookies'}]"},
      {"cache after the last pass", cache, {last_pass_ms + 1000}, "[" + b + ",{i:1,n:'a.test',k:'Cache'}]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Listed({{"a.test", Flags({WebDataType::Cookies, WebDataType::DiskCache}), nullptr},
            {"b.test", Flags({WebDataType::Cookies}), nullptr}});
    store_.forgets = true;
    SiteData::RemoveSite(0, "a.test");
    for (int at : c.lands_at_ms)
      platform::CallLater(at, [this, &c] { store_.records->push_back({"a.test", c.kinds, nullptr}); });
    store_.calls.clear();
    int owed_at = -1;  // the last second the debt was on disk
    for (int ms = 0; ms < last_pass_ms + 2000; ms += 1000) {
      if (platform::files::Exists(OwedFile())) owed_at = ms;
      clock_.Advance(1000);
    }
    EXPECT_EQ(owed_at, last_pass_ms - 1000);
    EXPECT_EQ(std::count(store_.calls.begin(), store_.calls.end(), "remove disk cache"), SiteData::kLatePasses);
    EXPECT_FALSE(SiteData::testing::LatePending());
    answers_.clear();
    SiteData::Fetch();
    EXPECT_EQ(answers_, std::vector<std::string>{c.listed_at_last});
  }
}

// The program ends (a quit, or a kill: the debt is on disk from the removal
// on) before the late pass; the next start does that pass before any page.
TEST_F(SiteDataTest, WhatTheLatePassStillOwedWhenTheProgramEndedIsDoneAtTheNextStart) {
  const Records three = {{"a.test", Flags({WebDataType::Cookies}), nullptr},
                         {"b.test", Flags({WebDataType::DiskCache}), nullptr},
                         {"c.test", Flags({WebDataType::DiskCache}), nullptr}};
  struct Case {
    const char* name;
    std::function<void()> removal;
    std::vector<std::string> at_start;
    std::vector<std::string> removed;
  };
  const std::vector<Case> cases = {
      {"two sites",
       [] {
         SiteData::RemoveSite(0, "a.test");
         SiteData::RemoveSite(1, "b.test");
       },
       {"fetch", "remove disk cache"},
       {"a.test", "b.test"}},
      {"every site", [] { SiteData::RemoveAll(); }, {"clear disk cache"}, {}},
      {"a site, then every site",
       [] {
         SiteData::RemoveSite(2, "c.test");
         SiteData::RemoveAll();
       },
       {"clear disk cache"},
       {}},
      // Done in time: nothing is left to the next start.
      {"the late pass done",
       [this, &three] {
         SiteData::RemoveSite(1, "b.test");
         store_.records = Records{three[0], three[2]};  // the engine lists it no more
         for (int ms = SiteData::kLateCacheMs; SiteData::testing::LatePending(); ms *= 2) clock_.Advance(ms);
       },
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Listed(three);
    c.removal();
    // On disk from the removal on, so that a kill leaves it too; the sites are the user's alone.
    ASSERT_EQ(platform::files::Exists(OwedFile()), !c.at_start.empty());
    if (!c.at_start.empty())
      EXPECT_EQ(std::filesystem::status(OwedFile()).permissions() &
                    (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                std::filesystem::perms::none);
    SiteData::testing::Reset();

    store_.records = three;
    store_.calls.clear();
    store_.removed.clear();
    int started = 0;
    SiteData::SettleOwed([&] { ++started; });
    EXPECT_EQ(store_.calls, c.at_start);
    EXPECT_EQ(store_.removed, c.removed);
    EXPECT_EQ(started, 1);
    // Once, then never again.
    EXPECT_FALSE(platform::files::Exists(OwedFile()));
    store_.calls.clear();
    SiteData::SettleOwed([&] { ++started; });
    EXPECT_TRUE(store_.calls.empty());
    EXPECT_EQ(started, 2);
  }
}

// A removal made while the late pass is on its way owes its own pass, and
// the debt on disk keeps both until one has been done after the last removal.
TEST_F(SiteDataTest, TheDebtOnDiskCoversARemovalMadeWhileTheLatePassIsOnItsWay) {
  Listed({{"a.test", Flags({WebDataType::DiskCache}), nullptr}, {"b.test", Flags({WebDataType::DiskCache}), nullptr}});
  store_.holds = true;
  SiteData::RemoveAll();
  clock_.Advance(SiteData::kLateCacheMs);
  ASSERT_EQ(store_.held.size(), 2u);  // the removal and the late pass
  store_.holds = false;
  store_.records = Records{{"b.test", Flags({WebDataType::DiskCache}), nullptr}};
  SiteData::Fetch();
  SiteData::RemoveSite(0, "b.test");
  for (std::function<void()>& answer : std::exchange(store_.held, {})) answer();
  EXPECT_TRUE(SiteData::testing::LatePending());
  EXPECT_TRUE(platform::files::Exists(OwedFile()));
  SiteData::testing::Reset();

  store_.calls.clear();
  SiteData::SettleOwed([] {});
  EXPECT_EQ(store_.calls, std::vector<std::string>{"clear disk cache"});
}

// What the file says is outside input: anything but a whole list of names
// empties the whole disk cache once, and a name only picks among the sites
// the engine lists.
TEST_F(SiteDataTest, ADebtFileThatIsNotWholeEmptiesTheWholeDiskCacheOnce) {
  store_.records = Records{{"a.test", Flags({WebDataType::DiskCache}), nullptr}};
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"empty", "", {"clear disk cache"}},
      {"cut short", "site\ta.test\n", {"clear disk cache"}},
      {"cut in its last line", "site\ta.test\nfi", {"clear disk cache"}},
      {"not text", std::string("site\t\0\x01\xff\nfin\t\n", 12), {"clear disk cache"}},
      {"an unknown line", "site\ta.test\n../../chemin\t/home\nfin\t\n", {"clear disk cache"}},
      {"an empty name", "site\t\nfin\t\n", {"clear disk cache"}},
      {"too long", "site\t" + std::string(2 << 20, 'x') + "\nfin\t\n", {"clear disk cache"}},
      {"a path for a name", "site\t/home\nfin\t\n", {"fetch"}},
      {"a site listed", "site\ta.test\nfin\t\n", {"fetch", "remove disk cache"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::files::WriteFileAtomic(OwedFile(), c.text));
    store_.calls.clear();
    store_.removed.clear();
    bool started = false;
    SiteData::SettleOwed([&] { started = true; });
    EXPECT_EQ(store_.calls, c.calls);
    EXPECT_EQ(store_.removed, c.calls.size() == 2 ? std::vector<std::string>{"a.test"} : std::vector<std::string>{});
    EXPECT_TRUE(started);
    EXPECT_FALSE(platform::files::Exists(OwedFile()));
  }
}

// An engine that does not answer holds the start no longer than the bound;
// the debt stays for the start after when the answer never came.
TEST_F(SiteDataTest, AnEngineThatDoesNotAnswerHoldsTheStartNoLongerThanTheBound) {
  ASSERT_TRUE(platform::files::WriteFileAtomic(OwedFile(), "tout\t\nfin\t\n"));
  store_.holds = true;
  bool started = false;
  SiteData::SettleOwed([&] { started = true; });
  EXPECT_EQ(store_.calls, std::vector<std::string>{"clear disk cache"});
  clock_.Advance(SiteData::kSettleBoundMs - 1);
  EXPECT_FALSE(started);
  clock_.Advance(1);
  EXPECT_TRUE(started);
  EXPECT_TRUE(platform::files::Exists(OwedFile()));
  // The answer that comes after all settles it, and starts nothing twice.
  started = false;
  store_.held.front()();
  EXPECT_FALSE(started);
  EXPECT_FALSE(platform::files::Exists(OwedFile()));
}

}  // namespace
