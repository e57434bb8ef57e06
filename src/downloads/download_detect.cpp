// Tests on the text of an address: a file to save, maybe one, or a sign-in page.
#include "core/text.h"
#include "downloads/download_manager.h"

namespace DownloadManager {
namespace {

const char* const kExtensions[] = {
    "zip", "rar", "7z",  "gz",   "tgz",  "bz2", "xz",   "tar", "dmg",     "pkg", "exe", "msi",
    "msix", "appx", "deb", "rpm", "apk", "iso", "img", "bin", "torrent", "mp3", "wav", "flac",
    "aac", "m4a", "ogg", "mp4", "m4v", "mov", "avi", "mkv", "wmv", "doc", "docx", "xls",
    "xlsx", "ppt", "pptx", "odt", "ods", "odp", "rtf", "csv", "epub", "qelvo_binary_project"};

const char* const kWords[] = {"download", "attachment", "export", "dl=",      "/dl/",     "getfile",
                              "file=",    "/get/",      "/releases/", "fichier", "telecharg"};

// The sign-in services of hosted single sign-on and account providers.
const char* const kHostWords[] = {"login.",       "signin.",  "sso.",      "auth.",        "accounts.",
                                  "idp.",         "identity.", "id.",      "secure.login", "okta.com",
                                  "auth0.com",    "onelogin.com", "microsoftonline.com", "pingidentity.com",
                                  "duosecurity.com", "adfs."};

const char* const kPathWords[] = {"/login", "/signin", "/sign-in", "/oauth",     "/auth",
                                  "/saml",  "/sso",    "/adfs",    "/idp",       "/connect/",
                                  "/kmsi",  "/logon",  "/authorize", "/token"};

bool IsWeb(const std::string& lower) {
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

bool LooksLikeDownload(const std::string& url) {
  std::string lower = Text::Lower(url);
  if (!IsWeb(lower)) return false;
  lower = lower.substr(0, lower.find('?'));
  lower = lower.substr(0, lower.find('#'));
  std::string segment = lower.substr(lower.rfind('/') + 1);
  std::size_t dot = segment.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = segment.substr(dot + 1);
  for (const char* known : kExtensions)
    if (extension == known) return true;
  return false;
}

bool IsAuthURL(const std::string& url) {
  std::string lower = Text::Lower(url);
  std::size_t scheme = lower.find("://");
  std::string rest = scheme == std::string::npos ? lower : lower.substr(scheme + 3);
  std::size_t slash = rest.find('/');
  std::string host = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "" : rest.substr(slash);
  for (const char* word : kHostWords)
    if (host.find(word) != std::string::npos) return true;
  for (const char* word : kPathWords)
    if (path.find(word) != std::string::npos) return true;
  return false;
}

bool MightBeDownload(const std::string& url) {
  std::string lower = Text::Lower(url);
  if (!IsWeb(lower) || IsAuthURL(lower)) return false;
  for (const char* word : kWords)
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

}  // namespace DownloadManager
