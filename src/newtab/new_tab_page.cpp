#include "newtab/new_tab_page.h"

#include "pages/page_file.h"
#include "platform/resources.h"
#include "window/theme_style.h"

namespace NewTabPage {

std::string Template() { return Theme::Style(platform::Resource("pages/newtab.html"), "newtab"); }

std::string Write() {
  std::string page = Template();
  // The page's content fills these slots; until then each holds an empty value of its kind.
  for (const char* slot : {"/*VERSION*/", "/*ENGINEN*/", "/*ENGINEU*/", "/*CFG*/", "/*BGIMG*/"})
    PageFile::FillAll(page, slot, "''");
  PageFile::FillAll(page, "/*WEATHER*/", "false");
  for (const char* slot : {"/*DLS*/", "/*RECENT*/", "/*FAVS*/"}) PageFile::FillAll(page, slot, "[]");
  return PageFile::Write(kFileName, page);
}

}  // namespace NewTabPage
