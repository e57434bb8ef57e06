// The address bar's own files and the suggestion service's reply: one
// byte picks which, the rest is the file's text or the reply's body.
#include <fuzzer/FuzzedDataProvider.h>

#include "addressbar/omnibox.h"
#include "fuzz_home.h"
#include "profile/profile.h"
#include "tab/habits.h"
#include "tab/page_index.h"

namespace {

// A window that takes the model's calls and does nothing.
class QuietOwner : public OmniboxOwner {
 public:
  bool IsPrivateWindow() const override { return false; }
  void HideSuggest() override {}
  void SuggestChanged() override {}
  void SuggestSelectionChanged(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  FuzzedDataProvider in(data, size);
  const int kind = in.ConsumeIntegralInRange(0, 2);
  const std::string text = in.ConsumeRemainingBytesAsString();
  switch (kind) {
    case 0:
      fuzzhome::WriteDataFile("habitudes.txt", text);
      Habits::testing::Reset();
      Habits::EnsureLoaded();
      Habits::Suggest("ex");
      Habits::TopHosts(8);
      break;
    case 1:
      fuzzhome::WriteDataFile("pages.txt", text);
      PageIndex::testing::Reset();
      for (int i = 0; i < PageIndex::Count(); ++i) PageIndex::TitleForHost(PageIndex::HostOf(PageIndex::UrlAt(i)));
      break;
    default: {
      static QuietOwner owner;
      Omnibox::testing::Reset();
      Omnibox::Model model(Profile::Current().Favorites());
      model.Owner = &owner;
      model.Typed = "ex";
      model.GotRemote(model.Token, text);
      model.Close();
      break;
    }
  }
  return 0;
}
