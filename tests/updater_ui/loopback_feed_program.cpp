// The program as a build configured with a test's own update feed: the
// address, the key and the feed's certificate come from the environment of the
// test that starts it, where a published build has them built in.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/program_main.h"
#include "platform/http.h"
#include "updater/updater.h"

int main(int argc, char** argv) {
  const char* url = std::getenv("DORV_TEST_FEED_URL");
  const char* key = std::getenv("DORV_TEST_FEED_KEY");
  const char* certificate = std::getenv("DORV_TEST_FEED_CERTIFICATE");
  if (url && key) Updater::testing::Configure(url, key);
  if (certificate) {
    std::ifstream in(certificate);
    std::ostringstream pem;
    pem << in.rdbuf();
    platform::http_session::TrustCertificate(pem.str());
  }
  return RunProgram(argc, argv);
}
