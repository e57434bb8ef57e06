#include "translations/loc_es.h"

namespace LocES {

translations::Table Table() { return translations::Build("es"); }

void Fill(translations::Table& table, int step) { translations::Fill(table, "es", step); }

}  // namespace LocES
