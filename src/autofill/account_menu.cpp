#include "autofill/account_menu.h"

#include "core/host_key.h"
#include "core/loc.h"
#include "core/script_literal.h"
#include "core/text.h"
#include "core/web_address.h"
#include "vault/vault.h"

namespace AccountMenu {

int DirectFill(const std::string& host, const std::vector<int>& list) {
  if (list.size() != 1) return -1;
  const int only = list.front();
  if (!Text::EqualsNoCase(Vault::HostAt(only), host) || !Vault::OTPAt(only).empty()) return -1;
  return only;
}

std::vector<platform::popup::Item> Items(const std::string& host, const std::vector<int>& list, bool more) {
  using platform::popup::Item;
  std::vector<Item> items;
  auto add_more = [&items] {
    items.push_back(Item::Entry(Loc::T("Ajouter un mot de passe pour ce site…"), "pwnew"));
    items.push_back(Item::Entry(Loc::T("Ouvrir Mots de passe…"), "passwords"));
  };
  if (list.empty()) {
    items.push_back(Item::Entry(Loc::T("Aucun mot de passe enregistré pour ") + host, "", false));
    items.push_back(Item::Separator());
    add_more();
    return items;
  }
  for (int i : list) {
    std::string label = Vault::UserAt(i);
    if (label.empty()) label = Vault::TitleAt(i);
    std::string caption = Loc::T("Remplir avec ") + label;
    const std::string other = Vault::HostAt(i);
    if (!Text::EqualsNoCase(other, host)) caption += " (" + other + ")";
    items.push_back(Item::Entry(caption, "pwfill:" + Vault::IDAt(i)));
    if (!Vault::OTPAt(i).empty())
      items.push_back(
          Item::Entry(Loc::T("Copier le code de vérification (") + label + ")", "pwcode:" + Vault::IDAt(i)));
  }
  if (more) {
    items.push_back(Item::Separator());
    add_more();
  }
  return items;
}

bool IsLocalhostURL(const std::string& url) {
  constexpr std::string_view kHttp = "http://";
  return Text::StartsWithNoCase(url, kHttp) && WebAddress::IsLoopbackHost(std::string_view(url).substr(kHttp.size()));
}

// location.hostname is lower case, and an IPv6 address keeps its brackets.
const char* const kFillableLocationJs =
    "(location.protocol==='https:'||location.protocol==='http:'&&(function(h){return h==='localhost'||"
    "h==='[::1]'||/.\\.localhost$/.test(h)||/^127(\\.(25[0-5]|2[0-4]\\d|1?\\d?\\d)){3}$/.test(h)})"
    "(location.hostname))";

bool FillablePage(const std::string& url) {
  return Text::StartsWithNoCase(url, "https://") || IsLocalhostURL(url);
}

std::string Guarded(const std::string& host, const std::string& body) {
  const std::string quoted = Js::BreaksEscapedInPage(host);
  return "(function(){var h=location.host;if(!((h===" + quoted + "||h==='www.'+" + quoted + ")&&" +
         kFillableLocationJs + "))return;" + body + "})();";
}

}  // namespace AccountMenu
