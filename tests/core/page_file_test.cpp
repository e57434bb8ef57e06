// Page files: written whole with mode 600 into the private temporary folder,
// and a failed write gives no address at all.
#include "core/page_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/own_page.h"
#include "platform/files.h"
#include "support/temp_home.h"

namespace {

TEST(PageFileTest, APageIsWrittenPrivatelyAndAFailedWriteGivesNoAddress) {
  testsupport::TempHome home;
  const auto folder = platform::files::TempFolder();
  const std::string url = PageFile::Write("rezuvid_essai.html", "<p>un</p>");
  EXPECT_EQ(url, OwnPage::FileURL("rezuvid_essai.html"));
  EXPECT_TRUE(OwnPage::IsOwn(url));
  EXPECT_EQ(platform::files::ReadFile(folder / "rezuvid_essai.html").data, "<p>un</p>");
  struct stat info {};
  ASSERT_EQ(stat((folder / "rezuvid_essai.html").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Something in the file's place that cannot be replaced: no address, so no tab shows what lies there.
  ASSERT_TRUE(platform::files::MakeFolder(folder / "rezuvid_bloque.html" / "x"));
  EXPECT_EQ(PageFile::Write("rezuvid_bloque.html", "<p>deux</p>"), "");
  for (const char* name : {"essai.html", "rezuvid_a/b.html", "rezuvid_..html", ""})
    EXPECT_EQ(PageFile::Write(name, "x"), "") << name;

  PageFile::Delete("rezuvid_essai.html");
  EXPECT_FALSE(platform::files::Exists(folder / "rezuvid_essai.html"));
  PageFile::Delete("rezuvid_essai.html");  // gone already: nothing to say
}

// A private window's pages go where no other window reads its own pages, and
// all of them go at once.
TEST(PageFileTest, APrivateWindowsPagesGoIntoAFolderOfTheirOwnAndGoTogether) {
  testsupport::TempHome home;
  const auto folder = platform::files::TempFolder();
  const auto secret_folder = OwnPage::PrivateFolder();
  const std::string shared = PageFile::Write("rezuvid_erreur.html", "<p>partagée</p>");
  const std::string secret = PageFile::Write("rezuvid_erreur.html", "<p>privée</p>", true);
  EXPECT_EQ(secret, OwnPage::FileURL("rezuvid_erreur.html", true));
  EXPECT_NE(secret, shared);
  EXPECT_TRUE(OwnPage::IsFile(secret, "rezuvid_erreur.html"));
  EXPECT_EQ(secret_folder.parent_path(), folder);
  EXPECT_EQ(platform::files::ReadFile(folder / "rezuvid_erreur.html").data, "<p>partagée</p>");
  EXPECT_EQ(platform::files::ReadFile(secret_folder / "rezuvid_erreur.html").data, "<p>privée</p>");
  struct stat info {};
  ASSERT_EQ(stat(secret_folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  const std::uint64_t version = PageFile::Version("rezuvid_erreur.html");

  // One of them goes alone, as its card closes; the other windows' page of that name stays.
  ASSERT_NE(PageFile::Write("rezuvid_qr.html", "<p>privée</p>", true), "");
  ASSERT_NE(PageFile::Write("rezuvid_qr.html", "<p>partagée</p>"), "");
  PageFile::Delete("rezuvid_qr.html", true);
  EXPECT_FALSE(platform::files::Exists(secret_folder / "rezuvid_qr.html"));
  EXPECT_EQ(platform::files::ReadFile(folder / "rezuvid_qr.html").data, "<p>partagée</p>");
  EXPECT_NE(PageFile::Version("rezuvid_qr.html"), 0u);

  PageFile::RemovePrivatePages();
  EXPECT_FALSE(platform::files::Exists(secret_folder));
  EXPECT_EQ(platform::files::ReadFile(folder / "rezuvid_erreur.html").data, "<p>partagée</p>");
  EXPECT_EQ(PageFile::Version("rezuvid_erreur.html"), version);
  PageFile::RemovePrivatePages();  // gone already: nothing to say
}

// A view that loaded a page file holds what the file holds as long as its version stays.
TEST(PageFileTest, AVersionChangesOnlyWithADifferentTextAndIsNoneWithoutAFile) {
  testsupport::TempHome home;
  const auto folder = platform::files::TempFolder();
  EXPECT_EQ(PageFile::Version("rezuvid_v.html"), 0u);
  ASSERT_NE(PageFile::Write("rezuvid_v.html", "<p>un</p>"), "");
  const std::uint64_t one = PageFile::Version("rezuvid_v.html");
  EXPECT_NE(one, 0u);
  ASSERT_NE(PageFile::Write("rezuvid_w.html", "<p>un</p>"), "");
  EXPECT_NE(PageFile::Version("rezuvid_w.html"), one);  // each file its own
  ASSERT_NE(PageFile::Write("rezuvid_v.html", "<p>un</p>"), "");
  EXPECT_EQ(PageFile::Version("rezuvid_v.html"), one);
  ASSERT_NE(PageFile::Write("rezuvid_v.html", "<p>deux</p>"), "");
  const std::uint64_t two = PageFile::Version("rezuvid_v.html");
  EXPECT_NE(two, one);
  ASSERT_NE(PageFile::Write("rezuvid_v.html", "<p>un</p>"), "");
  EXPECT_NE(PageFile::Version("rezuvid_v.html"), two);
  EXPECT_NE(PageFile::Version("rezuvid_v.html"), one);  // back to an older text: still a change

  // A failed write leaves the older text behind: no version vouches for it.
  ASSERT_TRUE(platform::files::Delete(folder / "rezuvid_v.html"));
  ASSERT_TRUE(platform::files::MakeFolder(folder / "rezuvid_v.html" / "x"));
  EXPECT_EQ(PageFile::Write("rezuvid_v.html", "<p>un</p>"), "");
  EXPECT_EQ(PageFile::Version("rezuvid_v.html"), 0u);
  PageFile::Delete("rezuvid_w.html");
  EXPECT_EQ(PageFile::Version("rezuvid_w.html"), 0u);
}

TEST(PageFileTest, SlotsAreFilledOnceOrEverywhereWithoutFillingAValueAgain) {
  std::string page = "a=/*X*/;b=/*X*/;";
  PageFile::Fill(page, "/*X*/", "1");
  EXPECT_EQ(page, "a=1;b=/*X*/;");
  page = "a=/*X*/;b=/*X*/;";
  PageFile::FillAll(page, "/*X*/", "'/*X*/'");
  EXPECT_EQ(page, "a='/*X*/';b='/*X*/';");
}

}  // namespace
