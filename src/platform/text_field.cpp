#include "platform/text_field.h"

#include <gtk/gtk.h>

#include "platform/event_native.h"
#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"
#include "platform/widget_style.h"

namespace platform {

struct TextField::Impl {
  GtkEntry* entry = nullptr;
  SignalSet signals;
};

struct TextFieldEvents {
  static void OnChanged(GtkEditable*, gpointer data) {
    auto* f = static_cast<TextField*>(data);
    if (f->OnTextChanged) Guard("TextField::OnTextChanged", [&] { f->OnTextChanged(); });
  }
  static gboolean OnKey(GtkWidget*, GdkEventKey* e, gpointer data) {
    auto* f = static_cast<TextField*>(data);
    if (!f->OnKeyDown) return FALSE;
    KeyEvent k = KeyEventOf(e);
    return GuardValue("TextField::OnKeyDown", false, [&] { return f->OnKeyDown(k); });
  }
  static gboolean OnFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
    auto* f = static_cast<TextField*>(data);
    if (f->OnFocusIn) Guard("TextField::OnFocusIn", [&] { f->OnFocusIn(); });
    return FALSE;
  }
  static gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer data) {
    auto* f = static_cast<TextField*>(data);
    if (f->OnFocusOut) Guard("TextField::OnFocusOut", [&] { f->OnFocusOut(); });
    return FALSE;
  }
  static void OnActivate(GtkEntry*, gpointer data) {
    auto* f = static_cast<TextField*>(data);
    if (f->OnActivate) Guard("TextField::OnActivate", [&] { f->OnActivate(); });
  }
};

TextField::TextField() : impl_(std::make_unique<Impl>()) {
  GtkWidget* entry = gtk_entry_new();
  impl_->entry = GTK_ENTRY(entry);
  NativeAccess::SetWidget(*this, entry);
  // The field is as tall as its frame says, not as tall as the theme wants.
  // Return is the field's own (OnActivate), never the window's default action.
  gtk_entry_set_activates_default(impl_->entry, FALSE);
  SetWidgetStyle(entry, "size", "entry { min-height: 0; padding-top: 0; padding-bottom: 0; }");
  auto& s = impl_->signals;
  s.Connect(entry, "changed", G_CALLBACK(TextFieldEvents::OnChanged), this);
  s.Connect(entry, "key-press-event", G_CALLBACK(TextFieldEvents::OnKey), this);
  s.Connect(entry, "focus-in-event", G_CALLBACK(TextFieldEvents::OnFocusIn), this);
  s.Connect(entry, "focus-out-event", G_CALLBACK(TextFieldEvents::OnFocusOut), this);
  s.Connect(entry, "activate", G_CALLBACK(TextFieldEvents::OnActivate), this);
}

TextField::~TextField() { impl_->signals.DisconnectAll(); }

std::string TextField::Text() const { return gtk_entry_get_text(impl_->entry); }

void TextField::SetText(const std::string& text) {
  gtk_entry_set_text(impl_->entry, text.c_str());
  gtk_editable_set_position(GTK_EDITABLE(impl_->entry), -1);
}

std::string TextField::Placeholder() const {
  const char* hint = gtk_entry_get_placeholder_text(impl_->entry);
  return hint ? hint : "";
}

void TextField::SetPlaceholder(const std::string& hint) {
  gtk_entry_set_placeholder_text(impl_->entry, hint.empty() ? nullptr : hint.c_str());
}

void TextField::SetFontSize(double size) {
  SetWidgetStyle(GTK_WIDGET(impl_->entry), "font",
                 size > 0 ? "entry { font-size: " + CssPixels(size) + "; }" : "");
}

void TextField::SetAlignment(TextAlign align) {
  gtk_entry_set_alignment(impl_->entry, align == TextAlign::Leading  ? 0.0f
                                        : align == TextAlign::Center ? 0.5f
                                                                     : 1.0f);
}

void TextField::SetHasFrame(bool frame) {
  gtk_entry_set_has_frame(impl_->entry, frame);
  // Without a frame the theme still draws a border and ring: take them away too.
  SetWidgetStyle(GTK_WIDGET(impl_->entry), "frame",
                 frame ? "" : "entry { border: none; box-shadow: none; outline: none; border-radius: 0; }");
}

void TextField::SetColors(Color background, Color text) {
  SetWidgetStyle(GTK_WIDGET(impl_->entry), "colors",
                 "entry { background-color: " + CssColor(background) +
                     "; background-image: none; color: " + CssColor(text) + "; }");
}


void TextField::SelectAll() { gtk_editable_select_region(GTK_EDITABLE(impl_->entry), 0, -1); }

void TextField::Select(int start, int end) {
  gtk_editable_select_region(GTK_EDITABLE(impl_->entry), start, end);
}

int TextField::CursorPosition() const { return gtk_editable_get_position(GTK_EDITABLE(impl_->entry)); }

}  // namespace platform
