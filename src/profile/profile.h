#pragma once
// The user's data of one run, store by store. The program's start makes one
// and puts it in use for the run; a test makes a fresh one for each test, so
// that no store keeps what an earlier test left in it. The lower layers reach
// their store of the profile in use through the sources the application's
// hooks point at it.

#include <memory>

#include "core/history_store.h"
#include "core/site_lists.h"
#include "downloads/download_manager.h"
#include "favorites/favorites_store.h"
#include "notes/page_notes.h"
#include "privacy/privacy_log.h"
#include "siteperms/site_perm_store.h"
#include "tab/favicons.h"
#include "tab/habits.h"
#include "tab/page_index.h"
#include "vault/vault.h"
#include "webapps/webapps.h"

namespace Settings {
struct Values;
}

class Profile {
 public:
  Profile();
  ~Profile();
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  // The persisted settings, at the settings table's defaults until loaded.
  Settings::Values& SettingValues() { return *settings_; }
  // The pinned tabs, the www-only hosts and the zoom of each site.
  Settings::SiteLists& SiteLists() { return site_lists_; }
  FavoritesStore& Favorites() { return favorites_; }
  HistoryStore& History() { return history_; }
  PageNotes::Store& Notes() { return notes_; }
  // The per-site permission rules.
  SitePerms::Rules& SiteRules() { return site_rules_; }
  // The downloads started with this profile.
  DownloadManager::ItemList& Downloads() { return downloads_; }
  // What the vault holds: its entries and key while open, the known-host index.
  Vault::detail::State& VaultState() { return *vault_; }
  // The installed web apps.
  WebApps::InstalledList& InstalledApps() { return web_apps_; }
  // What the address bar learned of the visits: the hosts' habits and the visited pages.
  Habits::Store& HostHabits() { return habits_; }
  PageIndex::Store& VisitedPages() { return pages_; }
  // The blocked trackers and pop-ups counted by day and site.
  PrivacyLog::Store& BlockLog() { return block_log_; }
  // The site icons met, kept in memory.
  Favicons::Cache& Icons() { return icons_; }

  // The profile in use; there is always one (an empty one until a start puts its own in use).
  static Profile& Current();
  // Puts that profile in use until another is, or none (nullptr: the empty
  // one again); the one that was in use, nullptr for the empty one.
  static Profile* Use(Profile* profile);

 private:
  // Apart, so that a new setting rebuilds only what reads it, not each includer of the profile.
  std::unique_ptr<Settings::Values> settings_;
  Settings::SiteLists site_lists_;
  FavoritesStore favorites_;
  HistoryStore history_;
  PageNotes::Store notes_;
  SitePerms::Rules site_rules_;
  std::unique_ptr<Vault::detail::State> vault_;
  WebApps::InstalledList web_apps_;
  Habits::Store habits_;
  PageIndex::Store pages_;
  PrivacyLog::Store block_log_;
  Favicons::Cache icons_;
  // Last, so that the downloads end first: a transfer's end may still reach the other stores.
  DownloadManager::ItemList downloads_;
};
