#include "devtools/dev_settings_window.h"

#include "core/loc_window.h"
#include "core/settings.h"
#include "core/settings_developer.h"
#include "core/settings_notify.h"
#include "platform/modal.h"
#include "theme/theme_style.h"

DevSettingsWindow::DevSettingsWindow()
    : TitleLabel("Réglages Développeur"),
      ShowMenuCheck("Afficher le menu Développement dans la barre des menus"),
      InspectCheck("Autoriser l'inspection des pages (inspecteur web)"),
      Hint1("Active l'inspecteur web pour les pages ouvertes dans Dorv Web."),
      Hint2("Le clic droit sur une page propose alors « Inspecter l'élément »."),
      CancelButton("Annuler"),
      OKButton("Enregistrer") {
  SetTitle("Réglages Développeur");
  Resize(520, 250);
  SetMinimumSize(520, 250);
  TitleLabel.SetFontSize(14);
  TitleLabel.SetBold(true);
  for (platform::Label* hint : {&Hint1, &Hint2}) {
    hint->SetFontSize(11);
    hint->SetTextColor(platform::Color::Hex(0x666666));
  }
  TitleLabel.PlaceIn(*this, {20, 16, 400, 20});
  ShowMenuCheck.PlaceIn(*this, {20, 52, 480, 20});
  InspectCheck.PlaceIn(*this, {20, 82, 480, 20});
  Hint1.PlaceIn(*this, {36, 108, 470, 20});
  Hint2.PlaceIn(*this, {36, 128, 470, 20});
  const platform::AnchorSides bottom_right{false, false, true, true};
  CancelButton.PlaceIn(*this, {290, 206, 100, 28});
  CancelButton.SetAnchors(bottom_right);
  OKButton.PlaceIn(*this, {400, 206, 100, 28});
  OKButton.SetAnchors(bottom_right);
  CancelButton.OnClicked = [this] { CancelButton_Pressed(); };
  OKButton.OnClicked = [this] { OKButton_Pressed(); };
}

void DevSettingsWindow::ShowModal() {
  DevSettingsWindow dialog;
  dialog.Event_Opening();
  platform::modal::Run(dialog, {[&dialog] { dialog.OKButton_Pressed(); },
                                [&dialog] { dialog.CancelButton_Pressed(); }});
  if (!dialog.IsClosed()) dialog.Close();
}

void DevSettingsWindow::Event_Opening() {
  Loc::Window(*this);
  Theme::Adapt(*this);
  ShowMenuCheck.SetChecked(Settings::Developer().ShowDevMenu);
  InspectCheck.SetChecked(Settings::Developer().AllowInspection);
}

void DevSettingsWindow::OKButton_Pressed() {
  Settings::Developer().ShowDevMenu = ShowMenuCheck.IsChecked();
  Settings::Developer().AllowInspection = InspectCheck.IsChecked();
  Settings::Save();
  Settings::NotifyDevChanged();
  Close();
}

void DevSettingsWindow::CancelButton_Pressed() { Close(); }
