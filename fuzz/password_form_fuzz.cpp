// The password entry form's commands and the login it sends, as the form's
// window reads them: a save asks with its JSON text, the texts come back
// trimmed where they should be, and a login fit to store has a password and
// a title, and a site that is empty or a web address.
#include <cstdlib>

#include "core/text.h"
#include "fuzz_home.h"
#include "passwords/password_form.h"

namespace {

bool Trimmed(const std::string& text) { return Text::Trim(text) == text; }

bool WebOrEmpty(const std::string& site) {
  return site.empty() || Text::StartsWithNoCase(site, "https://") || Text::StartsWithNoCase(site, "http://");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  const std::string_view url = fuzzhome::Bytes(data, size);
  const PasswordForm::Request request = PasswordForm::ReadCommand(url);
  if (request.kind != PasswordForm::Request::Kind::Save && !request.payload.empty()) std::abort();
  if (request.payload.size() > PasswordForm::kMaxCommand) std::abort();
  // The payload as sent, and the whole input as a payload of its own.
  for (const std::string_view json : {std::string_view(request.payload), url}) {
    if (const std::optional<PasswordForm::Values> values = PasswordForm::ReadPayload(json))
      if (!Trimmed(values->t) || !Trimmed(values->n) || !Trimmed(values->w) || !Trimmed(values->o)) std::abort();
    const PasswordForm::Checked checked = PasswordForm::Check(json);
    if (checked.error.empty() &&
        (checked.values.p.empty() || checked.values.t.empty() || !WebOrEmpty(checked.values.w)))
      std::abort();
  }
  if (!WebOrEmpty(PasswordForm::CompleteSite(std::string(url)))) std::abort();
  return 0;
}
