#include "importexport/bookmark_readers.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/text.h"
#include "platform/files.h"

namespace Importer {
namespace {

namespace files = platform::files;
using nlohmann::json;

// Files larger than this are not bookmark files we can take in whole.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024 * 1024;

std::string Str(const json& node, const char* key) {
  auto it = node.find(key);
  if (it == node.end()) return "";
  if (it->is_string()) return it->get<std::string>();
  if (it->is_object() || it->is_array() || it->is_null()) return "";
  return it->dump();
}

void WalkChromium(const json& nodes, const std::string& folder, int depth, ImportData& data) {
  if (!nodes.is_array() || depth > 100) return;
  for (const json& node : nodes) {
    if (!node.is_object()) continue;
    const std::string type = Str(node, "type");
    auto children = node.find("children");
    const json none = json::array();
    const json& kids = children != node.end() ? *children : none;
    if (Text::EqualsNoCase(type, "url")) {
      data.AddBm(Str(node, "name"), Str(node, "url"), folder);
    } else if (Text::EqualsNoCase(type, "folder")) {
      if (depth == 0) {
        const std::string name = Str(node, "name");
        data.AddFolder(name);
        WalkChromium(kids, name, 1, data);
      } else {
        WalkChromium(kids, folder, depth + 1, data);
      }
    }
  }
}

// Where a tag of that name (letters compared without case) begins at pos.
bool TagAt(std::string_view text, std::size_t pos, std::string_view tag) {
  return text.size() - pos >= tag.size() && Text::EqualsNoCase(text.substr(pos, tag.size()), tag);
}

// The next tag of that name (it begins with "<") from `from` on.
std::size_t FindNoCase(std::string_view text, std::string_view tag, std::size_t from) {
  for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1))
    if (TagAt(text, at, tag)) return at;
  return std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The href="..." of an anchor's opening tag that starts at pos, and where the
// tag ends; false when the tag has no double-quoted href before its end.
bool AnchorHref(std::string_view html, std::size_t pos, std::string& href, std::size_t& tag_end) {
  const std::size_t close = html.find('>', pos);
  if (close == std::string_view::npos) return false;
  const std::string lower = Text::Lower(html.substr(pos, close - pos));
  for (std::size_t at = lower.find("href"); at != std::string::npos; at = lower.find("href", at + 1)) {
    std::size_t i = at + 4;
    while (i < lower.size() && IsBlank(lower[i])) ++i;
    if (i >= lower.size() || lower[i] != '=') continue;
    ++i;
    while (i < lower.size() && IsBlank(lower[i])) ++i;
    if (i >= lower.size() || lower[i] != '"') continue;
    const std::size_t value = pos + i + 1;
    const std::size_t quote = html.find('"', value);
    if (quote == std::string_view::npos) return false;
    href = std::string(html.substr(value, quote - value));
    tag_end = html.find('>', quote);
    return tag_end != std::string_view::npos;
  }
  return false;
}

}  // namespace

std::string ReadBookmarks(const ImportSource& source, ImportData& data) {
  if (source.Kind == "chromium") return ReadChromiumBookmarks(source, data);
  if (source.Kind == "firefox") return ReadFirefoxBookmarks(source, data);
  if (source.Kind == "html") return ReadHTMLFile(source, data);
  return "error";
}

std::string ReadChromiumBookmarks(const ImportSource& source, ImportData& data) {
  const std::filesystem::path path = std::filesystem::path(source.Dir) / "Bookmarks";
  if (!files::Exists(path)) return "missing";
  if (files::FileSize(path).value_or(0) > kMaxFileBytes) return "error";
  files::ReadResult file = files::ReadFile(path);
  if (!file.ok() || Text::Trim(file.data).empty()) return "denied";
  return ParseChromiumBookmarks(file.data, data);
}

std::string ParseChromiumBookmarks(std::string_view text, ImportData& data) {
  const std::string trimmed = Text::Trim(text);
  if (trimmed.empty() || trimmed.front() != '{' || trimmed.back() != '}') return "error";
  json root = json::parse(trimmed, nullptr, false);
  if (!root.is_object() || !root.contains("roots") || !root["roots"].is_object()) return "error";
  const json& roots = root["roots"];
  const std::pair<const char*, const char*> kRoots[] = {{"bookmark_bar", ""}, {"other", "Autres favoris"}};
  for (const auto& [key, folder] : kRoots) {
    auto it = roots.find(key);
    if (it == roots.end() || !it->is_object()) continue;
    auto kids = it->find("children");
    if (kids != it->end()) WalkChromium(*kids, folder, 0, data);
  }
  return "";
}

std::string ReadHTMLFile(const ImportSource& source, ImportData& data) {
  if (!files::Exists(source.FilePath)) return "missing";
  if (files::FileSize(source.FilePath).value_or(0) > kMaxFileBytes) return "error";
  files::ReadResult file = files::ReadFile(source.FilePath);
  if (!file.ok() || Text::Trim(file.data).empty()) return "error";
  ParseHTMLBookmarks(file.data, data);
  return "";
}

void ParseHTMLBookmarks(std::string_view html, ImportData& data) {
  std::vector<std::string> folders;
  std::string heading;
  bool waiting = false;
  auto current = [&] { return folders.empty() ? std::string() : folders.back(); };
  std::size_t pos = html.find('<');
  while (pos != std::string_view::npos) {
    std::size_t next = pos + 1;
    if (TagAt(html, pos, "<h3")) {
      const std::size_t open_end = html.find('>', pos);
      const std::size_t close =
          open_end == std::string_view::npos ? open_end : FindNoCase(html, "</h3>", open_end);
      if (close != std::string_view::npos) {
        heading = HtmlDecode(StripTags(html.substr(open_end + 1, close - open_end - 1)));
        waiting = true;
        next = close + 5;
      }
    } else if (TagAt(html, pos, "<a") && pos + 2 < html.size() && IsBlank(html[pos + 2])) {
      std::string href;
      std::size_t tag_end = 0;
      if (AnchorHref(html, pos, href, tag_end)) {
        const std::size_t close = FindNoCase(html, "</a>", tag_end);
        if (close != std::string_view::npos) {
          data.AddBm(HtmlDecode(StripTags(html.substr(tag_end + 1, close - tag_end - 1))), HtmlDecode(href),
                     current());
          next = close + 4;
        }
      }
    } else if (TagAt(html, pos, "<dl")) {
      std::string folder = current();
      if (waiting && !IsContainerName(heading) && folder.empty()) {
        folder = heading;
        data.AddFolder(folder);
      }
      waiting = false;
      folders.push_back(folder);
      const std::size_t end = html.find('>', pos);
      if (end == std::string_view::npos) break;
      next = end + 1;
    } else if (TagAt(html, pos, "</dl>")) {
      if (!folders.empty()) folders.pop_back();
      next = pos + 5;
    }
    pos = html.find('<', next);
  }
}

bool IsContainerName(const std::string& heading) {
  const std::string name = Text::Lower(Text::Trim(heading));
  return Text::StartsWithNoCase(name, "bookmarks") || name.find("barre") != std::string::npos ||
         name.find("toolbar") != std::string::npos || name == "favorites bar" || name == "favoris" ||
         name == "favorites";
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
