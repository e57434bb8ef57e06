#pragma once

#include "translations/table_data.h"

// The English translation table, which the lookup builds once per run in that language.
namespace LocEN {

// A new table: fill steps 1 to 16 in turn on an empty dictionary.
translations::Table Table();

// Stores the rows of one fill step (1 to 16) into the table.
void Fill(translations::Table& table, int step);

}  // namespace LocEN
