#pragma once

#include <string_view>

namespace translations {

// The text of one data file of the translation tables ("keys.tsv", "values-en.tsv", …),
// compiled into the program; empty for an unknown name.
std::string_view EmbeddedFile(std::string_view name);

}  // namespace translations
