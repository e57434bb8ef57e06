#include "autofill/capture.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/numbers.h"

namespace Capture {

namespace {

constexpr double kFreshMs = 180000;  // 3 minutes either way

std::string TextOf(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

double NumberOf(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

// The password inside a parsed record leaves no copy in freed memory.
void WipeTexts(nlohmann::json& value) {
  if (value.is_string()) {
    platform::crypto::Wipe(value.get_ref<std::string&>());
  } else if (value.is_structured()) {
    for (nlohmann::json& child : value) WipeTexts(child);
  }
}

}  // namespace

std::optional<Record> Parse(std::string_view json) {
  nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  Record r;
  r.user = TextOf(value, "u");
  if (auto it = value.find("p"); it != value.end() && it->is_string())
    r.pass = platform::crypto::Secret(it->get_ref<const std::string&>());
  // A page's number may be any size: its whole part, held to the 64-bit range.
  r.change_form = Numbers::WholePart64(NumberOf(value, "c")) == 1;
  r.time_ms = NumberOf(value, "t");
  r.page = TextOf(value, "o");
  WipeTexts(value);
  return r;
}

platform::crypto::Secret Stamp(std::string_view json, double now_ms) {
  nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return {};
  value["t"] = now_ms;
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  WipeTexts(value);
  platform::crypto::Secret stamped(text);
  platform::crypto::Wipe(text);
  return stamped;
}

std::string OriginOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const std::size_t end = url.find_first_of("/?#", scheme + 3);
  return end == std::string::npos ? url : url.substr(0, end);
}

std::string Decide(const Record& record, const Facts& facts) {
  if (record.pass.empty()) return "";
  if (!std::isfinite(record.time_ms) || std::fabs(facts.now_ms - record.time_ms) > kFreshMs) return "";
  if (facts.host.empty() || facts.never_save) return "";
  if (facts.known) {
    if (facts.vault_open) {
      if (!facts.entry_found) return "new";
      return facts.stored_pass == record.pass ? "" : "update";
    }
    return record.change_form ? "update" : "";
  }
  if (facts.vault_exists && !facts.index_loaded && !record.change_form) return "";
  return "new";
}

}  // namespace Capture
