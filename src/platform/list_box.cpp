#include "platform/list_box.h"

#include <gtk/gtk.h>

#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/native.h"

namespace platform {

struct ListBox::Impl {
  GtkTreeView* view = nullptr;
  GtkListStore* store = nullptr;
  int columns = 0;
  SignalSet signals;
};

struct ListBoxEvents {
  static void OnChanged(GtkTreeSelection*, gpointer data) {
    auto* list = static_cast<ListBox*>(data);
    if (list->OnSelectionChanged) Guard("ListBox::OnSelectionChanged", [&] { list->OnSelectionChanged(); });
  }
  static void OnActivated(GtkTreeView*, GtkTreePath* path, GtkTreeViewColumn*, gpointer data) {
    auto* list = static_cast<ListBox*>(data);
    const int* indices = gtk_tree_path_get_indices(path);
    const int row = indices ? indices[0] : -1;
    if (list->OnRowActivated && row >= 0)
      Guard("ListBox::OnRowActivated", [&] { list->OnRowActivated(row); });
  }
};

ListBox::ListBox(const std::vector<std::string>& headings, const std::vector<int>& widths)
    : impl_(std::make_unique<Impl>()) {
  impl_->columns = headings.empty() ? 1 : static_cast<int>(headings.size());
  std::vector<GType> types(static_cast<std::size_t>(impl_->columns), G_TYPE_STRING);
  impl_->store = gtk_list_store_newv(impl_->columns, types.data());
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(impl_->store));
  g_object_unref(impl_->store);  // the view holds it
  impl_->view = GTK_TREE_VIEW(view);
  for (int c = 0; c < impl_->columns; ++c) {
    GtkCellRenderer* cell = gtk_cell_renderer_text_new();
    g_object_set(cell, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    const char* title =
        c < static_cast<int>(headings.size()) ? headings[static_cast<std::size_t>(c)].c_str() : "";
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(title, cell, "text", c, nullptr);
    if (c + 1 < impl_->columns && c < static_cast<int>(widths.size())) {
      gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
      gtk_tree_view_column_set_fixed_width(column, widths[static_cast<std::size_t>(c)]);
    } else {
      gtk_tree_view_column_set_expand(column, TRUE);
    }
    gtk_tree_view_append_column(impl_->view, column);
  }
  GtkTreeSelection* selection = gtk_tree_view_get_selection(impl_->view);
  gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  gtk_widget_show(view);
  NativeAccess::SetWidget(*this, scroller);
  impl_->signals.Connect(selection, "changed", G_CALLBACK(ListBoxEvents::OnChanged), this);
  impl_->signals.Connect(view, "row-activated", G_CALLBACK(ListBoxEvents::OnActivated), this);
}

ListBox::~ListBox() { impl_->signals.DisconnectAll(); }

void ListBox::SetHeadings(const std::vector<std::string>& headings) {
  for (int c = 0; c < impl_->columns && c < static_cast<int>(headings.size()); ++c)
    gtk_tree_view_column_set_title(gtk_tree_view_get_column(impl_->view, c),
                                   headings[static_cast<std::size_t>(c)].c_str());
}


void ListBox::RemoveAll() { gtk_list_store_clear(impl_->store); }

void ListBox::AddRow(const std::vector<std::string>& cells) {
  GtkTreeIter iter;
  gtk_list_store_append(impl_->store, &iter);
  for (int c = 0; c < impl_->columns; ++c) {
    const std::string text = c < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(c)] : "";
    gtk_list_store_set(impl_->store, &iter, c, text.c_str(), -1);
  }
}

int ListBox::RowCount() const {
  return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(impl_->store), nullptr);
}

std::string ListBox::Cell(int row, int column) const {
  GtkTreeIter iter;
  if (column < 0 || column >= impl_->columns ||
      !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(impl_->store), &iter, nullptr, row))
    return "";
  gchar* text = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(impl_->store), &iter, column, &text, -1);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

void ListBox::SetCell(int row, int column, const std::string& text) {
  GtkTreeIter iter;
  if (row < 0 || column < 0 || column >= impl_->columns ||
      !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(impl_->store), &iter, nullptr, row))
    return;
  gtk_list_store_set(impl_->store, &iter, column, text.c_str(), -1);
}

int ListBox::SelectedRow() const {
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(impl_->view), &model, &iter)) return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  const int* indices = gtk_tree_path_get_indices(path);
  const int row = indices ? indices[0] : -1;
  gtk_tree_path_free(path);
  return row;
}

void ListBox::SelectRow(int row) {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(impl_->view);
  GtkTreeIter iter;
  if (row < 0 || !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(impl_->store), &iter, nullptr, row)) {
    gtk_tree_selection_unselect_all(selection);
    return;
  }
  gtk_tree_selection_select_iter(selection, &iter);
}

}  // namespace platform
