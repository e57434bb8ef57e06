#include "downloads_ui/downloads_window.h"

#include "core/loc.h"
#include "core/loc_window.h"
#include "core/text.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "downloads_ui/downloads_views.h"
#include "pageservices/zelto_link.h"
#include "platform/file_manager.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/open_file.h"
#include "theme/theme_palette.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

bool IsCompleted(const DownloadItem& item) { return item.Status == Loc::T("Terminé"); }

}  // namespace

DownloadsWindow::Buttons DownloadsWindow::ButtonsFor(const DownloadItem* d, bool any_finished,
                                                     const std::function<bool()>& zelto_installed) {
  Buttons b;
  b.clear = any_finished;
  if (!d) return b;
  b.open = IsCompleted(*d);
  b.folder = !d->Target.empty();
  b.zelto = IsCompleted(*d) && ZeltoLink::IsPDFFile(d->Target) && zelto_installed();
  b.cancel = !d->Finished;
  return b;
}

std::optional<std::string> DownloadsWindow::AddressFor(const std::string& typed) {
  const std::string text = Text::Trim(typed);
  if (text.empty()) return std::nullopt;
  const std::string lower = Text::Lower(text);
  if (lower.starts_with("http://") || lower.starts_with("https://")) return text;
  return "https://" + text;
}

DownloadsWindow::DownloadsWindow()
    : AddUrlButton("Télécharger"),
      DownloadList({"Fichier", "Progression", "Statut"}, {294, 196}),
      OpenFileButton("Ouvrir"),
      ShowFolderButton("Afficher le dossier"),
      ZeltoFileButton("Dorv Zelto"),
      CancelDlButton("Annuler"),
      ClearButton("Effacer la liste") {
  SetTitle("Téléchargements");
  Resize(kWidth, kHeight);
  SetMinimumSize(480, 260);
  UrlField.SetPlaceholder("Adresse d'un fichier à télécharger");
  ZeltoFileButton.SetTooltip("Ouvrir dans Dorv Zelto");
  // Placed in the focus order: field, download, list, then the buttons below.
  UrlField.PlaceIn(*this, {14, 14, 492, 26});
  UrlField.SetAnchors({true, true, true, false});
  AddUrlButton.PlaceIn(*this, {514, 13, 112, 28});
  AddUrlButton.SetAnchors({false, true, true, false});
  DownloadList.PlaceIn(*this, {14, 50, 612, 294});
  DownloadList.SetAnchors({true, true, true, true});
  OpenFileButton.PlaceIn(*this, {14, 358, 100, 28});
  OpenFileButton.SetAnchors({true, false, false, true});
  ShowFolderButton.PlaceIn(*this, {120, 358, 150, 28});
  ShowFolderButton.SetAnchors({true, false, false, true});
  CancelDlButton.PlaceIn(*this, {276, 358, 100, 28});
  CancelDlButton.SetAnchors({true, false, false, true});
  ClearButton.PlaceIn(*this, {476, 358, 150, 28});
  ClearButton.SetAnchors({false, false, true, true});
  ZeltoFileButton.PlaceIn(*this, {382, 358, 88, 28});
  ZeltoFileButton.SetAnchors({true, false, false, true});
  OpenFileButton.SetEnabled(false);
  ShowFolderButton.SetEnabled(false);
  ZeltoFileButton.SetEnabled(false);
  CancelDlButton.SetEnabled(false);
  AddUrlButton.OnClicked = [this] { AddUrlButton_Pressed(); };
  DownloadList.OnSelectionChanged = [this] { UpdateButtons(); };
  DownloadList.OnRowActivated = [this](int) { DownloadList_DoublePressed(); };
  OpenFileButton.OnClicked = [this] { OpenFileButton_Pressed(); };
  ShowFolderButton.OnClicked = [this] { ShowFolderButton_Pressed(); };
  ZeltoFileButton.OnClicked = [this] { ZeltoFileButton_Pressed(); };
  CancelDlButton.OnClicked = [this] { CancelDlButton_Pressed(); };
  ClearButton.OnClicked = [this] { ClearButton_Pressed(); };
}

DownloadsWindow* DownloadsWindow::Make() {
  auto* window = new DownloadsWindow();
  window->Event_Opening();
  return window;
}

void DownloadsWindow::Event_Opening() {
  Loc::Window(*this);
  UrlField.SetColors(Theme::P(platform::Color::Hex(0xFFFFFF), platform::Color::Hex(0x2A2B31)), Theme::Ink());
  DownloadList.SetHeadings({Loc::T("Fichier"), Loc::T("Progression"), Loc::T("Statut")});
  Rebuild();
}

void DownloadsWindow::Event_Closed() {
  if (DownloadsViews::WindowRef == this) DownloadsViews::WindowRef = nullptr;
  platform::CallLater(0, [this] { delete this; });
}

void DownloadsWindow::Rebuild() {
  const int selected = DownloadList.SelectedRow();
  DownloadList.RemoveAll();
  // No private window's: this window is none.
  for (const auto& item : DownloadManager::Listed(false))
    DownloadList.AddRow({item->FileName, DownloadManager::ProgressText(*item), item->Status});
  if (selected >= 0 && selected < DownloadList.RowCount()) DownloadList.SelectRow(selected);
  UpdateButtons();
}

void DownloadsWindow::UpdateRow(int index) {
  const auto& items = DownloadManager::Items();
  if (index < 0 || index >= static_cast<int>(items.size())) {
    Rebuild();
    return;
  }
  const DownloadItem& item = *items[static_cast<std::size_t>(index)];
  if (item.Private) return;
  // The list's index counts the private windows' downloads, the rows do not.
  int row = 0;
  for (int i = 0; i < index; ++i)
    if (!items[static_cast<std::size_t>(i)]->Private) ++row;
  if (row >= DownloadList.RowCount()) {
    Rebuild();
    return;
  }
  DownloadList.SetCell(row, 0, item.FileName);
  DownloadList.SetCell(row, 1, DownloadManager::ProgressText(item));
  DownloadList.SetCell(row, 2, item.Status);
  UpdateButtons();
}

std::shared_ptr<DownloadItem> DownloadsWindow::SelectedDownload() {
  const int row = DownloadList.SelectedRow();
  const auto listed = DownloadManager::Listed(false);
  if (row < 0 || row >= static_cast<int>(listed.size())) return nullptr;
  return listed[static_cast<std::size_t>(row)];
}

void DownloadsWindow::UpdateButtons() {
  bool any_finished = false;
  for (const auto& item : DownloadManager::Listed(false)) any_finished = any_finished || item->Finished;
  const auto selected = SelectedDownload();
  const Buttons b = ButtonsFor(selected.get(), any_finished, [] { return ZeltoLink::IsInstalled(); });
  OpenFileButton.SetEnabled(b.open);
  ShowFolderButton.SetEnabled(b.folder);
  ZeltoFileButton.SetEnabled(b.zelto);
  CancelDlButton.SetEnabled(b.cancel);
  ClearButton.SetEnabled(b.clear);
}

void DownloadsWindow::AddUrlButton_Pressed() {
  const auto address = AddressFor(UrlField.Text());
  if (!address) return;
  DownloadManager::Start(*address, "", "");
  UrlField.SetText("");
}

void DownloadsWindow::DownloadList_DoublePressed() {
  const auto d = SelectedDownload();
  if (d && IsCompleted(*d) && !d->Target.empty()) platform::OpenFileWithDefaultApp(d->Target, "");
}

void DownloadsWindow::OpenFileButton_Pressed() {
  const auto d = SelectedDownload();
  if (d && !d->Target.empty() && platform::files::Exists(d->Target))
    platform::OpenFileWithDefaultApp(d->Target, "");
}

void DownloadsWindow::ShowFolderButton_Pressed() {
  const auto d = SelectedDownload();
  if (d && !d->Target.empty() && d->Target.has_parent_path()) platform::ShowFolder(d->Target.parent_path());
}

void DownloadsWindow::ZeltoFileButton_Pressed() {
  if (const auto d = SelectedDownload()) ZeltoLink::OpenFile(d->Target);
}

void DownloadsWindow::CancelDlButton_Pressed() {
  if (const auto d = SelectedDownload()) d->Abort();
}

void DownloadsWindow::ClearButton_Pressed() {
  DownloadManager::ClearFinished();
  Rebuild();
}
