#include "translations/loc_pl.h"

namespace LocPL {

translations::Table Table() { return translations::Build("pl"); }

void Fill(translations::Table& table, int step) { translations::Fill(table, "pl", step); }

}  // namespace LocPL
