#include "platform/clipboard.h"

#include <gtk/gtk.h>

#include <cstring>

#include "platform/guard.h"

namespace platform::clipboard {
namespace {

// The secret the program serves while it owns the clipboard; wiped when it
// stops owning it.
struct Served {
  std::string text;
  bool owned = false;
};
Served& Secret() {
  static Served served;
  return served;
}

struct MemoryBoard {
  bool on = false;
  std::string text;
  bool secret = false;
};
MemoryBoard& Memory() {
  static MemoryBoard board;
  return board;
}

void Forget() {
  Served& s = Secret();
  if (!s.text.empty()) std::memset(s.text.data(), 0, s.text.size());
  s.text.clear();
  s.owned = false;
}

enum Target : guint { kText = 1, kSecretHint = 2 };

// The hint KDE's clipboard manager (and others after it) read: "secret" keeps
// the text out of their history.
constexpr const char* kHintTarget = "x-kde-passwordManagerHint";

void ServeSecret(GtkClipboard*, GtkSelectionData* data, guint info, gpointer) {
  platform::Guard("clipboard-get", [&] {
    if (info == kSecretHint) {
      static const char kSecret[] = "secret";
      gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
                             reinterpret_cast<const guchar*>(kSecret), sizeof(kSecret) - 1);
      return;
    }
    const std::string& text = Secret().text;
    gtk_selection_data_set_text(data, text.c_str(), static_cast<gint>(text.size()));
  });
}

void LoseSecret(GtkClipboard*, gpointer) { Forget(); }

}  // namespace

void SetText(const std::string& text) {
  if (Memory().on) {
    Memory().text = text;
    Memory().secret = false;
    Forget();
    return;
  }
  GtkClipboard* board = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (board) gtk_clipboard_set_text(board, text.c_str(), static_cast<gint>(text.size()));
}

bool SetSecretText(const std::string& text) {
  if (Memory().on) {
    Forget();
    Memory().text = text;
    Memory().secret = true;
    Secret().text = text;
    Secret().owned = true;
    return true;
  }
  GtkClipboard* board = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!board) return false;
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, kText);
  gtk_target_list_add(list, gdk_atom_intern_static_string(kHintTarget), 0, kSecretHint);
  gint count = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
  gtk_target_list_unref(list);
  // Setting new data first clears the earlier data (LoseSecret runs), so the
  // text is taken only once the call has returned.
  const bool ok = gtk_clipboard_set_with_data(board, targets, static_cast<guint>(count), ServeSecret,
                                              LoseSecret, nullptr) != FALSE;
  gtk_target_table_free(targets, count);
  if (!ok) return false;
  Secret().text = text;
  Secret().owned = true;
  return true;
}

bool HoldsSecret(const std::string& text) {
  const Served& s = Secret();
  if (!s.owned || s.text != text) return false;
  if (Memory().on) return Memory().secret && Memory().text == text;
  return true;
}

void ClearSecret(const std::string& text) {
  if (!HoldsSecret(text)) return;
  if (Memory().on) {
    Memory().text.clear();
    Memory().secret = false;
    Forget();
    return;
  }
  GtkClipboard* board = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (board) gtk_clipboard_set_text(board, "", 0);
  Forget();
}

namespace testing {

std::string Text() {
  if (Memory().on) return Memory().text;
  GtkClipboard* board = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!board) return "";
  gchar* text = gtk_clipboard_wait_for_text(board);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

void UseMemoryBoard(bool on) {
  Memory() = MemoryBoard{};
  Memory().on = on;
  Forget();
}

void OtherProgramCopies(const std::string& text) {
  Memory().text = text;
  Memory().secret = false;
  Forget();
}

bool MarkedSecret() {
  if (Memory().on) return Memory().secret;
  GtkClipboard* board = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!board) return false;
  GtkSelectionData* data = gtk_clipboard_wait_for_contents(board, gdk_atom_intern_static_string(kHintTarget));
  if (!data) return false;
  gint length = 0;
  const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
  const bool secret =
      bytes && std::string(reinterpret_cast<const char*>(bytes), std::size_t(length)) == "secret";
  gtk_selection_data_free(data);
  return secret;
}

}  // namespace testing

}  // namespace platform::clipboard
