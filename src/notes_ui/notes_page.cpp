#include "notes_ui/notes_page.h"

#include <set>

#include "core/host_key.h"
#include "core/page_file.h"
#include "core/script_literal.h"
#include "notes/page_notes.h"
#include "notes_ui/page_slots.h"
#include "tab/favicons.h"

namespace NotesPage {

std::string IconsJS(PageNotes::Store& notes) {
  std::string out = "{";
  std::set<std::string> seen;
  for (const std::string& key : notes.HostURLs()) {
    const std::string host = Vault::HostOfURL(key);
    if (host.empty() || !seen.insert(host).second) continue;
    const std::string icon = Favicons::DataURIFor(key);
    if (icon.empty()) continue;
    if (out.size() > 1) out += ',';
    out += Js::BreaksEscapedInPage(host) + ":" + Js::BreaksEscapedInPage(icon);
  }
  return out + "}";
}

std::string Template() { return PageSlots::ListTemplate("notes.html", "notes"); }

std::string WritePage(PageNotes::Store& notes) {
  const std::string page =
      PageSlots::Fill(Template(), {{"/*DATA*/", notes.DataJS()}, {"/*ICONS*/", IconsJS(notes)}});
  return PageFile::Write(kFileName, page);
}

}  // namespace NotesPage
