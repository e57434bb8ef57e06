// A 512 MB file from a server on 127.0.0.1: the download's throughput next
// to curl's for the same file in the same run, and the growth of this
// process's memory meanwhile; then a resume of the file cut at half.
//
// The server is a small Python program that answers ranges, so that neither
// side's memory holds the file.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/loc.h"
#include "core/settings.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/process.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kSize = 512LL * 1024 * 1024;

const char* const kServer = R"(
import http.server, os, re, sys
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

struct Setup {
  fs::path root;
  std::string url;
  platform::process::RunId server = 0;
  // The server and the scratch folder go with the run.
  ~Setup() {
    if (server) platform::process::Cancel(server);
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

long RssKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return 0;
}

const Setup& Prepare() {
  static Setup s;
  static const bool ready = [] {
    std::string tmpl = (fs::temp_directory_path() / "dorv-bench-dl-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    s.root = tmpl;
    setenv("HOME", (s.root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (s.root / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", tmpl.c_str(), 1);
    Settings::Load();
    Settings::DownloadFolderPath = (s.root / "dl").string();
    fs::create_directories(s.root / "dl");
    fs::create_directories(s.root / "served");
    {
      std::ofstream file(s.root / "served" / "big.bin", std::ios::binary);
      std::string block(1 << 20, '\0');
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31 + 7);
      for (std::int64_t n = 0; n < kSize / static_cast<std::int64_t>(block.size()); ++n) file << block;
    }
    platform::process::Options options;
    options.timeout_ms = 0;
    const fs::path port_file = s.root / "port";
    s.server = platform::process::RunAsync(
        {"python3", "-c", kServer, (s.root / "served").string(), port_file.string()}, options,
        [](platform::process::Result) {});
    platform::RunLoopUntil([&] { return fs::exists(port_file); }, 20000);
    std::ifstream in(port_file);
    std::string port;
    in >> port;
    s.url = "http://127.0.0.1:" + port + "/big.bin";
    return true;
  }();
  (void)ready;
  return s;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::shared_ptr<DownloadItem> RunDownload(const std::string& url) {
  DownloadManager::Start(url, "", "");
  auto item = DownloadManager::Items().back();
  platform::RunLoopUntil([&] { return item->Finished; }, 600000);
  return item;
}

void BM_Download512MBAgainstCurl(benchmark::State& state) {
  const Setup& s = Prepare();
  if (s.url.empty() || s.url.back() == ':') {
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

    const long rss_before = RssKiB("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    auto item = RunDownload(s.url);
    const double seconds = Seconds(start);
    const long peak = RssKiB("VmHWM:");
    if (item->Status != Loc::T("Terminé") || fs::file_size(item->Target) != static_cast<std::uintmax_t>(kSize))
      state.SkipWithError("the download did not complete");
    fs::remove(item->Target);

    const double mb = static_cast<double>(kSize) / (1024 * 1024);
    state.counters["download_MBps"] = mb / seconds;
    state.counters["curl_MBps"] = mb / curl_seconds;
    state.counters["share_of_curl"] = curl_seconds / seconds;
    state.counters["memory_growth_MB"] = static_cast<double>(peak - rss_before) / 1024;
  }
}
BENCHMARK(BM_Download512MBAgainstCurl)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ResumeAtHalf(benchmark::State& state) {
  const Setup& s = Prepare();
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 0; });
  for (auto _ : state) {
    const fs::path partial = s.root / "dl" / "half.bin.rezuvid";
    fs::copy_file(s.root / "served" / "big.bin", partial, fs::copy_options::overwrite_existing);
    fs::resize_file(partial, kSize / 2);
    platform::files::SetXattr(partial, "zer.arrvweb.url", s.url);
    platform::files::SetXattr(partial, "zer.arrvweb.total", std::to_string(kSize));
    DownloadManager::ResumeFile(partial.string());
    auto item = DownloadManager::Items().back();
    platform::RunLoopUntil([&] { return item->Finished; }, 600000);
    if (item->Status != Loc::T("Terminé") || fs::file_size(item->Target) != static_cast<std::uintmax_t>(kSize))
      state.SkipWithError("the resume did not complete");
    state.counters["resumed_from_MB"] = static_cast<double>(item->ResumeOffset) / (1024 * 1024);
    state.counters["fetched_MB"] = static_cast<double>(kSize - item->ResumeOffset) / (1024 * 1024);
    fs::remove(item->Target);
  }
  platform::dialogs::testing::SetAskHook(nullptr);
}
BENCHMARK(BM_ResumeAtHalf)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
