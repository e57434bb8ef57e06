#include "pages/own_page.h"

#include "window/main_window.h"

namespace OwnPage {

bool IsFile(const std::string& url, const std::string& name) {
  if (!MainWindow::IsOwnPage(url)) return false;
  const std::string path = url.substr(0, url.find_first_of("?#"));
  const std::string tail = "/" + name;
  return path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace OwnPage
