// The bookmarks page's file names: one of its own for each tab.
#include "favorites/bookmark_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/own_page.h"
#include "platform/files.h"
#include "support/temp_home.h"

namespace {

TEST(BookmarkFileTest, EachTabKeepsAPageFileOfItsOwn) {
  testsupport::TempHome home;
  const std::string first = BookmarkFile::FileNameFor("");
  EXPECT_EQ(first.rfind("rezuvid_signets-", 0), 0u);
  testsupport::WriteText(platform::files::TempFolder() / first, "<!doctype html>");  // the first tab's page
  const std::string url = OwnPage::FileURL(first);
  EXPECT_TRUE(BookmarkFile::IsPageURL(url));
  EXPECT_EQ(BookmarkFile::FileNameFor(url + "#x"), first);
  // A new tab never takes a file that exists, nor the plain name of one shared file.
  const std::string second = BookmarkFile::FileNameFor(OwnPage::FileURL("rezuvid_signets.html"));
  EXPECT_NE(second, first);
  EXPECT_FALSE(std::filesystem::exists(platform::files::TempFolder() / second));
  for (const std::string& other :
       {OwnPage::FileURL("rezuvid_signets-x.html"), OwnPage::FileURL("rezuvid_signets-1.html.txt"),
        OwnPage::FileURL("rezuvid_newtab.html"), std::string("https://h.test/rezuvid_signets-1.html")})
    EXPECT_FALSE(BookmarkFile::IsPageURL(other)) << other;
  EXPECT_TRUE(BookmarkFile::IsPageURL(OwnPage::FileURL("rezuvid_signets.html") + "?q"));
}

TEST(BookmarkFileTest, ThePageFilesOfThisRunGoAtQuitAndOneWithItsTab) {
  testsupport::TempHome home;
  const auto path = [](const std::string& name) { return platform::files::TempFolder() / name; };
  const std::string a = BookmarkFile::FileNameFor(""), b = BookmarkFile::FileNameFor("");
  for (const std::string& name : {a, b, std::string("rezuvid_signets-999999.html"), std::string("rezuvid_notes.html")})
    testsupport::WriteText(path(name), "<!doctype html>");
  EXPECT_EQ(BookmarkFile::NameOf(OwnPage::FileURL(a) + "?view"), a);
  EXPECT_EQ(BookmarkFile::NameOf(OwnPage::FileURL("rezuvid_notes.html")), "");
  BookmarkFile::Remove(a);
  BookmarkFile::Remove("rezuvid_notes.html");  // no bookmarks page: left alone
  EXPECT_FALSE(std::filesystem::exists(path(a)));
  EXPECT_TRUE(std::filesystem::exists(path(b)));
  EXPECT_TRUE(std::filesystem::exists(path("rezuvid_notes.html")));
  BookmarkFile::RemoveAll();
  EXPECT_FALSE(std::filesystem::exists(path(b)));
  // Only what this run named: another program's file stays.
  EXPECT_TRUE(std::filesystem::exists(path("rezuvid_signets-999999.html")));
}

}  // namespace
