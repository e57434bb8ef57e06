#include "importexport/bookmark_readers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/text.h"
#include "importexport/exporter.h"
#include "importexport/importer.h"
#include "platform/files.h"
#include "platform/charset.h"
#include "platform/file_copy.h"
#include "translations/table_data.h"

namespace Importer {
namespace {

namespace files = platform::files;
using nlohmann::json;

// Files larger than this are not bookmark files we can take in whole.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024 * 1024;


}  // namespace

// Depth first with a stack of its own: a folder's whole contents come before
// its next sibling, and however deep the folders go their bookmarks fold onto
// the top-level folder that holds them.
void WalkFolded(const json& nodes, const std::string& folder, int depth, ImportData& data,
                const std::function<FoldedNode(const json&)>& read) {
  struct Level {
    const json* nodes;
    std::size_t next;
    std::string folder;
    int depth;
  };
  std::vector<Level> stack;
  if (nodes.is_array()) stack.push_back({&nodes, 0, folder, depth});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.nodes->size()) {
      stack.pop_back();
      continue;
    }
    const json& item = (*level.nodes)[level.next++];
    data.AddWork(1);
    const FoldedNode node = read(item);
    if (node.kind == FoldedNode::Bookmark) {
      data.AddBm(node.title, node.url, level.folder);
    } else if (node.kind == FoldedNode::Folder) {
      if (level.depth == 0) data.AddFolder(node.title);
      if (node.kids && !node.kids->empty()) {
        // Taken before the push, which may move the level.
        std::string inner = level.depth == 0 ? node.title : level.folder;
        const int inner_depth = level.depth + 1;
        stack.push_back({node.kids, 0, std::move(inner), inner_depth});
      }
    }
  }
}

void WalkChromium(const json& nodes, const std::string& folder, int depth, ImportData& data) {
  WalkFolded(nodes, folder, depth, data, [](const json& node) {
    if (!node.is_object()) return FoldedNode{};
    const std::string type = Str(node, "type");
    if (Text::EqualsNoCase(type, "url")) return FoldedNode{FoldedNode::Bookmark, Str(node, "name"), Str(node, "url")};
    if (Text::EqualsNoCase(type, "folder"))
      return FoldedNode{FoldedNode::Folder, Str(node, "name"), "", &KidsOf(node, "children")};
    return FoldedNode{};
  });
}

const json& KidsOf(const json& node, const char* key) {
  static const json kNone = json::array();
  if (!node.is_object()) return kNone;
  auto it = node.find(key);
  return it != node.end() && it->is_array() ? *it : kNone;
}

std::string Str(const json& node, const char* key) {
  if (!node.is_object()) return "";
  auto it = node.find(key);
  if (it == node.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_object() || it->is_array() || it->is_null()) return "";
  return it->dump();
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The end of `href`, blanks, `=`, blanks, `"` that begins at pos: the place
// of its quote, or npos.
std::size_t HrefQuoteAt(std::string_view text, std::size_t pos) {
  if (!Text::AtAsciiNoCase(text, pos, "href")) return std::string_view::npos;
  std::size_t i = pos + 4;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i >= text.size() || text[i] != '=') return std::string_view::npos;
  ++i;
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i < text.size() && text[i] == '"' ? i : std::string_view::npos;
}

// The next place of one piece of markup from a position on. Each finder is
// asked from places that never go back, so an answer ahead of the new place
// still holds and a piece found missing stays missing: every finder looks
// through the text once, whatever the markup, and the reading stays linear.
template <class Match>
class Finder {
 public:
  Finder(std::string_view text, ImportData& data, Match matches)
      : text_(text), data_(data), matches_(std::move(matches)) {}

  std::size_t From(std::size_t from) {
    if (asked_ && from >= from_ && (hit_ == std::string_view::npos || from <= hit_)) return hit_;
    asked_ = true;
    from_ = from;
    hit_ = std::string_view::npos;
    for (std::size_t at = from; at < text_.size(); ++at)
      if (matches_(at)) {
        hit_ = at;
        break;
      }
    data_.AddWork((hit_ == std::string_view::npos ? text_.size() : hit_ + 1) - std::min(from, text_.size()));
    return hit_;
  }

 private:
  std::string_view text_;
  ImportData& data_;
  Match matches_;
  bool asked_ = false;
  std::size_t from_ = 0;
  std::size_t hit_ = std::string_view::npos;
};

auto CharFinder(std::string_view text, ImportData& data, char c) {
  return Finder(text, data, [text, c](std::size_t at) { return text[at] == c; });
}

// word begins with a character that has no case.
auto WordFinder(std::string_view text, ImportData& data, std::string_view word) {
  return Finder(text, data,
                [text, word](std::size_t at) { return text[at] == word[0] && Text::AtAsciiNoCase(text, at, word); });
}

// Cleaned text of a heading's or an anchor's content.
std::string Content(std::string_view text, ImportData& data) {
  data.AddWork(text.size());
  return HtmlDecode(StripTags(text));
}

}  // namespace

std::string ReadBookmarks(const ImportSource& source, ImportData& data) {
  LastDetail.clear();
  HistDetail.clear();
  if (Text::EqualsNoCase(source.Kind, "safari")) return ReadSafariBookmarks(source, data);
  if (Text::EqualsNoCase(source.Kind, "chromium")) return ReadChromiumBookmarks(source, data);
  if (Text::EqualsNoCase(source.Kind, "firefox")) return ReadFirefoxBookmarks(source, data);
  if (Text::EqualsNoCase(source.Kind, "html")) return ReadHTMLFile(source, data);
  return "error";
}

std::string ReadChromiumBookmarks(const ImportSource& source, ImportData& data) {
  const std::filesystem::path path = std::filesystem::path(source.Dir) / "Bookmarks";
  const files::TellingRead file = files::ReadTelling(path, kMaxFileBytes);
  // Only a read the system refused sends the user to the permissions: an
  // empty or damaged file is an error.
  if (file.status == files::CopyStatus::Refused) return "denied";
  std::string status = file.status == files::CopyStatus::Missing ? "missing"
                       : file.status == files::CopyStatus::Ok    ? ParseChromiumBookmarks(file.data, data)
                                                                 : "error";
  if (!status.empty()) LastDetail = ImportTexts::Fill(data.Texts.unreadable, "Bookmarks");
  return status;
}

std::string ParseChromiumBookmarks(std::string_view text, ImportData& data) {
  const std::string trimmed = Text::Trim(text);
  if (trimmed.empty() || trimmed.front() != '{' || trimmed.back() != '}') return "error";
  auto count = [&data](int, json::parse_event_t, json&) {
    data.AddWork(1);
    return true;
  };
  json root = json::parse(trimmed, count, false);
  if (!root.is_object() || !root.contains("roots") || !root["roots"].is_object()) return "error";
  const json& roots = root["roots"];
  const std::pair<const char*, std::string> kRoots[] = {
      {"bookmark_bar", ""}, {"other", data.Texts.unfiled_folder}, {"synced", data.Texts.mobile_folder}};
  for (const auto& [key, folder] : kRoots) {
    auto it = roots.find(key);
    if (it == roots.end() || !it->is_object()) continue;
    auto kids = it->find("children");
    if (kids != it->end()) WalkChromium(*kids, folder, 0, data);
  }
  return "";
}

std::string ReadHTMLFile(const ImportSource& source, ImportData& data) {
  // The user chose the file: one that cannot be read is a failure that names
  // it, never a reading that found nothing, and no profile's permissions.
  const std::string name = std::filesystem::path(source.FilePath).filename().string();
  const files::TellingRead file = files::ReadTelling(source.FilePath, kMaxFileBytes);
  if (file.status != files::CopyStatus::Ok || Text::Trim(file.data).empty()) {
    LastDetail = ImportTexts::Fill(data.Texts.unreadable, name);
    return file.status == files::CopyStatus::Missing ? "missing" : "error";
  }
  const std::size_t bookmarks = data.BmURLs.size(), folders = data.FolderNames.size();
  ParseHTMLBookmarks(InUTF8(file.data), data);
  if (data.BmURLs.size() == bookmarks && data.FolderNames.size() == folders) {
    LastDetail = ImportTexts::Fill(data.Texts.no_bookmark, name);
    return "error";
  }
  return "";
}

void ParseHTMLBookmarks(std::string_view html, ImportData& data) {
  std::vector<std::string> folders;
  std::string heading;
  bool waiting = false;
  auto current = [&] { return folders.empty() ? std::string() : folders.back(); };
  auto tag = CharFinder(html, data, '<');
  auto tag_close = CharFinder(html, data, '>');   // the end of the tag that begins at a "<"
  auto href_close = CharFinder(html, data, '>');  // the end of an anchor's tag after its href
  auto quote = CharFinder(html, data, '"');
  auto href = Finder(html, data, [html](std::size_t at) { return HrefQuoteAt(html, at) != html.npos; });
  auto heading_end = WordFinder(html, data, "</h3>");
  auto anchor_end = WordFinder(html, data, "</a>");
  std::size_t pos = tag.From(0);
  while (pos != std::string_view::npos) {
    std::size_t next = pos + 1;
    if (Text::AtAsciiNoCase(html, pos, "<h3")) {
      const std::size_t open_end = tag_close.From(pos);
      const std::size_t close = open_end == std::string_view::npos ? open_end : heading_end.From(open_end);
      if (close != std::string_view::npos) {
        heading = Content(html.substr(open_end + 1, close - open_end - 1), data);
        waiting = true;
        next = close + 5;
      }
    } else if (Text::AtAsciiNoCase(html, pos, "<a") && pos + 2 < html.size() && IsBlank(html[pos + 2])) {
      // The first href="..." inside the opening tag; its value may hold a ">".
      const std::size_t end = tag_close.From(pos);
      const std::size_t at = end == std::string_view::npos ? end : href.From(pos);
      const std::size_t open = at == std::string_view::npos || at > end ? std::string_view::npos
                                                                         : HrefQuoteAt(html, at);
      const std::size_t shut = open == std::string_view::npos ? open : quote.From(open + 1);
      const std::size_t tag_end = shut == std::string_view::npos ? shut : href_close.From(shut);
      const std::size_t close = tag_end == std::string_view::npos ? tag_end : anchor_end.From(tag_end);
      if (close != std::string_view::npos) {
        data.AddBm(Content(html.substr(tag_end + 1, close - tag_end - 1), data),
                   HtmlDecode(std::string(html.substr(open + 1, shut - open - 1))), current());
        next = close + 4;
      }
    } else if (Text::AtAsciiNoCase(html, pos, "<dl")) {
      // A list tag never closed opens nothing, and no markup can follow it.
      const std::size_t end = tag_close.From(pos);
      if (end == std::string_view::npos) break;
      std::string folder = current();
      if (waiting && !IsContainerName(heading) && folder.empty()) {
        folder = heading;
        data.AddFolder(folder);
      }
      waiting = false;
      folders.push_back(folder);
      next = end + 1;
    } else if (Text::AtAsciiNoCase(html, pos, "</dl>")) {
      if (!folders.empty()) folders.pop_back();
      next = pos + 5;
    }
    pos = tag.From(next);
  }
}

namespace {

// The toolbar folder as our own exports name it, in every language they were written in.
const std::vector<std::string>& OwnBarNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> found{Text::Lower(Exporter::kBarFolder)};
    for (const std::string& lang : translations::Languages())
      for (const translations::Row& row : translations::Rows(lang))
        if (row.key == Exporter::kBarFolder && !row.value.empty()) found.push_back(Text::Lower(row.value));
    return found;
  }();
  return names;
}

}  // namespace

bool IsContainerName(const std::string& heading) {
  const std::string name = Text::Lower(Text::Trim(heading));
  return Text::StartsWithNoCase(name, "bookmarks") || name.find("barre") != std::string::npos ||
         name.find("toolbar") != std::string::npos || name == "favorites bar" || name == "favoris" ||
         name == "favorites" || std::ranges::find(OwnBarNames(), name) != OwnBarNames().end();
}

std::string DeclaredCharset(std::string_view html) {
  // The declaration stands in the head, before any bookmark.
  const std::string_view head = html.substr(0, std::min<std::size_t>(html.size(), 4096));
  const std::size_t at = Text::FindAsciiNoCase(head, "charset");
  if (at == std::string_view::npos) return "";
  std::size_t i = at + 7;
  while (i < head.size() && IsBlank(head[i])) ++i;
  if (i >= head.size() || head[i] != '=') return "";
  ++i;
  while (i < head.size() && (IsBlank(head[i]) || head[i] == '"' || head[i] == '\'')) ++i;
  std::string name;
  while (i < head.size() && name.size() < 40 &&
         (std::isalnum(static_cast<unsigned char>(head[i])) || std::strchr("-_.:", head[i])))
    name += head[i++];
  return name;
}

std::string InUTF8(const std::string& html) {
  // A byte order mark decides before any declaration, which a file in
  // UTF-16 cannot even be searched for as ASCII.
  const std::pair<std::string_view, const char*> kMarks[] = {
      {"\xEF\xBB\xBF", "UTF-8"}, {"\xFF\xFE", "UTF-16LE"}, {"\xFE\xFF", "UTF-16BE"}};
  for (const auto& [mark, charset] : kMarks) {
    if (html.compare(0, mark.size(), mark) != 0) continue;
    const std::string body = html.substr(mark.size());
    if (std::string_view(charset) == "UTF-8") return body;
    return platform::text::ToUTF8(body, charset).value_or(body);
  }
  const std::string charset = DeclaredCharset(html);
  if (charset.empty() || Text::EqualsNoCase(charset, "utf-8") || Text::EqualsNoCase(charset, "utf8"))
    return html;
  // A file that does not convert whole is taken as it is; its bad bytes
  // are replaced when its texts are added.
  return platform::text::ToUTF8(html, charset).value_or(html);
}

std::string HtmlDecode(std::string text) {
  const std::pair<const char*, const char*> kEntities[] = {{"&lt;", "<"},  {"&gt;", ">"},   {"&quot;", "\""},
                                                           {"&#39;", "'"}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : kEntities) {
    const std::string from = entity;
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, at)) {
      out.append(text, at, hit - at);
      out += plain;
      at = hit + from.size();
    }
    out.append(text, at, std::string::npos);
    text = std::move(out);
  }
  return text;
}

std::string StripTags(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('<', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    at = close + 1;
  }
  out.append(text.substr(std::min(at, text.size())));
  return Text::Trim(out);
}

}  // namespace Importer
