#include "platform/label.h"

#include <gtk/gtk.h>

#include "platform/native.h"
#include "platform/widget_style.h"

namespace platform {

struct Label::Impl {
  GtkLabel* label = nullptr;
  double size = 0;
  bool bold = false;

  void Restyle() {
    std::string rules;
    if (size > 0) rules += "font-size: " + CssPixels(size) + ";";
    if (bold) rules += "font-weight: bold;";
    SetWidgetStyle(GTK_WIDGET(label), "font", rules.empty() ? "" : "label {" + rules + "}");
  }
};

Label::Label(const std::string& text) : impl_(std::make_unique<Impl>()) {
  GtkWidget* label = gtk_label_new(text.c_str());
  impl_->label = GTK_LABEL(label);
  gtk_label_set_xalign(impl_->label, 0.0f);
  gtk_label_set_yalign(impl_->label, 0.5f);
  gtk_label_set_ellipsize(impl_->label, PANGO_ELLIPSIZE_END);
  NativeAccess::SetWidget(*this, label);
}

Label::~Label() = default;

std::string Label::Text() const { return gtk_label_get_text(impl_->label); }

void Label::SetText(const std::string& text) { gtk_label_set_text(impl_->label, text.c_str()); }

void Label::SetFontSize(double size) {
  impl_->size = size;
  impl_->Restyle();
}

void Label::SetBold(bool bold) {
  impl_->bold = bold;
  impl_->Restyle();
}

void Label::SetTextColor(Color color) {
  g_object_set_data(G_OBJECT(impl_->label), kDesignedColourKey, GUINT_TO_POINTER(color.value));
  SetWidgetStyle(GTK_WIDGET(impl_->label), "color", "label { color: " + CssColor(color) + "; }");
}

void Label::SetWrap(bool on) {
  gtk_label_set_line_wrap(impl_->label, on);
  gtk_label_set_line_wrap_mode(impl_->label, PANGO_WRAP_WORD_CHAR);
  gtk_label_set_ellipsize(impl_->label, on ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
  gtk_label_set_yalign(impl_->label, on ? 0.0f : 0.5f);
}

void Label::SetCentered(bool on) {
  gtk_label_set_xalign(impl_->label, on ? 0.5f : 0.0f);
  gtk_label_set_justify(impl_->label, on ? GTK_JUSTIFY_CENTER : GTK_JUSTIFY_LEFT);
}

}  // namespace platform
