#include "toolbar/toolbar_edit_window.h"

#include <algorithm>

#include "core/loc.h"
#include "core/loc_window.h"
#include "platform/loop.h"
#include "toolbar/toolbar_config.h"

namespace {

constexpr int kWidth = 840;
constexpr int kHeight = 300;
constexpr int kColumns = 3;

int PaletteIndex(const std::vector<std::string>& kinds, const std::string& kind) {
  auto it = std::find(kinds.begin(), kinds.end(), kind);
  return it == kinds.end() ? -1 : static_cast<int>(it - kinds.begin());
}

}  // namespace

ToolbarEditWindow::ToolbarEditWindow()
    : heading_("Personnalisez votre barre d'outils"),
      footer_(
          "Les capsules d'adresse (avec actualiser et favori) et de droite (favoris, téléchargements, plus) "
          "restent telles quelles."),
      ResetButton("Rétablir par défaut"),
      DoneButton("Terminé") {
  SetTitle("Personnaliser la barre d'outils");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
  heading_.SetBold(true);
  heading_.SetFontSize(15);
  heading_.PlaceIn(*this, {24, 14, kWidth - 48, 26});
  footer_.SetFontSize(11);
  footer_.PlaceIn(*this, {24, 200, kWidth - 48, 20});
  ResetButton.PlaceIn(*this, {20, kHeight - 44, 160, 28});
  DoneButton.PlaceIn(*this, {kWidth - 130, kHeight - 44, 110, 28});
  ResetButton.OnClicked = [this] { ResetClicked(); };
  DoneButton.OnClicked = [this] { DoneClicked(); };
}

ToolbarEditWindow* ToolbarEditWindow::ShowOne() {
  if (!ToolbarConfig::EditorWin) {
    auto* editor = new ToolbarEditWindow();
    ToolbarConfig::EditorWin = editor;
    editor->Event_Opening();
  }
  ToolbarConfig::EditorWin->Present();
  return ToolbarConfig::EditorWin;
}

void ToolbarEditWindow::Event_Opening() {
  Loc::Window(*this);
  kinds_ = ToolbarConfig::AllKinds();
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    const std::string kind = kinds_[i];
    auto box = std::make_unique<platform::CheckBox>(ToolbarConfig::ItemName(kind));
    const int column = static_cast<int>(i) % kColumns;
    const int row = static_cast<int>(i) / kColumns;
    box->PlaceIn(*this, {24 + 270 * column, 56 + 34 * row, 260, 28});
    box->OnToggled = [this, kind] { Switch_Toggled(kind); };
    // The address capsule holds the address field: it always stays.
    if (kind == "addr") box->SetEnabled(false);
    switches_.push_back(std::move(box));
  }
  items_ = ToolbarConfig::Current();
  ShowItems();
}

void ToolbarEditWindow::Event_Closed() {
  gone_ = true;
  if (ToolbarConfig::EditorWin == this) ToolbarConfig::EditorWin = nullptr;
  platform::CallLater(0, [this] { delete this; });
}

bool ToolbarEditWindow::Event_KeyDown(const platform::KeyEvent& key) {
  if (key.key == "Escape" || key.key == "Return" || key.key == "KP_Enter") {
    DoneClicked();
    return true;
  }
  return false;
}

std::vector<std::string> ToolbarEditWindow::Switched(const std::vector<std::string>& items,
                                                     const std::string& kind, bool on) {
  std::vector<std::string> list = items;
  auto at = std::find(list.begin(), list.end(), kind);
  if (!on) {
    if (at != list.end() && kind != "addr") list.erase(at);
    return list;
  }
  const std::vector<std::string> kinds = ToolbarConfig::AllKinds();
  const int rank = PaletteIndex(kinds, kind);
  if (at != list.end() || rank < 0) return list;
  std::size_t place = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int other = PaletteIndex(kinds, list[i]);
    if (other >= 0 && other < rank) place = i + 1;
  }
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(place), kind);
  return list;
}

void ToolbarEditWindow::Apply(const std::vector<std::string>& items) {
  const std::string before = ToolbarConfig::Join(items_);
  items_ = items;
  if (ToolbarConfig::Join(items_) != before) ToolbarConfig::Store(items_);
}

platform::CheckBox* ToolbarEditWindow::SwitchOf(const std::string& kind) {
  const int index = PaletteIndex(kinds_, kind);
  return index < 0 ? nullptr : switches_[static_cast<std::size_t>(index)].get();
}

void ToolbarEditWindow::ShowItems() {
  showing_ = true;
  for (std::size_t i = 0; i < kinds_.size(); ++i)
    switches_[i]->SetChecked(std::find(items_.begin(), items_.end(), kinds_[i]) != items_.end());
  showing_ = false;
}

void ToolbarEditWindow::Switch_Toggled(const std::string& kind) {
  if (showing_ || gone_) return;
  platform::CheckBox* box = SwitchOf(kind);
  if (!box) return;
  Apply(Switched(items_, kind, box->IsChecked()));
  // A switch that could not change (the address capsule) goes back.
  ShowItems();
}

void ToolbarEditWindow::ResetClicked() {
  if (gone_) return;
  Apply(ToolbarConfig::DefaultItems());
  ShowItems();
}

void ToolbarEditWindow::DoneClicked() {
  if (gone_) return;
  Close();
}
