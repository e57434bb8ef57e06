#include "devtools/read_aloud.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/text.h"
#include "devtools/reader_mode.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/process.h"

namespace ReadAloud {
namespace {

constexpr std::size_t kMaxChars = 60000;

std::string Program = "espeak-ng";
platform::process::RunId Speaker = 0;     // the speech run; 0 while nothing is read
const BrowserTab* SpeakingTab = nullptr;  // set together with Speaker
// espeak-ng without a working sound output ends at once, and well: a reading
// of more than a second's words that ends within one was heard by nobody.
constexpr std::int64_t kHeardMicros = 1'000'000;
constexpr std::size_t kOneSecondOfWords = 20;
std::string Voices;                       // the voice list, asked once; " " when it gave nothing

void Finished(platform::process::RunId run, bool unheard) {
  const bool current = run == Speaker;
  if (current) {
    Speaker = 0;
    SpeakingTab = nullptr;
  }
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    MainWindows::At(i)->ReadAloudChanged();
  if (current && unheard) platform::dialogs::Alert(Loc::T(kNoSound));
}

// Two ASCII letters, lower-cased; anything else from the page is no language.
std::string CleanLanguage(const std::string& text) {
  std::string code = Text::Lower(text.substr(0, 2));
  if (code.size() != 2) return "";
  for (char c : code)
    if (c < 'a' || c > 'z') return "";
  return code;
}

}  // namespace

std::string TextScript() {
  return "(function(){" + ReaderMode::ContentPickerJS() + R"JS(
var l=(document.documentElement.getAttribute('lang')||'').slice(0,2).toLowerCase();
var s='';
try{s=String(window.getSelection()||'').replace(/\s+/g,' ').trim()}catch(e){}
if(s.length>20)return JSON.stringify({l:l,t:s});
var blocks=[],h=document.querySelector('h1'),title=h?txt(h):(document.title||'').trim();
if(title)blocks.push(title+'.');
var els=pick().querySelectorAll('h1,h2,h3,h4,p,li,blockquote');
for(var i=0;i<els.length;i++){
  var e=els[i],t=txt(e);
  if(e.closest('nav,aside,footer,form,script,style')||t.length<3)continue;
  if(!/^(P|LI|BLOCKQUOTE)$/.test(e.tagName.toUpperCase())&&!/[.!?:;]$/.test(t))t+='.';
  blocks.push(t);
}
return JSON.stringify({l:l,t:blocks.join('\n')});
})())JS";
}

bool ListHasLanguage(const std::string& listing, const std::string& language) {
  if (language.empty()) return false;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string priority, code;
    fields >> priority >> code;
    code = Text::Lower(code);
    if (code == language || Text::StartsWithNoCase(code, language + "-")) return true;
    if (line.find("(" + language + " ") != std::string::npos) return true;
  }
  return false;
}

std::string VoiceFor(const std::string& language) {
  const std::string code = CleanLanguage(language);
  if (code.empty()) return "";
  if (Voices.empty()) {
    platform::process::Options options;
    options.timeout_ms = 5000;
    const auto result = platform::process::Run({Program, "--voices"}, options);
    Voices = result.ok() && !result.out.empty() ? result.out : " ";
  }
  return ListHasLanguage(Voices, code) ? code : "";
}

std::string TextFilePath() { return (platform::files::TempFolder() / "rezuvid_lecture.txt").string(); }

std::optional<Reading> ReadingOf(const std::string& text) {
  Reading reading;
  reading.text = text;
  if (!text.empty() && text[0] == '{') {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto t = json.find("t"), l = json.find("l");
    reading.text = t != json.end() && t->is_string() ? t->get<std::string>() : "";
    reading.language = l != json.end() && l->is_string() ? CleanLanguage(l->get<std::string>()) : "";
  }
  reading.text = Text::LeftChars(Text::Trim(reading.text), kMaxChars);
  if (Text::LeftChars(reading.text, 2) == reading.text) return std::nullopt;  // fewer than 3 characters
  return reading;
}

Start StartReading(BrowserTab* tab, const std::string& text) {
  StopReading();
  const std::optional<Reading> reading = ReadingOf(text);
  if (!reading) return Start::NothingToRead;
  const std::string& body = reading->text;
  const std::string& language = reading->language;
  const std::string path = TextFilePath();
  if (!platform::files::WriteFileAtomic(path, body, {.private_mode = true})) return Start::NothingToRead;
  std::vector<std::string> argv{Program};
  if (const std::string voice = VoiceFor(language); !voice.empty()) argv.insert(argv.end(), {"-v", voice});
  argv.insert(argv.end(), {"-f", path});
  platform::process::Options options;
  options.timeout_ms = 0;  // a long article takes as long as it takes
  // The run's end always comes on a later turn, by which time its id is known.
  auto id = std::make_shared<platform::process::RunId>(0);
  const std::int64_t started = platform::MonotonicMicros();
  const bool long_text = body.size() > kOneSecondOfWords;
  *id = platform::process::RunAsync(argv, options, [id, started, long_text](const platform::process::Result& r) {
    Finished(*id, long_text && r.ok() && platform::MonotonicMicros() - started < kHeardMicros);
  });
  if (platform::process::FailedToStart(*id)) {
    platform::process::Cancel(*id);
    return Start::NoSpeechProgram;
  }
  Speaker = *id;
  SpeakingTab = tab;
  return Start::Reading;
}

bool IsSpeakingTab(const BrowserTab* tab) { return Speaker != 0 && tab == SpeakingTab; }

bool IsSpeaking() { return Speaker != 0; }

void StopReading() {
  if (!Speaker) return;
  const platform::process::RunId run = Speaker;
  Speaker = 0;
  SpeakingTab = nullptr;
  platform::process::Cancel(run);
}

namespace testing {
void SetSpeechProgram(const std::string& program) {
  Program = program;
  Voices.clear();
}
}  // namespace testing

}  // namespace ReadAloud
