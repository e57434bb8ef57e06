// The checks between the download and the offer to install, in four phases
// on one-shot timers so that the window's checklist moves between them. The
// digest and the unpacking run off the main loop, on the one archive file
// held open from the first to the second; the new program is then asked for
// its identifier and version, without a display.
#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <system_error>

#include "core/loc.h"
#include "core/text.h"
#include "platform/off_loop.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/signature.h"
#include "updater/update_package.h"
#include "updater/updater.h"
#include "updater/updater_state.h"

namespace Updater::state {

namespace fs = std::filesystem;

namespace {

bool StillPreparing(std::int64_t token) { return token == S().Token && S().Busy && S().Stage == kPreparing; }

std::shared_ptr<int> OpenArchive(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::shared_ptr<int>(new int(fd), [](int* p) {
    close(*p);
    delete p;
  });
}

void DigestPhase() {
  if (S().NewSHA.empty()) {
    Fail(Loc::T("L'annonce de mise à jour ne contient pas d'empreinte SHA-256 : la mise à jour est refusée."),
         false);
    return;
  }
  S().ArchiveFd = OpenArchive(S().DownloadPath);
  auto fd = S().ArchiveFd;
  const std::int64_t token = S().Token;
  platform::RunOffLoop<std::string>(
      [fd]() -> std::string {
        if (!fd) return "";
        lseek(*fd, 0, SEEK_SET);
        return platform::signature::Sha256HexOfFd(*fd).value_or("");
      },
      [token](std::string digest) {
        if (!StillPreparing(token)) return;
        if (digest.empty() || digest != S().NewSHA) {
          // A corrupt file is never resumed: the retry downloads it whole.
          S().ResumeURL.clear();
          Fail(Loc::T("Le fichier téléchargé est altéré ou incomplet (empreinte SHA-256 différente) : il n'est pas "
                      "installé."),
               true);
          return;
        }
        S().Steps[1] = 2;
        S().PrepPhase = 1;
        platform::CallLater(450, [] { Prepare(); });
      });
}

void ProgramAnswered(std::int64_t token, const platform::process::Result& result) {
  if (!StillPreparing(token)) return;
  const VersionAnswer answer = ParseVersionAnswer(result.ok() ? result.out : "");
  if (answer.identifier.empty()) {
    Fail(Loc::T("Le programme reçu ne répond pas : il n'est pas installé."), false);
    return;
  }
  if (!Text::EqualsNoCase(answer.identifier, kBundleId)) {
    Fail(Loc::F("L'application reçue n'est pas Dorv Web (identifiant « {1} »).", Text::LeftChars(answer.identifier, 80)),
         false);
    return;
  }
  if (!answer.version.empty() && answer.version != NewVersion && answer.version != NewVersion + ".0") {
    Fail(Loc::F("La version de l'application reçue ({1}) ne correspond pas à l'annonce ({2}).",
                Text::LeftChars(answer.version, 40), NewVersion),
         false);
    return;
  }
  S().Steps[2] = 2;
  S().PrepPhase = 3;
  S().ReadyMode = InstallModeFor(TheInstall().root);
  platform::CallLater(500, [] { Prepare(); });
}

void ChecksPhase() {
  auto fd = S().ArchiveFd;
  const fs::path staging = WorkFolder(TheInstall()) / "nouvelle";
  const std::int64_t token = S().Token;
  platform::RunOffLoop<Unpacked>(
      [fd, staging]() -> Unpacked {
        if (!fd) return Unpacked{{platform::archive::Refusal::Unreadable, ""}, {}};
        platform::archive::Limits limits;
        return UnpackPackage(*fd, staging, limits);
      },
      [token](Unpacked unpacked) {
        if (!StillPreparing(token)) return;
        CloseArchive();
        // Unpacked, the archive is of no more use.
        std::error_code ec;
        fs::remove(S().DownloadPath, ec);
        const platform::archive::Outcome& outcome = unpacked.outcome;
        if (!outcome.ok()) {
          Fail(Loc::F(RefusalText(outcome.refusal), Text::LeftChars(outcome.entry, 80)), false);
          return;
        }
        if (unpacked.top.empty()) {
          Fail(Loc::T("Le fichier de mise à jour ne contient pas d'application."), false);
          return;
        }
        S().ReadyApp = unpacked.top;
        platform::process::Options options;
        options.timeout_ms = 10000;
        // Asked without a display, as nothing of the interface should start.
        options.environment = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
        platform::process::RunAsync({(unpacked.top / "dorv-web").string(), "--version"}, options,
                                    [token](platform::process::Result result) { ProgramAnswered(token, result); });
      });
}

}  // namespace

void FinishFile() {
  if (!S().Busy) return;
  SetStage(kPreparing);
  S().PrepPhase = 0;
  S().Steps = {2, 1, 0};
  platform::CallLater(900, [] { Prepare(); });
}

void Prepare() {
  if (S().Stage != kPreparing) return;
  switch (S().PrepPhase) {
    case 0:
      DigestPhase();
      break;
    case 1:
      S().Steps[2] = 1;
      S().PrepPhase = 2;
      platform::CallLater(450, [] { Prepare(); });
      break;
    case 2:
      ChecksPhase();
      break;
    case 3:
      S().Busy = false;
      SetStage(kReady);
      break;
    default:
      break;
  }
}

}  // namespace Updater::state
