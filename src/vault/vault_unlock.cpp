// Opening the vault with its key from the keyring, locking it again, and the
// watch that locks it by itself.
#include <algorithm>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/screen_lock.h"
#include "platform/timeline.h"
#include "vault/mac_auth.h"
#include "vault/vault.h"
#include "vault/vault_crypto.h"
#include "vault/vault_keychain.h"
#include "vault/vault_state.h"

namespace Vault {
namespace {

using detail::S;

constexpr std::size_t kKeySize = 32;
constexpr int kWatchPeriodMs = 1000;
// A longer pause between two steps means the machine slept or the program was held up.
constexpr double kWatchGap = 30;
constexpr double kSyncEvery = 60;

// The auto-lock time in seconds: the setting in minutes, within 1 and 60, 5 when below 1.
double LockSeconds() {
  int minutes = Settings::Privacy().VaultLockMinutes;
  if (minutes < 1) minutes = 5;
  return 60.0 * std::min(minutes, 60);
}

bool Overdue(double now) { return now - S().unlocked_at > LockSeconds(); }

void WatchTick() {
  Watch();
  if (!S().key) {
    platform::CancelTimer(S().watch_timer);
    S().watch_timer = 0;
  }
}

}  // namespace

Opened OpenWithKey(Secret key) {
  // One opening at a time: the windows still answer while a vault is read.
  if (S().opening) return Opened::kCancelled;
  Lock();
  S().key = std::move(key);
  if (Exists() && !ReadFile()) {
    // Locked meanwhile, or opened by another call: that one holds.
    if (S().open_dropped) return Opened::kCancelled;
    Lock();
    return Opened::kUnreadable;
  }
  S().unlocked_at = Stamp();
  return Opened::kOpen;
}

Opened OpenFromKeychain() {
  if (S().opening) return Opened::kCancelled;
  Lock();
  S().sync_status.clear();
  std::optional<Secret> key = VaultKeychain::Load(VaultKeychain::kVaultAccount);
  platform::timeline::Note("vault: key read");
  if (!key) {
    // A new key only when the keyring says there is none and no vault needs one.
    if (VaultKeychain::LastStatus != VaultKeychain::kItemNotFound) return Opened::kNoKeyring;
    if (Exists()) return Opened::kKeyMissing;
    if (Settings::SyncChoices().SyncVault) {
      std::optional<std::filesystem::path> remote = RemoteVault();
      if (remote && platform::files::Exists(*remote)) return Opened::kKeyMissing;
    }
    key = VaultCrypto::RandomBytes(kKeySize);
    if (!key) return Opened::kNoKeyring;
    if (!VaultKeychain::Store(*key, VaultKeychain::kVaultAccount)) return Opened::kNoKeyring;
  }
  const Opened opened = OpenWithKey(std::move(*key));
  platform::timeline::Note("vault: file read");
  if (opened != Opened::kOpen) return opened;
  // No keyring here carries items to other machines: the login item is the
  // key that the cloud copy shares, with every machine that holds it too.
  S().key_synced = Settings::SyncChoices().SyncVault;
  if (SyncActive()) {
    const std::optional<std::filesystem::path> remote = RemoteVault();
    const bool missing = !remote || !platform::files::Exists(*remote);
    if (MergeRemote() || missing) Save();
  }
  S().unlocked_at = Stamp();
  StartWatch();
  return Opened::kOpen;
}

Opened Unlock(const std::string& reason) {
  if (IsActive()) {
    S().unlocked_at = Stamp();
    StartWatch();
    return Opened::kOpen;
  }
  if (S().opening) return Opened::kCancelled;
  Lock();
  const int verified = MacAuth::Verify(reason);
  if (verified == 1) return Opened::kCancelled;
  if (verified != 0) return Opened::kNoCheck;
  platform::timeline::Note("vault: user verified");
  const Opened opened = OpenFromKeychain();
  // A damaged vault file was set aside and the backup opened: the user is
  // told once, with the name the file now has, since older logins show.
  if (opened == Opened::kOpen) {
    if (const std::string notice = TakeFileNotice(); !notice.empty()) platform::dialogs::Alert(notice);
  }
  return opened;
}

void Lock() {
  detail::Changed();
  if (S().key) S().key->Clear();
  S().key.reset();
  S().key_synced = false;
  S().purged.clear();
  detail::ClearEntries();
  S().unlocked_at = 0;
  S().keep_backup = false;
  S().dropped.clear();
}

bool IsActive() {
  if (!S().key) return false;
  if (Overdue(Stamp())) {
    Lock();
    return false;
  }
  return true;
}

double UnlockedAt() { return S().unlocked_at; }

void StartWatch() {
  S().last_watch = Stamp();
  if (!platform::TimerPending(S().watch_timer))
    S().watch_timer = platform::CallEvery(kWatchPeriodMs, WatchTick);
}

bool WatchRunning() { return platform::TimerPending(S().watch_timer); }

void Watch() {
  const double now = Stamp();
  const double gap = now - S().last_watch;
  S().last_watch = now;
  if (!S().key) return;
  // The auto-lock time holds by the watch too, not only when someone asks.
  if (gap > kWatchGap || Overdue(now) || ScreenLocked()) {
    Lock();
    return;
  }
  if (SyncActive() && now - S().last_sync > kSyncEvery) {
    S().last_sync = now;
    if (MergeRemote()) Save();
  }
}

bool ScreenLocked() { return platform::screen_lock::Locked(); }

std::string ErrorText(Opened result) {
  switch (result) {
    case Opened::kCancelled:
      return Loc::T("Authentification annulée.");
    case Opened::kNoCheck:
      return Loc::T("L'authentification macOS n'est pas disponible : ") + MacAuth::Detail + ".";
    case Opened::kNoKeyring:
      // The bare status would mean nothing to anyone: say what is missing and how to have it.
      if (VaultKeychain::LastStatus == VaultKeychain::kNotAvailable)
        return Loc::T(
            "Aucun trousseau ne fonctionne dans cette session. Démarrez un service de trousseau (par exemple "
            "gnome-keyring-daemon ou KWallet), puis réessayez.");
      return Loc::T("Impossible d'utiliser la clé du coffre dans le trousseau (code ") +
             Numbers::Str(static_cast<std::int64_t>(VaultKeychain::LastStatus)) + ").";
    case Opened::kUnreadable:
      return Loc::T(
          "Le coffre est illisible : fichier endommagé, ou clé différente de celle qui l'a chiffré.");
    case Opened::kKeyMissing:
      return Loc::T(
          "Le coffre existe mais sa clé est introuvable dans le trousseau. Restaurez le trousseau, "
          "ou renommez le fichier « coffre.dorvvault » pour repartir d'un coffre vide.");
    default:
      return Loc::T("Erreur inconnue.");
  }
}

std::string SyncInfo() {
  if (!Settings::SyncChoices().SyncVault) return Loc::T("Désactivée.");
  if (!S().sync_status.empty()) return S().sync_status;
  if (IsActive() && S().key_synced) return Loc::T("Active.");
  return Loc::T("Démarrera à la prochaine ouverture du coffre (Mots de passe…).");
}

}  // namespace Vault
