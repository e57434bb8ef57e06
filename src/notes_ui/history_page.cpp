#include "notes_ui/history_page.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/history_store.h"
#include "core/host_key.h"
#include "core/numbers.h"
#include "core/page_file.h"
#include "core/script_literal.h"
#include "notes_ui/page_slots.h"
#include "tab/favicons.h"

namespace HistoryPage {

namespace {

constexpr std::size_t kMaxRows = 2000;

std::size_t RowCount() { return std::min(Settings::History().URLs().size(), kMaxRows); }

}  // namespace

std::string DataJS() {
  std::string out = "[";
  for (std::size_t i = 0; i < RowCount(); ++i) {
    if (i > 0) out += ',';
    const std::string title = i < Settings::History().Titles().size() ? Settings::History().Titles()[i] : "";
    double ms = i < Settings::History().Times().size() ? Settings::History().Times()[i] * 1000.0 : 0.0;
    if (!std::isfinite(ms)) ms = 0;
    // A damaged file may hold any number: held to the 64-bit range, never cast past it.
    out += "{t:" + Js::BreaksEscapedInPage(title) + ",u:" + Js::BreaksEscapedInPage(Settings::History().URLs()[i]) +
           ",d:" + std::to_string(Numbers::WholePart64(ms)) + "}";
  }
  return out + "]";
}

std::string IconsJS() {
  std::string out = "{";
  std::set<std::string> seen;
  for (std::size_t i = 0; i < RowCount(); ++i) {
    const std::string& url = Settings::History().URLs()[i];
    const std::string host = Vault::HostOfURL(url);
    if (host.empty() || !seen.insert(host).second) continue;
    const std::string icon = Favicons::DataURIFor(url);
    if (icon.empty()) continue;
    if (out.size() > 1) out += ',';
    out += Js::BreaksEscapedInPage(host) + ":" + Js::BreaksEscapedInPage(icon);
  }
  return out + "}";
}

std::string Template() { return PageSlots::ListTemplate("history.html", "history"); }

std::string WritePage() {
  const std::string page = PageSlots::Fill(Template(), {{"/*DATA*/", DataJS()}, {"/*ICONS*/", IconsJS()}});
  return PageFile::Write(kFileName, page);
}

}  // namespace HistoryPage
