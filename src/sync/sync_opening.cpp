#include "sync/sync_opening.h"

#include "platform/loop.h"
#include "sync/fav_sync.h"
#include "sync/hist_sync.h"
#include "sync/notes_sync.h"
#include "sync/set_sync.h"

namespace Sync {

void StartAtOpening() {
  platform::CallLater(kFavoritesFirstMs, [] { FavSync::Cycle().Start(); });
  platform::CallLater(kHistoryFirstMs, [] { HistSync::Cycle().Start(); });
  platform::CallLater(kNotesFirstMs, [] { NotesSync::Cycle().Start(); });
  platform::CallLater(kSettingsFirstMs, [] { SetSync::Cycle().Start(); });
}

}  // namespace Sync
