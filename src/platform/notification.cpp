#include "platform/notification.h"

#include <gio/gio.h>

#include <map>

#include "platform/guard.h"

namespace platform::notification {
namespace {

std::map<std::string, std::function<void(const std::string&)>> handlers;
std::function<void(const Message&)> send_hook;

void Run(const std::string& action, const std::string& target) {
  auto it = handlers.find(action);
  if (it == handlers.end()) return;
  auto run = it->second;
  Guard(("notification " + action).c_str(), [&] { run(target); });
}

// The action on the application, made on first use.
void Register(GApplication* app, const std::string& name) {
  if (g_action_map_lookup_action(G_ACTION_MAP(app), name.c_str())) return;
  GSimpleAction* action = g_simple_action_new(name.c_str(), G_VARIANT_TYPE_STRING);
  g_signal_connect_data(
      action, "activate", G_CALLBACK(+[](GSimpleAction*, GVariant* parameter, gpointer data) {
        const auto* action_name = static_cast<std::string*>(data);
        Run(*action_name, parameter ? g_variant_get_string(parameter, nullptr) : "");
      }),
      new std::string(name), [](gpointer data, GClosure*) { delete static_cast<std::string*>(data); },
      GConnectFlags(0));
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(action));
  g_object_unref(action);
}

}  // namespace

void SetActionHandler(const std::string& action, std::function<void(const std::string&)> run) {
  handlers[action] = std::move(run);
  // Known to the application from the start, so that a button pressed after a restart still finds it.
  if (GApplication* app = g_application_get_default()) Register(app, action);
}

bool Send(const Message& message) {
  if (send_hook) {
    send_hook(message);
    return true;
  }
  GApplication* app = g_application_get_default();
  if (!app || !g_application_get_is_registered(app) || g_application_get_is_remote(app)) return false;
  GNotification* note = g_notification_new(message.title.c_str());
  g_notification_set_body(note, message.body.c_str());
  if (!message.action.empty()) {
    Register(app, message.action);
    const std::string detailed = "app." + message.action;
    GVariant* target = g_variant_new_string(message.target.c_str());
    g_notification_set_default_action_and_target_value(note, detailed.c_str(), target);
    if (!message.button.empty())
      g_notification_add_button_with_target_value(note, message.button.c_str(), detailed.c_str(),
                                                  g_variant_new_string(message.target.c_str()));
  }
  g_application_send_notification(app, message.id.empty() ? nullptr : message.id.c_str(), note);
  g_object_unref(note);
  return true;
}

namespace testing {
void SetSendHook(std::function<void(const Message&)> hook) { send_hook = std::move(hook); }
bool Activate(const std::string& action, const std::string& target) {
  if (!handlers.count(action)) return false;
  Run(action, target);
  return true;
}
}  // namespace testing

}  // namespace platform::notification
