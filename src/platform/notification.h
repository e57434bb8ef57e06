#pragma once
// Desktop notifications of the running application (GNotification), each
// with at most one button that runs an action of the application with a text
// argument.

#include <functional>
#include <string>

namespace platform::notification {

// What the button of a notification runs: the handler of that action name,
// given the notification's target text. Registered once per name.
void SetActionHandler(const std::string& action, std::function<void(const std::string& target)> run);

struct Message {
  std::string id;  // a later message of the same id replaces it
  std::string title;
  std::string body;
  std::string button;  // none when empty
  std::string action;  // the action the button and a click on the message run
  std::string target;
};
// False when no application runs on the session bus.
bool Send(const Message& message);

namespace testing {
// While set, Send hands the message to the hook instead and answers true.
void SetSendHook(std::function<void(const Message&)> hook);
// Runs the handler of the action as the button would.
bool Activate(const std::string& action, const std::string& target);
}  // namespace testing

}  // namespace platform::notification
