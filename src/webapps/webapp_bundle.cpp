// Making a web app: its folder in ~/Applications, its identity file, icon,
// link to the browser's program and desktop launcher.
#include <cctype>
#include <chrono>
#include <system_error>

#include "core/loc.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/text_case.h"
#include "webapps/webapps.h"

namespace WebApps {
namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

constexpr char kVersion[] = DORV_VERSION;
constexpr char kLinkName[] = "dorv-web";
constexpr char kIconName[] = "webappicon.png";

std::string BuildFailed() { return Loc::T("Impossible de créer la Web App dans le dossier Applications."); }

// A value of a desktop entry: one line, backslashes escaped.
std::string EntryValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

// One argument of an Exec line: quoted for the launcher, then as an entry value.
std::string ExecValue(const std::string& arg) {
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return EntryValue(quoted);
}

std::string LauncherText(const std::string& name, const std::string& url, const fs::path& bundle) {
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EntryValue(name) + "\n";
  text += "Comment=" + EntryValue(url) + "\n";
  text += "Exec=" + ExecValue((bundle / "Contents/MacOS" / kLinkName).string()) + "\n";
  text += "Icon=" + EntryValue((bundle / "Contents/Resources" / kIconName).string()) + "\n";
  text += "Terminal=false\nStartupNotify=true\nX-GNOME-UsesNotifications=true\nCategories=Network;\n";
  return text;
}

// A blue tile bearing the name's first letter, as PNG.
void MakeIcon(const std::string& name, const fs::path& icon) {
  platform::Picture picture(256, 256);
  const std::string letter = platform::text::Upper(Text::LeftChars(name, 1));
  picture.Paint([&](platform::Graphics& g) {
    g.SetColor(platform::Color::RGB(10, 100, 216));
    g.FillRoundRect(16, 16, 224, 224, 48);
    g.SetColor(platform::Color::RGB(255, 255, 255));
    g.SetBold(true);
    g.SetFontSize(140);
    const double baseline = 128 + g.TextAscent() / 2 - g.TextHeight() * 0.1;
    g.DrawText(letter, 128 - g.TextWidth(letter) / 2, baseline);
  });
  files::WriteFileAtomic(icon, picture.EncodePNG());
}

std::string NewId(const std::string& url) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::string id;
  for (long long salt = 0; id.empty() || IndexOfId(id) >= 0; ++salt)
    id = platform::crypto::HashHex(platform::crypto::Digest::Md5, url + std::to_string(micros + salt))
             .substr(0, 12);
  return id;
}

}  // namespace

fs::path AppsFolder() {
  const fs::path folder = files::HomeFolder() / "Applications";
  files::MakeFolder(folder);
  return folder;
}

std::optional<fs::path> BundleOf(int index) {
  Load();
  if (index < 0 || index >= static_cast<int>(Files.size())) return std::nullopt;
  return AppsFolder() / Files[static_cast<std::size_t>(index)];
}

bool IsSafeBundleName(const std::string& file) {
  return file.size() > 4 && Text::EqualsNoCase(file.substr(file.size() - 4), ".app") &&
         file.find('/') == std::string::npos && file.find("..") == std::string::npos;
}

std::string SafeFileName(const std::string& name) {
  static const std::string kReplaced = "/:\\\"*?<>|'$`";
  std::string out;
  for (char c : name) {
    if (kReplaced.find(c) != std::string::npos)
      out += ' ';
    else if (static_cast<unsigned char>(c) >= 32)
      out += c;
  }
  out = Text::Trim(out);
  while (!out.empty() && out[0] == '.') out = Text::Trim(out.substr(1));
  if (Text::LeftChars(out, 40).size() < out.size()) out = Text::Trim(Text::LeftChars(out, 40));
  return out;
}

fs::path IdentityFile(const fs::path& bundle) { return bundle / "Contents/Resources/webapp.txt"; }

fs::path LauncherFile(const std::string& id) {
  std::string safe;
  for (char c : id)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') safe += c;
  return files::DataRoot() / "applications" / ("zer.arrvweb.webapp." + safe + ".desktop");
}

std::string Install(const std::string& name, const std::string& url) {
  Load();
  if (!Text::StartsWithNoCase(url, "http://") && !Text::StartsWithNoCase(url, "https://"))
    return Loc::T("Seules les pages web peuvent devenir des Web Apps.");
  std::string safe = SafeFileName(name);
  if (safe.empty()) safe = "Web App";
  const fs::path apps = AppsFolder();
  std::string file = safe + ".app";
  for (int n = 2; files::Exists(apps / file) || fs::is_symlink(apps / file); ++n)
    file = safe + " " + std::to_string(n) + ".app";
  const std::string id = NewId(url);
  std::string error = BuildBundle(id, safe, url, apps / file);
  if (!error.empty()) return error;
  Ids.push_back(id);
  Names.push_back(safe);
  URLs.push_back(url);
  Files.push_back(file);
  Save();
  return "";
}

std::string BuildBundle(const std::string& id, const std::string& name, const std::string& url,
                        const fs::path& bundle) {
  const fs::path program = BrowserExecutable();
  std::error_code ec;
  if (program.empty() || !fs::is_regular_file(program, ec)) return BuildFailed();
  files::Delete(bundle);
  const fs::path resources = bundle / "Contents/Resources";
  const fs::path programs = bundle / "Contents/MacOS";
  if (!files::MakeFolder(resources) || !files::MakeFolder(programs)) return BuildFailed();
  const std::string identity =
      id + "\n" + platform::crypto::Base64Encode(name) + "\n" + url + "\n" + kVersion + "\n";
  if (!files::WriteFileAtomic(IdentityFile(bundle), identity)) return BuildFailed();
  MakeIcon(name, resources / kIconName);
  fs::create_symlink(fs::absolute(program, ec), programs / kLinkName, ec);
  if (ec) return BuildFailed();
  const fs::path launcher = LauncherFile(id);
  files::MakeFolder(launcher.parent_path());
  if (!files::WriteFileAtomic(launcher, LauncherText(name, url, bundle))) return BuildFailed();
  return "";
}

}  // namespace WebApps
