#include "platform/application.h"

#include <gtk/gtk.h>

#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"
#include "platform/toolkit.h"

namespace platform {
namespace {

Application*& CurrentApp() {
  static Application* current = nullptr;
  return current;
}

bool SessionBusAvailable() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  g_object_unref(bus);
  return true;
}

}  // namespace

struct Application::Impl {
  std::string id;
  GRef<GtkApplication> app;
  SignalSet signals;
  bool running = false;  // primary instance, between startup and shutdown
  bool quit_when_last_window_closes = true;
  int holds_before_run = 0;
};

struct ApplicationEvents {
  static void OnStartup(GApplication*, gpointer data) {
    auto* a = static_cast<Application*>(data);
    a->impl_->running = true;
    Guard("Application::Event_Opening", [&] { a->Event_Opening(); });
  }

  static void OnActivate(GApplication*, gpointer data) {
    auto* a = static_cast<Application*>(data);
    Guard("Application::Event_Reopen", [&] { a->Event_Reopen(); });
  }

  static void OnOpen(GApplication*, GFile** files, gint count, gchar*, gpointer data) {
    auto* a = static_cast<Application*>(data);
    std::vector<std::string> items;
    for (gint i = 0; i < count; ++i) {
      char* uri = g_file_get_uri(files[i]);
      if (uri) items.emplace_back(uri);
      g_free(uri);
    }
    Guard("Application::Event_Open", [&] { a->Event_Open(items, ""); });
  }

  // Runs in the first instance for its own launch and for every later one.
  static int OnCommandLine(GApplication*, GApplicationCommandLine* cmd, gpointer data) {
    auto* a = static_cast<Application*>(data);
    gint argc = 0;
    gchar** argv = g_application_command_line_get_arguments(cmd, &argc);
    std::vector<std::string> items;
    for (gint i = 1; i < argc; ++i) items.emplace_back(argv[i]);
    g_strfreev(argv);
    const char* cwd = g_application_command_line_get_cwd(cmd);
    std::string folder = cwd ? cwd : "";
    if (items.empty())
      Guard("Application::Event_Reopen", [&] { a->Event_Reopen(); });
    else
      Guard("Application::Event_Open", [&] { a->Event_Open(items, folder); });
    return 0;
  }

  static void OnShutdown(GApplication*, gpointer data) {
    auto* a = static_cast<Application*>(data);
    Guard("Application::Event_Quitting", [&] { a->Event_Quitting(); });
    a->impl_->running = false;
  }
};

Application::Application(const std::string& id) : impl_(std::make_unique<Impl>()) {
  impl_->id = id;
  CurrentApp() = this;
}

Application::~Application() {
  impl_->signals.DisconnectAll();
  impl_->app.Reset();
  if (CurrentApp() == this) CurrentApp() = nullptr;
}

int Application::Run(int argc, char** argv) {
  UseX11Backend();
  auto flags = GApplicationFlags(G_APPLICATION_HANDLES_COMMAND_LINE | G_APPLICATION_HANDLES_OPEN);
  if (!SessionBusAvailable()) flags = GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE);
  const char* id = g_application_id_is_valid(impl_->id.c_str()) ? impl_->id.c_str() : nullptr;
  impl_->app = GRef<GtkApplication>::Adopt(gtk_application_new(id, flags));
  GtkApplication* app = impl_->app.get();
  auto& s = impl_->signals;
  s.Connect(app, "startup", G_CALLBACK(ApplicationEvents::OnStartup), this);
  s.Connect(app, "activate", G_CALLBACK(ApplicationEvents::OnActivate), this);
  s.Connect(app, "open", G_CALLBACK(ApplicationEvents::OnOpen), this);
  s.Connect(app, "command-line", G_CALLBACK(ApplicationEvents::OnCommandLine), this);
  s.Connect(app, "shutdown", G_CALLBACK(ApplicationEvents::OnShutdown), this);
  if (!impl_->quit_when_last_window_closes) g_application_hold(G_APPLICATION(app));
  for (; impl_->holds_before_run > 0; --impl_->holds_before_run) g_application_hold(G_APPLICATION(app));
  int code = g_application_run(G_APPLICATION(app), argc, argv);
  impl_->running = false;
  return code;
}

void Application::Quit() {
  if (impl_->app) g_application_quit(G_APPLICATION(impl_->app.get()));
}

const std::string& Application::Id() const { return impl_->id; }

bool Application::IsRunning() const { return impl_->running; }

void Application::Hold() {
  if (impl_->app)
    g_application_hold(G_APPLICATION(impl_->app.get()));
  else
    ++impl_->holds_before_run;
}

void Application::Release() {
  if (impl_->app)
    g_application_release(G_APPLICATION(impl_->app.get()));
  else if (impl_->holds_before_run > 0)
    --impl_->holds_before_run;
}

void Application::SetQuitWhenLastWindowCloses(bool quit) {
  if (quit == impl_->quit_when_last_window_closes) return;
  impl_->quit_when_last_window_closes = quit;
  if (!impl_->app) return;  // Run takes the hold as it starts
  if (quit)
    Release();
  else
    Hold();
}

bool Application::QuitsWhenLastWindowCloses() const { return impl_->quit_when_last_window_closes; }

Application* Application::Current() { return CurrentApp(); }

GtkApplication* NativeAccess::RunningApplication() {
  Application* a = CurrentApp();
  if (!a || !a->impl_->running || !a->impl_->app) return nullptr;
  return a->impl_->app.get();
}

}  // namespace platform
