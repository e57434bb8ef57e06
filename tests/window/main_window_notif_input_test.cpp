// Pages asking for notifications, capture and location in real windows: the
// question answered with real keys, the rules it stores, what the page reads
// and the notifications that reach the desktop.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/host_key.h"
#include "core/settings_privacy.h"
#include "platform/dialogs.h"
#include "platform/notification.h"
#include "platform/pointer_input.h"
#include "platform/process.h"
#include "platform/unasked.h"
#include "platform/webview.h"
#include "prefs/prefs_page.h"
#include "prefs/prefs_window.h"
#include "siteperms/notifier.h"
#include "siteperms/site_perm_store.h"
#include "siteperms_ui/site_perm_window.h"
#include "support/main_window_probe.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

constexpr const char* kPage =
    "<!doctype html><html><head><meta charset='utf-8'><title>N</title></head><body>N</body></html>";

// Asks for notifications; window.__p gets the answer (and the permission the
// page reads after it), then, when granted, one notification is made.
constexpr const char* kAskAndNotify =
    "window.__p = ''; Notification.requestPermission().then(function (p) {"
    "  window.__p = p + ' ' + Notification.permission;"
    "  if (p === 'granted') new Notification('Salut', {body: 'Corps du message', tag: 't1'});"
    "}); true";

class MainWindowNotifInputTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  void SetUp() override {
    PrivateScreenWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Privacy().NotifyAsk = true;
    for (testsupport::LoopbackServer* server : {&https_, &server_})
      server->Route("/n", testsupport::Response{.body = kPage});
    ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(https_.CertificatePEM(), "localhost"));
    platform::notification::testing::SetSendHook(
        [this](const platform::notification::Message& m) { sent_.push_back(m); });
    Notifier::Setup();  // as the program's start does: a click finds its handler
  }
  void TearDown() override {
    platform::dialogs::testing::SetAskHook(nullptr);
    platform::dialogs::testing::SetShownHook(nullptr);
    platform::notification::testing::SetSendHook(nullptr);
    platform::WebView::UseMockCaptureDevices(false);
    Settings::Privacy().NotifyAsk = true;
    PrivateScreenWindowFixture::TearDown();
  }

  std::string Https(const std::string& path) const {
    return "https://localhost:" + std::to_string(https_.Port()) + path;
  }
  std::string Rules() const { return testsupport::ReadText(Settings::DataFolder() / "permissions-sites.txt"); }

  // A window on url, its page loaded.
  MainWindow* OpenOn(const std::string& url, bool is_private = false) {
    MainWindow* window = Open(is_private);
    window->NavigateTo(url);
    clock_.Advance(10);
    EXPECT_TRUE(WaitUntil([&] { return Loaded(window->CurrentTab(), url); })) << url;
    return window;
  }

  // Sends keys to the question dialog, from inside its modal wait. Once the
  // dialog has the focus, the keys go in a run of their own: in the run that
  // found the dialog, xdotool would send them to it as synthetic events
  // whenever it does not see it focused yet, and the toolkit ignores those.
  void KeysToQuestion(std::vector<std::string> keys) {
    keys_sent_.reset();
    const std::vector<std::string> focus = {"xdotool", "search", "--sync", "--name", "^Dorv Web$",
                                            "windowfocus", "--sync"};
    platform::process::RunAsync(focus, {}, [this, keys = std::move(keys)](platform::process::Result r) {
      if (!r.ok() || keys.empty()) {
        keys_sent_ = r.ok();
        return;
      }
      std::vector<std::string> args = {"xdotool"};
      args.insert(args.end(), keys.begin(), keys.end());
      platform::process::RunAsync(args, {}, [this](platform::process::Result sent) { keys_sent_ = sent.ok(); });
    });
  }
  // Clicks the question's button of that index with the real pointer.
  void ClickInQuestion(platform::dialogs::testing::ShownDialog& shown, int button) {
    KeysToQuestion({});  // once the X server shows it, with the focus
    ASSERT_TRUE(WaitUntil([&] { return keys_sent_.has_value(); }));
    const std::optional<platform::Rect> at = shown.ButtonOnScreen(button);
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(testinput::Xdo({"mousemove", "--sync", std::to_string(at->x + at->width / 2),
                                std::to_string(at->y + at->height / 2)}));
    ASSERT_TRUE(testinput::Xdo({"click", "1"}));
  }
  // Once the next question shows and its first moment is over, presses key in it.
  void AnswerWith(const std::string& key) {
    platform::dialogs::testing::SetShownHook([this, key](platform::dialogs::testing::ShownDialog&) {
      clock_.Advance(platform::unasked::kQuietMs);
      KeysToQuestion({"key", key});
    });
  }
  // The same with a click on the button of that index.
  void AnswerByClicking(int button) {
    platform::dialogs::testing::SetShownHook([this, button](platform::dialogs::testing::ShownDialog& shown) {
      clock_.Advance(platform::unasked::kQuietMs);
      ClickInQuestion(shown, button);
      keys_sent_ = true;
    });
  }
  // Records every question and answers it with the button of index answer, without any window.
  void AnswerQuietly(int answer) {
    platform::dialogs::testing::SetAskHook([this, answer](const platform::dialogs::Question& q) {
      questions_.push_back(q.message);
      return answer;
    });
  }

  // Runs script in the tab's page, then waits (turning the window's timers)
  // until probe gives want; the last value otherwise.
  std::string PageAfter(BrowserTab* tab, const std::string& script, const std::string& probe,
                        const std::string& want) {
    RunScriptText(tab->Web(), script);
    std::string value;
    WaitUntil([&] {
      clock_.Advance(1);
      value = RunScriptText(tab->Web(), probe);
      return value == want;
    });
    return value;
  }

  testsupport::LoopbackServer https_{true};
  std::vector<platform::notification::Message> sent_;
  std::vector<std::string> questions_;
  std::optional<bool> keys_sent_;
};

TEST_F(MainWindowNotifInputTest, AllowingInTheQuestionGrantsTheSiteAndItsNotificationReachesTheDesktopOnce) {
  const std::string url = Https("/n"), host = Vault::HostOfURL(url);
  MainWindow* window = OpenOn(url);
  BrowserTab* tab = window->CurrentTab();
  EXPECT_EQ(RunScriptText(tab->Web(), "Notification.permission"), "default");

  AnswerByClicking(0);  // "Autoriser"
  EXPECT_EQ(PageAfter(tab, kAskAndNotify, "window.__p", "granted granted"), "granted granted");
  EXPECT_TRUE(WaitUntil([&] { return keys_sent_.has_value(); }));
  EXPECT_EQ(Rules(), host + "\tdddg\n");
  ASSERT_TRUE(WaitUntil([&] { return !sent_.empty(); }));
  Settle(300);
  ASSERT_EQ(sent_.size(), 1u) << "sent once";
  EXPECT_EQ(sent_[0].title, "Salut");
  EXPECT_EQ(sent_[0].body, host + "\nCorps du message");
  EXPECT_EQ(sent_[0].id.rfind("rezuvid-site-", 0), 0u) << sent_[0].id;

  // A click on it raises the window and reaches the page.
  RunScriptText(tab->Web(), "window.__clicked = 0; new Notification('Encore').onclick = function () {"
                            " window.__clicked++; }; true");
  ASSERT_TRUE(WaitUntil([&] { return sent_.size() == 2u; }));
  ASSERT_TRUE(platform::notification::testing::Activate(sent_[1].action, sent_[1].target));
  EXPECT_TRUE(WaitUntil([&] { return RunScriptText(tab->Web(), "String(window.__clicked)") == "1"; }));

  // In a web app's window the notification names the web app.
  MainWindowProbe::MakeWebApp(*window, "journal", "Journal");
  RunScriptText(tab->Web(), "new Notification('Dernière', {body: 'Texte'}); true");
  ASSERT_TRUE(WaitUntil([&] { return sent_.size() == 3u; }));
  EXPECT_EQ(sent_[2].body, "Journal\nTexte");
}

TEST_F(MainWindowNotifInputTest, RefusingBlocksTheSiteAndItsNextRequestIsDeniedUnasked) {
  const std::string url = Https("/n"), host = Vault::HostOfURL(url);
  MainWindow* window = OpenOn(url);
  BrowserTab* tab = window->CurrentTab();
  AnswerWith("Escape");  // closing the question refuses
  EXPECT_EQ(PageAfter(tab, kAskAndNotify, "window.__p", "denied denied"), "denied denied");
  EXPECT_TRUE(WaitUntil([&] { return keys_sent_.has_value(); }));
  EXPECT_EQ(Rules(), host + "\tdddn\n");

  AnswerQuietly(0);
  window->NavigateTo(url);  // a new page of the same site
  clock_.Advance(10);
  ASSERT_TRUE(WaitUntil([&] { return tab->BeginCount() >= 2 && Loaded(tab, url); }));
  EXPECT_EQ(PageAfter(tab, kAskAndNotify, "window.__p", "denied denied"), "denied denied");
  EXPECT_TRUE(questions_.empty());
  EXPECT_TRUE(sent_.empty());
}

TEST_F(MainWindowNotifInputTest, BackgroundTabsAndPrivateWindowsAreNeverAsked) {
  AnswerQuietly(0);
  const std::string url = Https("/n");
  MainWindow* window = OpenOn(url);
  window->NewTab(url);
  BrowserTab* background = window->Tabs().At(1);
  ASSERT_TRUE(WaitUntil([&] { return Loaded(background, url); }));
  window->SelectTab(0);
  ASSERT_TRUE(WaitUntil([&] { return !background->Web().IsVisible(); }));
  EXPECT_EQ(PageAfter(background, kAskAndNotify, "window.__p", "denied denied"), "denied denied");
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(Rules(), "") << "nothing stored";

  // A private window: denied, nothing stored, and nothing shown even for a granted site.
  const std::string plain = server_.URL("/n"), plain_host = Vault::HostOfURL(plain);
  MainWindow* hidden = OpenOn(plain, true);
  ASSERT_TRUE(hidden->PrivateWindow());
  BrowserTab* tab = hidden->CurrentTab();
  // A private page may ask again; it is refused, unasked, each time.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(PageAfter(tab, kAskAndNotify, "window.__p.split(' ')[0]", "denied"), "denied");
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(Rules(), "");
  platform::PageNotification shown{"Salut", "Corps", "", nullptr};
  SitePerms::SetPerm(plain_host, "x", "g");
  tab->Signals().notification.Tell(*tab, plain_host, shown);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(MainWindowNotifInputTest, APageFloodingTheDesktopIsCutToFiveAndItsTextsToSize) {
  const std::string url = Https("/n"), host = Vault::HostOfURL(url);
  SitePerms::SetPerm(host, "x", "g");
  MainWindow* window = OpenOn(url);
  BrowserTab* tab = window->CurrentTab();
  EXPECT_EQ(RunScriptText(tab->Web(), "Notification.permission"), "granted") << "the web process knew it";
  RunScriptText(tab->Web(), "for (var i = 1; i <= 7; i++) new Notification('T' + i + 'x'.repeat(200),"
                            " {body: 'é'.repeat(400)}); true");
  ASSERT_TRUE(WaitUntil([&] { return sent_.size() == 5u; }));
  Settle(300);
  ASSERT_EQ(sent_.size(), 5u) << "five in two seconds";
  const std::string title = sent_[4].title;
  EXPECT_EQ(title.substr(0, 2), "T5");
  EXPECT_EQ(title.size(), 120u + std::string("…").size());
  EXPECT_EQ(sent_[4].body.size(), host.size() + 1 + 300 * 2 + std::string("…").size());

  clock_.Advance(2000);
  RunScriptText(tab->Web(), "new Notification('Plus tard'); true");
  EXPECT_TRUE(WaitUntil([&] { return sent_.size() == 6u; }));
}

TEST_F(MainWindowNotifInputTest, CaptureIsAskedUnderAskAndTheCardsBlockFailsTheNextRequestAtOnce) {
  platform::WebView::UseMockCaptureDevices(true);
  AnswerQuietly(0);
  const std::string url = Https("/n"), host = Vault::HostOfURL(url);
  MainWindow* window = OpenOn(url);
  BrowserTab* tab = window->CurrentTab();
  const std::string capture =
      "window.__cam = ''; navigator.mediaDevices.getUserMedia({video: true}).then(function (s) {"
      " window.__cam = 'stream ' + s.getVideoTracks().length; s.getTracks().forEach(function (t) { t.stop(); });"
      "}, function (e) { window.__cam = e.name; }); true";
  EXPECT_EQ(PageAfter(tab, capture, "window.__cam", "stream 1"), "stream 1");
  EXPECT_EQ(questions_, std::vector<std::string>{"« " + host + " » souhaite utiliser votre caméra."});
  EXPECT_EQ(Rules(), "") << "kept for the page's life only";
  EXPECT_EQ(PageAfter(tab, capture, "window.__cam", "stream 1"), "stream 1");
  EXPECT_EQ(questions_.size(), 1u) << "the page's answer holds";

  window->HandleMenu("siteperms");
  SitePermWindow* card = nullptr;
  for (platform::Window* w : platform::OpenWindows())
    if (auto* found = dynamic_cast<SitePermWindow*>(w)) card = found;
  ASSERT_NE(card, nullptr);
  card->PopupFor("c").Select(1);  // "Bloquer"
  card->Close();
  EXPECT_EQ(PageAfter(tab, capture, "window.__cam", "NotAllowedError"), "NotAllowedError");
  EXPECT_EQ(questions_.size(), 1u);

  // Location blocked: the page's error callback gets code 1.
  SitePerms::SetPerm(host, "l", "n");
  window->RefreshSitePerms();
  EXPECT_EQ(PageAfter(tab,
                      "window.__loc = ''; navigator.geolocation.getCurrentPosition(function () {"
                      " window.__loc = 'position'; }, function (e) { window.__loc = 'code ' + e.code; }); true",
                      "window.__loc", "code 1"),
            "code 1");
  EXPECT_EQ(questions_.size(), 1u);
}

}  // namespace

namespace {

TEST_F(MainWindowNotifInputTest, AnAnswerGivenAfterTheTabMovedOnGrantsNothingToTheNextSite) {
  platform::WebView::UseMockCaptureDevices(true);
  const std::string first = Https("/n"), next = server_.URL("/n");
  MainWindow* window = OpenOn(first);
  BrowserTab* tab = window->CurrentTab();
  // While the question about the first site is open, the tab moves to another one.
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    questions_.push_back(q.message);
    if (questions_.size() > 1) return 1;  // "Refuser"
    tab->LoadURL(next);
    EXPECT_TRUE(WaitUntil([&] { return Loaded(tab, next); }));
    return 0;  // "Autoriser", for the site that asked
  });
  const std::string capture =
      "window.__cam = ''; navigator.mediaDevices.getUserMedia({video: true}).then(function (s) {"
      " window.__cam = 'stream'; s.getTracks().forEach(function (t) { t.stop(); });"
      "}, function (e) { window.__cam = e.name; }); true";
  RunScriptText(tab->Web(), capture);
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return questions_.size() == 1 && Loaded(tab, next);
  }));
  EXPECT_EQ(questions_[0], "« " + Vault::HostOfURL(first) + " » souhaite utiliser votre caméra.");

  // The next site's own request is asked about, and refused as answered.
  EXPECT_EQ(PageAfter(tab, capture, "window.__cam", "NotAllowedError"), "NotAllowedError");
  ASSERT_EQ(questions_.size(), 2u);
  EXPECT_EQ(questions_[1], "« " + Vault::HostOfURL(next) + " » souhaite utiliser votre caméra.");
  EXPECT_EQ(Rules(), "");
}

}  // namespace

namespace {

TEST_F(MainWindowNotifInputTest, ARuleChangedInThePreferencesIsWhatThePageReadsFromItsNextLoad) {
  const std::string url = Https("/n"), host = Vault::HostOfURL(url);
  MainWindow* window = OpenOn(url);
  BrowserTab* tab = window->CurrentTab();
  AnswerQuietly(1);  // "Refuser": the page's own process learns it
  EXPECT_EQ(PageAfter(tab, kAskAndNotify, "window.__p", "denied denied"), "denied denied");
  ASSERT_EQ(Rules(), host + "\tdddn\n");

  window->ShowPreferences();
  PrefsWindow* prefs = PrefsPage::Current;
  ASSERT_NE(prefs, nullptr);
  // As the preferences' page sends them.
  auto command = [&](const std::string& text) {
    prefs->Command("http://vovazur.ido/" + text);
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return prefs->Waiting() == 0;
    }));
  };
  auto next_load = [&](const std::function<void()>& load, const std::string& to) {
    const std::int64_t loads = tab->BeginCount();
    load();
    clock_.Advance(10);
    return WaitUntil([&] { return tab->BeginCount() > loads && Loaded(tab, to); });
  };

  // The rule deleted: the page's own next page reads that nothing is decided, and may ask again.
  command("permdel?k=x&h=" + host);
  ASSERT_EQ(Rules(), "");
  EXPECT_EQ(RunScriptText(tab->Web(), "Notification.permission"), "denied") << "until its next load";
  const std::string again = Https("/n?again");
  ASSERT_TRUE(next_load([&] { RunScriptText(tab->Web(), "location.href = '" + again + "'; true"); }, again));
  EXPECT_EQ(RunScriptText(tab->Web(), "Notification.permission"), "default");
  AnswerQuietly(0);  // "Autoriser"
  EXPECT_EQ(PageAfter(tab, kAskAndNotify, "window.__p", "granted granted"), "granted granted");
  EXPECT_EQ(questions_.size(), 2u);

  // Blocked in the preferences after that: reloaded, the page no longer reads
  // granted, and its request is refused unasked.
  command("permset?k=x&h=" + host + "&v=n");
  ASSERT_EQ(Rules(), host + "\tdddn\n");
  ASSERT_TRUE(next_load([&] { window->HandleMenu("reload"); }, again));
  EXPECT_NE(RunScriptText(tab->Web(), "Notification.permission"), "granted");
  EXPECT_EQ(PageAfter(tab, kAskAndNotify, "window.__p", "denied denied"), "denied denied");
  EXPECT_EQ(questions_.size(), 2u);
  prefs->Close();
}

}  // namespace

namespace {

TEST_F(MainWindowNotifInputTest, APagesOwnMoveBackInItsHistoryStaysAMoveBackAfterItsRuleChanged) {
  // Never kept in the engine's memory of pages: going back asks the server again.
  https_.Route("/kept", testsupport::Response{.body = kPage, .headers = {{"Cache-Control", "no-store"}}});
  const std::string first = Https("/kept"), second = Https("/kept?two"), host = Vault::HostOfURL(first);
  MainWindow* window = OpenOn(first);
  BrowserTab* tab = window->CurrentTab();
  RunScriptText(tab->Web(), "location.href = '" + second + "'; true");
  ASSERT_TRUE(WaitUntil([&] { return Loaded(tab, second); }));
  SitePerms::SetPerm(host, "x", "n");
  window->RefreshSitePerms();  // as the preferences do after a change
  const std::size_t asked = https_.RequestCount("/kept");
  RunScriptText(tab->Web(), "history.back(); true");
  ASSERT_TRUE(WaitUntil([&] { return Loaded(tab, first) && !tab->State().IsLoading(); }));
  EXPECT_GT(https_.RequestCount("/kept"), asked) << "asked again, not taken from memory";
  EXPECT_TRUE(tab->Web().CanGoForward()) << "the page it left stays ahead";
}

}  // namespace

namespace {

// A page that asks on the first click of its button, or on the first key typed in its field.
// It asks as the button goes down: by the time of the click's own handler, after
// the release, the engine has often let the press's user activation go, and then
// refuses the request itself without ever asking the program.
constexpr const char* kAsksOnInput =
    "<!doctype html><html><head><meta charset='utf-8'><title>S</title></head><body style='margin:0'>"
    "<button id=b style='display:block;width:100%;height:300px'>S'inscrire</button>"
    "<input id=name style='display:block;width:300px;height:40px'>"
    "<script>window.__p = ''; window.__asked = 0;"
    "function ask() { if (window.__asked++) return;"
    "  Notification.requestPermission().then(function (p) { window.__p = p; }); }"
    "document.getElementById('b').onmousedown = ask; document.getElementById('name').onkeydown = ask;"
    "</script></body></html>";

// A double-click, as the X server stamps its two presses: the second comes
// this long after the first at the soonest, and at the latest.
constexpr unsigned long kSecondPressSoonestMs = 60, kSecondPressLatestMs = 300;

TEST_F(MainWindowNotifInputTest, TheSecondClickOfADoubleClickOrTheEnterAfterANameAnswersNothing) {
  server_.Route("/s", testsupport::Response{.body = kAsksOnInput});
  struct Case {
    const char* name;
    const char* start;  // the element the first press goes to
    std::vector<std::string> first_keys;  // typed there, the first of which asks
    int dropped;        // the presses the question gets in its first moment
  };
  // The rest of a name goes on to the page: the question waits for the typing to pause.
  const Case cases[] = {
      {"a name typed, then Enter", "#name", {"type", "J"}, 0},
      {"a double-click", "#b", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A site of its own for each: the first one's answer is its rule.
    const std::string url = &c == cases ? "http://localhost:" + std::to_string(server_.Port()) + "/s" : server_.URL("/s"),
                      host = Vault::HostOfURL(url);
    std::filesystem::remove(Settings::DataFolder() / "permissions-sites.txt");
    SitePerms::testing::Unload();
    MainWindow* window = OpenOn(url);
    BrowserTab* tab = window->CurrentTab();
    int shown_count = 0;
    unsigned long first_press = 0, second_press = 0;
    bool rest_typed = false;
    platform::unasked::testing::SetWaitHook([&] {
      rest_typed = true;
      // after "type", xdotool would type "key" and "Return" too
      EXPECT_TRUE(testinput::Xdo({"key", "e", "a", "n", "Return"}));
      EXPECT_TRUE(WaitUntil([&] { return RunScriptText(tab->Web(), "document.getElementById('name').value") == "Jean"; }));
      clock_.Advance(platform::unasked::kTypingPauseMs);
    });
    platform::dialogs::testing::SetShownHook([&](platform::dialogs::testing::ShownDialog& shown) {
      ++shown_count;
      // What was meant for the page lands on the question as it shows: the
      // second click on its granting button, or the rest of the name and Enter.
      if (c.first_keys.empty()) {
        const std::optional<platform::Rect> at = shown.ButtonOnScreen(0);  // "Autoriser"
        first_press = testinput::LastPressTime();
        // One run of xdotool: the server moves the pointer, then presses there.
        if (!at || !testinput::PastLastPress(int(kSecondPressSoonestMs)) ||
            !testinput::Xdo({"mousemove", std::to_string(at->x + at->width / 2),
                             std::to_string(at->y + at->height / 2), "click", "1"})) {
          ADD_FAILURE() << "the second press was not sent";
          return shown.Press(1);  // ends its modal wait
        }
        // Stamped here, as Xdo stamps a run that starts with its click.
        second_press = testinput::LastPressTime() = testsupport::XServerTime();
      } else if (!rest_typed) {
        KeysToQuestion({"key", "e", "a", "n", "Return"});  // after "type", xdotool would type "key" and "Return" too
      }
      if (!WaitUntil([&] { return shown.Dropped() == c.dropped || shown.Answered(); })) {
        ADD_FAILURE() << "the presses never reached the question";
        return shown.Press(1);  // ends its modal wait
      }
      ASSERT_FALSE(shown.Answered()) << "answered by a press meant for the page";
      EXPECT_EQ(shown.Dropped(), c.dropped);
      EXPECT_EQ(RunScriptText(tab->Web(), "window.__p"), "");
      // Past its first moment, Enter presses the button with the focus: never the granting one.
      // Sent again should the X server lose it on a loaded machine; it never grants.
      for (int tries = 0; tries < 5 && !shown.Answered(); ++tries) {
        clock_.Advance(platform::unasked::kQuietMs);
        KeysToQuestion({"key", "Return"});
        WaitUntil([&] { return shown.Answered() || keys_sent_.has_value(); });
        WaitUntil([&] { return shown.Answered(); }, 10000);
      }
      if (!shown.Answered()) {
        ADD_FAILURE() << "the Enter after the first moment never reached the question";
        shown.Press(1);  // ends its modal wait
      }
    });
    // A page the user does not see is refused unasked: its view shows first.
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return tab->ShownToUser() && testinput::OnScreen(tab->Web());
    }));
    ASSERT_TRUE(ClickElement(tab->Web(), c.start));
    if (!c.first_keys.empty()) ASSERT_TRUE(testinput::Xdo(c.first_keys));
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return RunScriptText(tab->Web(), "window.__p") != "";
    }));
    EXPECT_EQ(shown_count, 1) << "the page's request never reached the program";
    if (c.first_keys.empty()) {
      EXPECT_GE(second_press - first_press, kSecondPressSoonestMs);
      EXPECT_LE(second_press - first_press, kSecondPressLatestMs) << "two clicks, not a double-click";
    }
    EXPECT_EQ(RunScriptText(tab->Web(), "window.__p"), "denied");
    EXPECT_EQ(RunScriptText(tab->Web(), "Notification.permission"), "denied");
    EXPECT_EQ(Rules(), host + "\tdddn\n");
    EXPECT_EQ(rest_typed, !c.first_keys.empty()) << "the question took the keys meant for the page";
    platform::dialogs::testing::SetShownHook(nullptr);
    platform::unasked::testing::SetWaitHook(nullptr);
    window->Close();
    clock_.Advance(10);
  }
}

TEST_F(MainWindowNotifInputTest, AQuestionClosesWhenItsPageGoesAndKeepsNothing) {
  const std::string first = Https("/n"), next = server_.URL("/n");
  MainWindow* window = OpenOn(first);
  BrowserTab* tab = window->CurrentTab();
  bool answered_by_going = false;
  platform::dialogs::testing::SetShownHook([&](platform::dialogs::testing::ShownDialog& shown) {
    // The tab moves to another site while the question about the first is open.
    tab->LoadURL(next);
    ASSERT_TRUE(WaitUntil([&] { return Loaded(tab, next); }));
    answered_by_going = shown.Answered();
    if (!answered_by_going) shown.Press(1);  // still over the next site's page: end the test's wait
  });
  RunScriptText(tab->Web(), kAskAndNotify);
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return Loaded(tab, next);
  }));
  EXPECT_TRUE(answered_by_going) << "the question about the first site stayed open over the next one";
  EXPECT_EQ(Rules(), "") << "nobody answered";
}

}  // namespace
