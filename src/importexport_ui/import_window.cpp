#include "importexport_ui/import_window.h"

#include <atomic>
#include <climits>
#include <memory>

#include "core/loc.h"
#include "core/loc_window.h"
#include "core/text.h"
#include "importexport/bookmark_readers.h"
#include "importexport/importer.h"
#include "importexport/import_sources.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "platform/off_loop.h"

namespace {
constexpr int kWidth = 520;
constexpr int kHeight = 430;

// One reading at a time, in all import windows: the loop turns meanwhile.
bool g_reading = false;

std::string Count(int n, const char* one, const char* many) {
  return Loc::F(n > 1 ? many : one, std::to_string(n));
}
}  // namespace

ImportWindow::ImportWindow()
    : HeadingLabel("Retrouvez vos favoris et votre historique."),
      SourceList({"", ""}, {220}),
      ImportButton("Importer"),
      DoneButton("Terminer") {
  SetTitle("Importer depuis un autre navigateur");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
  HeadingLabel.SetBold(true);
  ResultLabel.SetWrap(true);
  SourceList.SetHeaderVisible(false);
  HeadingLabel.PlaceIn(*this, {20, 16, 480, 22});
  SourceList.PlaceIn(*this, {20, 48, 480, 240});
  ResultLabel.PlaceIn(*this, {20, 298, 480, 70});
  ImportButton.PlaceIn(*this, {290, 382, 110, 28});
  DoneButton.PlaceIn(*this, {410, 382, 90, 28});
  SourceList.OnSelectionChanged = [this] { ImportButton.SetEnabled(SourceList.SelectedRow() >= 0); };
  SourceList.OnRowActivated = [this](int row) { ImportRow(row); };
  ImportButton.OnClicked = [this] { ImportRow(SourceList.SelectedRow()); };
  DoneButton.OnClicked = [this] { Close(); };
}

ImportWindow* ImportWindow::MakeAndShow() {
  auto* window = new ImportWindow();
  window->Event_Opening();
  // The list would select its first row on taking the focus.
  window->DoneButton.GrabFocus();
  window->Present();
  return window;
}

void ImportWindow::Event_Opening() {
  Loc::Window(*this);
  Sources = Importer::Detect();
  FillList();
}

void ImportWindow::Event_Closed() {
  // Closed from the loop that turns while its reading runs: that reading ends first.
  if (g_reading) {
    closed_while_reading_ = true;
    return;
  }
  platform::CallLater(0, [this] { delete this; });
}

void ImportWindow::FillList() {
  SourceList.RemoveAll();
  for (const ImportSource& source : Sources) SourceList.AddRow({source.Name, source.Detail});
  SourceList.AddRow(
      {Loc::T("Fichier d'export HTML…"), Loc::T("Favoris exportés par n'importe quel navigateur")});
  ImportButton.SetEnabled(false);
}

bool ImportWindow::ChooseHTML() {
  std::optional<std::string> path = platform::dialogs::ChooseFileToOpen(this);
  if (!path) return false;
  // One picked file at a time, after the detected sources; a property list is
  // Safari's bookmark list.
  if (!Sources.empty() && !Sources.back().FilePath.empty()) Sources.pop_back();
  const bool plist = path->size() >= 6 && Text::EqualsNoCase(path->substr(path->size() - 6), ".plist");
  Sources.push_back(plist ? Importer::PlistSource(*path) : Importer::HTMLSource(*path));
  FillList();
  SourceList.SelectRow(static_cast<int>(Sources.size()) - 1);
  return true;
}

void ImportWindow::ImportRow(int index) {
  if (index < 0 || g_reading) return;
  if (index >= static_cast<int>(Sources.size())) {
    if (!ChooseHTML()) return;
    index = static_cast<int>(Sources.size()) - 1;
  }
  g_reading = true;
  ImportButton.SetEnabled(false);
  SourceList.SetEnabled(false);
  // The reader runs off the loop, which turns meanwhile; the merge comes
  // back to it.
  struct Reading {
    ImportData data;
    std::string status = "error";
    std::atomic<bool> over{false};
  };
  auto reading = std::make_shared<Reading>();
  reading->data.Texts = ImportTexts::Translated();
  const ImportSource source = Sources[static_cast<std::size_t>(index)];
  platform::RunOffLoop(
      [reading, source] {
        try {
          reading->status = Importer::ReadBookmarks(source, reading->data);
        } catch (...) {
          reading->over = true;
          throw;
        }
        reading->over = true;
      },
      [] {});
  platform::RunLoopUntil([&] { return reading->over.load(); }, INT_MAX);
  g_reading = false;
  // A refused reading merges nothing.
  Counts = reading->status == "denied" ? Importer::Counts{} : Importer::Apply(reading->data, true);
  if (closed_while_reading_) {
    platform::CallLater(0, [this] { delete this; });
    return;
  }
  SourceList.SetEnabled(true);
  ImportButton.SetEnabled(SourceList.SelectedRow() >= 0);
  ShowResult();
}

void ImportWindow::ShowResult() {
  if (Counts.favorites_added == 0 && Counts.folders_created == 0) {
    ResultLabel.SetText(Loc::T("Aucune nouvelle donnée à importer."));
    return;
  }
  std::string text = Loc::T("Importation terminée") + "\n" +
                     Count(Counts.favorites_added, "{1} favori ajouté", "{1} favoris ajoutés");
  if (Counts.folders_created > 0)
    text += " · " + Count(Counts.folders_created, "{1} dossier créé", "{1} dossiers créés");
  if (Counts.already_present > 0)
    text += " · " + Count(Counts.already_present, "{1} favori déjà présent ignoré",
                          "{1} favoris déjà présents ignorés");
  ResultLabel.SetText(text);
}
