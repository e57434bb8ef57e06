#include "platform/text_area.h"

#include <gtk/gtk.h>

#include "platform/native.h"
#include "platform/widget_style.h"

namespace platform {

struct TextArea::Impl {
  GtkTextView* view = nullptr;
  GtkTextBuffer* buffer() const { return gtk_text_view_get_buffer(view); }
};

TextArea::TextArea() : impl_(std::make_unique<Impl>()) {
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  GtkWidget* view = gtk_text_view_new();
  impl_->view = GTK_TEXT_VIEW(view);
  gtk_text_view_set_wrap_mode(impl_->view, GTK_WRAP_WORD_CHAR);
  gtk_text_view_set_left_margin(impl_->view, 4);
  gtk_text_view_set_right_margin(impl_->view, 4);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_widget_show(view);
  NativeAccess::SetWidget(*this, scroller);
}

TextArea::~TextArea() = default;

std::string TextArea::Text() const {
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(impl_->buffer(), &start, &end);
  char* text = gtk_text_buffer_get_text(impl_->buffer(), &start, &end, FALSE);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

void TextArea::SetText(const std::string& text) {
  gtk_text_buffer_set_text(impl_->buffer(), text.data(), int(text.size()));
}

void TextArea::Append(const std::string& text) {
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(impl_->buffer(), &end);
  gtk_text_buffer_insert(impl_->buffer(), &end, text.data(), int(text.size()));
  gtk_text_buffer_get_end_iter(impl_->buffer(), &end);
  GtkTextMark* mark = gtk_text_buffer_get_insert(impl_->buffer());
  gtk_text_buffer_place_cursor(impl_->buffer(), &end);
  gtk_text_view_scroll_mark_onscreen(impl_->view, mark);
}

void TextArea::SetEditable(bool editable) {
  gtk_text_view_set_editable(impl_->view, editable);
  gtk_text_view_set_cursor_visible(impl_->view, editable);
}

void TextArea::SetMonospace(bool monospace) { gtk_text_view_set_monospace(impl_->view, monospace); }

void TextArea::SetColors(Color background, Color text) {
  SetWidgetStyle(GTK_WIDGET(impl_->view), "colors",
                 "textview text { background-color: " + CssColor(background) + "; color: " + CssColor(text) +
                     "; }");
}

}  // namespace platform
