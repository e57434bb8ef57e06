#include "platform/clipboard.h"

#include <gtk/gtk.h>

namespace platform::clipboard {

void SetText(const std::string& text) {
  GtkClipboard* board = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (board) gtk_clipboard_set_text(board, text.c_str(), static_cast<gint>(text.size()));
}

namespace testing {

std::string Text() {
  GtkClipboard* board = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!board) return "";
  gchar* text = gtk_clipboard_wait_for_text(board);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

}  // namespace testing

}  // namespace platform::clipboard
