/*
 * Builds a list page in two passes: the shared style and script go in first, so the theming pass
 * also runs over them.
 */
#include "notes_ui/page_slots.h"

#include "platform/resources.h"
#include "theme/theme_style.h"

namespace PageSlots {

std::string ListTemplate(const std::string& name, const std::string& word) {
  const std::string page = Fill(platform::Resource("pages/" + name),
                                {{"/*@list.css*/", platform::Resource("pages/list.css")},
                                 {"/*@list.js*/", platform::Resource("pages/list.js")}});
  return Theme::Style(page, word);
}

}  // namespace PageSlots
