// Making a web app: its folder in ~/Applications, its identity file, icon,
// link to the browser's program and desktop launcher.
#include <algorithm>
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
#include "tab/favicons.h"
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

std::string LauncherText(const std::string& id, const std::string& name, const std::string& url,
                         const fs::path& bundle) {
  const std::string app_id = ApplicationIdOf(id);
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
  text += "Name=" + EntryValue(name) + "\n";
  text += "Comment=" + EntryValue(url) + "\n";
  const std::string program = (bundle / "Contents/MacOS" / kLinkName).string();
  // The desktop looks for Exec's program before it turns "%%" into "%", and
  // refuses the launcher when it is not found: such a path starts through env.
  const std::string env = program.find('%') == std::string::npos ? "" : "/usr/bin/env ";
  text += "Exec=" + env + ExecValue(program) + "\n";
  // The icon and the window class by the application id: the desktop finds
  // the icon in its theme at every size and tells the web app's windows from
  // the browser's.
  text += "Icon=" + app_id + "\n";
  text += "StartupWMClass=" + app_id + "\n";
  text += "Terminal=false\nStartupNotify=true\nX-GNOME-UsesNotifications=true\nCategories=Network;\n";
  return text;
}

// Writes the icon at each of the theme's sizes, and at full size in the bundle.
void WriteIcons(const std::string& id, const platform::Picture& icon, const fs::path& bundle_icon) {
  for (int size : kIconSizes) {
    const fs::path file = IconFile(id, size);
    files::MakeFolder(file.parent_path());
    files::WriteFileAtomic(file, (size == icon.Width() ? icon : icon.Scaled(size, size)).EncodePNG());
  }
  files::WriteFileAtomic(bundle_icon, icon.EncodePNG());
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
  const std::vector<std::string>& files = Installed().files;
  if (index < 0 || index >= static_cast<int>(files.size())) return std::nullopt;
  return AppsFolder() / files[static_cast<std::size_t>(index)];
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
  return files::DataRoot() / "applications" / (ApplicationIdOf(id) + ".desktop");
}

fs::path IconFile(const std::string& id, int size) {
  const std::string side = std::to_string(size);
  return files::DataRoot() / "icons/hicolor" / (side + "x" + side) / "apps" / (ApplicationIdOf(id) + ".png");
}

platform::Picture DrawIcon(const std::string& name, const std::string& url, const platform::Picture* site_icon) {
  constexpr int kSide = 512;
  platform::Picture picture(kSide, kSide);
  std::optional<platform::Picture> site;
  if (site_icon) site = *site_icon;
  if (!site) site = Favicons::ForURL(url);
  // A small icon blown up is a blur: the letter is clearer.
  if (site && (site->IsEmpty() || std::min(site->Width(), site->Height()) < kMinIconSide)) site.reset();
  picture.Paint([&](platform::Graphics& g) {
    g.SetColor(platform::Color::RGB(244, 245, 248));
    g.FillRoundRect(16, 16, 480, 480, 55);
    if (site) {
      // Fitted into the tile's middle 384 x 384, its proportions kept.
      const double scale = std::min(384.0 / site->Width(), 384.0 / site->Height());
      const double width = site->Width() * scale, height = site->Height() * scale;
      g.DrawPicture(*site, 64 + (384 - width) / 2, 64 + (384 - height) / 2, width, height);
      return;
    }
    g.SetColor(platform::Color::RGB(10, 100, 216));
    g.FillRoundRect(16, 16, 480, 480, 55);
    std::string letter = platform::text::Upper(Text::LeftChars(Text::Trim(name), 1));
    if (letter.empty()) letter = "W";
    g.SetColor(platform::Color::RGB(255, 255, 255));
    g.SetBold(true);
    g.SetFontSize(280);
    g.DrawText(letter, 256 - g.TextWidth(letter) / 2, 345);
  });
  return picture;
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
  AddRow(id, safe, url, file);
  Save();
  return "";
}

void SetIcon(const std::string& id, const platform::Picture& icon) {
  const std::optional<std::filesystem::path> bundle = BundleOf(IndexOfId(id));
  if (!bundle || !files::Exists(*bundle)) return;
  WriteIcons(id, icon, *bundle / "Contents/Resources" / kIconName);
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
  if (!files::WriteFileAtomic(IdentityFile(bundle), IdentityText({id, name, url, kVersion})))
    return BuildFailed();
  WriteIcons(id, DrawIcon(name, url), resources / kIconName);
  fs::create_symlink(fs::absolute(program, ec), programs / kLinkName, ec);
  if (ec) return BuildFailed();
  const fs::path launcher = LauncherFile(id);
  files::MakeFolder(launcher.parent_path());
  if (!files::WriteFileAtomic(launcher, LauncherText(id, name, url, bundle))) return BuildFailed();
  // Launchers were once named by the bare id: one left beside this one would
  // show the web app twice in the desktop's menu.
  std::string bare;
  for (char c : id)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') bare += c;
  const fs::path earlier = launcher.parent_path() / ("zer.arrvweb.webapp." + bare + ".desktop");
  if (earlier != launcher) files::Delete(earlier);
  // Drawn with the letter for now; the site's own icon replaces it once found.
  FindSiteIcon(id, name, url);
  return "";
}

}  // namespace WebApps
