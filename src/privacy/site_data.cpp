#include "privacy/site_data.h"

namespace SiteData {

// TODO: empty the HTTP client's cookie jar once platform/http offers one.
void ClearProbeCookies() {}

}  // namespace SiteData
