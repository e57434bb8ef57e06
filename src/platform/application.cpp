#include "platform/application.h"

#include "platform/window.h"

#include <gtk/gtk.h>


#include "platform/gobject_ref.h"
#include "platform/driver_preload.h"
#include "platform/guard.h"
#include "platform/menu_native.h"
#include "platform/native.h"
#include "platform/timeline.h"
#include "platform/toolkit.h"

namespace platform {
namespace {

Application*& CurrentApp() {
  static Application* current = nullptr;
  return current;
}

// The session bus, or null without one. Whoever asks keeps the connection: the last reference
// dropped closes it, and the application's own registration would then connect again (and,
// with no bus address, start a bus of its own a second time).
GRef<GDBusConnection> SessionBus() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  g_clear_error(&error);
  return GRef<GDBusConnection>::Adopt(bus);
}

}  // namespace

struct Application::Impl {
  std::string id;
  GRef<GtkApplication> app;
  SignalSet signals;
  bool running = false;  // primary instance, between startup and shutdown
  bool started = false;  // this run's application object became the first instance
  bool quit_when_last_window_closes = true;
  int holds_before_run = 0;
  bool preload_driver = false;  // once registered as the first instance
  bool quitting = false;
  GRef<GDBusConnection> bus;  // the one the registration reuses
  std::shared_ptr<MenuBar> menu_bar;
  // The items of the exported bar, by the number in their action's name.
  std::vector<std::pair<std::weak_ptr<char>, MenuItem*>> exported;
  std::size_t exported_actions = 0;  // "menu-item-N" actions registered so far
};

namespace {
std::string& ProgramName() {
  static std::string name;
  return name;
}
}  // namespace

struct ApplicationEvents {
  static void OnStartup(GApplication*, gpointer data) {
    timeline::Note("start: toolkit up");
    auto* a = static_cast<Application*>(data);
    a->impl_->running = true;
    a->impl_->started = true;
    // The toolkit's start gives the class the program name with a capital:
    // put the name given back, before any window exists.
    if (!ProgramName().empty()) gdk_set_program_class(ProgramName().c_str());
    a->ExportMenuBar();  // a bar set before the application ran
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

void Application::SetProgramName(const std::string& name) {
  ProgramName() = name;
  g_set_prgname(name.c_str());
  gdk_set_program_class(name.c_str());
}

Application::~Application() {
  impl_->signals.DisconnectAll();
  impl_->app.Reset();
  if (CurrentApp() == this) CurrentApp() = nullptr;
}

namespace {
// A launch hands its arguments over to the first instance. When that one ends
// without answering (killed, or dying, as the launch spoke to it), the
// arguments were never taken: the launch tries again, so that it starts on its
// own or reaches whichever instance holds the id by then. Bounded: a first
// instance that lives on but never answers is not asked without end.
constexpr int kHandOverTries = 3;
}  // namespace

int Application::Run(int argc, char** argv) {
  UseX11Backend();
  const int holds = impl_->holds_before_run;
  int code = 0;
  for (int attempt = 0; attempt < kHandOverTries; ++attempt) {
    impl_->holds_before_run = holds;
    code = RunOnce(argc, argv);
    // Run as the first instance, or handed over and answered.
    if (impl_->started || code == 0) break;
    impl_->signals.DisconnectAll();
    impl_->app.Reset();
  }
  return code;
}

int Application::RunOnce(int argc, char** argv) {
  impl_->started = false;
  auto flags = GApplicationFlags(G_APPLICATION_HANDLES_COMMAND_LINE | G_APPLICATION_HANDLES_OPEN);
  impl_->bus = SessionBus();
  if (!impl_->bus) flags = GApplicationFlags(flags | G_APPLICATION_NON_UNIQUE);
  const char* id = g_application_id_is_valid(impl_->id.c_str()) ? impl_->id.c_str() : nullptr;
  impl_->app = GRef<GtkApplication>::Adopt(gtk_application_new(id, flags));
  GtkApplication* app = impl_->app.get();
  auto& s = impl_->signals;
  s.Connect(app, "startup", G_CALLBACK(ApplicationEvents::OnStartup), this);
  s.Connect(app, "activate", G_CALLBACK(ApplicationEvents::OnActivate), this);
  s.Connect(app, "open", G_CALLBACK(ApplicationEvents::OnOpen), this);
  s.Connect(app, "command-line", G_CALLBACK(ApplicationEvents::OnCommandLine), this);
  s.Connect(app, "shutdown", G_CALLBACK(ApplicationEvents::OnShutdown), this);
  // The start-up timeline parts the bus's answers from the toolkit's own start.
  // Registered before the toolkit starts, a first instance starts the driver's
  // preload: later, the worker's load would hold up the opening's own use of the
  // dynamic loader; earlier, the toolkit's option parsing.
  if (timeline::On() || impl_->preload_driver)
    s.Connect(app, "notify::is-registered", G_CALLBACK(+[](GObject* object, GParamSpec*, gpointer data) {
                timeline::NoteOnce("start: registered");
                auto* application = G_APPLICATION(object);
                if (static_cast<Application*>(data)->impl_->preload_driver &&
                    g_application_get_is_registered(application) && !g_application_get_is_remote(application)) {
                  // The toolkit reads its theme through GIO, whose first use loads GIO's
                  // modules: loaded first, they do not wait behind the worker's load.
                  g_vfs_get_default();
                  driver_preload::Start();
                }
              }),
              this);
  impl_->exported_actions = 0;
  if (!impl_->quit_when_last_window_closes) g_application_hold(G_APPLICATION(app));
  for (; impl_->holds_before_run > 0; --impl_->holds_before_run) g_application_hold(G_APPLICATION(app));
  int code = g_application_run(G_APPLICATION(app), argc, argv);
  impl_->running = false;
  return code;
}

void Application::Quit() {
  if (impl_->quitting) return;
  impl_->quitting = true;
  // Each open window hears that the application quits and closes, oldest
  // first; one that refuses keeps the application running.
  for (Window* window : OpenWindows()) {
    bool still_open = false;
    for (Window* w : OpenWindows()) still_open = still_open || w == window;
    if (still_open && !window->CloseForQuit()) {
      impl_->quitting = false;
      return;
    }
  }
  if (impl_->app) g_application_quit(G_APPLICATION(impl_->app.get()));
  impl_->quitting = false;
}

bool Application::IsQuitting() const { return impl_->quitting; }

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

void Application::PreloadDriverOnceRegistered() { impl_->preload_driver = true; }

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

namespace {

struct ActionData {
  Application* app;
  std::string name;
};

}  // namespace

void Application::SetMenuBar(std::shared_ptr<MenuBar> bar) {
  impl_->menu_bar = std::move(bar);
  ExportMenuBar();
}

std::shared_ptr<MenuBar> Application::CurrentMenuBar() const { return impl_->menu_bar; }

namespace {

bool Exported(const MenuItem& item) {
  return item.OnAction || item.Kind == MenuItemKind::Quit || EditCommandNamed(item.EditName) != EditCommand::None;
}

// The desktop's exporter aborts the program when a desktop asks for a section
// of more (a favorites folder of thousands).
constexpr int kMostItemsPerSection = 999;

// One menu of the desktop's model: sections between separators, submenus as
// submenus; each item that does something runs the action of its number.
GMenu* ExportMenu(const std::vector<MenuItem*>& items, std::vector<std::pair<std::weak_ptr<char>, MenuItem*>>& out) {
  GMenu* menu = g_menu_new();
  GMenu* section = g_menu_new();
  auto close_section = [&] {
    if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0) g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
    g_object_unref(section);
    section = g_menu_new();
  };
  for (MenuItem* item : items) {
    if (!item->Visible) continue;
    if (item->IsSeparator()) {
      close_section();
      continue;
    }
    if (g_menu_model_get_n_items(G_MENU_MODEL(section)) >= kMostItemsPerSection) close_section();
    if (item->IsMenu()) {
      std::vector<MenuItem*> entries;
      for (std::size_t i = 0; i < item->Count(); ++i) entries.push_back(item->At(i));
      GMenu* sub = ExportMenu(entries, out);
      g_menu_append_submenu(section, item->Text.c_str(), G_MENU_MODEL(sub));
      g_object_unref(sub);
      continue;
    }
    std::string action;
    if (Exported(*item)) {
      action = "app.menu-item-" + std::to_string(out.size());
      out.emplace_back(item->Life(), item);
    }
    GMenuItem* entry = g_menu_item_new(item->Text.c_str(), action.empty() ? nullptr : action.c_str());
    std::string accel = menu_native::AcceleratorName(item->Shortcut);
    if (!accel.empty()) g_menu_item_set_attribute(entry, "accel", "s", accel.c_str());
    g_menu_append_item(section, entry);
    g_object_unref(entry);
  }
  close_section();
  g_object_unref(section);
  return menu;
}

}  // namespace

void Application::ExportMenuBar() {
  // The desktop takes a menu bar only once the application is registered.
  if (!impl_->app || !impl_->running) return;
  impl_->exported.clear();
  GMenu* menubar = g_menu_new();
  if (const MenuBar* bar = impl_->menu_bar.get()) {
    // The application's own items go first, under the application's name.
    std::vector<MenuItem*> app_items;
    std::function<void(const MenuItem&)> collect = [&](const MenuItem& menu) {
      for (std::size_t i = 0; i < menu.Count(); ++i) {
        MenuItem* item = menu.At(i);
        if (item->Kind != MenuItemKind::Plain) app_items.push_back(item);
        if (item->HasEntries()) collect(*item);
      }
    };
    collect(*bar);
    if (!app_items.empty()) {
      GMenu* sub = ExportMenu(app_items, impl_->exported);
      g_menu_append_submenu(menubar, bar->AppMenuTitle.c_str(), G_MENU_MODEL(sub));
      g_object_unref(sub);
    }
    for (std::size_t i = 0; i < bar->Count(); ++i) {
      const MenuItem& menu = *bar->At(i);
      if (!menu.Visible) continue;
      std::vector<MenuItem*> entries;
      for (std::size_t j = 0; j < menu.Count(); ++j)
        if (menu.At(j)->Kind == MenuItemKind::Plain) entries.push_back(menu.At(j));
      GMenu* sub = ExportMenu(entries, impl_->exported);
      g_menu_append_submenu(menubar, menu.Text.c_str(), G_MENU_MODEL(sub));
      g_object_unref(sub);
    }
  }
  for (; impl_->exported_actions < impl_->exported.size(); ++impl_->exported_actions) {
    const std::size_t number = impl_->exported_actions;
    GSimpleAction* action = g_simple_action_new(("menu-item-" + std::to_string(number)).c_str(), nullptr);
    g_signal_connect_data(
        action, "activate",
        G_CALLBACK(+[](GSimpleAction*, GVariant*, gpointer data) {
          auto* d = static_cast<ActionData*>(data);
          d->app->RunExportedItem(static_cast<std::size_t>(std::stoul(d->name)));
        }),
        new ActionData{this, std::to_string(number)},
        [](gpointer data, GClosure*) { delete static_cast<ActionData*>(data); }, GConnectFlags(0));
    g_action_map_add_action(G_ACTION_MAP(impl_->app.get()), G_ACTION(action));
    g_object_unref(action);
  }
  gtk_application_set_menubar(impl_->app.get(), G_MENU_MODEL(menubar));
  g_object_unref(menubar);
}

void Application::RunExportedItem(std::size_t number) {
  if (number >= impl_->exported.size()) return;
  std::shared_ptr<MenuBar> bar = impl_->menu_bar;
  Guard("application menu", [&] {
    if (bar) bar->Shortcut();
    if (number >= impl_->exported.size()) return;
    auto [life, item] = impl_->exported[number];
    if (life.expired() || (!item->AutoEnabled && !item->Enabled)) return;
    item->Choose();
  });
}

Application* Application::Current() { return CurrentApp(); }

GtkApplication* NativeAccess::RunningApplication() {
  Application* a = CurrentApp();
  if (!a || !a->impl_->running || !a->impl_->app) return nullptr;
  return a->impl_->app.get();
}

}  // namespace platform
