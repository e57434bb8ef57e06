#pragma once
// Windows the program opens without the user's own action: a sync's question,
// a failed save's message, an update's card, a download's question, a page's
// request. Keys and clicks meant for something else must never answer them:
// such a window waits for the typing to pause before it takes the keyboard,
// drops what it is given in its first moment, never has a default that
// deletes or grants, and stands over its window, in front of it.

#include <functional>

namespace platform {

class Window;

namespace unasked {

// How long such a window drops the keys and clicks it is given, from its showing, on the program's timers.
inline constexpr int kQuietMs = 500;
// The pause in the user's typing that such a window waits for before it takes the keyboard.
inline constexpr int kTypingPauseMs = 1000;

// Whether a key was pressed in one of the program's windows less than kTypingPauseMs ago.
bool Typing();
// Runs the event loop until Typing() is false; returns at once when it is.
void WaitForTypingPause();
// Runs then once Typing() is false: now when it is, else from a timer.
void AfterTypingPause(std::function<void()> then);

// The window such a window stands over: given when there is one, else the
// program's front window other than self (null when there is none).
Window* ParentFor(Window* given, const Window* self = nullptr);

namespace testing {
// While set, called once as each wait for a pause in the typing begins.
void SetWaitHook(std::function<void()> hook);
}  // namespace testing

}  // namespace unasked
}  // namespace platform
