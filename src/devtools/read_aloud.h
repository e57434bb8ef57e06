#pragma once
// Reading a page aloud with the system's speech program (espeak-ng), one
// reading at a time in the whole program. The text travels through a file in
// the private temporary folder, never on the command line.

#include <optional>
#include <string>

class BrowserTab;

namespace ReadAloud {

// Told when a reading ended at once, unheard: no sound output works.
inline constexpr const char* kNoSound =
    "Aucun son n'a pu être produit : vérifiez la sortie audio de l'ordinateur.";

// The page script whose value is JSON {"l": page language, "t": text to read}:
// the selection when longer than 20 characters, else the title and the article.
std::string TextScript();

enum class Start {
  Reading,
  NothingToRead,    // fewer than 3 characters, bad JSON, or the file cannot be written
  NoSpeechProgram,  // the speech program could not be started
};

// What a reading takes from the text script's JSON answer or from plain
// text: the text trimmed, at most 60,000 characters, and the page's language
// (two lower-case letters, or ""); nothing for fewer than 3 characters or
// bad JSON.
struct Reading {
  std::string text;
  std::string language;
};
std::optional<Reading> ReadingOf(const std::string& text);

// Stops any reading, then reads the text for the tab: the text script's JSON
// answer, or plain text. At most 60,000 characters, in a voice of the page's
// language when the speech program has one.
Start StartReading(BrowserTab* tab, const std::string& text);

// Whether a reading runs that was started for that tab.
bool IsSpeakingTab(const BrowserTab* tab);
// Whether a page is being read aloud.
bool IsSpeaking();

// Stops a page being read aloud; nothing when nothing is being read. The
// windows are not told.
void StopReading();

// The voice option for a language code ("fr"), or "" for the default voice:
// the code itself when the speech program's voice list has that language.
std::string VoiceFor(const std::string& language);
// Whether a voice list (the output of `espeak-ng --voices`) has a voice of the language.
bool ListHasLanguage(const std::string& listing, const std::string& language);

// The file the text is handed over in.
std::string TextFilePath();

namespace testing {
// The speech program run for readings and for the voice list ("espeak-ng"
// unless set); setting it forgets the voice list read so far.
void SetSpeechProgram(const std::string& program);
}  // namespace testing

}  // namespace ReadAloud
