#pragma once
// The search engines' public addresses that the address bar talks to or
// recognises. Run-wide values, never written; tests point the suggestion
// services at their own server.

#include <string>

namespace SearchServices {

// Scheme and host of each engine's suggestion service, without a final "/".
extern std::string GoogleSuggest;
extern std::string BingSuggest;
extern std::string DuckDuckGoSuggest;
extern std::string EcosiaSuggest;

// Result-page hosts, as PageIndex::HostOf gives them (no "www."). Google's is
// the name before its country domains ("google" for "google.fr").
extern std::string GoogleDomain;
extern std::string BingHost;
extern std::string DuckDuckGoHost;
extern std::string EcosiaHost;

// Back to the public addresses.
void Reset();

}  // namespace SearchServices
