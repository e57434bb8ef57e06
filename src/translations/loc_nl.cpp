#include "translations/loc_nl.h"

namespace LocNL {

translations::Table Table() { return translations::Build("nl"); }

void Fill(translations::Table& table, int step) { translations::Fill(table, "nl", step); }

}  // namespace LocNL
