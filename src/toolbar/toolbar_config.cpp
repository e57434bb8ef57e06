/*
 * The user's toolbar list is read from and written to one settings string, and toolbar words are
 * turned into labels. Current cleans the string on each read, so an odd stored value does no harm
 * to callers and is left as it is. Store sets the value, saves it and then notifies.
 */
#include "toolbar/toolbar_config.h"

#include <algorithm>
#include <utility>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_look.h"
#include "core/settings_notify.h"
#include "core/text.h"

namespace ToolbarConfig {

ToolbarEditWindow* EditorWin = nullptr;

namespace {

// Configurable kinds first, in palette order, then the fixed tools.
const std::pair<const char*, const char*> kLabels[] = {
    {"nav", "Précédent/Suivant"},
    {"home", "Accueil"},
    {"pwd", "Fenêtre des mots de passe"},
    {"zoom", "Réduire/agrandir"},
    {"share", "Partager"},
    {"print", "Imprimer"},
    {"insp", "Inspecteur web"},
    {"capture", "Capturer la page"},
    {"note", "Surligner et noter"},
    {"dark", "Mode sombre"},
    {"addr", "Adresse et recherche"},
    {"reload", "Actualiser"},
    {"star", "Ajouter aux favoris"},
    {"favs", "Favoris"},
    {"dl", "Téléchargements"},
    {"more", "Plus"},
    {"key", "Remplir le mot de passe"},
};
// Counts the rows from "nav" to "addr" at the head of kLabels. AllKinds cuts the table here, so a
// new configurable kind goes above "reload" and raises this number.
constexpr std::size_t kConfigurable = 11;

bool Contains(const std::vector<std::string>& list, const std::string& word) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& w) { return Text::EqualsNoCase(w, word); });
}

}  // namespace

std::vector<std::string> AllKinds() {
  std::vector<std::string> kinds;
  for (std::size_t i = 0; i < kConfigurable; ++i) kinds.emplace_back(kLabels[i].first);
  return kinds;
}

std::vector<std::string> DefaultItems() { return {"nav", "home", "addr"}; }

bool IsPair(const std::string& kind) {
  return Text::EqualsNoCase(kind, "nav") || Text::EqualsNoCase(kind, "zoom");
}

std::string ItemName(const std::string& kind) {
  for (const auto& [word, label] : kLabels)
    if (Text::EqualsNoCase(kind, word)) return Loc::T(label);
  return kind;
}

std::vector<std::string> Current() {
  std::vector<std::string> items;
  if (!Settings::Look().ToolbarItems.empty()) {
    const std::vector<std::string> kinds = AllKinds();
    for (const std::string& piece : Text::Split(Settings::Look().ToolbarItems, ',')) {
      // " Nav,foo,nav,addr" gives "nav", "addr": trimmed and lowered, the unknown word dropped,
      // the repeat skipped.
      const std::string word = Text::Lower(Text::Trim(piece));
      if (Contains(kinds, word) && !Contains(items, word)) items.push_back(word);
    }
  }
  // Without the address the whole stored list is set aside, so "home,zoom" yields the default and
  // not a repaired list.
  if (Contains(items, "addr")) return items;
  return DefaultItems();
}

std::string Join(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ",") + item;
  return joined;
}

void Store(const std::vector<std::string>& items) {
  // The value must be in place before the notice, because toolbars read it back through Current
  // when they lay out. An empty list would read as never changed.
  Settings::Look().ToolbarItems = Join(items);
  Settings::Save();
  Settings::NotifyToolbarChanged();
}

}  // namespace ToolbarConfig
