#include "commands/command_rules.h"

#include <initializer_list>

#include "core/text.h"

namespace CommandRules {
namespace {

bool OneOf(const std::string& tag, std::initializer_list<const char*> tags) {
  for (const char* t : tags)
    if (tag == t) return true;
  return false;
}

bool WebAddress(const std::string& url) {
  return Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://");
}

}  // namespace

bool IsEnabled(std::string_view tag_text, const Facts& f) {
  const std::string tag = Text::Lower(tag_text);
  if (tag.starts_with("devopen:")) return f.web_page;
  if (tag.starts_with("devua:") || tag.starts_with("devrwd:")) return f.has_tab;
  if (tag == "editcurrentfav") return f.has_tab && f.is_favorite;
  if (OneOf(tag, {"devsource", "devresources", "devsw"})) return f.web_page;
  if (OneOf(tag, {"devinspector", "devconsole", "devselect", "devtimeline", "devuaother", "devresponsive"}))
    return f.has_tab;
  if (tag == "siteinfo") return f.security != 0;
  if (tag == "pip") return false;  // the web view has no picture in picture
  if (OneOf(tag, {"savepage", "print", "pdf", "capture", "copylink", "external", "find", "findnext", "findprev",
                  "togglefav", "reader", "share", "qr", "siteperms", "readaloud"}))
    return f.web_page;
  if (tag == "openzelto") return f.has_tab && f.is_pdf && f.zelto_installed && f.zelto_installed();
  if (tag == "openpreview") return f.has_tab && f.is_pdf;
  if (tag == "savepdfdl") return f.has_tab && f.is_pdf && Text::StartsWithNoCase(f.url, "http");
  if (tag == "back") return f.has_tab && f.can_go_back;
  if (tag == "forward") return f.has_tab && f.can_go_forward;
  if (tag == "stop") return f.has_tab && f.is_loading;
  if (tag == "devappinstall") return f.web_page && !f.is_private && f.app_mode_id.empty() && WebAddress(f.url);
  if (OneOf(tag, {"hly", "hlg", "hlp", "hlb", "hlnote", "hlclear"}))
    return f.web_page && !f.is_private && WebAddress(f.url);
  if (tag == "split") return f.split_active || (f.has_tab && f.responsive_w == 0);
  if (tag == "reopen") return f.closed_tabs > 0;
  if (OneOf(tag, {"nexttab", "prevtab"})) return f.tab_count >= 2;
  if (tag == "clearhist") return f.history_count > 0;
  return true;
}

}  // namespace CommandRules
