#pragma once
// The developer text pages of a tab: its source and the resources it loaded,
// as plain pages without script, always in the light look. Every text put into
// them is escaped here; their titles and headings are in the interface's language.

#include <string>

namespace TextPages {

// The page's markup as it stands, behind a doctype line.
extern const char kSourceScript[];
// The page's own address, then one "type TAB size Ko TAB address" line per resource.
extern const char kResourcesScript[];

// The titles of the two pages for a tab titled title.
std::string SourceTitle(const std::string& title);
std::string ResourcesTitle(const std::string& title);
// The whole page around a body that is markup already.
std::string Page(const std::string& title, const std::string& body);
// The source as preformatted text.
std::string SourceBody(const std::string& source);
// The resource table of a page at url from the resource script's answer: the
// document row, then one row per line of three fields or more (carriage
// returns dropped, blank lines and shorter ones skipped, fields past three dropped).
std::string ResourcesBody(const std::string& url, const std::string& answer);
// The file name of a window's page number n: prefix "_" n ".html".
std::string FileName(const std::string& prefix, int number);

}  // namespace TextPages
