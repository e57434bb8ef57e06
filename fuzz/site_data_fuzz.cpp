// The site data window's listing and its page's commands, over a stand-in for
// the lasting web data: the input gives the sites (names as the web data
// gives them, any bytes) and then a command of the page. The listing is one
// script array of one entry per site whose literals hold no line break, tab,
// bare quote or "<", and a removal reaches only the site at the index the
// page named, when it still bears the name the page showed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "fuzz_home.h"
#include "privacy/site_data.h"
#include "privacy_ui/site_data_page.h"
#include "tab/page_signals.h"

namespace {

class StandIn : public SiteData::Store {
 public:
  std::vector<platform::WebDataRecord> sites;
  std::vector<platform::WebDataRecord> removed;
  bool Reachable() override { return true; }
  bool Fetch(platform::WebDataFetched done) override {
    done(sites);
    return true;
  }
  bool Remove(const std::vector<platform::WebDataRecord>& records, unsigned, std::function<void()> done) override {
    removed.insert(removed.end(), records.begin(), records.end());
    done();
    return true;
  }
  bool Clear(unsigned, std::function<void()> done) override {
    done();
    return true;
  }
};

// The number of entries of the listing, or -1 when a literal is not closed
// or holds what it must not.
int Entries(const std::string& list) {
  int entries = 0;
  bool inside = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (!inside) {
      if (c == '\'') inside = true;
      if (c == '{') ++entries;
      continue;
    }
    if (c == '\n' || c == '\r' || c == '\t' || c == '<') return -1;
    if (c == '\\') {
      ++i;
    } else if (c == '\'') {
      inside = false;
    }
  }
  return inside ? -1 : entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  FuzzedDataProvider in(data, size);
  StandIn store;
  const int count = in.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < count; ++i) {
    platform::WebDataRecord site;
    site.name = in.ConsumeRandomLengthString(200);
    site.types = in.ConsumeIntegral<unsigned>();
    store.sites.push_back(std::move(site));
  }
  std::string url = in.ConsumeRemainingBytesAsString();
  if (url.rfind(PageSignals::kCommandHost, 0) != 0) url = std::string(PageSignals::kCommandHost) + url;

  SiteData::testing::Reset();
  SiteData::testing::UseStore(&store);
  std::vector<std::string> lists;
  SiteData::SetListener([&](const std::string& list, const std::string&) { lists.push_back(list); });
  SiteData::Fetch();
  if (lists.size() != 1 || Entries(lists[0]) != count) std::abort();

  if (const std::optional<PageCommand::Command> command = PageCommand::Decode(url)) {
    const SiteDataPage::Request request = SiteDataPage::Read(*command);
    if (request.kind == SiteDataPage::Request::Remove) {
      SiteData::RemoveSite(request.index, request.name);
      if (!store.removed.empty() &&
          (store.removed.size() != 1 || request.index < 0 || request.index >= count ||
           store.removed[0].name != request.name || store.sites[std::size_t(request.index)].name != request.name))
        std::abort();
    }
  }
  SiteData::testing::UseStore(nullptr);
  SiteData::testing::Reset();
  return 0;
}
