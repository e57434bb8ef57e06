// A login that a page's login script hands over after a submit: read, stamped
// with the program's time, and decided on for every state of the vault.
#include <cstdlib>

#include "autofill/capture.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string json(fuzzhome::Bytes(data, size));
  const platform::crypto::Secret stamped = Capture::Stamp(json, 1767225600000.0);
  const std::optional<Capture::Record> record = Capture::Parse(json);
  if (record.has_value() != !stamped.empty()) std::abort();
  if (!record) return 0;
  if (!Capture::Parse(stamped.view())) std::abort();
  Capture::OriginOf(record->page);
  for (int bits = 0; bits < 32; ++bits) {
    Capture::Facts facts;
    facts.host = (bits & 1) ? "shop.test" : "";
    facts.now_ms = 1767225600000.0;
    facts.never_save = bits & 2;
    facts.vault_exists = bits & 4;
    facts.known = bits & 8;
    facts.vault_open = facts.entry_found = bits & 16;
    facts.stored_pass = record->pass;
    facts.stored_pass.Append("x");
    const std::string card = Capture::Decide(*record, facts);
    if (card != "" && card != "new" && card != "update") std::abort();
  }
  return 0;
}
