#pragma once
// The updater's state shared by its own files (check, download, preparation,
// installation); nothing outside the updater includes this.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"
#include "updater/install_kind.h"

namespace Updater::state {

struct Fields {
  bool Busy = false;
  std::int64_t Token = 0;
  std::int64_t TimeoutToken = 0;
  std::shared_ptr<platform::HttpConnection> Fetch;  // the manifest or its signature
  std::string FetchKind;                            // "manifest" or "sig"
  bool ManualCheck = false;
  std::string ManifestText;
  std::string NewURL;
  std::string NewSHA;
  std::int64_t NewSize = 0;
  std::string PageURL;
  int Stage = 0;
  bool RetryDownload = false;
  bool WindowOpen = false;
  std::filesystem::path DownloadPath;
  std::shared_ptr<platform::HttpConnection> Download;
  double DlStart = 0;
  std::int64_t DlBase = 0;  // bytes already there when the transfer (re)started
  double LastPoll = 0;
  std::int64_t Received = 0;
  std::int64_t Total = 0;
  int PrepPhase = 0;
  std::vector<int> Steps;
  std::filesystem::path ReadyApp;  // the unpacked version's top folder
  int ReadyMode = 0;
  // What a later attempt needs to resume a cut download.
  std::string ResumeURL;
  std::string ResumeValidator;
  // The archive, held open from its digest to its unpacking.
  std::shared_ptr<int> ArchiveFd;
};

Fields& S();
// Seconds of the monotonic clock.
double Now();
// The install the updater works on.
const Install& TheInstall();
// Drops the open archive.
void CloseArchive();
// Empties the work folder, all but a partial archive a retry resumes when told to keep it.
void ClearWork(bool keep_partial);

// Steps of the preparation (update_prepare.cpp).
void FinishFile();
void Prepare();

}  // namespace Updater::state
