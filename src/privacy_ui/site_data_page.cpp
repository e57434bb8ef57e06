#include "privacy_ui/site_data_page.h"

#include <vector>

#include "core/page_file.h"
#include "platform/resources.h"
#include "platform/screens.h"
#include "privacy_ui/site_data_window.h"
#include "theme/theme_style.h"

namespace SiteDataPage {

SiteDataWindow* Current = nullptr;

void Show(std::optional<platform::Rect> opener) {
  if (Current) {
    Current->Present();
    return;
  }
  SiteDataWindow* window = SiteDataWindow::Make();
  if (opener) {
    window->Move(opener->x + 80, opener->y + 60);
  } else {
    const std::vector<platform::Screen> screens = platform::Screens();
    if (!screens.empty()) {
      const platform::Rect& area = screens.front().work_area;
      window->Move(area.x + (area.width - SiteDataWindow::kWidth) / 2,
                   area.y + (area.height - SiteDataWindow::kHeight) / 2);
    }
  }
  window->Present();
}

std::string Template() { return Theme::Style(platform::Resource("pages/sitedata.html"), "sitedata"); }

std::string WritePage(bool glass) {
  std::string page = Template();
  PageFile::Fill(page, "/*GLASS*/", glass ? "true" : "false");
  return PageFile::Write(kFileName, page);
}

void DeletePage() { PageFile::Delete(kFileName); }

Request Read(const PageCommand::Command& command) {
  Request request;
  if (command.Is("close")) {
    request.kind = Request::Close;
  } else if (command.Is("delall")) {
    request.kind = Request::RemoveAll;
  } else if (command.Is("del")) {
    request.kind = Request::Remove;
    request.index = command.Number("i", -1);
    request.name = command.Text("n");
  }
  return request;
}

}  // namespace SiteDataPage
