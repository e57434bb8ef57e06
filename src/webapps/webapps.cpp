#include "webapps/webapps.h"

namespace WebApps {
namespace {

bool mIsWebApp = false;

}  // namespace

bool IsWebAppProcess() { return mIsWebApp; }

namespace testing {
void SetWebAppProcess(bool on) { mIsWebApp = on; }
}  // namespace testing

}  // namespace WebApps
