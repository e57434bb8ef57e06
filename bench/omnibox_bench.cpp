// The suggestion rows rebuilt on every keystroke of the address field, with
// 2,000 history rows, a full visited-pages index (800 pages), 400 host habits
// and 1,000 favorites: each prefix of ten typed words in turn. Reports the
// 50th and 95th percentiles of one keystroke, in microseconds; the card must
// be ready well within one 16 ms frame (goal: p95 at most 2 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "addressbar/omnibox.h"
#include "core/list_files.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_privacy.h"
#include "profile/profile.h"
#include "platform/loop.h"
#include "tab/habits.h"
#include "tab/page_index.h"

namespace {

// Two entries hold a space, so some prefixes are two words or end in a space, such as "linux ".
const char* const kWords[] = {"wikipedia",    "weather paris", "github",   "news",      "recipes",
                              "linux kernel", "documentation", "football", "translate", "youtube"};
const char* const kTopics[] = {"wiki", "weather", "git",  "news", "recipe", "linux",  "docs",  "sport",
                               "maps", "video",   "shop", "mail", "bank",   "travel", "music", "photo"};

// Construct it after Prepare(): the model takes the favorites of Profile::Current(), which must
// first be reached once XDG_DATA_HOME names the scratch folder.
class BenchOwner : public OmniboxOwner {
 public:
  Omnibox::Model model{Profile::Current().Favorites()};
  bool IsPrivateWindow() const override { return false; }
  void HideSuggest() override { model.Close(); }
  // An update that leaves no rows closes the model.
  void SuggestChanged() override {
    if (model.RowCount() == 0) HideSuggest();
  }
  void SuggestSelectionChanged(const std::string&) override {}
};

// 16 is the length of kTopics, so change both together; i must not be negative.
std::string Topic(int i) { return kTopics[i % 16]; }
// The number keeps hosts of one topic apart: 1 gives "weather1.example" and 17 gives
// "weather17.example".
std::string Host(int i) { return Topic(i) + std::to_string(i) + ".example"; }

void Prepare() {
  // The static initializer fills the profile once, however often the benchmark function is
  // entered.
  static bool done = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dorv-bench-XXXXXX").string();
    // Stops here without a scratch folder, since the steps below clear the history and the
    // favorites.
    if (!mkdtemp(tmpl.data())) std::abort();
    setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    Settings::Load();
    Settings::Privacy().KeepHistory = true;
    Settings::Browsing().SuggestEnabled = false;  // no request leaves a benchmark
    const double now = platform::WallSeconds();

    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    for (int i = 0; i < 2000; ++i) {
      // The 2,000 URLs all differ but share 300 hosts, so each host has six or seven rows.
      Settings::History().EditURLs().push_back("https://www." + Host(i % 300) + "/page/" + std::to_string(i));
      Settings::History().EditTitles().push_back(Topic(i) + " page " + std::to_string(i) + " - " + Host(i % 300));
    }
    FavoritesStore& favorites = Profile::Current().Favorites();
    favorites.Clear();
    for (int i = 0; i < 1000; ++i) {
      // Every fiftieth entry has an empty URL, which makes 20 folders and 980 pages. As 7 and 500
      // share no factor, the pages are spread over the hosts instead of following the order of the
      // history.
      const bool folder = i % 50 == 0;
      favorites.Add(folder ? "Folder " + std::to_string(i) : "Favorite " + Topic(i * 7) + " " + std::to_string(i),
                    folder ? "" : "https://" + Host(i * 7 % 500) + "/fav/" + std::to_string(i), "");
    }

    // 800 pages, one in eight a search result page.
    std::vector<std::string> titles, values;
    for (int i = 0; i < 800; ++i) {
      // Multiples of 8 reach just two topics, "wiki" and "maps", so the search pages crowd around
      // these words.
      std::string url = i % 8 == 0
                            ? "https://www.bing.com/search?q=" + Topic(i) + "+question+" + std::to_string(i)
                            : "https://www." + Host(i % 400) + "/article/" + std::to_string(i);
      titles.push_back(i % 8 == 0 ? "" : Topic(i) + " article " + std::to_string(i));
      // Each value is a time in whole seconds, a number from 1 to 9 and the URL, parted by spaces.
      // The times run from 800 hours ago for the first page to one hour ago for the last.
      values.push_back(Numbers::Str(static_cast<std::int64_t>(now - (800 - i) * 3600)) + " " +
                       std::to_string(1 + i % 9) + " " + url);
    }
    Settings::SaveList("pages.txt", titles, values);

    std::vector<std::string> hosts, numbers;
    for (int i = 0; i < 400; ++i) {
      hosts.push_back(Host(i));
      // A number from 1 to 30, a comma, then a time in days, from now back to 59 days ago.
      numbers.push_back(std::to_string(1 + i % 30) + "," + Numbers::Str(now / 86400 - i % 60));
    }
    Settings::SaveList("habitudes.txt", hosts, numbers);

    // Both calls come after their lists are saved and before the first timed keystroke.
    Habits::EnsureLoaded();
    PageIndex::EnsureLoaded();
    Omnibox::RequestIcon = [](const std::string&) {};
    return true;
  }();
  (void)done;
}

// Takes a copy because it sorts, so the caller's samples keep their order. The rank is rounded to
// the nearest: with 2,000 samples, 0.95 gives 1899.05 and picks index 1899.
double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(at, samples.size() - 1)];
}

void BM_RowsPerKeystroke(benchmark::State& state) {
  Prepare();
  std::vector<std::string> keystrokes;
  for (const char* word : kWords) {
    const std::string w = word;
    // One entry for each length, so "news" gives "n", "ne", "new" and "news"; the ten words give
    // 88 keystrokes.
    for (std::size_t n = 1; n <= w.size(); ++n) keystrokes.push_back(w.substr(0, n));
  }
  BenchOwner owner;
  std::vector<double> micros;
  std::size_t k = 0;
  for (auto _ : state) {
    const std::string& text = keystrokes[k++ % keystrokes.size()];
    // The suggestions of the engine from the previous keys are merged too.
    owner.model.Remote = {text + " 1", text + " 2", text + " 3", text + " 4"};
    // The clock starts once Remote is filled, so the percentiles cover Update alone, while the
    // library's own time for an iteration also includes building those strings.
    const auto start = std::chrono::steady_clock::now();
    owner.model.Update(&owner, text, false);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    benchmark::DoNotOptimize(owner.model.RowCount());
  }
  owner.model.Close();
  state.counters["p50_us"] = Percentile(micros, 0.50);
  state.counters["p95_us"] = Percentile(micros, 0.95);
  state.counters["keystrokes"] = static_cast<double>(keystrokes.size());
}
// A fixed count gives the percentiles 2,000 samples: 22 full passes over the 88 keystrokes, then
// 64 more.
BENCHMARK(BM_RowsPerKeystroke)->Iterations(2000);

}  // namespace
