#include "privacy/site_data.h"

#include "platform/http.h"

namespace SiteData {

// Probes, icon fetches and downloads share the HTTP client's cookie jar.
void ClearProbeCookies() { platform::http_session::ClearAllCookies(); }

}  // namespace SiteData
