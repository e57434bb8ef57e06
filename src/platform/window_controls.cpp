/*
 * Tells what kind of control a view is by trying casts to the known classes in turn, and reads or
 * writes its fixed text by similar casts. ControlsOf makes the handles from the children of a
 * window's content container. A handle keeps a bare pointer, so it must not be used after its view
 * is gone.
 */
#include "platform/window_controls.h"

#include <gtk/gtk.h>

#include "platform/canvas.h"
#include "platform/check_box.h"
#include "platform/content_layout.h"
#include "platform/label.h"
#include "platform/native.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "platform/webview.h"

namespace platform {

// The first cast that succeeds decides, so a subclass of a listed class takes that class's kind.
ControlKind ControlHandle::Kind() const {
  if (dynamic_cast<const Canvas*>(view_)) return ControlKind::Canvas;
  if (dynamic_cast<const TextField*>(view_)) return ControlKind::TextField;
  if (dynamic_cast<const PushButton*>(view_)) return ControlKind::PushButton;
  if (dynamic_cast<const CheckBox*>(view_)) return ControlKind::CheckBox;
  if (dynamic_cast<const Label*>(view_)) return ControlKind::Label;
  if (dynamic_cast<const WebView*>(view_)) return ControlKind::WebView;
  return ControlKind::Other;
}

std::string ControlHandle::FixedText() const {
  if (auto* f = dynamic_cast<const TextField*>(view_)) return f->Placeholder();
  if (auto* b = dynamic_cast<const PushButton*>(view_)) return b->Caption();
  if (auto* c = dynamic_cast<const CheckBox*>(view_)) return c->Caption();
  if (auto* l = dynamic_cast<const Label*>(view_)) return l->Text();
  return "";
}

// Each class must use the same property here as in FixedText, or a text read and written back
// would land elsewhere.
void ControlHandle::SetFixedText(const std::string& text) const {
  if (auto* f = dynamic_cast<TextField*>(view_))
    f->SetPlaceholder(text);
  else if (auto* b = dynamic_cast<PushButton*>(view_))
    b->SetCaption(text);
  else if (auto* c = dynamic_cast<CheckBox*>(view_))
    c->SetCaption(text);
  else if (auto* l = dynamic_cast<Label*>(view_))
    l->SetText(text);
}

std::string ControlHandle::Tooltip() const { return view_->Tooltip(); }

void ControlHandle::SetTooltip(const std::string& text) const { view_->SetTooltip(text); }

std::vector<ControlHandle> ControlsOf(const Window& window) {
  std::vector<ControlHandle> out;
  // The list is ours to free, the widgets in it are not.
  GList* children = gtk_container_get_children(GTK_CONTAINER(NativeAccess::ContentOf(window)));
  // Children that yield no View are skipped.
  for (GList* c = children; c; c = c->next)
    if (View* view = ViewAccess::ViewOf(GTK_WIDGET(c->data))) out.emplace_back(*view);
  g_list_free(children);
  return out;
}

}  // namespace platform
