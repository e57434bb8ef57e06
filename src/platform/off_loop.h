#pragma once
// Work that would hold up the main loop (a check that the system slows down
// on purpose, say) runs on a thread of GLib's pool; its answer comes back as a
// callback on the main loop, so that nothing but the work itself runs off it.

#include <functional>
#include <memory>
#include <utility>

namespace platform {

// Runs work on a worker thread, then done on the main loop once work has
// returned. work must touch no state of the main loop's. What work throws is
// reported on the main loop through the error guard, and done is then skipped.
void RunOffLoop(std::function<void()> work, std::function<void()> done);

// Runs work on a worker thread and returns once it has returned, the main
// loop turning meanwhile as under a modal dialog: the windows draw and answer
// while a caller that needs the answer at once waits for it. What work throws
// is thrown here.
void WaitOffLoop(std::function<void()> work);

// Runs fn on the main loop once what is more urgent (input, drawing, timers)
// has run, whatever clock the timers follow: work too long for one turn of
// the loop goes in slices, each handing on to the next this way.
void OnNextTurn(std::function<void()> fn);

// The same with a value handed from work to done.
template <class R>
void RunOffLoop(std::function<R()> work, std::function<void(R)> done) {
  auto result = std::make_shared<R>();
  RunOffLoop([result, work = std::move(work)] { *result = work(); },
             [result, done = std::move(done)] { done(std::move(*result)); });
}

}  // namespace platform
