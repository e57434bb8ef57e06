// The short texts the user reads about a download: sizes, percentage, and the
// detail line with speed and time left.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/loc.h"
#include "core/percent.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/loop.h"

namespace DownloadManager {
namespace {

constexpr std::int64_t kKilo = 1024;
constexpr std::int64_t kMega = kKilo * 1024;
constexpr std::int64_t kGiga = kMega * 1024;

// Halves go up.
std::int64_t RoundHalfUp(double value) { return static_cast<std::int64_t>(std::floor(value + 0.5)); }

// A value already scaled by 10^decimals and rounded, written without trailing
// zeros, with the language's decimal mark.
std::string Decimal(std::int64_t scaled, int decimals) {
  // decimals must be at least 1, since the padding below subtracts the length of a fraction that
  // has at least one digit.
  std::int64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  const bool negative = scaled < 0;
  const std::int64_t magnitude = negative ? -scaled : scaled;
  std::string whole = std::to_string(magnitude / unit);
  std::string fraction = std::to_string(magnitude % unit);
  // Puts back the zeros lost in the conversion: 105 with two decimals gives "1" and "5", and
  // without the padding 1.05 would read as 1.5.
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = (negative ? "-" : "") + whole;
  if (!fraction.empty()) text += Loc::DecimalMark() + fraction;
  return text;
}

}  // namespace

std::string SizeText(std::int64_t n) {
  // The unit is chosen before rounding, so 1048575 bytes, one short of a mega, read as 1024 Ko.
  // 1536 bytes are 1.5 Ko and round up to 2; 1572864 bytes keep their decimal as 1.5 Mo.
  if (n < kKilo) return std::to_string(n) + Loc::T(" o");
  if (n < kMega) return std::to_string(RoundHalfUp(static_cast<double>(n) / kKilo)) + Loc::T(" Ko");
  if (n < kGiga) return Decimal(RoundHalfUp(static_cast<double>(n) / kMega * 10), 1) + Loc::T(" Mo");
  return Decimal(RoundHalfUp(static_cast<double>(n) / kGiga * 100), 2) + Loc::T(" Go");
}

std::string ProgressText(const DownloadItem& item) {
  // A total of zero or less means the size isn't known, so there is no share to work out.
  if (item.Total <= 0) return SizeText(item.Received);
  const double share = static_cast<double>(item.Received * 100) / static_cast<double>(item.Total);
  return Percent::Of(RoundHalfUp(share)) + " (" + SizeText(item.Received) + " / " +
         SizeText(item.Total) + ")";
}

std::string DetailText(const DownloadItem& item) {
  if (item.Finished) {
    // Success is recognised by its translated text, so the code that sets Status must use this
    // same key and language.
    if (item.Status == Loc::T("Terminé")) return SizeText(item.Total > 0 ? item.Total : item.Received);
    if (item.Stopped) {
      std::string text = Loc::T("Arrêté — ") + SizeText(item.Received);
      if (item.Total > 0) text += Loc::T(" sur ") + SizeText(item.Total);
      return text;
    }
    return item.Status;
  }
  std::string text = SizeText(item.Received);
  if (item.Total > 0) text += Loc::T(" sur ") + SizeText(item.Total);
  const double elapsed = (static_cast<double>(platform::MonotonicMicros()) - item.StartMicro) / 1000000.0;
  // Bytes kept from before a resume took no time in this run. With 10 MB received after resuming
  // at 6 MB, only 4 MB count towards the speed.
  const std::int64_t got = item.Received - item.ResumeOffset;
  // Also keeps the speed above zero for the division that gives the time left.
  if (got <= 0 || elapsed <= 1) return text;
  const double speed = static_cast<double>(got) / elapsed;
  text += " (" + SizeText(static_cast<std::int64_t>(speed)) + "/s)";
  if (item.Total <= 0) return text;
  const double left = static_cast<double>(item.Total - item.Received) / speed;
  text += " — ";
  if (left < 60) {
    text += Loc::F("Il reste {1} secondes", std::to_string(static_cast<std::int64_t>(std::ceil(left))));
  } else if (left < 3600) {
    // Minutes and seconds round up, so 61 seconds left read as 2 minutes. Hours are rounded to one
    // decimal: 5400 seconds give 1.5.
    text += Loc::F("Il reste {1} minutes", std::to_string(static_cast<std::int64_t>(std::ceil(left / 60))));
  } else {
    text += Loc::F("Il reste {1} heures", Decimal(RoundHalfUp(left / 3600 * 10), 1));
  }
  return text;
}

}  // namespace DownloadManager
