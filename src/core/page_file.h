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
std::string Write(const std::string& name, const std::string& html);
// Removes the page file when it exists; a failure is ignored.
void Delete(const std::string& name);
// A number that changes with each write of that page file whose text differs
// from the last one written, 0 while none stands (never written, failed,
// deleted): a view that loaded the file holds what it holds now as long as the
// number stays.
std::uint64_t Version(const std::string& name);

}  // namespace PageFile
