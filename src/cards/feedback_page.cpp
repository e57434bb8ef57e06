#include "cards/feedback_page.h"

#include "core/loc.h"
#include "core/page_file.h"
#include "core/product.h"
#include "core/script_literal.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "theme/theme_style.h"

namespace FeedbackPage {

FeedbackWindow* Current = nullptr;
std::string StartMode = "bug";
std::string AttachURL;

namespace {

constexpr std::size_t kMaxOsRelease = 64 * 1024;
constexpr std::size_t kMaxValue = 200;

bool IsBug(const std::string& kind) { return Text::EqualsNoCase(kind, "bug"); }

// A value of an os-release line: quotes taken off, backslash escapes undone.
std::string Unquote(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < value.size() && out.size() < kMaxValue; ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    if (static_cast<unsigned char>(value[i]) >= 0x20) out += value[i];
  }
  return Text::Trim(out);
}

}  // namespace

std::string Template() { return Theme::Style(platform::Resource("pages/feedback.html"), "feedback"); }

std::string WritePage(bool glass, bool private_windows) {
  std::string page = Template();
  PageFile::Fill(page, "/*MODE*/", Js::BreaksEscapedInPage(StartMode));
  PageFile::Fill(page, "/*INFO*/", Js::BreaksEscapedInPage(InfoText()));
  PageFile::Fill(page, "/*PURL*/", Js::BreaksEscapedInPage(AttachURL));
  PageFile::Fill(page, "/*GLASS*/", glass ? "true" : "false");
  return PageFile::Write(kFileName, page, private_windows);
}

void DeletePage(bool private_windows) { PageFile::Delete(kFileName, private_windows); }

std::string SystemVersionFrom(const std::string& os_release) {
  std::string name, version, pretty;
  const std::string text = os_release.substr(0, kMaxOsRelease);
  for (const std::string& raw : Text::Split(text, '\n')) {
    const std::string line = Text::Trim(raw);
    const std::size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    if (key == "NAME") name = Unquote(line.substr(eq + 1));
    if (key == "VERSION") version = Unquote(line.substr(eq + 1));
    if (key == "PRETTY_NAME") pretty = Unquote(line.substr(eq + 1));
  }
  if (!name.empty()) return version.empty() ? name : name + " " + version;
  return pretty.empty() ? "Linux" : pretty;
}

std::string SystemVersionText() {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    const platform::files::ReadResult read = platform::files::ReadFile(path);
    if (read.ok()) return SystemVersionFrom(read.data);
  }
  return "Linux";
}

std::string InfoText() { return std::string(Product::kName) + " " + Product::kVersion + " · " + SystemVersionText(); }

std::string BuildReport(const std::string& kind, const std::string& summary, const std::string& description,
                        const std::string& extra, bool with_info, bool with_url) {
  std::string body = Text::Trim(summary) + "\n\n" + Text::Trim(description) + "\n";
  const std::string more = Text::Trim(extra);
  if (!more.empty()) body += "\n" + Loc::T(IsBug(kind) ? "Pour reproduire :" : "Utilité :") + "\n" + more + "\n";
  if (with_info || with_url) {
    body += "\n—\n";
    if (with_info) body += InfoText() + "\n";
    if (with_url && !AttachURL.empty()) body += "Page : " + AttachURL + "\n";
  }
  return body;
}

std::string SubjectFor(const std::string& kind) {
  return std::string(Product::kName) + " : " + (IsBug(kind) ? "Bug report" : "Request for a new feature");
}

}  // namespace FeedbackPage
