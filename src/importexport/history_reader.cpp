#include "importexport/history_reader.h"

#include <filesystem>

#include "core/text.h"
#include "importexport/database_copy.h"
#include "importexport/importer.h"
#include "platform/sqlite_rows.h"

namespace Importer {
namespace {

struct HistorySource {
  const char* kind;
  const char* file;
  const char* query;  // title, then address; newest first
  const char* table;  // counted when no row comes back
};

// The queries bound the rows they give; AddHist keeps the first 300 addresses.
constexpr HistorySource kSources[] = {
    {"chromium", "History",
     "SELECT title, url FROM urls WHERE url LIKE 'http%' ORDER BY last_visit_time DESC LIMIT 600", "urls"},
    {"firefox", "places.sqlite",
     "SELECT title, url FROM moz_places WHERE url LIKE 'http%' AND last_visit_date IS NOT NULL "
     "ORDER BY last_visit_date DESC LIMIT 600",
     "moz_places"},
};

}  // namespace

std::string ReadHistory(const ImportSource& source, ImportData& data) {
  const HistorySource* chosen = nullptr;
  for (const HistorySource& s : kSources)
    if (Text::EqualsNoCase(source.Kind, s.kind)) chosen = &s;
  if (!chosen || source.Dir.empty()) return "";
  std::size_t rows = 0;
  std::string count;
  const CopiedRows read = ReadCopiedRows(
      std::filesystem::path(source.Dir) / chosen->file, chosen->query, data,
      [&](const std::vector<std::string>& v) {
        ++rows;
        data.AddHist(v[0], v[1]);
      },
      [&](const std::filesystem::path& copy) {
        if (rows > 0) return;
        // What the copy held, to tell an empty history from a database of
        // another layout.
        const platform::sqlite::RowsResult counted = platform::sqlite::ReadRows(
            copy, std::string("SELECT count(*) FROM ") + chosen->table,
            [&](const std::vector<std::string>& v) { count = v[0]; });
        if (counted.status != platform::sqlite::RowsStatus::Ok) count = counted.error;
      });
  if (!read.status.empty()) {
    if (read.status != "denied") HistDetail = ImportTexts::Fill(data.Texts.unreadable, chosen->file);
    return read.status;
  }
  // A database that broke under the query is a failure, whatever rows it
  // gave before; those stay in data.
  if (!read.ran) {
    HistDetail = ImportTexts::Fill(data.Texts.unreadable_because, chosen->file, read.error);
    return "error";
  }
  if (rows == 0) HistDetail = data.Texts.row_count + Text::LeftChars(Text::Trim(count), 120);
  return "";
}

}  // namespace Importer
