#include "platform/push_button.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"
#include "platform/widget_style.h"

namespace platform {

struct PushButton::Impl {
  GtkButton* button = nullptr;
  SignalSet signals;
};

struct PushButtonEvents {
  static void OnClicked(GtkButton*, gpointer data) {
    auto* b = static_cast<PushButton*>(data);
    if (b->OnClicked) Guard("PushButton::OnClicked", [&] { b->OnClicked(); });
  }
};

PushButton::PushButton(const std::string& caption) : impl_(std::make_unique<Impl>()) {
  GtkWidget* button = gtk_button_new_with_label(caption.c_str());
  impl_->button = GTK_BUTTON(button);
  NativeAccess::SetWidget(*this, button);
  // Small designed buttons (a single sign in 32 by 28) keep their size.
  SetWidgetStyle(button, "size", "button { min-height: 0; min-width: 0; padding: 0 4px; }");
  // Never the window's default button: Return typed elsewhere must not press it.
  gtk_widget_set_can_default(button, FALSE);
  gtk_widget_set_receives_default(button, FALSE);
  impl_->signals.Connect(button, "clicked", G_CALLBACK(PushButtonEvents::OnClicked), this);
}

PushButton::~PushButton() { impl_->signals.DisconnectAll(); }

std::string PushButton::Caption() const {
  const char* label = gtk_button_get_label(impl_->button);
  return label ? label : "";
}

void PushButton::SetCaption(const std::string& caption) {
  gtk_button_set_label(impl_->button, caption.c_str());
}

int PushButton::NaturalWidth() const {
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_width(GTK_WIDGET(impl_->button), &minimum, &natural);
  return std::max(minimum, natural);
}

}  // namespace platform
