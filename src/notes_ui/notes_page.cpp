#include "notes_ui/notes_page.h"

#include <set>

#include "core/host_key.h"
#include "core/page_file.h"
#include "core/script_literal.h"
#include "notes/page_notes.h"
#include "notes_ui/page_slots.h"
#include "profile/profile.h"
#include "tab/favicons.h"

namespace NotesPage {

std::string IconsJS() {
  std::string out = "{";
  std::set<std::string> seen;
  for (const std::string& key : Profile::Current().Notes().HostURLs()) {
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

std::string WritePage() {
  const std::string page =
      PageSlots::Fill(Template(), {{"/*DATA*/", Profile::Current().Notes().DataJS()}, {"/*ICONS*/", IconsJS()}});
  return PageFile::Write(kFileName, page);
}

}  // namespace NotesPage
