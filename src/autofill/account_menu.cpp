#include "autofill/account_menu.h"

#include "core/host_key.h"
#include "core/loc.h"
#include "core/script_literal.h"
#include "core/text.h"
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
  if (!Text::StartsWithNoCase(url, "http://")) return false;
  const std::string host = Vault::HostOfURL(url);
  return host == "localhost" || host.rfind("localhost:", 0) == 0;
}

bool FillablePage(const std::string& url) {
  return Text::StartsWithNoCase(url, "https://") || IsLocalhostURL(url);
}

std::string Guarded(const std::string& host, const std::string& body) {
  const std::string quoted = Js::BreaksEscapedInPage(host);
  return "(function(){var h=location.host;if(!((h===" + quoted + "||h==='www.'+" + quoted +
         ")&&(location.protocol==='https:'||location.hostname==='localhost')))return;" + body + "})();";
}

}  // namespace AccountMenu
