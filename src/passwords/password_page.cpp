#include "passwords/password_page.h"

#include <cstdint>

#include "core/numbers.h"
#include "pages/own_page.h"
#include "passwords/pw_tools.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "vault/vault.h"
#include "window/theme_style.h"

namespace PasswordPage {

PasswordWindow* Current = nullptr;

std::string DataJS() {
  std::string out = "[";
  for (int i = 0; i < Vault::Count(); ++i) {
    if (i > 0) out += ',';
    const double deleted = Vault::DeletedAt(i);
    const std::int64_t ms = deleted > 0 ? std::int64_t(deleted * 1000) : 0;
    out += "{id:" + PwTools::JS(Vault::IDAt(i)) + ",t:" + PwTools::JS(Vault::TitleAt(i)) +
           ",u:" + PwTools::JS(Vault::URLAt(i)) + ",h:" + PwTools::JS(Vault::HostAt(i)) +
           ",n:" + PwTools::JS(Vault::UserAt(i)) + ",d:" + Numbers::Str(ms) + "}";
  }
  return out + "]";
}

std::string Template() { return Theme::Style(platform::Resource("pages/passwords.html"), "password"); }

std::string WriteWindowPage() {
  std::string page = Template();
  const std::string data = Vault::IsActive() ? DataJS() : "[]";
  if (const std::size_t at = page.find("/*DATA*/"); at != std::string::npos) page.replace(at, 8, data);
  platform::files::WriteOptions options;
  options.private_mode = true;
  platform::files::WriteFileAtomic(platform::files::TempFolder() / kFileName, page, options);
  return OwnPage::FileURL(kFileName);
}

void DeleteTempPage() { platform::files::Delete(platform::files::TempFolder() / kFileName); }

}  // namespace PasswordPage
