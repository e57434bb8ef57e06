#pragma once
// The page files of the program's own pages: "rezuvid_" + page word +
// ".html" directly inside the private temporary folder, written whole from a
// template whose slots ("/*DATA*/") take script values.

#include <cstdint>
#include <string>
#include <string_view>

namespace PageFile {

// The first occurrence of slot replaced by value; nothing without one.
void Fill(std::string& page, std::string_view slot, std::string_view value);
// Every occurrence replaced; a value that holds the slot is not filled again.
void FillAll(std::string& page, std::string_view slot, std::string_view value);

// Writes the page file of that name atomically with mode 600; its "file://"
// address, or "" when the name is no page file name ("rezuvid_" and no "/")
// or the file could not be written, so that no caller shows an older copy.
// A private window's page goes into the private windows' folder
// (OwnPage::PrivateFolder), never where another window reads its own.
std::string Write(const std::string& name, const std::string& html, bool private_windows = false);
// Removes the private windows' folder with every page in it: when the last
// private window has closed, and at the start of a run, for one that ended
// without closing them.
void RemovePrivatePages();
// Removes the page file when it exists (a private window's from their folder);
// a failure is ignored.
void Delete(const std::string& name, bool private_windows = false);
// A number that changes with each write of that page file whose text differs
// from the last one written, 0 while none stands (never written, failed,
// deleted): a view that loaded the file holds what it holds now as long as the
// number stays.
std::uint64_t Version(const std::string& name);

}  // namespace PageFile
