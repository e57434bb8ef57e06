/*
 * Decides from the text of an address alone whether it names one of the program's temporary page
 * files, and builds such addresses and the escaped text put into pages. IsOwn is the base test:
 * IsNewTab and IsFile narrow it to certain pages or one exact name. FileURL percent-encodes what
 * IsOwn decodes again before comparing, so a folder with spaces or accents still matches.
 */
#include "pages/own_page.h"

#include <string_view>

#include "core/text.h"
#include "platform/files.h"

namespace {

std::string DecodePath(std::string_view text) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int hi = 0, lo = 0;
    // Both digits must be there and valid, or the percent sign stays as it is: "%2F" gives 2 * 16
    // + 15 = 47, a slash, while "%2" at the end is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && (hi = hex(text[i + 1])) >= 0 && (lo = hex(text[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

namespace OwnPage {

bool IsOwn(const std::string& url) {
  if (!Text::StartsWithNoCase(url, "file://")) return false;
  std::string rest = url.substr(7);
  // Drops the nine letters of "localhost" and keeps the slash that begins the path.
  if (Text::StartsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
  // Cut before decoding, so an encoded "%3F" still counts as part of the file name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.empty() || rest[0] != '/') return false;
  std::string path = DecodePath(rest);
  if (path.find('\0') != std::string::npos) return false;
  std::string folder = platform::files::TempFolder().string();
  const std::string prefix = folder + "/rezuvid_";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  // Checked on the decoded text, so an encoded slash or ".." cannot lead out of the folder either.
  std::string after = path.substr(prefix.size());
  return after.find('/') == std::string::npos && after.find("..") == std::string::npos;
}

bool IsNewTab(const std::string& url) {
  if (url.empty()) return false;
  if (Text::EqualsNoCase(url, NewTabURL())) return true;
  if (!IsOwn(url)) return false;
  for (const char* kind : {"rezuvid_newtab.html", "rezuvid_erreur.html", "rezuvid_source", "rezuvid_ressources",
                           "rezuvid_signets", "rezuvid_historique", "rezuvid_notes", "rezuvid_prive"})
    if (Text::ContainsNoCase(url, kind)) return true;
  return false;
}

std::string NewTabURL() { return FileURL("rezuvid_newtab.html"); }

std::string FileURL(const std::string& name) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string path = (platform::files::TempFolder() / name).string();
  std::string out = "file://";
  // Unsigned, so that a byte above 127 gives two table indexes from 0 to 15: 0xC3 becomes "%C3".
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsFile(const std::string& url, const std::string& name) {
  if (!IsOwn(url)) return false;
  const std::string path = url.substr(0, url.find_first_of("?#"));
  // The slash makes the whole file name match, not just its end; the name is compared undecoded
  // and with its letter case.
  const std::string tail = "/" + name;
  return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

std::string HtmlEsc(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&#39;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Gives a complete literal, quotes included. A raw line break would end it early, so it becomes a
// space, and "<" is written as an escape so that "</script>" in the data cannot close the script.
std::string JSData(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '\n':
      case '\r': out += ' '; break;
      case '<': out += "\\x3c"; break;
      default: out += c;
    }
  }
  return out + "'";
}

}  // namespace OwnPage
