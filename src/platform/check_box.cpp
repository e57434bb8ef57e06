#include "platform/check_box.h"

#include <gtk/gtk.h>

#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"

namespace platform {

struct CheckBox::Impl {
  GtkToggleButton* button = nullptr;
  SignalSet signals;
};

struct CheckBoxEvents {
  static void OnToggled(GtkToggleButton*, gpointer data) {
    auto* c = static_cast<CheckBox*>(data);
    if (c->OnToggled) Guard("CheckBox::OnToggled", [&] { c->OnToggled(); });
  }
};

CheckBox::CheckBox(const std::string& caption) : impl_(std::make_unique<Impl>()) {
  GtkWidget* button = gtk_check_button_new_with_label(caption.c_str());
  impl_->button = GTK_TOGGLE_BUTTON(button);
  NativeAccess::SetWidget(*this, button);
  impl_->signals.Connect(button, "toggled", G_CALLBACK(CheckBoxEvents::OnToggled), this);
}

CheckBox::~CheckBox() { impl_->signals.DisconnectAll(); }

std::string CheckBox::Caption() const {
  const char* label = gtk_button_get_label(GTK_BUTTON(impl_->button));
  return label ? label : "";
}

void CheckBox::SetCaption(const std::string& caption) {
  gtk_button_set_label(GTK_BUTTON(impl_->button), caption.c_str());
}

bool CheckBox::IsChecked() const { return gtk_toggle_button_get_active(impl_->button); }

void CheckBox::SetChecked(bool checked) { gtk_toggle_button_set_active(impl_->button, checked); }

}  // namespace platform
