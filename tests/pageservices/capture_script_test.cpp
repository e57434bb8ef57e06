// The capture's answer in a page: its title message is put back only while
// it is still the title, so a title the page set meanwhile stays.
#include <gtest/gtest.h>

#include <string>

#include "pageservices/page_capture.h"
#include "support/page_view.h"

namespace {

using CaptureScriptTest = testsupport::PageViewTest;

TEST_F(CaptureScriptTest, ATitleThePageSetsWhileTheAnswerShowsIsKept) {
  // The page changes its title as soon as the answer shows, then reads it
  // back once the answer's own time is well past.
  LoadHTML("<!doctype html><title>Chat</title><script>"
           "new MutationObserver(function() {"
           "  if (document.title.indexOf('capready') < 0 || window.changed) return;"
           "  window.changed = true;"
           "  document.title = '(1) Chat';"
           "  setTimeout(function() { window.seen = document.title; }, 1000);"
           "}).observe(document.head, {subtree: true, childList: true, characterData: true});"
           "</script>",
           "https://shop.test/chat");
  Js(PageCapture::PrepareScript(false) + " 1");
  ASSERT_TRUE(WaitUntil([&] { return Js("String(window.seen)") != "undefined"; }));
  EXPECT_EQ(Js("window.seen"), "(1) Chat");
}

}  // namespace
