#pragma once
// The breach check: every saved password is looked up in the Pwned Passwords
// range service without revealing it. Only the first five hexadecimal digits
// of its SHA-1 digest are sent; the service answers with every known digest
// that begins with them and the comparison is made here. One run at a time
// over the whole vault, one request at a time, each prefix asked once per
// run; the counts go to the vault, which is saved at the end. A run stops
// before its next entry once the vault is locked, saving nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class PasswordWindow;

namespace LeakCheck {

// The range service: scheme and host, without a final "/"; "/range/" and the
// prefix follow. Only an https address is asked (see testing::UseService).
extern std::string ServiceURL;
inline constexpr int kTimeoutSeconds = 60;
// A range reply holds about a thousand lines of 40 bytes; one far larger is no reply.
inline constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

bool Running();
// Begins a run that reports to owner while it is the open manager window;
// nothing happens while a run is under way.
void Start(PasswordWindow* owner);
// The window is closing: none of its run's reports may reach it any more.
void Forget(PasswordWindow* owner);

// The SHA-1 digest of the text's bytes as 40 upper-case hexadecimal digits.
std::string Sha1Hex(std::string_view text);
// The count that a range reply gives the 35-digit suffix: the first line
// "suffix:count" (white space around it and case ignored), 0 when none
// matches; a count that is no number reads as 0. Nothing for a body larger
// than kMaxReplyBytes.
std::optional<long long> CountIn(std::string_view body, std::string_view suffix);

namespace testing {
// Asks base (which may then be plain http) instead of the public service.
void UseService(const std::string& base);
// Back to the public service, with no run and no request out.
void Reset();
}  // namespace testing

}  // namespace LeakCheck
