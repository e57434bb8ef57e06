#include "pageservices/file_picker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/loc.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/webview.h"

namespace FilePicker {
namespace {

constexpr double kGestureSeconds = 5;

bool mBusy = false;
Tab* mTab = nullptr;
// Tells the dialog's answer from a request that was forgotten meanwhile.
std::uint64_t mGeneration = 0;

void Finish() {
  mBusy = false;
  mTab = nullptr;
}

}  // namespace

bool Busy() { return mBusy; }

void Forget(const Tab* tab) {
  if (tab && tab == mTab) mTab = nullptr;
}

void Request(Tab& tab, std::shared_ptr<platform::FileChooserRequest> request) {
  if (!request) return;
  if (mBusy || !tab.HasUserGesture(kGestureSeconds)) return request->Cancel();
  mBusy = true;
  mTab = &tab;
  const std::uint64_t generation = ++mGeneration;
  platform::dialogs::ChooseFilesToOpen(
      Loc::T("Choisissez les fichiers"), request->AllowsMultiple(), tab.DialogParent(),
      [request, generation](std::optional<std::vector<std::string>> chosen) {
        if (generation != mGeneration) return request->Cancel();
        platform::Window* parent = mTab ? mTab->DialogParent() : nullptr;
        Finish();
        if (!chosen || chosen->empty()) return request->Cancel();  // the input keeps what it had
        if (!request->AllowsMultiple()) chosen->resize(1);
        for (const std::string& path : *chosen) {
          if (path.empty() || !platform::files::Exists(path) || platform::files::IsDirectory(path)) {
            platform::dialogs::Alert(Loc::T("Ce fichier ne peut pas être joint."), parent);
            return request->Cancel();
          }
        }
        request->Select(*chosen);
      });
}

}  // namespace FilePicker
