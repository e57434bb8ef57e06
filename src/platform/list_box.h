#pragma once
// A list of rows of text in columns (a GTK tree view in a scrolled frame),
// with a header row, one row selectable at a time. Its handlers run through
// platform::Guard and may destroy the list.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/view.h"

namespace platform {

class ListBox : public View {
 public:
  // One column per heading; widths in pixels, the last column takes the rest.
  ListBox(const std::vector<std::string>& headings, const std::vector<int>& widths);
  ~ListBox() override;

  void SetHeadings(const std::vector<std::string>& headings);

  // Removes every row (the selection goes with them).
  void RemoveAll();
  // Adds a row at the end; missing cells are empty.
  void AddRow(const std::vector<std::string>& cells);
  int RowCount() const;
  std::string Cell(int row, int column) const;
  // Rewrites one cell in place; nothing for a cell out of range.
  void SetCell(int row, int column, const std::string& text);

  // The selected row, -1 for none.
  int SelectedRow() const;
  // Selects a row; -1 (or a row out of range) selects none.
  void SelectRow(int row);

  std::function<void()> OnSelectionChanged;
  // A double click (or Return) on a row.
  std::function<void(int row)> OnRowActivated;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend struct ListBoxEvents;
};

}  // namespace platform
