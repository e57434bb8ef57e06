#include "platform/choice_box.h"

#include <gtk/gtk.h>

#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"

namespace platform {

struct ChoiceBox::Impl {
  GtkComboBoxText* box = nullptr;
  int count = 0;
  SignalSet signals;
};

struct ChoiceBoxEvents {
  static void OnChanged(GtkComboBox*, gpointer data) {
    auto* c = static_cast<ChoiceBox*>(data);
    if (c->OnChanged) Guard("ChoiceBox::OnChanged", [&] { c->OnChanged(); });
  }
};

ChoiceBox::ChoiceBox() : impl_(std::make_unique<Impl>()) {
  GtkWidget* box = gtk_combo_box_text_new();
  impl_->box = GTK_COMBO_BOX_TEXT(box);
  NativeAccess::SetWidget(*this, box);
  impl_->signals.Connect(box, "changed", G_CALLBACK(ChoiceBoxEvents::OnChanged), this);
}

ChoiceBox::~ChoiceBox() { impl_->signals.DisconnectAll(); }

void ChoiceBox::RemoveAll() {
  gtk_combo_box_text_remove_all(impl_->box);
  impl_->count = 0;
}

void ChoiceBox::Add(const std::string& text) {
  gtk_combo_box_text_append_text(impl_->box, text.c_str());
  ++impl_->count;
}

int ChoiceBox::Count() const { return impl_->count; }

int ChoiceBox::Selected() const { return gtk_combo_box_get_active(GTK_COMBO_BOX(impl_->box)); }

void ChoiceBox::Select(int index) {
  gtk_combo_box_set_active(GTK_COMBO_BOX(impl_->box), index >= 0 && index < impl_->count ? index : -1);
}

}  // namespace platform
