#include "passwords/password_window.h"

#include <memory>
#include <utility>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/numbers.h"
#include "core/pw_tools.h"
#include "core/script_literal.h"
#include "core/text.h"
#include "passwords/leak_check.h"
#include "passwords/password_edit_window.h"
#include "passwords/password_import_window.h"
#include "passwords/password_page.h"
#include "passwords/password_view.h"
#include "passwords/totp.h"
#include "platform/crypto.h"
#include "platform/dialogs.h"
#include "platform/let_go.h"
#include "platform/loop.h"
#include "platform/off_loop.h"
#include "platform/timeline.h"
#include "vault/vault.h"

std::function<bool(int, PasswordWindow&)> PasswordWindow::EditForm = PasswordEditWindow::EditOver;
std::function<void()> PasswordWindow::OpenImport = [] { PasswordImportWindow::MakeAndShow(); };

namespace {
std::string JS(std::string_view text) { return Js::BreaksEscapedInPage(text); }
}  // namespace

PasswordWindow::PasswordWindow()
    : PageWindow({.title = "Mots de passe",
                  .width = kWidth,
                  .height = kHeight,
                  .document = true,
                  .min_width = kMinWidth,
                  .min_height = kMinHeight}) {}

PasswordWindow* PasswordWindow::Make(const platform::WebView* related, bool ahead) {
  auto* window = new PasswordWindow();
  window->mAhead = ahead;
  auto view = std::make_unique<PasswordView>(related);
  view->Owner = window;
  window->Open(std::move(view));
  window->PlaceDragStrip(window->DragStrip, kStripHeight);
  window->CenterOnMainScreen();
  return window;
}

PasswordWindow* PasswordWindow::MakeAndShow() {
  PasswordWindow* window = Make(nullptr, false);
  window->mWatch.Start(kWatchMs, [window] { window->Watch(); });
  window->Show();
  platform::timeline::Note("page: window shown");
  return window;
}

PasswordWindow* PasswordWindow::MakeAhead(const Ahead& ahead) {
  PasswordWindow* window = Make(ahead.related, true);
  if (ahead.park_in) {
    // Mapped out of sight, where a view of an unshown window renders nothing:
    // its web process sets up its drawing while the question is up. Its
    // frames are not taken meanwhile: that only delayed its first one in the
    // manager, where it draws afresh.
    window->ParkView(*ahead.park_in, ahead.park_x, kHeight, PageWindow::Parked::FirstFrameWaits);
  }
  return window;
}

void PasswordWindow::ShowMadeAhead() {
  if (mClosed || !mAhead) return;
  mAhead = false;
  PasswordPage::Current = this;
  UnparkView(DragStrip, kStripHeight, kHeight);
  // A script sent before the window maps runs before the page's first frame.
  if (mPageLoaded)
    PushData();
  else if (mWritten)
    LoadPage();  // still loading locked: written again, with the entries
  // (else the load still to come writes the entries in)
  mWatch.Start(kWatchMs, [this] { Watch(); });
  Show();
  platform::timeline::Note("page: window shown");
}

void PasswordWindow::Discard() {
  if (mAhead) Close();
}

void PasswordWindow::Event_PageLoaded() {
  if (!mWritten) return;
  mPageLoaded = true;
  if (!std::exchange(mListOwed, false)) return;
  if (Vault::IsActive())
    PushData();
  else
    ShowLocked();  // locked since the page was written
}

PasswordView* PasswordWindow::View() { return static_cast<PasswordView*>(PageWindow::View()); }

void PasswordWindow::Show() { Present(); }

void PasswordWindow::Opened() {
  if (!mAhead) PasswordPage::Current = this;
}

void PasswordWindow::Closing() {
  mClosed = true;
  mWatch.Stop();
  if (PasswordPage::Current == this) PasswordPage::Current = nullptr;
  LeakCheck::Forget(this);
  // Closing the manager locks the vault for the whole program; one never
  // shown leaves the unlock's outcome as it is.
  if (!mAhead) Vault::Lock();
}

std::string PasswordWindow::WritePage(bool) {
  mLockedShown = !Vault::IsActive();
  mWritten = true;
  mPageLoaded = false;
  // A list on its way was for the page this one replaces.
  ++mListSends;
  mSendingList = mPushOwed = false;
  const std::string url = PasswordPage::WriteWindowPage(&mListOwed, &mSent);
  // The file holds user names: it goes 6 s after the load began, also when
  // the window has closed by then (another opening writes it again).
  if (!url.empty()) platform::CallLater(kDeletePageMs, [] { PasswordPage::DeleteTempPage(); });
  return url;
}

void PasswordWindow::DeletePage() { PasswordPage::DeleteTempPage(); }


void PasswordWindow::Watch() {
  if (mClosed) return;
  // IsActive locks the vault itself once its auto-lock time has passed.
  if (!mLockedShown && !Vault::IsActive()) ShowLocked();
}

void PasswordWindow::PushData() {
  if (mClosed || !View()) return;
  // Once the list on its way is in, the page is brought to the vault as it then is.
  if (mSendingList) {
    mPushOwed = true;
    return;
  }
  mLockedShown = false;
  // A page still loading would lose what it is sent: it takes the whole list
  // once loaded (one not yet written will hold it).
  if (!mPageLoaded) {
    mListOwed = mWritten;
    mSent = {};
    return;
  }
  // An edit or a removal goes as the records it changed: a large list is not handed over again.
  if (std::string changes = PasswordPage::ChangesScript(mSent); !changes.empty()) {
    CallHook("dorvUpdate", changes);
    return;
  }
  // The whole list: made beside the vault's read when it was just opened.
  if (std::shared_ptr<PasswordPage::MadeList> read = PasswordPage::TakeReadList()) {
    PushList(read);
    return;
  }
  CallHook("dorvSetData", PasswordPage::DataScript(&mSent) + "," + PasswordPage::IconsJS());
}

void PasswordWindow::PushList(const std::shared_ptr<PasswordPage::MadeList>& list) {
  if (!list || mClosed || !View() || !mPageLoaded) {
    PushData();
    return;
  }
  mLockedShown = false;
  PasswordPage::KeepWork(*list);
  // What the page held before goes off the loop: a long list is many small blocks.
  auto before = std::make_shared<PasswordPage::SentList>(std::exchange(mSent, {}));
  platform::RunOffLoop(
      [before = std::move(before)]() mutable {
        platform::EmptyInSlices(before->ids);
        platform::EmptyInSlices(before->digests);
        platform::EmptyInSlices(before->hosts);
        before.reset();
      },
      [] {});
  mSendingList = true;
  mPushOwed = false;
  PushPart(list, 0, ++mListSends);
}

void PasswordWindow::PushPart(std::shared_ptr<PasswordPage::MadeList> list, std::size_t part, std::uint64_t send) {
  if (mClosed || !View() || send != mListSends) return;
  // The records hold no secret; the page gathers the parts and takes the list with the last.
  const bool first = part == 0, last = part + 1 >= list->parts.size();
  std::string& records = list->parts[part];
  View()->RunScript(std::string(last ? "dorvSetData(dorvParts(" : "dorvPart(") + records + (first ? ",1)" : ",0)") +
                    (last ? ",{});" : ";"));
  std::string().swap(records);
  if (!last) {
    platform::OnNextTurn([this, alive = std::weak_ptr<char>(mAlive), list, part, send] {
      if (!alive.expired()) PushPart(list, part + 1, send);
    });
    return;
  }
  mSendingList = false;
  mSent = std::move(list->sent);
  // The site icons follow: looking up many takes longer than a turn of the loop.
  PushIcons(list, 0, "");
  if (mPushOwed) {
    mPushOwed = false;
    PushData();
  }
}

void PasswordWindow::PushIcons(std::shared_ptr<PasswordPage::MadeList> list, std::size_t from, std::string members) {
  if (mClosed || !View()) return;
  const std::size_t to = from + kIconSlice;
  const std::string more = PasswordPage::IconMembers(*list, from, to);
  if (!more.empty()) members += (members.empty() ? "" : ",") + more;
  if (to < list->icon_urls.size()) {
    platform::OnNextTurn([this, alive = std::weak_ptr<char>(mAlive), list, to, members = std::move(members)]() mutable {
      if (!alive.expired()) PushIcons(std::move(list), to, std::move(members));
    });
    return;
  }
  if (!members.empty()) CallHook("dorvUpdate", "[],[],[],{" + members + "}");
}

void PasswordWindow::ShowLocked() {
  mLockedShown = true;
  // A list on its way stops.
  ++mListSends;
  mSendingList = mPushOwed = false;
  mSent = {};
  if (View()) CallHook("dorvLock", "");
}

void PasswordWindow::Toast(const std::string& text) { CallHook("dorvToast", JS(text)); }

void PasswordWindow::ShowError(Vault::Opened result) {
  platform::dialogs::Ask(
      {Loc::T("Le coffre de mots de passe n'a pas pu s'ouvrir."), Vault::ErrorText(result), {"OK"}});
}

bool PasswordWindow::Ensure(const std::string& reason) {
  // An open vault asks nothing, and its auto-lock keeps counting from the last unlock.
  if (Vault::IsActive()) return true;
  const Vault::Opened result = Vault::Unlock(reason);
  if (mClosed) return false;  // closed while the prompt was up
  if (result == Vault::Opened::kOpen) {
    PushData();
    return true;
  }
  if (result != Vault::Opened::kCancelled) ShowError(result);
  if (!mClosed) ShowLocked();
  return false;
}

void PasswordWindow::RunCommand(const PageCommand::Command& command) {
  if (mClosed || !View()) return;
  const std::string id = command.Text("id");
  const std::string name = Text::Lower(command.name);
  if (name == "pwunlock") {
    // An unlock sends the list itself.
    const bool was_open = Vault::IsActive();
    if (Ensure(Loc::T("afficher vos mots de passe")) && was_open) PushData();
  } else if (name == "pwlock") {
    Vault::Lock();
    ShowLocked();
  } else if (name == "pwleaks") {
    StartLeakCheck();
  } else if (name == "pwimport") {
    if (OpenImport) OpenImport();
  } else if (name == "pwadd") {
    EditEntry("");
  } else if (name == "pwedit") {
    if (!id.empty()) EditEntry(id);
  } else if (name == "pwselect") {
    SendDetails(id);
  } else if (name == "pwcode" || name == "pwcopycode") {
    SendCode(id, name == "pwcopycode");
  } else if (name == "pwcopyuser" || name == "pwcopypass" || name == "pwshow" || name == "pwopen" ||
             name == "pwdelete" || name == "pwrestore" || name == "pwpurge") {
    EntryCommand(name, id);
  } else if (name == "pwdeletemany" || name == "pwrestoremany" || name == "pwpurgemany") {
    ManyCommand(name, id);
  }
}

// ---- entry commands ----

void PasswordWindow::SendDetails(const std::string& id) {
  // A selection never brings up the prompt: a closed vault shows the lock.
  if (!Vault::IsActive()) {
    ShowLocked();
    return;
  }
  const int index = Vault::IndexOfID(id);
  if (index < 0) return;
  std::string code;
  int left = 0, period = 0;
  const Vault::Secret secret = Vault::OTPAt(index);
  if (!secret.empty()) code = Totp::Code(secret.view(), left, period);
  std::string arguments = JS(id) + "," + JS(Vault::NotesAt(index).view()) + "," + JS(code) + "," +
                          Numbers::Str(left) + "," + Numbers::Str(period);
  CallHook("dorvSelected", arguments);
  platform::crypto::Wipe(arguments);
}

void PasswordWindow::SendCode(const std::string& id, bool copy) {
  if (!Ensure(Loc::T("afficher ce code"))) return;
  const int index = Vault::IndexOfID(id);
  if (index < 0) return;
  const Vault::Secret secret = Vault::OTPAt(index);
  if (secret.empty()) return;
  int left = 0, period = 0;
  const std::string code = Totp::Code(secret.view(), left, period);
  if (code.empty()) {
    Toast(Loc::T("Clé de code unique inutilisable."));
    return;
  }
  if (copy) {
    PwTools::CopyText(code);
    Toast(Loc::T("Code copié."));
  }
  CallHook("dorvCode", JS(id) + "," + JS(code) + "," + Numbers::Str(left) + "," + Numbers::Str(period));
}

void PasswordWindow::EditEntry(const std::string& id) {
  if (!Ensure(Loc::T("modifier vos mots de passe"))) return;
  int index = -1;
  if (!id.empty() && (index = Vault::IndexOfID(id)) < 0) return;
  if (EditForm && EditForm(index, *this) && !mClosed) PushData();
}

bool PasswordWindow::Confirm(const std::string& message, const std::string& explanation) {
  return platform::dialogs::Ask({message, explanation, {Loc::T("Supprimer"), Loc::T("Annuler")}}) == 0;
}

std::string PasswordWindow::SiteAddress(const std::string& url) {
  const std::string address = Text::Trim(url);
  const std::string low = Text::Lower(address);
  if (Text::StartsWithNoCase(low, "https://") || Text::StartsWithNoCase(low, "http://")) return address;
  if (address.empty()) return "";
  const std::size_t colon = low.find(':');
  const std::size_t dot = low.find('.');
  if (colon != std::string::npos && (dot == std::string::npos || colon < dot)) return "";
  return "https://" + address;
}

void PasswordWindow::OpenInBrowser(const std::string& url) {
  if (url.empty()) return;
  if (MainWindowHooks* window = MainWindows::FrontBrowser()) window->ReceiveTab(url);
}

void PasswordWindow::EntryCommand(const std::string& name, const std::string& id) {
  if (!Ensure(Loc::T("utiliser ce mot de passe"))) return;
  const int index = Vault::IndexOfID(id);
  if (index < 0) return;
  if (name == "pwcopyuser") {
    PwTools::CopyText(Vault::UserAt(index));
    Toast(Loc::T("Identifiant copié."));
  } else if (name == "pwcopypass") {
    std::string plain = Vault::PassAt(index).str();
    PwTools::CopyText(plain);
    platform::crypto::Wipe(plain);
    Toast(Loc::T("Mot de passe copié : effacé du presse-papiers dans une minute."));
  } else if (name == "pwshow") {
    std::string arguments = JS(id) + "," + JS(Vault::PassAt(index).view());
    CallHook("dorvShow", arguments);
    platform::crypto::Wipe(arguments);
  } else if (name == "pwopen") {
    OpenInBrowser(SiteAddress(Vault::URLAt(index)));
  } else if (name == "pwdelete") {
    if (!Vault::Trash(index)) return;
    PushData();
    Toast(Loc::T("Déplacé dans « Supprimés » : récupérable pendant 30 jours."));
  } else if (name == "pwrestore") {
    if (!Vault::Restore(index)) return;
    PushData();
    Toast(Loc::T("Identifiant récupéré."));
  } else if (name == "pwpurge") {
    if (!Confirm(Loc::F("Supprimer définitivement « {1} » ?", Vault::TitleAt(index)),
                 Loc::T("Cette action est irréversible.")))
      return;
    // The question was modal: the entry is looked up again by its id.
    const int now = Vault::IndexOfID(id);
    if (now >= 0 && !mClosed && Vault::Purge(now)) PushData();
  }
}

void PasswordWindow::ManyCommand(const std::string& name, const std::string& ids) {
  if (ids.empty()) return;
  if (!Ensure(Loc::T("modifier vos mots de passe"))) return;
  const std::vector<std::string> list = Text::Split(ids, ',');
  const std::string n = Numbers::Str(static_cast<std::int64_t>(list.size()));
  const auto counted = [](int m, const char* one, const char* more) {
    return Loc::F(m <= 1 ? one : more, Numbers::Str(m));
  };
  if (name == "pwdeletemany") {
    if (!Confirm(Loc::F(list.size() <= 1 ? "Supprimer {1} identifiant ?" : "Supprimer {1} identifiants ?", n),
                 Loc::T("Ils vont dans « Supprimés » et restent récupérables pendant 30 jours.")) ||
        mClosed)
      return;
    const int m = Vault::TrashIDs(list);
    PushData();
    Toast(counted(m, "{1} identifiant déplacé dans « Supprimés ».",
                  "{1} identifiants déplacés dans « Supprimés »."));
  } else if (name == "pwrestoremany") {
    const int m = Vault::RestoreIDs(list);
    PushData();
    Toast(counted(m, "{1} identifiant récupéré.", "{1} identifiants récupérés."));
  } else if (name == "pwpurgemany") {
    if (!Confirm(Loc::F(list.size() <= 1 ? "Supprimer définitivement {1} identifiant ?"
                                         : "Supprimer définitivement {1} identifiants ?",
                        n),
                 Loc::T("Cette action est irréversible.")) ||
        mClosed)
      return;
    const int m = Vault::PurgeIDs(list);
    PushData();
    Toast(counted(m, "{1} identifiant effacé.", "{1} identifiants effacés."));
  }
}
