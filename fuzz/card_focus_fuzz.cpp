// The login script's focus record as the autofill card reads it, and the card
// placed for it: a few bytes pick the window and the accounts, the rest is
// the record. The card always has 1 to 6 rows (never more than the accounts),
// its first row is one of the accounts, and it stays right of the window's
// left margin and below the content's top.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>

#include "autofill/card_place.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  CardPlace::Input place;
  place.window_width = in.ConsumeIntegralInRange(200, 5000);
  place.window_height = in.ConsumeIntegralInRange(200, 5000);
  place.content_top = in.ConsumeIntegralInRange(0, 150);
  place.origin_top = place.content_top;
  place.view_left = in.ConsumeIntegralInRange(0, 300);
  place.total = in.ConsumeIntegralInRange(1, 40);
  place.expanded = in.ConsumeBool();
  place.top = in.ConsumeIntegralInRange(-5, 60);
  const std::optional<CardPlace::FocusRecord> record = CardPlace::ParseRecord(in.ConsumeRemainingBytesAsString());
  if (!record) return 0;
  for (int n : {record->x, record->y, record->width, record->height})
    if (n < -1000000 || n > 1000000) std::abort();
  place.field_x = record->x;
  place.field_y = record->y;
  place.field_height = record->height;
  const CardPlace::Placement p = CardPlace::Place(place);
  if (p.rows < 1 || p.rows > std::min(place.total, 6)) std::abort();
  if (p.top < 0 || p.top + p.rows > place.total) std::abort();
  if (p.card.x < 8 || p.card.y < place.content_top || p.card.width <= 0 || p.card.height <= 0) std::abort();
  return 0;
}
