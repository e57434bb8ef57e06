#pragma once
// The product's name and version, shown as they stand in every language.

namespace Product {
inline constexpr const char* kName = "Dorv Web";
inline constexpr const char* kVersion = DORV_VERSION;
}  // namespace Product
