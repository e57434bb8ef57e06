// What a window keeps of its own pages, without a window.
#include "window/window_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WindowPagesTest, ARenameIsTakenOnlyByThePageThatAskedAndOnlyOnce) {
  WindowPages pages;
  EXPECT_EQ(pages.TakeRename(""), -1);
  pages.AskRename("rezuvid_favoris_2.html", 4);
  EXPECT_EQ(pages.TakeRename("rezuvid_favoris.html"), -1);  // another tab's page
  EXPECT_EQ(pages.TakeRename("rezuvid_favoris_2.html"), 4);
  EXPECT_EQ(pages.TakeRename("rezuvid_favoris_2.html"), -1);
  // A tab with no bookmarks page asks for nothing, and clears an earlier request.
  pages.AskRename("rezuvid_favoris.html", 1);
  pages.AskRename("", 3);
  EXPECT_EQ(pages.TakeRename("rezuvid_favoris.html"), -1);
  EXPECT_EQ(pages.TakeRename(""), -1);
}

TEST(WindowPagesTest, PageFilesGoWithTheirTab) {
  WindowPages pages;
  int a = 0, b = 0;
  pages.KeepFile(&a, "one.html");
  pages.KeepFile(&a, "one.html");  // kept once
  pages.KeepFile(&b, "two.html");
  pages.KeepFile(&a, "three.html");
  pages.KeepFile(nullptr, "none.html");
  pages.KeepFile(&b, "");
  EXPECT_EQ(pages.DropFiles(&a), (std::vector<std::string>{"one.html", "three.html"}));
  EXPECT_TRUE(pages.DropFiles(&a).empty());
  EXPECT_TRUE(pages.DropFiles(nullptr).empty());
  EXPECT_EQ(pages.DropFiles(&b), std::vector<std::string>{"two.html"});
}

TEST(WindowPagesTest, TextPagesAreNumberedFromOne) {
  WindowPages pages;
  EXPECT_EQ(pages.TextPages(), 0);
  EXPECT_EQ(pages.NextTextPage(), 1);
  EXPECT_EQ(pages.NextTextPage(), 2);
  EXPECT_EQ(pages.TextPages(), 2);
  EXPECT_EQ(pages.NewTabURL(), "");
  pages.WroteNewTab("file:///run/rezuvid/rezuvid_newtab.html");
  EXPECT_EQ(pages.NewTabURL(), "file:///run/rezuvid/rezuvid_newtab.html");
}

}  // namespace
