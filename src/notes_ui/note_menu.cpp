#include "notes_ui/note_menu.h"

#include "core/loc.h"

namespace NoteMenu {

std::vector<platform::popup::Item> Items() {
  using platform::popup::Item;
  return {Item::Entry(Loc::T("Surligner en jaune"), "hly"), Item::Entry(Loc::T("Surligner en vert"), "hlg"),
          Item::Entry(Loc::T("Surligner en rose"), "hlp"),  Item::Entry(Loc::T("Surligner en bleu"), "hlb"),
          Item::Separator(), Item::Entry(Loc::T("Ajouter une note à la sélection…"), "hlnote")};
}

}  // namespace NoteMenu
