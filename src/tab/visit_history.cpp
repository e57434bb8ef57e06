#include "tab/visit_history.h"

#include "core/history_store.h"
#include "core/own_page.h"
#include "core/settings_privacy.h"
#include "core/text.h"
#include "platform/loop.h"

namespace VisitHistory {

void Record(const std::string& title, const std::string& url, bool private_window) {
  if (private_window || !Settings::Privacy().KeepHistory) return;
  if (url.empty() || OwnPage::IsNewTab(url)) return;
  Settings::History().EnsureLoaded();  // a visit joins the history, never replaces it
  auto& titles = Settings::History().EditTitles();
  auto& urls = Settings::History().EditURLs();
  auto& times = Settings::History().EditTimes();
  while (times.size() < urls.size()) times.push_back(0);
  // The lists may have been left uneven by a damaged file: keep titles in step.
  while (titles.size() < urls.size()) titles.push_back("");

  if (!urls.empty() && Text::EqualsNoCase(urls.front(), url)) {
    if (!title.empty()) titles.front() = title;
    Settings::History().SaveLater();
    return;
  }
  titles.insert(titles.begin(), title);
  urls.insert(urls.begin(), url);
  times.insert(times.begin(), platform::WallSeconds());
  while (urls.size() > kMaxEntries) {
    urls.pop_back();
    if (titles.size() > urls.size()) titles.pop_back();
    while (times.size() > urls.size()) times.pop_back();
  }
  Settings::History().SaveLater();
}

}  // namespace VisitHistory
