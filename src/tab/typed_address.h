#pragma once
// A text the user typed as an address: what it asks for (a load, a search,
// another program's address), whether it names a host, and the scheme it
// loads with. The address field and the home page setting read a typed text
// by the same rule.

#include <string>

namespace TypedAddress {

// No space, and a "." after the first character or "localhost" at the start.
bool HostLike(const std::string& text);

struct Address {
  std::string url;
  bool guessed = false;  // "https://" was put in front of a host that is not local
};

// A host-like text without a scheme: "http://" before the machine's own and
// the local network's hosts (they have no certificate to offer), "https://"
// before any other; a "/" after the host when the text holds none.
Address WithScheme(const std::string& text);

// The address to load for a typed text: kept when it has "http://",
// "https://", "file:" or "about:" in front; a host-like text WithScheme; a
// search of the chosen engine for any other; "" for a blank text.
Address Normalize(const std::string& text);

// What a typed text asks for.
struct Typed {
  enum Kind { Blank, External, Load };
  Kind kind = Blank;
  // The trimmed address for another program (a bare e-mail address with
  // "mailto:" in front), else Normalize's.
  std::string url;
  bool guessed = false;
};
Typed Read(const std::string& text);

// The home page as the preferences store it: trimmed; an address with
// "http://", "https://", "file:" or "about:" kept; a host-like text as the address field
// loads it; any other text with "https://" in front; blanks give "".
std::string HomePage(const std::string& text);

// The search address of the chosen engine, without its query.
std::string EngineURL();
// The address with "www." right after its "://"; unchanged without one.
std::string WwwVariant(const std::string& url);
// An http or https address of a bare registered domain: "shop.test",
// "shop.co.zz"; no port, user information or "www.".
bool IsBareDomain(const std::string& url);
// The www. form of a bare domain known to need it (the www-only list, or a
// history with only the www. form), else the address.
std::string PreferredURL(const std::string& url);

}  // namespace TypedAddress
