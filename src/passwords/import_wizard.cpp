#include "passwords/import_wizard.h"

#include <filesystem>
#include <optional>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/numbers.h"
#include "core/text.h"
#include "passwords/password_page.h"
#include "passwords/password_window.h"
#include "platform/crypto.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/off_loop.h"
#include "vault/vault.h"

ImportWizard::ImportWizard() : CardKit(Policy{InkPolicy::Theme}) {}

ImportWizard::~ImportWizard() = default;

void ImportWizard::Opening() {
  WantTrash = true;
  SwTrash = 1;
  BeginAppear();
}

void ImportWizard::Closing() {
  Closed = true;
  // An import on its way still reads them off the loop: it wipes them when it ends.
  if (!Saving) Logins->Clear();
}

void ImportWizard::Ease() {
  CardKit::Ease();
  SwTrash += ((WantTrash ? 1.0 : 0.0) - SwTrash) * 0.3;
}

void ImportWizard::Act(int id) {
  if (id == kClose) {
    CloseCard();
    return;
  }
  if (Running || Reading) return;
  switch (id) {
    case kBack:
      if (StepNo == kReadyPage || StepNo == kFailurePage) GoStep(kIntroPage);
      break;
    case kMain:
      if (StepNo == kIntroPage)
        ChooseFile();
      else if (StepNo == kReadyPage)
        StartImport();
      else if (StepNo == kDonePage)
        CloseCard();
      else if (StepNo == kFailurePage)
        FailedAfterRead ? StartImport() : ChooseFile();
      break;
    case kOpenManager:
      if (StepNo == kDonePage) {
        const std::weak_ptr<char> alive = alive_;
        ShowManager();  // may ask for the session password first
        if (!alive.expired()) CloseCard();
      }
      break;
    case kTrashSwitch:
      if (StepNo == kReadyPage && OffersTrash()) WantTrash = !WantTrash;
      break;
    default:
      break;
  }
}

void ImportWizard::ShowManager() {
  if (MainWindowHooks* main = MainWindows::FrontBrowser()) main->ShowPasswords();
}

void ImportWizard::ChooseFile() {
  const std::weak_ptr<char> alive = alive_;
  const std::optional<std::string> path = platform::dialogs::ChooseFileToOpen(DialogParent());
  if (alive.expired() || Closed || !path) return;
  Reading = true;
  platform::RunOffLoop<std::shared_ptr<ReadOutcome>>(
      [file = *path] { return ReadLogins(file); },
      [this, alive, file = *path](std::shared_ptr<ReadOutcome> outcome) {
        if (alive.expired()) return;  // the wizard is gone; the outcome wipes its logins
        Reading = false;
        if (!Closed && outcome) TakeRead(*outcome, file);
      });
}

std::shared_ptr<ImportWizard::ReadOutcome> ImportWizard::ReadLogins(const std::string& path) {
  auto outcome = std::make_shared<ReadOutcome>();
  // The bytes go to the parse as they are: it finds their encoding, and
  // refuses a file it could only read by altering characters. It gives the
  // blocks back as it reads past them: a file whose every byte becomes three
  // is never held beside all that it becomes.
  PwImport::Blocks bytes;
  const platform::files::ReadResult read = platform::files::ReadFileInPieces(
      path, kMaxFileBytes, [&](std::string_view piece) { bytes.Append(piece); });
  outcome->read = read.ok();
  if (!outcome->read) {
    outcome->error = read.error;
    return outcome;
  }
  outcome->logins.Parse(bytes);
  return outcome;
}

void ImportWizard::TakeRead(ReadOutcome& outcome, const std::string& path) {
  if (!outcome.read) {
    FailImport(Loc::F("Lecture impossible : {1}", outcome.error), false);
    return;
  }
  Logins->TakeFrom(outcome.logins);
  const int n = Logins->Total();
  if (Logins->Refused() == PwImport::Refusal::kTooLarge) {
    FailImport(Loc::F("Lecture impossible : {1}",
                      Loc::F("Ce fichier dépasse les limites d'un export d'identifiants (100 000 lignes, 64 Ko par "
                             "valeur) à la ligne {1}.",
                             Numbers::Str(Logins->RefusedLine()))),
               false);
    return;
  }
  if (Logins->Refused() == PwImport::Refusal::kUnreadable) {
    FailImport(Loc::F("Lecture impossible : {1}",
                      Loc::F("Ce fichier n'est ni en UTF-8, ni en UTF-16, ni en Windows-1252 : caractère illisible "
                             "à la ligne {1}.",
                             Numbers::Str(Logins->RefusedLine()))),
               false);
    return;
  }
  if (n == 0) {
    FailImport(Loc::T("Aucun identifiant trouvé. Le fichier doit être un CSV avec les colonnes Title, URL, "
                      "Username et Password."),
               false);
    return;
  }
  PickedFile = path;
  GoStep(kReadyPage);
}

void ImportWizard::StartImport() {
  if (Logins->Total() == 0) {
    GoStep(kIntroPage);
    return;
  }
  std::vector<TaskStep> steps = {{kUnlockRow, Loc::T("Déverrouillage du coffre")},
                                 {kSaveRow, Loc::T("Chiffrement et enregistrement")}};
  if (WantTrash && OffersTrash()) steps.push_back({kCleanRow, Loc::T("Nettoyage du fichier")});
  ErrText.clear();
  TrashMsg.clear();
  StartTask(steps);
}

void ImportWizard::DoTask() {
  if (Closed || !Running) return;
  if (Phase < 0 || Phase >= static_cast<int>(TaskKind.size())) {
    Running = false;
    return;
  }
  const auto row = static_cast<std::size_t>(Phase);
  switch (TaskKind[row]) {
    case kUnlockRow: {
      const std::weak_ptr<char> alive = alive_;
      const Vault::Opened result = Vault::Unlock(Loc::T("importer vos mots de passe dans le coffre"));
      if (alive.expired() || Closed || !Running) return;  // closed while the prompt was up
      if (result != Vault::Opened::kOpen) {
        TaskState[row] = kFailed;
        FailImport(Vault::ErrorText(result), true);
        return;
      }
      break;
    }
    case kSaveRow: {
      // The merge and the sealing run off the loop; the step ends when the file is written.
      Saving = true;
      const std::weak_ptr<char> alive = alive_;
      SaveLogins(Logins, [this, alive, row, held = Logins](std::vector<long long> counts) {
        if (alive.expired()) {
          held->Clear();
          return;
        }
        Saving = false;
        if (Closed) Logins->Clear();
        if (Closed || !Running) return;
        Saved(row, std::move(counts));
      });
      return;
    }
    case kCleanRow:
      TrashMsg = TrashPickedFile();
      break;
    default:
      break;
  }
  EndStep(kDone);
}

void ImportWizard::SaveLogins(std::shared_ptr<PwImport> logins, std::function<void(std::vector<long long>)> done) {
  // An open manager's whole list is made beside the vault, off the loop too.
  auto list = std::make_shared<std::shared_ptr<PasswordPage::MadeList>>();
  const bool listed = PasswordPage::Current != nullptr;
  // The rows are copied off the loop, from logins that nothing changes until the import ends.
  Vault::ImportRecordsOffLoop(
      [logins] { return logins->Rows(); },
      [list, done = std::move(done)](std::vector<long long> counts) {
        const bool saved = counts.size() == 4 && counts[3] == 1;
        // An open manager lists the new logins at once.
        if (PasswordWindow* open = PasswordPage::Current; open && saved) open->PushList(*list);
        done(std::move(counts));
      },
      [list, listed](const std::vector<Vault::Entry>& entries) {
        if (listed) *list = PasswordPage::MakeList(entries);
      });
}

void ImportWizard::Saved(std::size_t row, std::vector<long long> counts) {
  Counts = std::move(counts);
  if (Counts.size() < 4) {
    TaskState[row] = kFailed;
    FailImport(Loc::T("L'importation a échoué."), true);
    return;
  }
  if (Counts[3] == 0) {
    TaskState[row] = kFailed;
    const std::string refusal = Vault::SaveRefusal();
    FailImport(refusal.empty() ? Loc::T("Le coffre n'a pas pu être enregistré sur le disque.") : refusal, true);
    return;
  }
  Logins->Clear();
  EndStep(kDone);
}

std::string ImportWizard::TrashPickedFile() {
  if (PickedFile.empty()) return "";
  if (platform::files::MoveToTrash(PickedFile))
    return Loc::T("Le fichier CSV a été placé dans la corbeille : videz-la pour l'effacer définitivement.");
  return Loc::T(
      "Le fichier CSV n'a pas pu être déplacé : supprimez-le vous-même, il contient vos mots de passe en "
      "clair.");
}

void ImportWizard::FailImport(const std::string& message, bool after_read) {
  ErrText = message;
  FailedAfterRead = after_read;
  FailTask();
}

std::string ImportWizard::FileName() const {
  if (PickedFile.empty()) return "";
  const std::string name = std::filesystem::path(PickedFile).filename().string();
  if (Text::LeftChars(name, 44) == name) return name;
  return Text::LeftChars(name, 41) + "…";
}
