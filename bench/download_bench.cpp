// A 1 GB file from a server on 127.0.0.1: the download's throughput next
// to curl's for the same file in the same run, the growth of this process's
// memory and the longest stall of the main loop meanwhile; then a resume of
// the file cut at half.
//
// The server is a small Python program that answers ranges, so that neither
// side's memory holds the file. It is stopped at the end of each benchmark,
// and ends with this process if that ends first. Nothing needs a display.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_downloads.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kSize = 1024LL * 1024 * 1024;
constexpr int kTickMs = 2;

const char* const kServer = R"(
import ctypes, http.server, os, re, signal, sys
ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # ends with the benchmark, whatever ends it
root, port_file = sys.argv[1], sys.argv[2]
class Files(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *args): pass
    def do_GET(self):
        path = os.path.join(root, os.path.basename(self.path))
        size = os.path.getsize(path)
        m = re.match(r'bytes=(\d+)-$', self.headers.get('Range', ''))
        start = int(m.group(1)) if m else 0
        self.send_response(206 if m else 200)
        self.send_header('Content-Type', 'application/octet-stream')
        self.send_header('Content-Length', str(size - start))
        self.send_header('ETag', '"bench"')
        if m: self.send_header('Content-Range', 'bytes %d-%d/%d' % (start, size - 1, size))
        self.end_headers()
        with open(path, 'rb') as f:
            self.connection.sendfile(f, start, size - start)
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Files)
with open(port_file + '.tmp', 'w') as f: f.write(str(server.server_address[1]))
os.rename(port_file + '.tmp', port_file)
server.serve_forever()
)";

// The scratch folder with the served file, and the file server. Made by each
// benchmark and undone at its end, server first.
class Setup {
 public:
  Setup() {
    std::string tmpl = (fs::temp_directory_path() / "dorv-bench-dl-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    root = tmpl;
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", tmpl.c_str(), 1);
    Settings::Load();
    // No downloads window nor popover: there is no toolkit here.
    Settings::Downloads().ShowDownloadsOnStart = false;
    Settings::Downloads().AskWhereToSave = false;
    Settings::Downloads().DownloadFolderPath = (root / "dl").string();
    fs::create_directories(root / "dl");
    fs::create_directories(root / "served");
    {
      std::ofstream file(root / "served" / "big.bin", std::ios::binary);
      std::string block(1 << 20, '\0');
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + 7);
      for (std::int64_t n = 0; n < kSize / static_cast<std::int64_t>(block.size()); ++n) file << block;
    }
    platform::process::Options options;
    options.timeout_ms = 0;
    const fs::path port_file = root / "port";
    server_ = platform::process::RunAsync(
        {"python3", "-c", kServer, (root / "served").string(), port_file.string()}, options,
        [](platform::process::Result) {});
    platform::RunLoopUntil([&] { return fs::exists(port_file); }, 20000);
    std::ifstream in(port_file);
    std::string port;
    in >> port;
    if (!port.empty()) url = "http://127.0.0.1:" + port + "/big.bin";
  }
  ~Setup() {
    if (server_) platform::process::Cancel(server_);
    DownloadManager::Items().clear();
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;

  fs::path root;
  std::string url;  // empty when the server did not start

 private:
  platform::process::RunId server_ = 0;
};

long RssKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return 0;
}

// Starts the peak resident size afresh, so that VmHWM tells the peak from now on.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Turns the main loop until the download ends; the longest time between two
// ticks of a short timer, less its period, is the longest stall of the loop.
double WaitMeasuringStalls(const std::shared_ptr<DownloadItem>& item) {
  auto last = std::chrono::steady_clock::now();
  double longest = 0;
  platform::RepeatingTimer tick;
  tick.Start(kTickMs, [&] {
    const auto now = std::chrono::steady_clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count() - kTickMs);
    last = now;
  });
  platform::RunLoopUntil([&] { return item->Finished; }, 600000);
  return longest;
}

void BM_Download1GBAgainstCurl(benchmark::State& state) {
  Setup s;
  if (s.url.empty()) {
    state.SkipWithError("the file server did not start");
    return;
  }
  for (auto _ : state) {
    const auto curl_start = std::chrono::steady_clock::now();
    platform::process::Options options;
    options.timeout_ms = 600000;
    platform::process::Run({"curl", "-s", "-o", (s.root / "curl.bin").string(), s.url}, options);
    const double curl_seconds = Seconds(curl_start);
    fs::remove(s.root / "curl.bin");

    ResetPeak();
    const long rss_before = RssKiB("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    DownloadManager::Start(s.url, "", "");
    auto item = DownloadManager::Items().back();
    const double stall_ms = WaitMeasuringStalls(item);
    const double seconds = Seconds(start);
    const long peak = RssKiB("VmHWM:");
    if (item->Status != Loc::T("Terminé") || fs::file_size(item->Target) != static_cast<std::uintmax_t>(kSize))
      state.SkipWithError("the download did not complete");
    fs::remove(item->Target);

    const double mb = static_cast<double>(kSize) / (1024 * 1024);
    state.counters["download_MBps"] = mb / seconds;
    state.counters["curl_MBps"] = mb / curl_seconds;
    state.counters["ratio_to_curl"] = curl_seconds / seconds;
    state.counters["memory_growth_MB"] = static_cast<double>(peak - rss_before) / 1024;
    state.counters["longest_stall_ms"] = stall_ms;
  }
}
BENCHMARK(BM_Download1GBAgainstCurl)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ResumeAtHalf(benchmark::State& state) {
  Setup s;
  if (s.url.empty()) {
    state.SkipWithError("the file server did not start");
    return;
  }
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 0; });
  for (auto _ : state) {
    const fs::path partial = s.root / "dl" / "half.bin.rezuvid";
    fs::copy_file(s.root / "served" / "big.bin", partial, fs::copy_options::overwrite_existing);
    fs::resize_file(partial, kSize / 2);
    platform::files::SetXattr(partial, "zer.arrvweb.url", s.url);
    platform::files::SetXattr(partial, "zer.arrvweb.total", std::to_string(kSize));
    platform::files::SetXattr(partial, "zer.arrvweb.validator", "\"bench\"");
    const auto start = std::chrono::steady_clock::now();
    DownloadManager::ResumeFile(partial.string());
    auto item = DownloadManager::Items().back();
    const double stall_ms = WaitMeasuringStalls(item);
    const double seconds = Seconds(start);
    if (item->Status != Loc::T("Terminé") || fs::file_size(item->Target) != static_cast<std::uintmax_t>(kSize))
      state.SkipWithError("the resume did not complete");
    // What came over the wire in this request: a resume that had to start
    // over counts the whole file.
    const double fetched_mb = static_cast<double>(item->Received - item->ResumeOffset) / (1024 * 1024);
    state.counters["fetched_MB"] = fetched_mb;
    state.counters["resume_MBps"] = fetched_mb / seconds;
    state.counters["longest_stall_ms"] = stall_ms;
    fs::remove(item->Target);
  }
  platform::dialogs::testing::SetAskHook(nullptr);
}
BENCHMARK(BM_ResumeAtHalf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
