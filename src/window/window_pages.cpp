/*
 * Keeps what a window's own pages need between being asked for and being shown or closed.
 * KeepReady fills a slot on first use and starts the memory watch, whose callback releases the
 * kept pages until ResumeReady. Hand and TakeHanded pass one tab through this object.
 */
#include "window/window_pages.h"

#include <algorithm>

#include "pages/ready_page.h"
#include "tab/browser_tab.h"

WindowPages::WindowPages() = default;

// Defined here because the unique_ptr members need the complete types to delete what they own.
WindowPages::~WindowPages() = default;

void WindowPages::AskRename(const std::string& page, int row) {
  rename_row_ = page.empty() ? -1 : row;
  rename_page_ = page;
}

int WindowPages::TakeRename(const std::string& page) {
  // Only the page of the tab that made the folder opens it for renaming.
  if (rename_page_.empty() || page != rename_page_) return -1;
  const int row = rename_row_;
  rename_row_ = -1;
  rename_page_.clear();
  return row;
}

void WindowPages::KeepFile(const void* tab, const std::string& page) {
  if (!tab || page.empty()) return;
  for (const auto& [owner, kept] : files_)
    if (owner == tab && kept == page) return;
  files_.emplace_back(tab, page);
}

std::vector<std::string> WindowPages::DropFiles(const void* tab) {
  std::vector<std::string> dropped;
  std::erase_if(files_, [&](const auto& entry) {
    if (entry.first != tab) return false;
    dropped.push_back(entry.second);
    return true;
  });
  return dropped;
}

ReadyPage& WindowPages::KeepReady(Ahead page, std::unique_ptr<ReadyPageHost> host) {
  Kept& kept = ready_[static_cast<int>(page)];
  if (!kept.page) {
    // The host is stored first because the page is built on it. When the slot is already filled,
    // the host passed in is dropped and the old pair stays.
    kept.host = std::move(host);
    kept.page = std::make_unique<ReadyPage>(*kept.host);
  }
  if (!low_memory_)
    low_memory_ = std::make_unique<platform::LowMemoryWatch>([this] { ReleaseReady(); });
  return *kept.page;
}

bool WindowPages::TakenIs(const BrowserTab* tab) {
  bool taken = false;
  // The loop does not stop at a match, so each kept page is asked.
  for (Kept& kept : ready_)
    if (kept.page && kept.page->TakenIs(tab)) taken = true;
  return taken;
}

void WindowPages::DropReady() {
  for (Kept& kept : ready_)
    if (kept.page) kept.page->Drop();
  // A tab handed over but not yet taken goes too.
  handed_.reset();
}

void WindowPages::ReleaseReady() {
  for (Kept& kept : ready_)
    if (kept.page) kept.page->Release();
}

void WindowPages::ResumeReady() {
  for (Kept& kept : ready_)
    if (kept.page) kept.page->Resume();
}

void WindowPages::Hand(std::unique_ptr<BrowserTab> tab) { handed_ = std::move(tab); }

std::unique_ptr<BrowserTab> WindowPages::TakeHanded() { return std::move(handed_); }
