// Watches the X screen for the benchmark that times what the user sees (bench/on_screen).
//
//   dorv_screen_watch grab OUT                  the screen now, as samples, into OUT
//   dorv_screen_watch settle OUT [BEFORE]       waits for the screen to hold still with no empty
//                                               web view where it changed since BEFORE (a grab),
//                                               then grabs it as grab does
//   dorv_screen_watch key COMBO REF [TIMEOUT]   presses COMBO (e.g. ctrl+t, Return) through XTEST,
//                                               then waits for the screen to show REF
//   dorv_screen_watch wait REF [TIMEOUT]        waits for the screen to show REF
//   dorv_screen_watch run REF TIMEOUT CMD...    runs CMD (a command sent some other way than a
//                                               key), then waits for the screen to show REF
//   dorv_screen_watch png REF OUT               REF as a picture (a sample a pixel)
//   dorv_screen_watch shots COMBO PREFIX MS...  presses COMBO, then writes the whole screen
//                                               MS milliseconds after the key to PREFIX-MSms.png
//   dorv_screen_watch film COMBO PREFIX MS [X Y W H]
//                                               presses COMBO, then writes every different frame of
//                                               the screen (or of the rectangle) in the next MS
//                                               milliseconds to PREFIX-NN-Tms.png, T after the key
//
// The screen shows REF once most of the samples that differ between the screen when the watch
// began and REF have REF's colours, and few an empty view's: a view's empty background, half a
// page or the page before do not count. Prints monotonic milliseconds (the clock of Python's time.monotonic): the key
// (key mode), the first change anywhere, the page's first frame (few samples still show the
// screen before or an empty view: a page whose entrance still moves), and the frame that shows
// REF; -1 for none by TIMEOUT.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStep = 4;           // one sample every 4 pixels each way
// A frame shows the reference when most samples that change come near its colours (a page's
// slow background drift or a blinking caret moves them a little) and few show an empty view.
constexpr int kTolerance = 24;     // per channel
constexpr int kExact = 3;          // per channel, for an empty view's colour and for settling
constexpr double kShown = 0.85;    // of the samples that change
// The page's first frame: few of the samples that change still show the screen before or an
// empty view (an entrance that fades or rises from the page's own background counts as begun).
constexpr double kStale = 0.2;
constexpr double kMostlyEmpty = 0.2;
// What an empty web view shows, in the light and the dark look: the window's background.
constexpr unsigned char kEmptyView[][3] = {{0xF6, 0xF5, 0xF4}, {0x35, 0x35, 0x35}};

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Samples {
  int columns = 0, rows = 0;
  std::vector<unsigned char> rgb;
};

class ScreenWatch {
 public:
  ScreenWatch() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
      std::fprintf(stderr, "no display\n");
      std::exit(2);
    }
    const int screen = DefaultScreen(display_);
    root_ = RootWindow(display_, screen);
    width_ = DisplayWidth(display_, screen);
    height_ = DisplayHeight(display_, screen);
    image_ = XShmCreateImage(display_, DefaultVisual(display_, screen), DefaultDepth(display_, screen), ZPixmap,
                             nullptr, &shm_, width_, height_);
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height_, IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    XSync(display_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // gone once both sides let go
  }
  ~ScreenWatch() {
    XShmDetach(display_, &shm_);
    shmdt(shm_.shmaddr);
    XCloseDisplay(display_);
  }

  // The whole screen now, as RGB rows.
  std::vector<unsigned char> Take(int* width, int* height) {
    XShmGetImage(display_, root_, image_, 0, 0, AllPlanes);
    std::vector<unsigned char> rgb(static_cast<size_t>(width_) * height_ * 3);
    unsigned char* out = rgb.data();
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const unsigned long p = XGetPixel(image_, x, y);
        *out++ = (p >> 16) & 0xFF;
        *out++ = (p >> 8) & 0xFF;
        *out++ = p & 0xFF;
      }
    *width = width_;
    *height = height_;
    return rgb;
  }

  // The screen's rectangle now, as RGB rows, read straight from the shared image.
  std::vector<unsigned char> TakeRect(int x, int y, int w, int h) {
    XShmGetImage(display_, root_, image_, 0, 0, AllPlanes);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    unsigned char* out = rgb.data();
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c) {
        const unsigned long p =
            image_->bits_per_pixel == 32
                ? *reinterpret_cast<const uint32_t*>(image_->data + static_cast<size_t>(r) * image_->bytes_per_line +
                                                     static_cast<size_t>(c) * 4)
                : XGetPixel(image_, c, r);
        *out++ = (p >> 16) & 0xFF;
        *out++ = (p >> 8) & 0xFF;
        *out++ = p & 0xFF;
      }
    return rgb;
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

  Samples Grab() {
    XShmGetImage(display_, root_, image_, 0, 0, AllPlanes);
    Samples s;
    s.columns = width_ / kStep;
    s.rows = height_ / kStep;
    s.rgb.resize(static_cast<size_t>(s.columns) * s.rows * 3);
    unsigned char* out = s.rgb.data();
    for (int r = 0; r < s.rows; ++r)
      for (int c = 0; c < s.columns; ++c) {
        const unsigned long p =
            image_->bits_per_pixel == 32
                ? *reinterpret_cast<const uint32_t*>(image_->data + static_cast<size_t>(r * kStep) * image_->bytes_per_line +
                                                     static_cast<size_t>(c * kStep) * 4)
                : XGetPixel(image_, c * kStep, r * kStep);
        *out++ = (p >> 16) & 0xFF;
        *out++ = (p >> 8) & 0xFF;
        *out++ = p & 0xFF;
      }
    return s;
  }

  // Presses and releases a combination such as "ctrl+shift+o" or "Return".
  void Press(const std::string& combo) {
    std::vector<KeyCode> codes;
    size_t from = 0;
    while (from <= combo.size()) {
      size_t plus = combo.find('+', from);
      if (plus == from) plus = combo.find('+', from + 1);  // "ctrl++"
      std::string name = combo.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
      if (name == "ctrl") name = "Control_L";
      if (name == "shift") name = "Shift_L";
      if (name == "alt") name = "Alt_L";
      if (name == ",") name = "comma";
      KeySym sym = XStringToKeysym(name.c_str());
      if (sym == NoSymbol) {
        std::fprintf(stderr, "unknown key %s\n", name.c_str());
        std::exit(2);
      }
      codes.push_back(XKeysymToKeycode(display_, sym));
      if (plus == std::string::npos) break;
      from = plus + 1;
    }
    for (KeyCode code : codes) XTestFakeKeyEvent(display_, code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) XTestFakeKeyEvent(display_, *it, False, CurrentTime);
    XFlush(display_);
  }

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
  int width_ = 0, height_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_{};
};

bool Near(const unsigned char* a, const unsigned char* b, int tolerance = kExact) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

bool Empty(const unsigned char* a) {
  for (const auto& colour : kEmptyView)
    if (Near(a, colour)) return true;
  return false;
}

void Save(const Samples& s, const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << s.columns << ' ' << s.rows << '\n';
  out.write(reinterpret_cast<const char*>(s.rgb.data()), static_cast<std::streamsize>(s.rgb.size()));
}

Samples Load(const char* path) {
  std::ifstream in(path, std::ios::binary);
  Samples s;
  in >> s.columns >> s.rows;
  in.get();
  s.rgb.resize(static_cast<size_t>(s.columns) * s.rows * 3);
  in.read(reinterpret_cast<char*>(s.rgb.data()), static_cast<std::streamsize>(s.rgb.size()));
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(2);
  }
  return s;
}

// Waits for the screen to show want, from before; prints the first change and the frame.
// Columns of the screen left out of what must show the reference: DORV_SCREEN_SKIP_X="FROM,TO" (pixels),
// e.g. a view's overlay scrollbar, which shows on a scroll and fades out long after the page settled.
bool Skipped(const Samples& s, size_t i) {
  static const std::pair<int, int> skip = [] {
    const char* text = std::getenv("DORV_SCREEN_SKIP_X");
    int from = -1, to = -1;
    if (text) std::sscanf(text, "%d,%d", &from, &to);
    return std::make_pair(from, to);
  }();
  const int x = static_cast<int>(i / 3 % static_cast<size_t>(s.columns)) * kStep;
  return x >= skip.first && x < skip.second;
}

int Watch(ScreenWatch& screen, const Samples& before, const Samples& want, double timeout_ms) {
  if (before.rgb.size() != want.rgb.size()) {
    std::fprintf(stderr, "the reference is of another screen size\n");
    return 2;
  }
  // The samples that change, and of those the ones whose colour an empty view could not pass
  // for: on a page whose background is close to the window's, its text and pictures tell.
  std::vector<size_t> changing, distinct;
  for (size_t i = 0; i < want.rgb.size(); i += 3) {
    if (Near(&before.rgb[i], &want.rgb[i], kTolerance) || Skipped(want, i)) continue;
    changing.push_back(i);
    bool far = true;
    for (const auto& colour : kEmptyView) far = far && !Near(&want.rgb[i], colour, kTolerance);
    if (far) distinct.push_back(i);
  }
  const double start = NowMs();
  double first_change = -1, first_frame = -1, last_shown = 0, last_distinct = 0, last_empty = 0;
  while (NowMs() - start < timeout_ms) {
    const double at = NowMs();
    const Samples now = screen.Grab();
    size_t changed = 0, shown = 0, shown_distinct = 0, empty = 0, stale = 0;
    for (size_t i = 0; i < now.rgb.size(); i += 3)
      if (!Near(&now.rgb[i], &before.rgb[i])) ++changed;
    for (size_t i : changing) {
      if (Near(&now.rgb[i], &want.rgb[i], kTolerance)) ++shown;
      if (Empty(&now.rgb[i]) && !Empty(&want.rgb[i])) ++empty;
      if (Near(&now.rgb[i], &before.rgb[i], kTolerance) || (Empty(&now.rgb[i]) && !Empty(&want.rgb[i]))) ++stale;
    }
    for (size_t i : distinct)
      if (Near(&now.rgb[i], &want.rgb[i], kTolerance)) ++shown_distinct;
    if (first_change < 0 && changed > 0) first_change = at;
    const double count = static_cast<double>(changing.size());
    if (first_frame < 0 && !changing.empty() && stale <= kStale * count) first_frame = at;
    last_shown = shown / std::max(count, 1.0);
    last_distinct = shown_distinct / std::max(static_cast<double>(distinct.size()), 1.0);
    last_empty = empty / std::max(count, 1.0);
    if (!changing.empty() && shown >= kShown * count && empty <= kMostlyEmpty * count &&
        shown_distinct >= kShown * static_cast<double>(distinct.size())) {
      std::printf("%.3f %.3f %.3f\n", first_change, first_frame < 0 ? at : first_frame, at);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::fprintf(stderr, "never shown: %.2f of %zu samples as the reference, %.2f of its %zu distinct ones, %.2f empty\n",
               last_shown, changing.size(), last_distinct, distinct.size(), last_empty);
  std::printf("%.3f %.3f -1\n", first_change, first_frame);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s grab OUT | key COMBO REF [TIMEOUT_MS] | wait REF [TIMEOUT_MS]\n", argv[0]);
    return 2;
  }
  ScreenWatch screen;
  const std::string mode = argv[1];
  if (mode == "grab") {
    Save(screen.Grab(), argv[2]);
    return 0;
  }
  if (mode == "png" && argc >= 4) {  // a reference as a small picture, to look at
    Samples ref = Load(argv[2]);
    GdkPixbuf* picture = gdk_pixbuf_new_from_data(ref.rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, ref.columns,
                                                  ref.rows, ref.columns * 3, nullptr, nullptr);
    gdk_pixbuf_save(picture, argv[3], "png", nullptr, nullptr);
    g_object_unref(picture);
    return 0;
  }
  if (mode == "settle") {
    const Samples start = argc > 3 ? Load(argv[3]) : screen.Grab();
    Samples last = start;
    int still = 0;
    const double began = NowMs();
    while (NowMs() - began < 30000) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      Samples now = screen.Grab();
      size_t moved = 0, changed = 0, blank = 0;
      for (size_t i = 0; i < now.rgb.size(); i += 3) {
        if (!Near(&now.rgb[i], &last.rgb[i])) ++moved;
        if (Near(&now.rgb[i], &start.rgb[i])) continue;
        ++changed;
        if (Empty(&now.rgb[i])) ++blank;
      }
      const bool quiet = moved * 100 < now.rgb.size() / 3;
      still = quiet && blank * 2 < changed + 1 ? still + 1 : 0;
      last = std::move(now);
      if (still >= 15) break;
    }
    if (still < 15) std::fprintf(stderr, "the screen did not settle\n");
    Save(last, argv[2]);
    std::printf("%.0f\n", NowMs() - began);
    return 0;
  }
  if (mode == "key" && argc >= 4) {
    const Samples want = Load(argv[3]);
    const Samples before = screen.Grab();
    const double key = NowMs();
    screen.Press(argv[2]);
    std::printf("%.3f ", key);
    return Watch(screen, before, want, argc > 4 ? std::atof(argv[4]) : 10000);
  }
  if (mode == "shots" && argc >= 5) {
    std::vector<std::vector<unsigned char>> shots;
    std::vector<std::pair<int, int>> sizes;
    const double key = NowMs();
    screen.Press(argv[2]);
    for (int i = 4; i < argc; ++i) {
      const double at = key + std::atof(argv[i]);
      while (NowMs() < at) std::this_thread::sleep_for(std::chrono::microseconds(200));
      int width = 0, height = 0;
      shots.push_back(screen.Take(&width, &height));
      sizes.emplace_back(width, height);
    }
    // Written once all are taken, so that writing never delays a later one.
    for (int i = 4; i < argc; ++i) {
      auto& rgb = shots[static_cast<size_t>(i - 4)];
      auto [width, height] = sizes[static_cast<size_t>(i - 4)];
      GdkPixbuf* picture = gdk_pixbuf_new_from_data(rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, width, height,
                                                    width * 3, nullptr, nullptr);
      const std::string path = std::string(argv[3]) + "-" + argv[i] + "ms.png";
      gdk_pixbuf_save(picture, path.c_str(), "png", nullptr, nullptr);
      g_object_unref(picture);
    }
    return 0;
  }
  if (mode == "film" && argc >= 5) {
    int x = 0, y = 0, w = screen.Width(), h = screen.Height();
    if (argc >= 9) {
      x = std::atoi(argv[5]), y = std::atoi(argv[6]), w = std::atoi(argv[7]), h = std::atoi(argv[8]);
      x = std::clamp(x, 0, screen.Width() - 1), y = std::clamp(y, 0, screen.Height() - 1);
      w = std::clamp(w, 1, screen.Width() - x), h = std::clamp(h, 1, screen.Height() - y);
    }
    struct Frame {
      double at;
      std::vector<unsigned char> rgb;
    };
    std::vector<Frame> frames;
    frames.push_back({0, screen.TakeRect(x, y, w, h)});
    const double key = NowMs();
    screen.Press(argv[2]);
    std::fprintf(stderr, "key at %.3f\n", key);
    const double until = key + std::atof(argv[4]);
    while (NowMs() < until) {
      const double at = NowMs() - key;
      std::vector<unsigned char> now = screen.TakeRect(x, y, w, h);
      if (now != frames.back().rgb) frames.push_back({at, std::move(now)});
    }
    // Written once all are taken, so that writing never delays a later one.
    for (size_t i = 0; i < frames.size(); ++i) {
      GdkPixbuf* picture = gdk_pixbuf_new_from_data(frames[i].rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, w, h, w * 3,
                                                    nullptr, nullptr);
      char name[64];
      std::snprintf(name, sizeof name, "-%02zu-%.1fms.png", i, frames[i].at);
      gdk_pixbuf_save(picture, (std::string(argv[3]) + name).c_str(), "png", nullptr, nullptr);
      g_object_unref(picture);
      std::printf("%s%s\n", argv[3], name);
    }
    return 0;
  }
  if (mode == "run" && argc >= 5) {
    const Samples want = Load(argv[2]);
    const Samples before = screen.Grab();
    const double sent = NowMs();
    if (fork() == 0) {
      // Neither stream kept: a command that answers once a question closes must not hold up the caller.
      if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) _exit(127);
      execvp(argv[4], argv + 4);
      _exit(127);
    }
    std::printf("%.3f ", sent);
    return Watch(screen, before, want, std::atof(argv[3]));
  }
  if (mode == "wait") {
    const Samples want = Load(argv[2]);
    return Watch(screen, screen.Grab(), want, argc > 3 ? std::atof(argv[3]) : 30000);
  }
  std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
  return 2;
}
