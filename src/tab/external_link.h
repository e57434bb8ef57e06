#pragma once
// Addresses that belong to other applications (mail, telephone, messages,
// video calls): told apart and handed to the desktop instead of loaded.

#include <string>
#include <string_view>

namespace ExternalLink {

// The trimmed address begins with "mailto:", "tel:", "sms:", "facetime:" or
// "facetime-audio:" (letter case ignored).
bool IsExternal(std::string_view url);
// The trimmed text has the shape of a bare e-mail address.
bool LooksLikeEmail(std::string_view text);
// Hands the trimmed address, as written, to the application registered for
// its scheme; false when refused (empty, over 4,000 characters, a line break
// or NUL inside, not external) or when the hand-over failed.
bool OpenLink(std::string_view url);

}  // namespace ExternalLink
