// The page tool commands, with a stand-in host.
#include "commands/page_tools.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings_browsing.h"
#include "stand_in_command_host.h"
#include "support/temp_home.h"

namespace {

using Calls = std::vector<std::string>;

using PageToolsTest = testsupport::CommandTest;

TEST_F(PageToolsTest, PdfNameTurnsSlashesAndColonsIntoHyphens) {
  const std::pair<const char*, const char*> cases[] = {
      {"Rapport 2024/03: ventes", "Rapport 2024-03- ventes.pdf"},
      {"http://a.test/b", "http---a.test-b.pdf"},
      {"Plain", "Plain.pdf"},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(PageTools::PdfFileName(title), name);

  // The first run finds no chosen file, which stands for a cancelled dialog, so it stops after
  // asking. The second has a path and goes on to print. The calls are not cleared in between, so
  // the list checked below holds both runs, and the suggested name is built from the title each
  // time.
  host_.title = "A/B:C";
  PageTools::Run("pdf", host_);
  host_.chosen_file = "/tmp/out.pdf";
  PageTools::Run("pdf", host_);
  EXPECT_EQ(host_.calls, (Calls{"ChooseSaveFile(A-B-C.pdf)", "ChooseSaveFile(A-B-C.pdf)", "PrintToPDF(/tmp/out.pdf)"}));
}

// The host passes print_ok to the callback of PrintToPDF, so the message depends on what the
// export reports and not on the dialog. The successful run comes first to show that it asks
// nothing, which leaves the failed run's message at index 0.
TEST_F(PageToolsTest, AnExportToPdfThatWritesNothingSaysSo) {
  host_.chosen_file = "/tmp/out.pdf";
  PageTools::Run("pdf", host_);
  EXPECT_TRUE(host_.questions.empty());
  host_.print_ok = false;
  PageTools::Run("pdf", host_);
  ASSERT_EQ(host_.questions.size(), 1u);
  EXPECT_EQ(host_.questions[0].message, Loc::T("L'impression n'a pas abouti."));
}

TEST_F(PageToolsTest, FindStepsOnlyWithAShownBarAndText) {
  // A row gives the bar's visibility, its text, the tag and the one call expected. A step needs
  // both a visible bar and some text; with either one lacking it opens the bar instead. "find"
  // opens the bar even when a step would be possible. FindInPage(0) goes forwards and
  // FindInPage(1) backwards.
  const std::tuple<bool, const char*, const char*, const char*> cases[] = {
      {false, "", "findnext", "ShowFind(1)"},     {true, "", "findnext", "ShowFind(1)"},
      {false, "mot", "findprev", "ShowFind(1)"},  {true, "mot", "findnext", "FindInPage(0)"},
      {true, "mot", "findprev", "FindInPage(1)"}, {true, "mot", "find", "ShowFind(1)"},
  };
  for (const auto& [visible, text, tag, expected] : cases) {
    host_.calls.clear();
    host_.find_visible = visible;
    host_.find_text = text;
    PageTools::Run(tag, host_);
    EXPECT_EQ(host_.calls, Calls{expected}) << tag << " " << visible << " '" << text << "'";
  }
}

TEST_F(PageToolsTest, ZoomStepsAddUpAndStopAtTheBounds) {
  // Five steps from 1.0 to 1.5 make a step 0.1. The host rounds each result to one decimal, so no
  // binary remainder builds up over the steps.
  for (int i = 0; i < 5; ++i) PageTools::Run("zoomin", host_);
  EXPECT_DOUBLE_EQ(host_.zoom, 1.5);
  // From 1.5 twelve steps reach 0.3, and the remaining eight must leave the zoom there.
  for (int i = 0; i < 20; ++i) PageTools::Run("zoomout", host_);
  EXPECT_DOUBLE_EQ(host_.zoom, 0.3);
  // A default other than 1.0 shows that the reset reads the setting and does not use a fixed
  // factor.
  Settings::Browsing().DefaultZoom = 1.2;
  PageTools::Run("zoomreset", host_);
  EXPECT_DOUBLE_EQ(host_.zoom, 1.2);
  // The host notes "SetZoom" whatever the factor, so an empty list proves that without a tab the
  // commands never got that far.
  host_.calls.clear();
  host_.has_tab = false;
  PageTools::Run("zoomin", host_);
  PageTools::Run("zoomout", host_);
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(PageToolsTest, WebPageCommandsDoNothingOnOwnPages) {
  // Ask is noted among the questions and not among the calls, so the capture row shows only its
  // outcome. With no answer queued, Ask returns 0, the whole page, hence StartCapture(1|Shop).
  const std::pair<const char*, Calls> cases[] = {
      {"share", {"ShowShare(https://shop.test/page)"}},
      {"qr", {"ShowQR(https://shop.test/page|Shop)"}},
      {"copylink", {"CopyText(https://shop.test/page)", "ShowStatus(Lien copié)"}},
      {"external", {"OpenInDefaultBrowser(https://shop.test/page)"}},
      {"savepage", {"DownloadAsked(https://shop.test/page|Enregistrer la page)"}},
      {"capture", {"StartCapture(1|Shop)"}},
  };
  for (const auto& [tag, expected] : cases) {
    host_.calls.clear();
    host_.own_page = false;
    PageTools::Run(tag, host_);
    EXPECT_EQ(host_.calls, expected) << tag;
    host_.calls.clear();
    // Only own_page changes. The tab and its address are still there, so it is IsWebPage that
    // holds the command back.
    host_.own_page = true;
    PageTools::Run(tag, host_);
    EXPECT_TRUE(host_.calls.empty()) << tag;
  }
}

TEST_F(PageToolsTest, CaptureChoiceAndOtherHandOvers) {
  // The two runs take one answer each: 1 is the visible area and gives StartCapture(0|Shop), 2 is
  // the cancel button and gives no call. A single entry in the list therefore covers both.
  host_.answers = {1, 2};
  PageTools::Run("capture", host_);
  PageTools::Run("capture", host_);
  EXPECT_EQ(host_.calls, (Calls{"StartCapture(0|Shop)"}));
  EXPECT_EQ(host_.questions[0].buttons, (std::vector<std::string>{"Page entière", "Zone visible", "Annuler"}));

  const std::pair<const char*, const char*> cases[] = {
      {"reader", "ToggleReader"},   {"print", "Print"},     {"openzelto", "OpenInZelto"},
      {"openpreview", "OpenInPreview"}, {"savepdfdl", "SavePDF"}, {"siteinfo", "ShowSiteInfo"},
      {"hlclear", "ClearHighlights(https://shop.test/page)"},
  };
  // Run answers true for a tag it handles, and each of these tags leads to exactly one host call.
  for (const auto& [tag, expected] : cases) {
    host_.calls.clear();
    EXPECT_TRUE(PageTools::Run(tag, host_));
    EXPECT_EQ(host_.calls, Calls{expected}) << tag;
  }
}

TEST_F(PageToolsTest, SitePermissionsOnlyForWebAddresses) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://www.Shop.test:8443/x", "ShowSitePerms(shop.test:8443)"},
      {"HTTP://news.test/", "ShowSitePerms(news.test)"},
      {"file:///home/u/page.html", nullptr},
      {"about:blank", nullptr},
  };
  for (const auto& [url, expected] : cases) {
    host_.calls.clear();
    host_.url = url;
    PageTools::Run("siteperms", host_);
    // The null row has to be turned into an empty list here, since a std::string cannot be built
    // from a null pointer.
    EXPECT_EQ(host_.calls, expected ? Calls{expected} : Calls{}) << url;
  }
}

TEST_F(PageToolsTest, PictureInPictureAndReadingAloud) {
  // Each run takes the next script answer, so four runs use up all four. Just two of them bring a
  // question, and the first is the one about a page without a video.
  host_.script_values = {"ok", "none", "error", ""};
  for (int i = 0; i < 4; ++i) PageTools::Run("pip", host_);
  ASSERT_EQ(host_.questions.size(), 2u);
  EXPECT_EQ(host_.questions[0].message, "Aucune vidéo à afficher en image dans l'image.");

  host_.calls.clear();
  // Reading that is under way can be stopped even when no tab is left, so the speaking state has
  // to be looked at before the tab.
  host_.speaking = true;
  host_.has_tab = false;
  PageTools::Run("readaloud", host_);
  EXPECT_EQ(host_.calls, (Calls{"StopReading", "ReadAloudChanged"}));

  host_.calls.clear();
  host_.questions.clear();
  host_.speaking = false;
  host_.has_tab = true;
  // There is one answer for each of the four runs below. The first run starts with reading_start
  // still at Reading; the loop then goes through the three ways in which a start can fail.
  host_.script_values = {"fr|texte", "", "fr|texte", "fr|texte"};
  PageTools::Run("readaloud", host_);
  for (const auto start :
       {PageTools::ReadStart::NothingToRead, PageTools::ReadStart::NoSpeechProgram, PageTools::ReadStart::TabGone}) {
    host_.reading_start = start;
    PageTools::Run("readaloud", host_);
  }
  // ReadAloudChanged appears once, after the start that worked. An empty script answer is still
  // handed to StartReading, which decides that there is nothing to read.
  EXPECT_EQ(host_.calls, (Calls{"RunScript(text)", "StartReading(7|fr|texte)", "ReadAloudChanged", "RunScript(text)",
                                "StartReading(7|)", "RunScript(text)", "StartReading(7|fr|texte)", "RunScript(text)",
                                "StartReading(7|fr|texte)"}));
  ASSERT_EQ(host_.questions.size(), 2u);  // a closed tab's answer says nothing
  EXPECT_EQ(host_.questions[0].message, "Aucun texte à lire dans cette page.");
  EXPECT_EQ(host_.questions[1].message, PageTools::kNoSpeechProgram);
}

TEST_F(PageToolsTest, HighlightsNeedASelectionAndANoteWhenAsked) {
  // The letter after "hl" is the colour stored, and "hlnote" stores y. "é" takes two bytes but is
  // one character and is refused, while "é!" is accepted, so a minimum of two counted in bytes
  // would fail here. A typed note loses its outer spaces; a blank or cancelled one stores nothing.
  const std::tuple<const char*, const char*, std::optional<std::string>, const char*> cases[] = {
      {"hly", "mot", std::nullopt, "AddHighlight(https://shop.test/page|mot|y|)"},
      {"hlg", "mot", std::nullopt, "AddHighlight(https://shop.test/page|mot|g|)"},
      {"hlp", "mot", std::nullopt, "AddHighlight(https://shop.test/page|mot|p|)"},
      {"hlb", "é!", std::nullopt, "AddHighlight(https://shop.test/page|é!|b|)"},
      {"hly", "é", std::nullopt, nullptr},
      {"hlnote", "mot", std::string(" à revoir "), "AddHighlight(https://shop.test/page|mot|y|à revoir)"},
      {"hlnote", "mot", std::string("   "), nullptr},
      {"hlnote", "mot", std::nullopt, nullptr},
  };
  for (const auto& [tag, selection, note, expected] : cases) {
    host_.calls.clear();
    host_.questions.clear();
    host_.script_values = {selection};
    host_.typed_text = note;
    PageTools::Run(tag, host_);
    // The selection script, and for a note the text prompt, are noted before the highlight, so
    // only the last call is looked at. rfind from position 0 tests for a prefix.
    const bool stored = !host_.calls.empty() && host_.calls.back().rfind("AddHighlight", 0) == 0;
    EXPECT_EQ(stored, expected != nullptr) << tag << " " << selection;
    if (expected && stored) {
      EXPECT_EQ(host_.calls.back(), expected);
    }
    // Only the selection that is too short brings a message. Leaving the note blank or cancelling
    // it ends the command silently.
    EXPECT_EQ(host_.questions.size(), std::string(selection) == "é" ? 1u : 0u) << tag;
  }
}

}  // namespace
