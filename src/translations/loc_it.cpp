#include "translations/loc_it.h"

namespace LocIT {

translations::Table Table() { return translations::Build("it"); }

void Fill(translations::Table& table, int step) { translations::Fill(table, "it", step); }

}  // namespace LocIT
