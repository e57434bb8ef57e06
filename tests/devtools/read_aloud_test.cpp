// Reading aloud with a stand-in speech program: what it is given (voice
// option, text file), when a reading counts as running, and what stops it.
#include "devtools/read_aloud.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/loc.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "support/temp_home.h"
#include "support/waits.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
constexpr ReadAloud::Start Reading = ReadAloud::Start::Reading;

const char kListing[] =
    "Pty Language       Age/Gender VoiceName          File                 Other Languages\n"
    " 5  de              --/M      German             gmw/de\n"
    " 2  en-gb           --/M      English_(Great_Britain) gmw/en               (en 2)\n"
    " 5  fr-fr           --/M      French_(France)    roa/fr               (fr 5)\n"
    " 5  pt-br           --/M      Portuguese_(Brazil) roa/pt-BR\n";

// A speech program that prints the voice list above (or fails to when a
// "novoices" file lies beside it), writes the arguments of a reading to
// args.txt, and keeps reading while a "hold" file lies beside it.
class ReadAloudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = home_.Root() / "speech";
    program_ = dir_ / "speak";
    WriteText(program_,
              "#!/bin/sh\n"
              "d=$(dirname \"$0\")\n"
              "if [ \"$1\" = --voices ]; then\n"
              "  [ -e \"$d/novoices\" ] && exit 1\n"
              "  cat \"$d/listing\"; exit 0\n"
              "fi\n"
              "printf '%s\\n' \"$@\" > \"$d/args.tmp\" && mv \"$d/args.tmp\" \"$d/args.txt\"\n"
              "if [ -e \"$d/hold\" ]; then exec sleep 60; fi\n");
    fs::permissions(program_, fs::perms::owner_all);
    WriteText(dir_ / "listing", kListing);
    ReadAloud::testing::SetSpeechProgram(program_.string());
    platform::dialogs::testing::SetAlertHook([this](const std::string& text) { alerts_.push_back(text); });
  }
  void TearDown() override {
    ReadAloud::StopReading();
    platform::dialogs::testing::SetAlertHook(nullptr);
  }

  void Hold(bool on) {
    if (on)
      WriteText(dir_ / "hold", "");
    else
      fs::remove(dir_ / "hold");
  }
  // Waits for the stand-in to have written its arguments, one a line.
  std::string Args() {
    // Nothing on the loop tells of the file: look in short turns.
    for (int i = 0; i < testsupport::kWaitMs / 10 && !fs::exists(dir_ / "args.txt"); ++i)
      platform::RunLoopUntil([] { return false; }, 10);
    const std::string args = fs::exists(dir_ / "args.txt") ? ReadText(dir_ / "args.txt") : "";
    fs::remove(dir_ / "args.txt");
    return args;
  }
  std::string FileArgs() { return "-f\n" + ReadAloud::TextFilePath() + "\n"; }

  testsupport::TempHome home_;
  fs::path dir_, program_;
  std::vector<std::string> alerts_;
  BrowserTab* tab_ = reinterpret_cast<BrowserTab*>(&dir_);  // compared by identity only
};

TEST_F(ReadAloudTest, VoiceListFindsALanguageByItsOwnCodeOrItsVariants) {
  const std::pair<const char*, bool> cases[] = {{"de", true}, {"en", true}, {"fr", true}, {"pt", true},
                                                {"it", false}, {"e", false}, {"", false}, {"la", false}};
  for (const auto& [code, found] : cases)
    EXPECT_EQ(ReadAloud::ListHasLanguage(kListing, code), found) << code;
}

TEST_F(ReadAloudTest, ReadsTheScriptTextFromAFileInThePageLanguagesVoice) {
  Hold(true);
  ASSERT_EQ(Reading, ReadAloud::StartReading(tab_, R"({"l":"EN","t":"  Title.\nSome text  "})"));
  EXPECT_EQ(Args(), "-v\nen\n" + FileArgs());
  EXPECT_EQ(ReadText(ReadAloud::TextFilePath()), "Title.\nSome text");
  EXPECT_TRUE(ReadAloud::IsSpeaking());
  EXPECT_TRUE(ReadAloud::IsSpeakingTab(tab_));
  EXPECT_FALSE(ReadAloud::IsSpeakingTab(nullptr));

  // Languages without a voice, and page data that is no language, read in the default voice.
  for (const char* answer : {R"({"l":"it","t":"Testo italiano"})", R"({"l":"-v","t":"Some text"})",
                             R"({"t":"No language"})", "Plain text, no JSON"}) {
    ASSERT_EQ(Reading, ReadAloud::StartReading(nullptr, answer)) << answer;
    EXPECT_EQ(Args(), FileArgs()) << answer;
  }
}

TEST_F(ReadAloudTest, AFailedVoiceListMeansTheDefaultVoiceForTheWholeRun) {
  WriteText(dir_ / "novoices", "");
  ASSERT_EQ(Reading, ReadAloud::StartReading(nullptr, R"({"l":"fr","t":"Bonjour à tous"})"));
  EXPECT_EQ(Args(), FileArgs());
  fs::remove(dir_ / "novoices");  // asked once per run: the failure stays
  ASSERT_EQ(Reading, ReadAloud::StartReading(nullptr, R"({"l":"fr","t":"Bonjour à tous"})"));
  EXPECT_EQ(Args(), FileArgs());
}

TEST_F(ReadAloudTest, TextIsCutAtSixtyThousandCharacters) {
  std::string text;
  for (int i = 0; i < 60001; ++i) text += "é";
  ASSERT_EQ(Reading, ReadAloud::StartReading(nullptr, text));
  EXPECT_EQ(ReadText(ReadAloud::TextFilePath()), text.substr(0, 120000));
}

TEST_F(ReadAloudTest, NothingToReadStopsTheReadingAndStartsNone) {
  for (const char* answer : {"", "ab", "  ab \n ", R"({"l":"fr","t":" ab "})", R"({"l":"fr"})", "{not json",
                             R"({"t":42})", "{}"}) {
    Hold(true);
    ASSERT_EQ(Reading, ReadAloud::StartReading(tab_, "Reading in progress"));
    Args();
    EXPECT_EQ(ReadAloud::StartReading(tab_, answer), ReadAloud::Start::NothingToRead) << answer;
    EXPECT_FALSE(ReadAloud::IsSpeaking()) << answer;
    EXPECT_FALSE(ReadAloud::IsSpeakingTab(tab_)) << answer;
  }
  Hold(false);
  EXPECT_EQ(Reading, ReadAloud::StartReading(nullptr, " abc "));
  EXPECT_EQ(ReadText(ReadAloud::TextFilePath()), "abc");
}

TEST_F(ReadAloudTest, AReadingEndsByItselfOrWhenStopped) {
  ASSERT_EQ(Reading, ReadAloud::StartReading(tab_, "Short text"));
  EXPECT_TRUE(ReadAloud::IsSpeaking());
  EXPECT_TRUE(platform::RunLoopUntil([] { return !ReadAloud::IsSpeaking(); }, testsupport::kWaitMs));
  EXPECT_FALSE(ReadAloud::IsSpeakingTab(tab_));

  Hold(true);
  ASSERT_EQ(Reading, ReadAloud::StartReading(tab_, "Long text"));
  Args();
  ReadAloud::StopReading();
  EXPECT_FALSE(ReadAloud::IsSpeaking());
  // The stopped run's end never comes back as the end of a later reading.
  ASSERT_EQ(Reading, ReadAloud::StartReading(tab_, "Next text"));
  Args();
  platform::RunLoopUntil([] { return false; }, 300);  // a look for an end that must not come
  EXPECT_TRUE(ReadAloud::IsSpeakingTab(tab_));
}

// The speech program ends at once and well when no sound output works: a
// reading longer than a second's words that ends so is told; a short one, or
// one the user stopped, is not.
TEST_F(ReadAloudTest, AReadingThatEndsAtOnceUnheardIsTold) {
  ASSERT_EQ(Reading, ReadAloud::StartReading(tab_, "Quelques phrases de texte à lire."));
  ASSERT_TRUE(platform::RunLoopUntil([&] { return !alerts_.empty(); }, testsupport::kWaitMs));
  EXPECT_EQ(alerts_, std::vector<std::string>{Loc::T("Aucun son n'a pu être produit : vérifiez la sortie audio de l'ordinateur.")});
  alerts_.clear();
  ASSERT_EQ(Reading, ReadAloud::StartReading(tab_, "Court"));
  ASSERT_TRUE(platform::RunLoopUntil([] { return !ReadAloud::IsSpeaking(); }, testsupport::kWaitMs));
  Hold(true);
  ASSERT_EQ(Reading, ReadAloud::StartReading(tab_, "Quelques phrases de texte à lire."));
  Args();
  ReadAloud::StopReading();
  platform::DrainPendingEvents();
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(ReadAloudTest, AMissingSpeechProgramIsToldAndNothingIsRead) {
  ReadAloud::testing::SetSpeechProgram((dir_ / "missing").string());
  EXPECT_EQ(ReadAloud::StartReading(tab_, R"({"l":"fr","t":"Bonjour"})"), ReadAloud::Start::NoSpeechProgram);
  EXPECT_FALSE(ReadAloud::IsSpeaking());
  EXPECT_FALSE(ReadAloud::IsSpeakingTab(tab_));
}

}  // namespace
