/*
 * Keeps each address twice: as a constant and as a writable string that starts out equal to it.
 * Reset copies the constants back over the strings, so a new address needs its line there too, or
 * a value set by one test stays for the next.
 */
#include "addressbar/search_services.h"

namespace SearchServices {
namespace {

constexpr const char* kGoogleSuggest = "https://www.google.com";
constexpr const char* kBingSuggest = "https://www.bing.com";
constexpr const char* kDuckDuckGoSuggest = "https://duckduckgo.com";
constexpr const char* kEcosiaSuggest = "https://ac.ecosia.org";
constexpr const char* kGoogleDomain = "google";
constexpr const char* kBingHost = "bing.com";
constexpr const char* kDuckDuckGoHost = "duckduckgo.com";
constexpr const char* kEcosiaHost = "ecosia.org";

}  // namespace

// Filled during static initialisation, whose order between source files is not fixed: no other
// file's global may read them in its own initialiser.
std::string GoogleSuggest = kGoogleSuggest;
std::string BingSuggest = kBingSuggest;
std::string DuckDuckGoSuggest = kDuckDuckGoSuggest;
std::string EcosiaSuggest = kEcosiaSuggest;
std::string GoogleDomain = kGoogleDomain;
std::string BingHost = kBingHost;
std::string DuckDuckGoHost = kDuckDuckGoHost;
std::string EcosiaHost = kEcosiaHost;

void Reset() {
  GoogleSuggest = kGoogleSuggest;
  BingSuggest = kBingSuggest;
  DuckDuckGoSuggest = kDuckDuckGoSuggest;
  EcosiaSuggest = kEcosiaSuggest;
  GoogleDomain = kGoogleDomain;
  BingHost = kBingHost;
  DuckDuckGoHost = kDuckDuckGoHost;
  EcosiaHost = kEcosiaHost;
}

}  // namespace SearchServices
