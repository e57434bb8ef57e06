#pragma once
// The import window: the sources found on this machine when it opens, and a
// row for choosing a bookmark file; the favorites of the chosen source are
// added to the browser's. Not modal; each command opens one more window,
// which owns itself and goes on a later turn of the loop after it closes.
// While a source is read, the loop keeps turning (a large file takes a
// moment): the window and every other import wait for the reading to end.

#include <vector>

#include "importexport/import_data.h"
#include "importexport/import_sources.h"
#include "platform/label.h"
#include "platform/list_box.h"
#include "platform/push_button.h"
#include "platform/window.h"

class ImportWindow : public platform::Window {
 public:
  static ImportWindow* MakeAndShow();

  // Imports the favorites of Sources[index]; the file row asks for a file first.
  void ImportRow(int index);
  // Asks for a bookmark file and makes it the last source; false when cancelled.
  bool ChooseHTML();

  std::vector<ImportSource> Sources;
  Importer::Counts Counts;

  platform::Label HeadingLabel;
  platform::ListBox SourceList;
  platform::Label ResultLabel;
  platform::PushButton ImportButton;
  platform::PushButton DoneButton;

 private:
  ImportWindow();
  void Event_Opening();
  void Event_Closed() override;
  void FillList();
  void ShowResult();

  bool closed_while_reading_ = false;
};
