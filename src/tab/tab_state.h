#pragma once
// What the tab list keeps of one tab apart from its web view: the page it
// shows and its load, its pin and group, its idle time. A window's tab is a
// BrowserTab, which holds this record; the rules of the tab list read and
// change only the record, so that they also hold for tabs that have no web
// view, and a window finds the tab of a record by its Id. It is changed only
// through what happens to the tab, each an operation below.

#include <cstdint>
#include <string>
#include <utility>

// A number for a new tab, never given to another in the run.
inline std::uint64_t NewTabId() {
  static std::uint64_t last = 0;
  return ++last;
}

class TabState {
 public:
  // Names the tab for as long as it lives: what waits out a nested loop (a modal
  // question, a file chooser) finds its tab again by this, never by its address.
  const std::uint64_t Id = NewTabId();

  TabState() = default;
  TabState(const TabState&) = delete;
  TabState& operator=(const TabState&) = delete;

  // ---- what it shows ----
  std::uint64_t OpenerId() const { return opener_id_; }  // the tab whose link opened this one; 0 for none
  const std::string& PageTitle() const { return page_title_; }
  const std::string& PageURL() const { return page_url_; }
  std::int64_t Progress() const { return progress_; }  // percent
  bool IsLoading() const { return is_loading_; }
  const std::string& LastShownTitle() const { return last_shown_title_; }  // the last title the window handled
  bool Pinned() const { return pinned_; }
  const std::string& PinnedURL() const { return pinned_url_; }  // the address it was pinned with; empty when not pinned
  const std::string& GroupName() const { return group_name_; }  // empty when in no group
  std::int64_t GroupColor() const { return group_color_; }     // 1 to 8; 0 when in no group
  double LastActive() const { return last_active_; }  // seconds of the monotonic clock when last selected or left
  bool Sleeping() const { return sleeping_; }
  const std::string& Thumb() const { return thumb_; }  // thumbnail data address, in memory only

  // ---- what happens to it ----
  // Opened by a link of opener: it stands in the opener's group.
  void OpenedBy(const TabState& opener) {
    opener_id_ = opener.Id;
    group_name_ = opener.group_name_;
    group_color_ = opener.group_color_;
  }
  void ShowAddress(std::string url) { page_url_ = std::move(url); }
  void Retitle(std::string title) { page_title_ = std::move(title); }
  // A load begins with what it has loaded so far.
  void BeginLoad(std::int64_t percent) {
    is_loading_ = true;
    progress_ = percent;
  }
  void Progressed(std::int64_t percent) { progress_ = percent; }
  // The load ended without its page: stopped, failed or taken as a download.
  void EndLoad() { is_loading_ = false; }
  // The load of url is complete.
  void CompleteLoad(std::string url) {
    is_loading_ = false;
    progress_ = 100;
    page_url_ = std::move(url);
  }
  // The window has handled the title shown now.
  void TitleHandled() { last_shown_title_ = page_title_; }
  // Pinned with url.
  void Pin(std::string url) {
    pinned_ = true;
    pinned_url_ = std::move(url);
  }
  void Unpin() {
    pinned_ = false;
    pinned_url_.clear();
  }
  void JoinGroup(std::string name, std::int64_t color) {
    group_name_ = std::move(name);
    group_color_ = color;
  }
  void LeaveGroup() { JoinGroup("", 0); }
  // Selected or left at now (seconds of the monotonic clock).
  void MarkActive(double now) { last_active_ = now; }
  void Sleep() { sleeping_ = true; }
  void Wake(double now) {
    sleeping_ = false;
    last_active_ = now;
  }
  void KeepThumb(std::string uri) { thumb_ = std::move(uri); }

 private:
  std::uint64_t opener_id_ = 0;
  std::string page_title_;
  std::string page_url_;
  std::int64_t progress_ = 0;
  bool is_loading_ = false;
  std::string last_shown_title_;
  bool pinned_ = false;
  std::string pinned_url_;
  std::string group_name_;
  std::int64_t group_color_ = 0;
  double last_active_ = 0;
  bool sleeping_ = false;
  std::string thumb_;
};
