#include "passwords/password_form.h"

#include <nlohmann/json.hpp>

#include "core/host_key.h"
#include "core/loc.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "tab/page_signals.h"
#include "vault/vault.h"

namespace PasswordForm {
namespace {

constexpr std::string_view kSave = "pwsave?d=";
constexpr std::string_view kCancel = "pwcancel";

std::string Member(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Clears the payload's copies of the password once the save is done.
struct Wiped {
  std::string& text;
  ~Wiped() { platform::crypto::Wipe(text); }
};

}  // namespace

Request ReadCommand(std::string_view url) {
  Request request;
  if (!PageSignals::IsCommand(url) || url.size() > kMaxCommand) return request;
  const std::string_view rest = url.substr(PageSignals::kCommandHost.size());
  if (Text::StartsWithNoCase(rest, kCancel)) {
    request.kind = Request::Kind::Cancel;
  } else if (Text::StartsWithNoCase(rest, kSave)) {
    request.kind = Request::Kind::Save;
    request.payload = PageSignals::DecodeComponent(rest.substr(kSave.size()));
  }
  return request;
}

std::optional<Values> ReadPayload(std::string_view json) {
  if (json.size() > kMaxCommand) return std::nullopt;
  const nlohmann::json object = nlohmann::json::parse(json, nullptr, false);
  if (!object.is_object()) return std::nullopt;  // also a text that is no JSON (discarded)
  return Values{Text::Trim(Member(object, "t")), Text::Trim(Member(object, "n")), Member(object, "p"),
                Text::Trim(Member(object, "w")), Text::Trim(Member(object, "o")), Member(object, "m")};
}

std::string CompleteSite(const std::string& site) {
  if (site.empty() || Text::StartsWithNoCase(site, "http://") || Text::StartsWithNoCase(site, "https://"))
    return site;
  return "https://" + site;
}

Checked Check(std::string_view json) {
  Checked out;
  std::optional<Values> values = ReadPayload(json);
  if (!values) {
    out.error = "Les données du formulaire sont illisibles.";
    return out;
  }
  out.values = std::move(*values);
  Values& v = out.values;
  v.w = CompleteSite(v.w);
  if (v.t.empty()) v.t = Vault::HostOfURL(v.w);
  if (v.t.empty() || v.p.empty()) out.error = "Un titre (ou un site) et un mot de passe sont nécessaires.";
  return out;
}

std::string Save(std::string_view json, const Target& target) {
  Checked checked = Check(json);
  Wiped wiped{checked.values.p};
  if (!checked.error.empty()) return Loc::T(checked.error);
  // IsActive also locks a vault whose auto-lock time has passed.
  if (!Vault::IsActive()) {
    const Vault::Opened result = Vault::Unlock(Loc::T("enregistrer ce mot de passe"));
    if (result == Vault::Opened::kCancelled) return Loc::T("Authentification annulée.");
    if (result != Vault::Opened::kOpen) return Vault::ErrorText(result);
  }
  const Values& v = checked.values;
  bool saved = false;
  if (target.is_new) {
    saved = Vault::Add(v.t, v.w, v.n, v.p, v.m, v.o) >= 0;
  } else {
    // By its id: the entries may have been read again or merged since the form was filled.
    const int index = target.id.empty() ? -1 : Vault::IndexOfID(target.id);
    saved = index >= 0 && Vault::Update(index, v.t, v.w, v.n, v.p, v.m, v.o);
  }
  if (saved) return "";
  const std::string refusal = Vault::SaveRefusal();
  return refusal.empty() ? Loc::T("Le coffre n'a pas pu être enregistré.") : refusal;
}

}  // namespace PasswordForm
