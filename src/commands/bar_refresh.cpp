#include "commands/bar_refresh.h"

#include <algorithm>

#include "core/text.h"

namespace BarRefresh {
namespace {

std::size_t CharCount(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace

std::string ShortTitle(const std::string& title, const std::string& fallback) {
  std::string text = Text::Trim(title);
  if (text.empty()) text = fallback;
  if (CharCount(text) > 60) text = Text::LeftChars(text, 57) + "…";
  return text;
}

void KeepFirst(platform::MenuItem& menu, std::size_t count) {
  while (menu.Count() > count) menu.RemoveAt(menu.Count() - 1);
}

std::vector<Entry> RecentPages(const std::vector<std::string>& urls, const std::vector<std::string>& titles) {
  if (urls.empty()) return {Entry{"(historique vide)", "none", "", false}};
  std::vector<Entry> out;
  const std::size_t shown = std::min(kRecentPages, urls.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const std::string title = i < titles.size() ? titles[i] : "";
    out.push_back({ShortTitle(title, urls[i]), "go:" + urls[i], urls[i], false});
  }
  return out;
}

std::vector<Entry> TabEntries(const std::vector<TabLine>& tabs, int current) {
  std::vector<Entry> out;
  for (std::size_t i = 0; i < tabs.size(); ++i)
    out.push_back({ShortTitle(tabs[i].title, tabs[i].url), "tab:" + std::to_string(i), tabs[i].url,
                   static_cast<int>(i) == current});
  return out;
}

}  // namespace BarRefresh
