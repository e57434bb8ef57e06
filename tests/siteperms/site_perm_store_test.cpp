#include "siteperms/site_perm_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings.h"
#include "support/temp_home.h"

namespace {

// The rules are read once per run, and every test runs in a process of its own.
class SitePermStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return Settings::DataFolder() / "permissions-sites.txt"; }
  void Write(const std::string& text) const { testsupport::WriteText(File(), text); }
  std::string Read() const { return testsupport::ReadText(File()); }

  testsupport::TempHome home_;
};

TEST_F(SitePermStoreTest, LoadKeepsWellFormedLinesAndSaveWritesThemWhole) {
  Write("short.test\tnna\n"
        "five.test\tnnadd\n"
        "badletter.test\tnxad\n"
        "notab.test nnnn\n"
        "\tnnnn\n"
        "extra.test\tanna\tanything\n"
        "Upper.Test\tNAAD\n");
  struct Case {
    const char* host;
    const char* kind;
    const char* perm;
  };
  const Case cases[] = {
      {"short.test", "c", "n"},  {"short.test", "l", "a"},  {"short.test", "x", "a"},  // "d" added, reads ask
      {"five.test", "c", "a"},   {"badletter.test", "c", "a"}, {"notab.test", "c", "a"},
      {"extra.test", "m", "n"},  {"upper.test", "c", "n"},   {"short.test", "q", "a"},
      {"", "c", "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(SitePerms::Perm(c.host, c.kind), c.perm) << c.host << " " << c.kind;
  EXPECT_EQ(SitePerms::Count(), 3);

  SitePerms::SetPerm("short.test", "m", "a");
  EXPECT_EQ(Read(), "short.test\tnaad\nextra.test\tanna\nUpper.Test\tnaad\n");
}

TEST_F(SitePermStoreTest, SetPermStoresOnlyMeaningfulLettersAndDropsEmptyRows) {
  SitePerms::SetPerm("*", "c", "n");
  SitePerms::SetPerm("", "c", "n");
  SitePerms::SetPerm("site.test", "z", "n");
  EXPECT_FALSE(std::filesystem::exists(File())) << "refused changes write nothing";

  SitePerms::SetPerm("site.test", "c", "g");  // only notifications can be granted
  EXPECT_EQ(Read(), "site.test\taddd\n");
  SitePerms::SetPerm("site.test", "x", "g");
  EXPECT_EQ(Read(), "site.test\taddg\n");
  EXPECT_EQ(SitePerms::Perm("site.test", "x"), "g");

  SitePerms::SetPerm("other.test", "l", "n");
  SitePerms::SetPerm("site.test", "c", "whatever");  // no rule of its own
  SitePerms::SetPerm("site.test", "x", "d");
  EXPECT_EQ(Read(), "other.test\tddnd\n");
}

TEST_F(SitePermStoreTest, DefaultsApplyToHostsWithoutARuleOfTheirOwn) {
  SitePerms::SetDefault("c", "n");
  EXPECT_EQ(Read(), "*\tnaaa\n");
  SitePerms::SetPerm("own.test", "m", "n");  // camera left to the default
  SitePerms::SetPerm("open.test", "c", "a");
  EXPECT_EQ(SitePerms::Perm("own.test", "c"), "n");
  EXPECT_EQ(SitePerms::Perm("nobody.test", "c"), "n");
  EXPECT_EQ(SitePerms::Perm("open.test", "c"), "a");
  EXPECT_EQ(SitePerms::Count(), 2);

  SitePerms::SetDefault("x", "g");  // a default only asks or blocks
  EXPECT_EQ(SitePerms::DefaultFor("x"), "a");
  SitePerms::SetDefault("c", "a");
  EXPECT_EQ(Read(), "own.test\tdndd\nopen.test\taddd\n");

  SitePerms::ResetAll();
  EXPECT_EQ(SitePerms::Count(), 0);
  EXPECT_EQ(Read(), "");
  EXPECT_EQ(SitePerms::Perm("own.test", "m"), "a");
}

TEST_F(SitePermStoreTest, StateListsEachKindsRulesAndTheDefaults) {
  Write("host1\tndng\nneutral.test\tdddd\nq'uote.test\tdnda\n");
  EXPECT_EQ(SitePerms::StateJS(),
            "{sites:{c:[{h:'host1',v:'n'}],m:[{h:'q\\'uote.test',v:'n'}],l:[{h:'host1',v:'n'}],"
            "x:[{h:'host1',v:'g'},{h:'q\\'uote.test',v:'a'}]},def:{c:'a',m:'a',l:'a',x:'a'}}");
  EXPECT_EQ(SitePerms::Count(), 3);  // the neutral row counts, though it lists nowhere
}

}  // namespace
