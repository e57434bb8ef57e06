/*
 * Builds and recognizes the file addresses of the program's own pages, which lie in the temporary
 * folder or its private subfolder. IsNewTab and IsFile both ask IsOwn about the location before
 * they look at the name. HtmlEsc is independent of them and prepares text for HTML.
 */
#include "core/own_page.h"

#include "core/text.h"
#include "platform/files.h"

namespace OwnPage {

namespace {

// With the folder "/tmp", "/tmp/rezuvid_notes.html" passes, but "/tmp/prive/rezuvid_notes.html"
// does not; IsOwn tests the private folder separately for that.
bool DirectlyIn(const std::string& path, const std::string& folder) {
  const std::string prefix = folder + "/rezuvid_";
  if (path.compare(0, prefix.size(), prefix) != 0) return false;
  std::string after = path.substr(prefix.size());
  return after.find('/') == std::string::npos && after.find("..") == std::string::npos;
}

constexpr const char* kPrivateFolder = "prive";

}  // namespace

std::filesystem::path PrivateFolder() { return platform::files::TempFolder() / kPrivateFolder; }

bool IsOwn(const std::string& url) {
  if (!Text::StartsWithNoCase(url, "file://")) return false;
  std::string path = platform::files::PathOfFileURL(url).string();
  const std::filesystem::path folder = platform::files::TempFolder();
  return DirectlyIn(path, folder.string()) || DirectlyIn(path, (folder / kPrivateFolder).string());
}

bool IsNewTab(const std::string& url) {
  if (url.empty() || !IsOwn(url)) return false;
  for (const char* kind : {"rezuvid_newtab.html", "rezuvid_erreur.html", "rezuvid_source", "rezuvid_ressources",
                           "rezuvid_signets", "rezuvid_historique", "rezuvid_notes", "rezuvid_prive"})
    if (Text::ContainsNoCase(url, kind)) return true;
  return false;
}

std::string FileURL(const std::string& name, bool private_windows) {
  return platform::files::FileURL((private_windows ? PrivateFolder() : platform::files::TempFolder()) / name);
}

bool IsFile(const std::string& url, const std::string& name) {
  if (!IsOwn(url)) return false;
  const std::string path = url.substr(0, url.find_first_of("?#"));
  // The slash makes the whole file name count: "notes.html" does not match a page named
  // "rezuvid_notes.html".
  const std::string tail = "/" + name;
  return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

std::string HtmlEsc(const std::string& text) {
  std::string out;
  // Each byte is read once from the source, so the "&" of an inserted entity is not escaped again:
  // "a<b" gives "a&lt;b".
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

}  // namespace OwnPage
