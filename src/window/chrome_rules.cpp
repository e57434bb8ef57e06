/*
 * Works out what a window shows for its current tab (title, address text, tooltips, top of the
 * page) from the arguments and the caption tables, keeping nothing between calls, so the caller
 * asks again at each change.
 */
#include "window/chrome_rules.h"

#include "commands/command_registry.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/text.h"

namespace ChromeRules {

std::string WindowTitle(const std::string& app_name, const std::string& tab_title) {
  const std::string dash = " \u2014 ";
  if (!app_name.empty()) return app_name + dash + tab_title;
  return tab_title + dash + "Dorv Web";
}

// An error page counts as internal, so its failed address is tested first and returned without
// comparing it with the field. An internal page that is loading shows its target; an idle one
// wants "", which clears the field.
std::optional<std::string> AddressText(const TabView& tab, const std::string& field_text) {
  const bool internal = OwnPage::IsNewTab(tab.page_url);
  if (!tab.error_for_url.empty() && internal && !Text::ContainsNoCase(tab.page_url, "rezuvid_newtab.html"))
    return tab.error_for_url;
  std::string want;
  if (tab.loading && !tab.target_url.empty() && internal)
    want = tab.target_url;
  else if (!internal)
    want = tab.page_url;
  // Nothing means the field is left alone, unlike "", which empties it; a difference in case alone
  // does not rewrite it.
  if (Text::EqualsNoCase(want, field_text)) return std::nullopt;
  return want;
}

std::string SecurityTooltip(int state, const std::string& opener) {
  if (state == 3) return Loc::F("Ouverte par {1}", opener);
  if (state == 1) return Loc::T("Connexion sécurisée — cliquez pour voir le certificat");
  if (state == 2) return Loc::T("Non sécurisé — cliquez pour en savoir plus");
  return Loc::T("Page du navigateur");
}

std::string StarTooltip(const std::string& page_url, bool favorite) {
  if (!favorite && (page_url.empty() || OwnPage::IsNewTab(page_url))) return "";
  return Loc::T(CommandRegistry::CaptionFor("togglefav", favorite));
}

int ContentTop(bool web_app, bool fav_bar, bool pdf_bar, bool find_bar) {
  // With all three bars an ordinary window gives 108 + 34 + 32 = 174.
  if (web_app) return find_bar ? 32 : 0;
  int top = fav_bar ? 108 : 78;
  if (pdf_bar) top += 34;
  if (find_bar) top += 32;
  return top;
}

}  // namespace ChromeRules
