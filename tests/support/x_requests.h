#pragma once
// The requests this process has sent the X server so far on the toolkit's display: a count that
// shows whether an operation asked the server anything (each round trip is one or more).

namespace testsupport {

unsigned long XRequestsSent();

}  // namespace testsupport
