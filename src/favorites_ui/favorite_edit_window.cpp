/*
 * Lays out and runs the modal form that edits one favorite. Setup comes before ShowModal, since it
 * fills the fields and the folder rows; ShowModal then holds the caller until the window is
 * closed. Saving checks the typed values, copies them to the Result members and sets Accepted,
 * which the caller reads afterwards.
 */
#include "favorites_ui/favorite_edit_window.h"

#include "core/loc.h"
#include "core/loc_window.h"
#include "core/text.h"
#include "favorites/favorite_edit.h"
#include "platform/modal.h"
#include "theme/theme_style.h"

FavoriteEditWindow::FavoriteEditWindow()
    : TitleLabel("Modifier le favori"),
      NameLabel("Nom"),
      URLLabel("Adresse"),
      FolderLabel("Dossier"),
      CancelButton("Annuler"),
      SaveButton("Enregistrer") {
  SetTitle("Modifier le favori");
  Resize(440, 214);
  SetMinimumSize(440, 214);
  TitleLabel.SetFontSize(14);
  TitleLabel.SetBold(true);
  NameField.SetPlaceholder("Nom affiché dans la barre des favoris");
  URLField.SetPlaceholder("https://…");
  TitleLabel.PlaceIn(*this, {20, 14, 400, 20});
  NameLabel.PlaceIn(*this, {20, 52, 80, 20});
  NameField.PlaceIn(*this, {100, 50, 320, 26});
  URLLabel.PlaceIn(*this, {20, 88, 80, 20});
  URLField.PlaceIn(*this, {100, 86, 320, 26});
  FolderLabel.PlaceIn(*this, {20, 126, 80, 20});
  FolderPopup.PlaceIn(*this, {100, 124, 320, 24});
  CancelButton.PlaceIn(*this, {210, 170, 100, 28});
  SaveButton.PlaceIn(*this, {320, 170, 100, 28});
  CancelButton.OnClicked = [this] { CancelButton_Pressed(); };
  SaveButton.OnClicked = [this] { SaveButton_Pressed(); };
}

void FavoriteEditWindow::Setup(const std::string& name, const std::string& url, const std::string& folder,
                               const std::optional<std::vector<std::string>>& folders) {
  NameField.SetText(name);
  URLField.SetText(url);
  FolderPopup.RemoveAll();
  // Row 0 stands for the top level. rows_ keeps the order of the popup, so that a selected index
  // leads back to a folder name.
  rows_ = {Loc::T("Barre des favoris")};
  int selected = 0;
  if (folders)
    for (const std::string& each : *folders) {
      rows_.push_back(each);
      // The folder was just appended, so its row is size - 1: for folders "A" and "B", "b" selects
      // row 2. Without a match row 0 stays selected.
      if (Text::EqualsNoCase(each, folder)) selected = static_cast<int>(rows_.size()) - 1;
    }
  for (const std::string& row : rows_) FolderPopup.Add(row);
  FolderPopup.Select(selected);
  NameField.GrabFocus();
  NameField.SelectAll();
}

void FavoriteEditWindow::ShowModal() {
  Event_Opening();
  platform::modal::Run(*this, {[this] { SaveButton_Pressed(); }, [this] { CancelButton_Pressed(); }});
  if (!IsClosed()) Close();
}

void FavoriteEditWindow::Event_Opening() {
  Loc::Window(*this);
  Theme::Adapt(*this);
}

void FavoriteEditWindow::SaveButton_Pressed() {
  const int row = FolderPopup.Selected();
  // The choice is told by index, not by caption: row 0 gives an empty name, so the translated
  // caption is never taken for a folder.
  const std::string folder =
      row > 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : "";
  const std::optional<FavoriteEdit::Result> result =
      FavoriteEdit::Accept(NameField.Text(), URLField.Text(), folder);
  if (!result) {
    URLField.GrabFocus();
    return;
  }
  ResultName = result->name;
  ResultURL = result->url;
  ResultFolder = result->folder;
  Accepted = true;
  Close();
}

void FavoriteEditWindow::CancelButton_Pressed() {
  Accepted = false;
  Close();
}
