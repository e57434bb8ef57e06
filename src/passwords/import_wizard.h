#pragma once
// The password import wizard as a card: five pages (0 how to export and the
// file button, 1 what the file holds and the Trash switch, 2 the import's
// progress ring and task rows, 3 the counts, 4 the failure and a retry), the
// file reading, and the task that unlocks the vault, imports and saves, then
// moves the CSV file to the trash when asked. The logins read stay in the
// wizard's own store until the import has saved them or the wizard closes.
//
// This is the card without its window (passwords/password_import_window.h
// gives it one), so that its steps run on the virtual clock in tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/card_kit.h"
#include "passwords/pw_import.h"

namespace platform {
class Window;
}

class ImportWizard : public CardKit {
 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 560;
  // Hit ids.
  enum : int { kBack = 1, kMain = 2, kOpenManager = 3, kClose = 4, kTrashSwitch = 20 };
  // Pages.
  enum : int { kIntroPage = 0, kReadyPage = 1 };
  // Task rows.
  enum : int { kUnlockRow = 1, kSaveRow = 2, kCleanRow = 3 };
  // The largest file read: far above any export of logins.
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

  // What a read off the interface thread hands back to the loop: the
  // system's words when the file could not be read, else the logins parsed.
  struct ReadOutcome {
    std::string error;
    bool read = false;
    PwImport logins;
  };
  // Reads and parses the file (at most kMaxFileBytes). Runs on a worker
  // thread: it touches nothing but its own outcome.
  static std::shared_ptr<ReadOutcome> ReadLogins(const std::string& path);

  // Brings the logins into the vault as the save step does, off the
  // interface thread (Vault::ImportRecordsOffLoop), an open password
  // manager's list with them; done gets the import's counts on the loop once
  // the manager, when open, has been handed its new list. logins must not
  // change until then.
  static void SaveLogins(std::shared_ptr<PwImport> logins, std::function<void(std::vector<long long>)> done);

  ImportWizard();
  ~ImportWizard() override;

  // The window opens: the Trash switch on, the card fades in, frames start.
  void Opening();
  // The window closed: no further frame or task step, and the logins read
  // are wiped from memory.
  void Closing();

  void Act(int id) override;
  // The open-file dialog, then the file read and parsed off the interface
  // thread; its logins are held once the loop has the outcome back.
  void ChooseFile();
  void StartImport();
  void DoTask() override;
  // Whether the ready page offers to move the file to the trash: only when
  // the logins read are exactly what the file holds, else the file is the
  // only whole copy.
  bool OffersTrash() const { return Logins->Altered() == 0; }
  // Moves the file read to the trash; the words for the done page, "" when no file was read.
  std::string TrashPickedFile();
  void FailImport(const std::string& message, bool after_read);
  // The file's name for the ready page, cut to 41 characters and "…" past 44.
  std::string FileName() const;
  void DrawPage(platform::Graphics& g, int page, double dx, double alpha) override;
  void Ease() override;

  // The window that owns the dialogs; none without a window.
  virtual platform::Window* DialogParent() { return nullptr; }
  // Opens the password manager from the frontmost browser window, if any.
  virtual void ShowManager();

  std::vector<long long> Counts;
  std::string ErrText;
  bool FailedAfterRead = false;
  bool Reading = false;  // a chosen file is being read: the buttons wait
  bool Saving = false;   // the logins are being merged and sealed off the loop
  std::string PickedFile;  // path of the file last read with at least one login; "" until then
  double SwTrash = 0;
  std::string TrashMsg;
  bool WantTrash = true;
  std::shared_ptr<PwImport> Logins = std::make_shared<PwImport>();

 private:
  void DrawIntro(platform::Graphics& g, double dx, double a);
  void DrawReady(platform::Graphics& g, int page, double dx, double a);
  void DrawImporting(platform::Graphics& g, double dx, double a);
  void DrawDone(platform::Graphics& g, double dx, double a);
  void DrawFailed(platform::Graphics& g, double dx, double a);
  void Card(platform::Graphics& g, double x, double y, double w, double h, double a) const;
  // The outcome of the read of path, back on the loop.
  void TakeRead(ReadOutcome& outcome, const std::string& path);
  // The import's counts, back on the loop: the save step ends.
  void Saved(std::size_t row, std::vector<long long> counts);

  // Expires with the wizard: a modal dialog may outlive it.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};
