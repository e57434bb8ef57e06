// The permission shim, the rules script and the picture-in-picture script in a real page.
#include <gtest/gtest.h>

#include <memory>

#include "platform/webview.h"
#include "platform/window.h"
#include "siteperms/site_perm_store.h"
#include "siteperms/site_perms.h"
#include "support/page_view.h"

namespace {

class SitePermsPageTest : public testsupport::PageViewTest {
 protected:
  void Load(const std::string& body) {
    LoadHTML("<!doctype html><html><body style='margin:0'>" + body + "</body></html>", kSite);
  }

  std::string Run(const std::string& script) { return Js(script); }

  // Waits until the script's value is want; the value it had last otherwise.
  std::string Await(const std::string& script, const std::string& want) {
    std::string value;
    WaitUntil([&] { return (value = Run(script)) == want; });
    return value;
  }

  static constexpr const char* kSite = "https://shop.test/";
};

TEST_F(SitePermsPageTest, BlockedLocationFailsInsideThePageOnALaterTurn) {
  web_->AddUserScript(SitePerms::ShimScript(), false);
  SitePerms::SetPerm("shop.test", "l", "n");
  Load("");
  const std::string watch = "String(navigator.geolocation.watchPosition(function () {}, function (e) {"
                            " window.__err = e.code + ' ' + e.message; }))";
  // Its own error callback: the web view's real answer to this watch may come at any later moment.
  EXPECT_NE(Run("String(navigator.geolocation.watchPosition(function () {}, function () {}))"), "0")
      << "before its rules arrive a page is not blocked";

  Run(SitePerms::RulesScript(kSite));
  Run("window.__err = 'none';");
  EXPECT_EQ(Run(watch + " + ' ' + window.__err"), "0 none") << "the error callback never runs at once";
  EXPECT_EQ(Await("window.__err", "1 User denied Geolocation"), "1 User denied Geolocation");

  SitePerms::SetPerm("shop.test", "l", "a");
  Run(SitePerms::RulesScript(kSite));
  EXPECT_NE(Run("String(navigator.geolocation.watchPosition(function () {}, function () {}))"), "0");
}

TEST_F(SitePermsPageTest, CaptureIsRefusedWhenAnyKindAskedForIsBlocked) {
  Load("");
  // A stand-in for the web view's capture, wrapped as the shim finds it.
  Run("Object.defineProperty(navigator, 'mediaDevices', {configurable: true, value: {getUserMedia:"
      " function (c) { return Promise.resolve('reached'); }}}); true");
  Run(SitePerms::ShimScript());
  SitePerms::SetPerm("shop.test", "c", "n");
  Run(SitePerms::RulesScript(kSite));
  const std::pair<const char*, const char*> cases[] = {
      {"{video: true}", "NotAllowedError"},
      {"{video: true, audio: true}", "NotAllowedError"},
      {"{audio: true}", "reached"},
      {"{video: false, audio: true}", "reached"},
  };
  for (const auto& [constraints, outcome] : cases) {
    Run("window.__got = ''; navigator.mediaDevices.getUserMedia(" + std::string(constraints) +
        ").then(function (v) { window.__got = v; }, function (e) { window.__got = e.name; }); true");
    EXPECT_EQ(Await("window.__got", outcome), outcome) << constraints;
  }
}

TEST_F(SitePermsPageTest, PictureInPictureTakesTheLargestVideoWithMediaData) {
  // Videos are made ready, and their ways into and out of picture in
  // picture recorded, by stand-ins.
  const std::string stubs =
      "document.querySelectorAll('video').forEach(function (v) {"
      "  if (v.dataset.ready) Object.defineProperty(v, 'readyState', {get: function () { return 4; }});"
      "  if (v.dataset.pip) v.webkitPresentationMode = 'picture-in-picture';"
      "  v.webkitSetPresentationMode = function (m) { window.__did = v.id + ' ' + m; };"
      "}); window.__did = ''; true";
  struct Case {
    const char* body;
    const char* extra;
    const char* answer;
    const char* did;
  };
  const Case cases[] = {
      {"", "", "none", ""},
      {"<video id=a style='width:200px;height:100px'></video>", "", "none", ""},
      {"<video id=a data-ready=1 style='width:200px;height:100px'></video>"
       "<video id=b data-ready=1 style='width:200px;height:100px'></video>",
       "", "ok", "a picture-in-picture"},
      {"<video id=a data-ready=1 style='width:100px;height:100px'></video>"
       "<video id=b data-ready=1 style='width:300px;height:200px'></video>"
       "<video id=c style='width:400px;height:400px'></video>"
       "<video id=d data-ready=1 style='display:none'></video>",
       "", "ok", "b picture-in-picture"},
      {"<video id=a data-ready=1 style='width:100px;height:100px'></video>"
       "<video id=b data-pip=1 style='width:10px;height:10px'></video>",
       "", "exit", "b inline"},
      {"<video id=a data-ready=1 style='width:100px;height:100px'></video>",
       "Object.defineProperty(document, 'pictureInPictureElement',"
       " {get: function () { return document.body; }});"
       "document.exitPictureInPicture = function () { window.__did = 'left'; };",
       "exit", "left"},
      {"<video id=a data-ready=1 style='width:100px;height:100px'></video>",
       "document.querySelectorAll = function () { throw new Error('no'); };", "error", ""},
  };
  for (const Case& c : cases) {
    Load(c.body);
    Run(stubs);
    if (*c.extra) Run(std::string(c.extra) + " true");
    EXPECT_EQ(Run(SitePerms::PipScript()), c.answer) << c.body << c.extra;
    EXPECT_EQ(Run("window.__did"), c.did) << c.body << c.extra;
  }
}

}  // namespace
