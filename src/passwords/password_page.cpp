#include "passwords/password_page.h"

#include <cstdint>
#include <set>
#include <unordered_map>

#include "core/numbers.h"
#include "core/page_file.h"
#include "core/pw_tools.h"
#include "core/settings.h"
#include "platform/crypto.h"
#include "platform/resources.h"
#include "tab/favicons.h"
#include "theme/theme_style.h"
#include "vault/vault.h"

namespace PasswordPage {
namespace {

std::int64_t Millis(double seconds) { return static_cast<std::int64_t>(seconds * 1000); }

}  // namespace

PasswordWindow* Current = nullptr;

std::vector<int> ReuseCounts() {
  const int count = Vault::Count();
  std::vector<std::string> digests(static_cast<std::size_t>(count));
  std::unordered_map<std::string, int> live;  // digest to live entries holding it
  for (int i = 0; i < count; ++i) {
    const Vault::Secret pass = Vault::PassAt(i);
    if (!pass.empty()) digests[std::size_t(i)] = platform::crypto::Sha256(pass.view());
    if (!digests[std::size_t(i)].empty() && Vault::DeletedAt(i) == 0) ++live[digests[std::size_t(i)]];
  }
  std::vector<int> out(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const std::string& digest = digests[std::size_t(i)];
    if (digest.empty()) continue;
    const auto found = live.find(digest);
    const int holders = found == live.end() ? 0 : found->second;
    out[std::size_t(i)] = holders - (Vault::DeletedAt(i) == 0 ? 1 : 0);
  }
  return out;
}

std::string DataJS() {
  const std::vector<int> reused = ReuseCounts();
  std::string out = "[";
  for (int i = 0; i < Vault::Count() && i < int(reused.size()); ++i) {
    if (i > 0) out += ',';
    const double deleted = Vault::DeletedAt(i);
    const int strength = PwTools::Strength(Vault::PassAt(i).view());
    out += "{id:" + PwTools::JS(Vault::IDAt(i)) + ",t:" + PwTools::JS(Vault::TitleAt(i)) +
           ",u:" + PwTools::JS(Vault::URLAt(i)) + ",h:" + PwTools::JS(Vault::HostAt(i)) +
           ",n:" + PwTools::JS(Vault::UserAt(i)) + ",o:" + (Vault::OTPAt(i).empty() ? "0" : "1") +
           ",w:" + Numbers::Str(strength) + ",r:" + Numbers::Str(reused[std::size_t(i)]) +
           ",k:" + Numbers::Str(static_cast<std::int64_t>(Vault::LeakAt(i))) +
           ",y:" + Numbers::Str(Millis(Vault::ModifiedAt(i))) +
           ",d:" + Numbers::Str(deleted > 0 ? Millis(deleted) : 0) + "}";
  }
  return out + "]";
}

std::string IconsJS() {
  std::set<std::string> seen;
  std::string out = "{";
  for (int i = 0; i < Vault::Count(); ++i) {
    const std::string host = Vault::HostAt(i);
    const std::string url = Vault::URLAt(i);
    if (host.empty() || url.empty() || !seen.insert(host).second) continue;
    const std::string icon = Favicons::DataURIFor(url);
    if (icon.empty()) continue;
    if (out.size() > 1) out += ',';
    out += PwTools::JS(host) + ":" + PwTools::JS(icon);
  }
  return out + "}";
}

std::string Template() { return Theme::Style(platform::Resource("pages/passwords.html"), "password"); }

std::string WriteWindowPage() {
  const bool open = Vault::IsActive();
  std::string data = "[]", icons = "{}";
  if (open) {
    data = DataJS();
    icons = IconsJS();
  }
  const int minutes = Settings::VaultLockMinutes < 1 ? 5 : Settings::VaultLockMinutes;
  std::string page = Template();
  // The entries go in last, so a title holding a placeholder's text stays as it is.
  PageFile::FillAll(page, "/*LOCKED*/", open ? "false" : "true");
  PageFile::FillAll(page, "/*MIN*/", Numbers::Str(minutes));
  PageFile::FillAll(page, "/*ICONS*/", icons);
  PageFile::FillAll(page, "/*DATA*/", data);
  return PageFile::Write(kFileName, page);
}

void DeleteTempPage() { PageFile::Delete(kFileName); }

}  // namespace PasswordPage
