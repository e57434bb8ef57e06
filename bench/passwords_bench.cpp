// The password manager with a large vault (10,000 and 100,000 logins, one
// site each, an icon on disk for one site in ten), as the user meets it:
// the vault opened, the manager made ahead while the password is asked and
// shown with the list, then a search keystroke, a sort, select-all and one
// login deleted; and the page file written with the list, as when the vault
// is already open. Counters in ms: vault_open, push (the native part of
// handing the first list of the run to the open page: records, strength
// scores, icons), list_on_screen (from the show to the page's next frame with
// its rows), page_take (the rest of it: the transfer and the page), the page's
// own time to its next frame for search, sort and select_all, delete (the
// command to the list retaken on screen), records (the list again, scores
// kept; the best of three), page_file (the window opening with the list in its
// file to its rows on screen); page_parse, page_keys, page_sort and page_draw
// (the page's own steps with that list, taken again one by one), icons_again
// (the icons of a later list; the best of three), save (the vault written),
// edit (one login changed as the entry form saves it, to its row retitled on
// screen; edit_save of it the vault written, edit_push the change handed to
// the page), seal and host_rows (the vault's text sealed and its known-host
// rows made; the best of three), whole_lists (lists handed over whole after
// the first: a delete and an edit go as their changes).
// Other cases time the icons of sites the run has not met and the cloud
// copy's merge.
// Needs a display (Xvfb); skipped without.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <string>

#include "bench_support.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/text.h"
#include "passwords/password_page.h"
#include "passwords/password_view.h"
#include "passwords/password_window.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "platform/toolkit.h"
#include "platform/webview.h"
#include "tab/favicons.h"
#include "vault/vault.h"
#include "vault/vault_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTimeoutMs = 600000;

double NowMs() { return platform::WallSeconds() * 1000; }

double Timed(const std::function<void()>& fn) {
  const double start = NowMs();
  fn();
  return NowMs() - start;
}

// The quickest of three calls: on a busy machine the others wait for a core.
double Best(const std::function<void()>& fn) { return std::min({Timed(fn), Timed(fn), Timed(fn)}); }

// A vault of n logins, locked, each of its own site; one site in ten has an
// icon file. The hosts carry n, so that each size meets a cold icon cache.
void MakeVault(int n, const std::string& tag) {
  static const fs::path root = bench::ScratchProfile("dorv-passwords-bench");
  (void)root;
  Vault::Lock();
  for (const char* name : {"coffre.dorvvault", "coffre.precedent", "coffre.index"})
    fs::remove(Settings::DataFolder() / name);
  Vault::testing::SetIndexKey(Vault::Secret(std::string(32, 'i')));
  if (Vault::OpenWithKey(Vault::Secret(std::string(32, 'k'))) != Vault::Opened::kOpen) std::abort();
  platform::Picture icon(32, 32);
  icon.Paint([](platform::Graphics& g) {
    g.SetColor(platform::Color::Hex(0x2a63dd));
    g.FillRect(4, 4, 24, 24);
  });
  const std::string png = icon.EncodePNG();
  Vault::ImportRows rows;
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    const std::string host = "site" + k + ".n" + tag + ".example";
    rows.titles.Add("Site " + k);
    rows.urls.Add("https://" + host + "/login");
    rows.users.Add("user" + k + "@mail.example");
    rows.passwords.Add("P4ss-" + k + "-long-enough-to-count");
    rows.notes.Add("");
    rows.secrets.Add("");
    if (i % 10 == 0) platform::files::WriteFileAtomic(Favicons::FaviconFolder() / (host + ".png"), png);
  }
  if (Vault::ImportRecords(rows).at(0) != n) std::abort();
  Vault::Lock();
}

std::string Run(platform::WebView& web, const std::string& script) {
  std::string out;
  bool done = false;
  web.RunScript(script, [&](const platform::ScriptResult& r) {
    out = r.ok ? r.text : "error: " + r.error;
    done = true;
  });
  platform::RunLoopUntil([&] { return done; }, kTimeoutMs);
  return out;
}

// Waits for the page's wall time (ms) of the frame after the one where
// ready (a script expression) first held.
double FrameWhen(platform::WebView& web, const std::string& ready) {
  const std::string probe = "(function(){if(!window.__fw&&(" + ready +
                            ")){window.__fw=1;requestAnimationFrame(function(){requestAnimationFrame(function(){"
                            "window.__ft=performance.timeOrigin+performance.now()})})}return String(window.__ft||0)})()";
  for (;;) {
    const std::string t = Run(web, probe);
    if (t.rfind("error", 0) == 0) return 0;
    if (t != "0" && !t.empty()) {
      Run(web, "window.__fw=0;window.__ft=0;1");
      return Numbers::Val(t);
    }
    platform::RunLoopUntil([] { return false; }, 2);
  }
}

// The page's own time from running action to its next frame.
double InPage(platform::WebView& web, const std::string& action) {
  Run(web, "window.__st=performance.timeOrigin+performance.now();" + action + ";1");
  const double start = Numbers::Val(Run(web, "String(window.__st)"));
  return FrameWhen(web, "true") - start;
}

void BM_PasswordManagerLargeVault(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string error;
  if (!platform::InitToolkitForTests(&error)) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  MakeVault(n, "n" + std::to_string(n));
  double vault_open = 0, records = 0, push = 0, on_screen = 0, search = 0, sort = 0, all = 0,
         deleted = 0, page_file = 0, parse = 0, keys = 0, sorting = 0, drawing = 0,
         icons_again = 0, saved = 0, edit = 0, edit_save = 0, edit_push = 0, seal = 0, host_rows = 0,
         whole_lists = 0;
  for (auto _ : state) {
    // The manager made ahead, locked, while the question is up.
    PasswordWindow* manager = PasswordWindow::MakeAhead({});
    platform::RunLoopUntil([&] { return manager->PageReady(); }, kTimeoutMs);
    platform::WebView& web = *manager->View();
    vault_open = Timed([] { Vault::OpenWithKey(Vault::Secret(std::string(32, 'k'))); });
    // Unlocked: shown with the list, the first of the run (strength scores and icons worked out).
    const double shown = NowMs();
    push = Timed([&] { manager->ShowMadeAhead(); });
    on_screen = FrameWhen(web, "document.querySelector('.row')&&!document.body.classList.contains('locked')") - shown;
    Run(web, "document.body.focus();var __s=dorvSetData;dorvSetData=function(l,i){window.__lists=(window.__lists||0)+1;"
             "__s(l,i)};1");
    search = InPage(web, "var q=document.getElementById('q');q.value='user4';q.dispatchEvent(new Event('input'))");
    Run(web, "q.value='';q.dispatchEvent(new Event('input'));1");
    sort = InPage(web, "document.getElementById('sortb').click()");
    all = InPage(web, "document.dispatchEvent(new KeyboardEvent('keydown',{key:'a',ctrlKey:true,bubbles:true}))");
    Run(web, "document.dispatchEvent(new KeyboardEvent('keydown',{key:'Escape',bubbles:true}));1");
    const std::string before = Run(web, "document.getElementById('fcount').textContent");
    const double asked = NowMs();
    Run(web, "document.querySelector('[data-c=pwdelete]').click();1");
    deleted = FrameWhen(web, "document.getElementById('fcount').textContent!=='" + before + "'") - asked;
    records = Best([] { benchmark::DoNotOptimize(PasswordPage::DataScript()); });
    icons_again = Best([] { benchmark::DoNotOptimize(PasswordPage::IconsJS()); });
    // One login edited as the entry form saves it: the vault written, then the page given the change.
    const std::string edited_id = Run(web, "visible()[1].id");
    const int edited = Vault::IndexOfID(edited_id);
    const double edit_asked = NowMs();
    Vault::Update(edited, "Edited " + std::to_string(n), Vault::URLAt(edited), Vault::UserAt(edited),
                  "N3w-pass-long-enough", "", "");
    const double edit_saved = NowMs();
    edit_push = Timed([&] { manager->PushData(); });
    // Its new title puts it first in the list, in sight.
    edit = FrameWhen(web, "(document.querySelector('.row .rt')||{}).textContent==='Edited " + std::to_string(n) +
                              "'") - edit_asked;
    edit_save = edit_saved - edit_asked;
    whole_lists = Numbers::Val(Run(web, "String(window.__lists||0)"));
    records = Best([] { benchmark::DoNotOptimize(PasswordPage::DataScript()); });
    icons_again = Best([] { benchmark::DoNotOptimize(PasswordPage::IconsJS()); });
    saved = Timed([] { Vault::Save(); });
    const std::string key(32, 'k');
    seal = Best([&] {
      benchmark::DoNotOptimize(Vault::detail::SealedText(Vault::detail::S().entries, Vault::Purges(), key));
    });
    host_rows = Best([] { benchmark::DoNotOptimize(Vault::detail::KnownRowsOf(Vault::detail::S().entries)); });
    // The page's own steps over the same list, taken again one by one.
    const std::string steps = Run(web,
        "(function(){var n=function(){return performance.now()},s=JSON.stringify(D,['id','t','u','h','n','o','w','r','k','y','d']);"
        "var a=n();D=JSON.parse(s);var b=n();forget();prep();var c=n();sorted();var d=n();visible();counts();drawAll();var e=n();"
        "return [b-a,c-b,d-c,e-d].join(',')})()");
    const std::vector<std::string> times = Text::Split(steps, ',');
    double* step_times[] = {&parse, &keys, &sorting, &drawing};
    for (std::size_t i = 0; i < times.size() && i < 4; ++i) *step_times[i] = Numbers::Val(times[i]);
    manager->Close();  // locks the vault
    platform::RunLoopUntil([] { return !PasswordPage::Current; }, kTimeoutMs);

    // The page file path: the vault already open, the window written with the list.
    Vault::OpenWithKey(Vault::Secret(std::string(32, 'k')));
    const double opened = NowMs();
    PasswordWindow* second = PasswordWindow::MakeAndShow();
    page_file = FrameWhen(*second->View(), "document.querySelector('.row')") - opened;
    second->Close();
    platform::RunLoopUntil([] { return !PasswordPage::Current; }, kTimeoutMs);
    platform::RunLoopUntil([] { return false; }, 200);  // the closed windows go
    state.SetIterationTime(on_screen / 1000);
  }
  state.counters["vault_open"] = vault_open;
  state.counters["records"] = records;
  state.counters["push"] = push;
  state.counters["list_on_screen"] = on_screen;
  state.counters["page_take"] = on_screen - push;
  state.counters["search"] = search;
  state.counters["sort"] = sort;
  state.counters["select_all"] = all;
  state.counters["delete"] = deleted;
  state.counters["page_file"] = page_file;
  state.counters["page_parse"] = parse;
  state.counters["page_keys"] = keys;
  state.counters["page_sort"] = sorting;
  state.counters["page_draw"] = drawing;
  state.counters["icons_again"] = icons_again;
  state.counters["save"] = saved;
  state.counters["edit"] = edit;
  state.counters["edit_save"] = edit_save;
  state.counters["edit_push"] = edit_push;
  state.counters["seal"] = seal;
  state.counters["host_rows"] = host_rows;
  state.counters["whole_lists"] = whole_lists;
}
BENCHMARK(BM_PasswordManagerLargeVault)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->ArgName("logins")
    ->Arg(10000)
    ->Arg(100000);

// The site icons of a vault the run has not met yet: their files read from disk.
void BM_PasswordIconsFirstCall(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int turn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeVault(n, "first" + std::to_string(turn++));
    Vault::OpenWithKey(Vault::Secret(std::string(32, 'k')));
    state.ResumeTiming();
    benchmark::DoNotOptimize(PasswordPage::IconsJS());
    state.PauseTiming();
    Vault::Lock();
    state.ResumeTiming();
  }
}
// The cloud copy merged into the open vault when it holds 1,000 logins new to
// it, each looked for among the vault's entries to take its id.
void BM_PasswordCloudMerge(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  MakeVault(n, "merge" + std::to_string(n));
  Vault::OpenWithKey(Vault::Secret(std::string(32, 'k')));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Vault::Entry> copy(1000);
    for (std::size_t i = 0; i < copy.size(); ++i) {
      const std::string k = std::to_string(i);
      copy[i].id = "copy-" + k;
      copy[i].url = "https://copy" + k + ".example/";
      copy[i].user = "user" + k + "@mail.example";
      copy[i].pass = Vault::Secret("Copy-" + k + "-pass");
      copy[i].modified = 1.7e9;
    }
    state.ResumeTiming();
    Vault::detail::MergeEntries(copy, {}, true);
  }
  Vault::Lock();
}
BENCHMARK(BM_PasswordCloudMerge)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("logins")->Arg(10000)->Arg(100000);

BENCHMARK(BM_PasswordIconsFirstCall)->Unit(benchmark::kMillisecond)->Iterations(1)->ArgName("logins")->Arg(10000)->Arg(100000);

}  // namespace
