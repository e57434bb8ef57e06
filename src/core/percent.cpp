#include "core/percent.h"

#include <cstdint>

#include "core/loc.h"
#include "core/numbers.h"

namespace Percent {

std::string Sign() { return Loc::Lang() == "en" ? "%" : " %"; }

std::string Of(long long value) { return Numbers::Str(static_cast<std::int64_t>(value)) + Sign(); }

}  // namespace Percent
