#pragma once
// The history page: the visited pages, newest first under day headings, each
// a link, written whole into "rezuvid_historique.html" at every opening.

#include <string>

namespace HistoryPage {

inline constexpr const char* kFileName = "rezuvid_historique.html";

// The page data: the first 2,000 history entries as a script array of
// {t:title,u:address,d:milliseconds} (0 for an entry without a time).
std::string DataJS();
// The site icons of the hosts of those entries, each host once: {host:dataURI}.
std::string IconsJS();
// The page translated and themed, its data places untouched.
std::string Template();
// Writes the page file; its address, "" when the file could not be written.
std::string WritePage();

}  // namespace HistoryPage
