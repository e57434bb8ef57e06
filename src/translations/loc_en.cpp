#include "translations/loc_en.h"

namespace LocEN {

translations::Table Table() { return translations::Build("en"); }

void Fill(translations::Table& table, int step) { translations::Fill(table, "en", step); }

}  // namespace LocEN
