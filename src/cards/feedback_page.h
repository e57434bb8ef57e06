#pragma once
// The feedback form's page: a bug report or an idea, prepared as a mail
// message that the user reviews in the mail program. The page is written
// from its template into the temporary folder; this module also keeps the
// form's shared state, which the feedback window and its openers set.

#include <string>

class FeedbackWindow;

namespace FeedbackPage {

inline constexpr const char* kFileName = "rezuvid_retour.html";

extern FeedbackWindow* Current;  // the open feedback window, or null
extern std::string StartMode;    // the mode the next page is written in: "bug" (default) or "idea"
extern std::string AttachURL;    // the page address offered with the report; "" for none

// The page text, styled and translated, its four slots unfilled.
std::string Template();
// The page filled from StartMode, InfoText, AttachURL and glass, written (for
// a private window into their own folder); its "file://" address ("" when it
// could not be written).
std::string WritePage(bool glass, bool private_windows = false);
void DeletePage(bool private_windows = false);

// The system's name and version as os-release gives them ("Debian GNU/Linux
// 12 (bookworm)"); "Linux" when it gives none.
std::string SystemVersionText();
// The same from the text of an os-release file.
std::string SystemVersionFrom(const std::string& os_release);
// "Dorv Web 1.0.6 · " and the system's text.
std::string InfoText();

// The mail's body: summary, description, the extra text under its label,
// then after "—" the system line and the page address when asked for.
std::string BuildReport(const std::string& kind, const std::string& summary, const std::string& description,
                        const std::string& extra, bool with_info, bool with_url);
// The mail's subject, in English in every language.
std::string SubjectFor(const std::string& kind);

}  // namespace FeedbackPage
