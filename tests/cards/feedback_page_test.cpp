// The feedback page without a display: report body, subject, system line,
// the page file's slots and the window's field reading and mail address.
#include "cards/feedback_page.h"

#include <gtest/gtest.h>

#include <string>

#include "cards/feedback_window.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "support/french_test.h"

namespace {

class FeedbackPageTest : public testsupport::FrenchTest {
 protected:
  // The start mode and the attached address are static and would carry over into the next test, as
  // would the page file in the temp folder.
  void TearDown() override {
    FeedbackPage::StartMode = "bug";
    FeedbackPage::AttachURL.clear();
    FeedbackPage::DeletePage();
    FrenchTest::TearDown();
  }
};

// Title, text and extra are trimmed, and an extra of blanks drops its heading too. The kind is
// read without regard to case and picks the heading. The system and page lines share one dash
// separator.
TEST_F(FeedbackPageTest, ReportBodies) {
  FeedbackPage::AttachURL = "https://shop.test/panier";
  // Taken from the code because its end depends on the machine. Only the beginning can be checked
  // against fixed text.
  const std::string info = FeedbackPage::InfoText();
  ASSERT_EQ(info.rfind("Dorv Web 1.0.6 · ", 0), 0u);
  struct Case {
    std::string kind, extra;
    bool info, url;
    std::string body;
  } cases[] = {
      {"bug", "  ", false, false, "Ça plante\n\nLa page se ferme au clic.\n"},
      {"BUG", " 1. ouvrir\n2. cliquer ", false, false,
       "Ça plante\n\nLa page se ferme au clic.\n\nPour reproduire :\n1. ouvrir\n2. cliquer\n"},
      {"feature", "Gagner du temps", true, true,
       "Ça plante\n\nLa page se ferme au clic.\n\nUtilité :\nGagner du temps\n\n—\n" + info +
           "\nPage : https://shop.test/panier\n"},
      {"idea", "", false, true, "Ça plante\n\nLa page se ferme au clic.\n\n—\nPage : https://shop.test/panier\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FeedbackPage::BuildReport(c.kind, "  Ça plante ", "La page se ferme au clic.\n", c.extra, c.info,
                                        c.url),
              c.body)
        << c.kind;
  // Without an address the page line goes; the separator stays.
  FeedbackPage::AttachURL.clear();
  EXPECT_EQ(FeedbackPage::BuildReport("bug", "a", "b", "", false, true), "a\n\nb\n\n—\n");

  EXPECT_EQ(FeedbackPage::SubjectFor("Bug"), "Dorv Web : Bug report");
  EXPECT_EQ(FeedbackPage::SubjectFor("idea"), "Dorv Web : Request for a new feature");
}

// `PRETTY_NAME` goes before `NAME`, wherever each stands. Quotes of either kind and backslash
// escapes are resolved, control characters are dropped, and an empty file falls back to "Linux".
TEST_F(FeedbackPageTest, SystemLineFromOsRelease) {
  EXPECT_EQ(FeedbackPage::SystemVersionFrom("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian "
                                            "GNU/Linux\"\nVERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\n"),
            "Debian GNU/Linux 12 (bookworm)");
  EXPECT_EQ(FeedbackPage::SystemVersionFrom("# rolling\nNAME=Arch\\ Linux\n"), "Arch Linux");
  EXPECT_EQ(FeedbackPage::SystemVersionFrom("PRETTY_NAME='Mon système'\n"), "Mon système");
  EXPECT_EQ(FeedbackPage::SystemVersionFrom(""), "Linux");
  // The literal is split because a hex escape takes every hex digit after it: unsplit, \x01b would
  // be one character and the b would be lost.
  EXPECT_EQ(FeedbackPage::SystemVersionFrom("NAME=\"a\x01" "b\"\n"), "ab");
}

TEST_F(FeedbackPageTest, ThePageFillsItsSlotsAsScriptLiterals) {
  const std::string tmpl = FeedbackPage::Template();
  // The slots stand without quotes in the template, since each text literal brings its own.
  EXPECT_NE(tmpl.find("var MODE=/*MODE*/,INFO=/*INFO*/,PURL=/*PURL*/,GV=/*GLASS*/;"), std::string::npos);
  FeedbackPage::StartMode = "idea";
  // Each part could break the script: the quote would end the literal, the tag would end the
  // script element, and a raw line break is not allowed in a quoted literal.
  FeedbackPage::AttachURL = "https://a.test/?q='x'</script>\n";
  const std::string url = FeedbackPage::WritePage(true);
  ASSERT_FALSE(url.empty());
  const std::string page = platform::files::ReadFile(platform::files::TempFolder() / "rezuvid_retour.html").data;
  EXPECT_NE(page.find("var MODE='idea',INFO='Dorv Web 1.0.6 · "), std::string::npos);
  EXPECT_NE(page.find(",PURL='https://a.test/?q=\\'x\\'\\x3c/script>\\n',GV=true;"), std::string::npos);
  EXPECT_EQ(page.find("/*MODE*/"), std::string::npos);
  FeedbackPage::DeletePage();
  EXPECT_FALSE(platform::files::Exists(platform::files::TempFolder() / "rezuvid_retour.html"));
}

TEST_F(FeedbackPageTest, CommandFieldsAndTheMailAddress) {
  const auto command = PageCommand::Decode("http://vovazur.ido/COPY?k=BUG&t=" + std::string(200, 'x') +
                                           "&d=%20%20d%C3%A9j%C3%A0%20vu%20&_=17");
  ASSERT_TRUE(command);
  EXPECT_TRUE(command->Is("copy"));
  EXPECT_EQ(FeedbackWindow::Field(*command, "t", 90), std::string(90, 'x'));
  EXPECT_EQ(FeedbackWindow::Field(*command, "d", 3000), "déjà vu");
  EXPECT_EQ(FeedbackWindow::Field(*command, "x", 2000), "");
  // The limit counts characters, not bytes: "déj" is four bytes in UTF-8. Trimming comes before
  // the cut, or the two leading spaces would use up the limit.
  EXPECT_EQ(FeedbackWindow::Field(*command, "d", 3), "déj");

  // An unescaped & would end the body early, and spaces must be %20 because mail programs may show
  // a + as it is.
  const std::string mail = FeedbackWindow::MailAddress("Dorv Web : Bug report", "a & b\n?c");
  EXPECT_EQ(mail, std::string("mailto:") + FeedbackWindow::kFeedbackAddress +
                      "?subject=Dorv%20Web%20%3A%20Bug%20report&body=a%20%26%20b%0A%3Fc");
  // Centred across the window and 50 below its top: 100 + (640 - 560) / 2 = 140. Over a window of
  // 400, centring would give 20, left of the window, so the place is held at 20 inside its left
  // edge, 120.
  EXPECT_EQ(FeedbackWindow::PlaceOver({100, 80, 640, 500}), (platform::Rect{140, 130, 560, 680}));
  EXPECT_EQ(FeedbackWindow::PlaceOver({100, 80, 1200, 800}), (platform::Rect{420, 130, 560, 680}));
  EXPECT_EQ(FeedbackWindow::PlaceOver({100, 80, 400, 300}), (platform::Rect{120, 130, 560, 680}));
}

}  // namespace
