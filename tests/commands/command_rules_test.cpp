// The enablement rules over the states a window's current tab can be in.
#include "commands/command_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using CommandRules::Facts;
using CommandRules::IsEnabled;

Facts Page(const std::string& url, bool web_page, int security) {
  Facts f;
  f.has_tab = true;
  f.url = url;
  f.web_page = web_page;
  f.security = security;
  f.tab_count = 1;
  return f;
}

struct State {
  const char* name;
  Facts facts;
};

std::vector<State> States() {
  Facts none;  // no current tab
  Facts new_tab = Page("file:///run/rezuvid/rezuvid_newtab.html", false, 0);
  Facts web = Page("https://shop.test/", true, 1);
  Facts plain = Page("http://plain.test/", true, 2);
  Facts internal = Page("file:///run/rezuvid/rezuvid_historique.html", false, 0);
  Facts error = Page("file:///run/rezuvid/rezuvid_erreur.html", false, 1);  // for a failed https address
  Facts loading = web;
  loading.is_loading = true;
  Facts local_pdf = Page("file:///home/u/doc.pdf", true, 0);
  local_pdf.is_pdf = true;
  local_pdf.zelto_installed = [] { return true; };
  Facts web_pdf = Page("https://docs.test/a.pdf", true, 1);
  web_pdf.is_pdf = true;
  web_pdf.zelto_installed = [] { return false; };
  Facts private_page = web;
  private_page.is_private = true;
  Facts history = web;
  history.can_go_back = true;
  return {{"no tab", none},     {"new tab", new_tab}, {"web", web},         {"http", plain},
          {"internal", internal}, {"error", error},   {"loading", loading}, {"local pdf", local_pdf},
          {"web pdf", web_pdf}, {"private", private_page}, {"history", history}};
}

TEST(CommandRulesTest, EachRuleOverThePageStates) {
  // For each tag, the states in which it is enabled.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"savepage", {"web", "http", "loading", "local pdf", "web pdf", "private", "history"}},
      {"copylink", {"web", "http", "loading", "local pdf", "web pdf", "private", "history"}},
      {"readaloud", {"web", "http", "loading", "local pdf", "web pdf", "private", "history"}},
      {"devsource", {"web", "http", "loading", "local pdf", "web pdf", "private", "history"}},
      {"devopen:Firefox", {"web", "http", "loading", "local pdf", "web pdf", "private", "history"}},
      {"devinspector", {"new tab", "web", "http", "internal", "error", "loading", "local pdf", "web pdf", "private",
                        "history"}},
      {"DEVUA:iphone", {"new tab", "web", "http", "internal", "error", "loading", "local pdf", "web pdf", "private",
                        "history"}},
      {"devrwd:ipad", {"new tab", "web", "http", "internal", "error", "loading", "local pdf", "web pdf", "private",
                       "history"}},
      {"applang:de", {"no tab", "new tab", "web", "http", "internal", "error", "loading", "local pdf", "web pdf",
                      "private", "history"}},
      {"siteinfo", {"web", "http", "error", "loading", "web pdf", "private", "history"}},
      {"stop", {"loading"}},
      {"back", {"history"}},
      {"forward", {}},
      {"openpreview", {"local pdf", "web pdf"}},
      {"openzelto", {"local pdf"}},  // only where the PDF application is installed
      {"savepdfdl", {"web pdf"}},
      {"hly", {"web", "http", "loading", "web pdf", "history"}},
      {"hlclear", {"web", "http", "loading", "web pdf", "history"}},
      {"devappinstall", {"web", "http", "loading", "web pdf", "history"}},
      {"editcurrentfav", {}},
      {"pip", {}},
      {"split", {"new tab", "web", "http", "internal", "error", "loading", "local pdf", "web pdf", "private",
                 "history"}},
      {"nexttab", {}},
      {"newtab", {"no tab", "new tab", "web", "http", "internal", "error", "loading", "local pdf", "web pdf",
                  "private", "history"}},
      {"none", {"no tab", "new tab", "web", "http", "internal", "error", "loading", "local pdf", "web pdf", "private",
                "history"}},  // the pass over the bar disables it, not the rules
  };
  const std::vector<State> states = States();
  for (const auto& [tag, enabled_in] : expected) {
    std::vector<std::string> got;
    for (const State& s : states)
      if (IsEnabled(tag, s.facts)) got.push_back(s.name);
    EXPECT_EQ(got, enabled_in) << tag;
  }
}

TEST(CommandRulesTest, WindowStateRules) {
  Facts f = Page("https://shop.test/", true, 1);
  EXPECT_FALSE(IsEnabled("reopen", f));
  f.closed_tabs = 1;
  EXPECT_TRUE(IsEnabled("Reopen", f));

  EXPECT_FALSE(IsEnabled("prevtab", f));
  f.tab_count = 2;
  EXPECT_TRUE(IsEnabled("prevtab", f));
  EXPECT_TRUE(IsEnabled("nexttab", f));

  EXPECT_FALSE(IsEnabled("clearhist", f));
  f.history_count = 30;
  EXPECT_TRUE(IsEnabled("clearhist", f));

  f.is_favorite = true;
  EXPECT_TRUE(IsEnabled("editcurrentfav", f));
  Facts new_tab_favorite = Page("file:///run/rezuvid/rezuvid_newtab.html", false, 0);
  new_tab_favorite.is_favorite = true;  // the favorite test alone, not the page test
  EXPECT_TRUE(IsEnabled("editcurrentfav", new_tab_favorite));
  EXPECT_FALSE(IsEnabled("togglefav", new_tab_favorite));

  // Responsive mode keeps the split off, unless the split is already shown.
  f.responsive_w = 375;
  EXPECT_FALSE(IsEnabled("split", f));
  f.split_active = true;
  EXPECT_TRUE(IsEnabled("split", f));

  // A web-app window installs no web app; a local file is no web address.
  Facts app = Page("https://mail.test/", true, 1);
  app.app_mode_id = "courrier";
  EXPECT_FALSE(IsEnabled("devappinstall", app));
  Facts file = Page("file:///home/u/page.html", true, 0);
  EXPECT_FALSE(IsEnabled("devappinstall", file));
  EXPECT_FALSE(IsEnabled("hlnote", file));
  EXPECT_TRUE(IsEnabled("print", file));
}

}  // namespace
