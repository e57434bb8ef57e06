#pragma once
// The X server's own clock, which stamps every input event: the toolkit tells
// a double click from two clicks by those stamps, not by the test's time.

namespace testsupport {

// The server's time now (a round trip on the toolkit's display), in ms.
unsigned long XServerTime();
// How close two presses must be, in the server's ms, to make a double click.
int DoubleClickMs();

}  // namespace testsupport
