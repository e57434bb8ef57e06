#include "translations/loc_de.h"

namespace LocDE {

translations::Table Table() { return translations::Build("de"); }

void Fill(translations::Table& table, int step) { translations::Fill(table, "de", step); }

}  // namespace LocDE
