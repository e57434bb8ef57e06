#pragma once
// Web apps: a site opened as an application of its own.

namespace WebApps {

// True when this run is a web app's (its install folder holds a web-app
// identity file); decided once per run.
bool IsWebAppProcess();

namespace testing {
// Makes this run count as a web app's, or not.
void SetWebAppProcess(bool on);
}  // namespace testing

}  // namespace WebApps
