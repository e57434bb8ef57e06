#pragma once
// The page requests a window leaves to its user (notifications, camera,
// microphone, location): one question at a time, each request decided again
// when its turn comes, since an earlier answer may have decided it.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/window_basics.h"
#include "platform/dialogs.h"
#include "platform/webview.h"

class BrowserTab;

// What the questions need of their window besides its closing guard, after
// which a question waiting or asked is dropped (and so refused).
class PermissionQuestionsHost {
 public:
  virtual ~PermissionQuestionsHost() = default;
  virtual bool HoldsTab(const BrowserTab* tab) = 0;
  // The site as a question names it: the web app's name in a web app's window.
  virtual std::string SiteName(const std::string& host) = 0;
  // The question over the window; the index of the button chosen.
  virtual int AskUser(const platform::dialogs::Question& question) = 0;
  virtual void SitePermsChanged() = 0;
};

class PermissionQuestions {
 public:
  PermissionQuestions(PermissionQuestionsHost& host, const WindowBasics& window) : host_(host), window_(window) {}
  // Queues the request; dropped unanswered, it is refused.
  void Ask(BrowserTab* tab, const std::string& host, std::shared_ptr<platform::PermissionRequest> request);
  // Expires when the window goes: an answer or a click may come after.
  std::weak_ptr<char> Life() const { return life_; }
  // A tab's page moved on or its tab left: the question open for a page
  // that is no longer shown closes, refused.
  void PageMoved();

 private:
  struct Pending {
    BrowserTab* tab;
    std::weak_ptr<const void> tab_life;
    std::string host;
    std::int64_t page;  // the tab's document count when the page asked
    std::shared_ptr<platform::PermissionRequest> request;
  };
  void Turn();
  // Asks the user where the rules leave it to them; true allows the request.
  bool Decide(const Pending& ask);
  // The tab still shows the page that asked.
  static bool StillOnPage(const Pending& ask);

  PermissionQuestionsHost& host_;
  const WindowBasics& window_;
  std::deque<Pending> waiting_;
  bool busy_ = false;  // a question is open
  const Pending* asking_ = nullptr;        // the request whose question is on the screen
  std::function<void()> close_question_;  // closes that question
  bool withdrawn_ = false;                // it was closed as its page went
  std::shared_ptr<char> life_ = std::make_shared<char>();
};
