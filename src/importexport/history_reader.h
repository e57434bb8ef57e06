#pragma once
// The recent history of another browser, read from a copy of its database.

#include <string>

#include "importexport/import_data.h"
#include "importexport/import_sources.h"

namespace Importer {

// Adds the source's most recent web addresses, newest first, through
// ImportData::AddHist: a Chromium-family profile's "History", a Firefox
// profile's "places.sqlite". "" when read (HistDetail then says what a copy
// that gave no rows held), else "missing", "denied" or "error" from the copy.
// A source of another kind has no history here: "" and nothing read.
std::string ReadHistory(const ImportSource& source, ImportData& data);

}  // namespace Importer
