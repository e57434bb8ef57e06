#include "platform/print_job.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gobject_ref.h"
#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/native.h"
#include "platform/pdf_document.h"
#include "platform/pdf_native.h"
#include "platform/print_native.h"
#include "platform/window.h"

namespace platform {

struct PaperSetup::Impl {
  GRef<GtkPageSetup> setup;
};

PaperSetup::PaperSetup() : impl_(std::make_shared<Impl>()) {
  impl_->setup = GRef<GtkPageSetup>::Adopt(gtk_page_setup_new());
}
PaperSetup::~PaperSetup() = default;
PaperSetup::PaperSetup(const PaperSetup&) = default;
PaperSetup& PaperSetup::operator=(const PaperSetup&) = default;
double PaperSetup::Width() const { return gtk_page_setup_get_paper_width(impl_->setup.get(), GTK_UNIT_POINTS); }
double PaperSetup::Height() const { return gtk_page_setup_get_paper_height(impl_->setup.get(), GTK_UNIT_POINTS); }

GtkPageSetup* PaperAccess::SetupOf(const PaperSetup& paper) { return paper.impl_->setup.get(); }

PaperSetup PaperAccess::From(GtkPageSetup* setup) {
  PaperSetup paper;
  if (setup) paper.impl_->setup = GRef<GtkPageSetup>::Adopt(gtk_page_setup_copy(setup));
  return paper;
}

std::string FilePrinterName() {
  // Found once: the printers' names do not change within a run.
  static const std::string name = [] {
    std::string found;
    gtk_enumerate_printers(
        +[](GtkPrinter* printer, gpointer data) -> gboolean {
          GtkPrintBackend* backend = gtk_printer_get_backend(printer);
          if (!backend || g_strcmp0(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") != 0) return FALSE;
          *static_cast<std::string*>(data) = gtk_printer_get_name(printer);
          return TRUE;  // no need to ask the other backends
        },
        &found, nullptr, TRUE);
    return found;
  }();
  return name;
}

namespace {

// One print under way; the operation holds it until it is done.
struct PrintRun {
  PrintJob job;
  GtkPrintOperation* op = nullptr;
  bool asked = false;     // the pages were asked for
  bool answered = false;  // ... and came (or not)
  std::optional<PdfDocument> document;
  PrintPages pages;
  bool ended = false;
  std::shared_ptr<char> alive = std::make_shared<char>();
};

void End(PrintRun* run, bool printed) {
  if (run->ended) return;
  run->ended = true;
  auto done = std::move(run->job.done);
  run->job.done = nullptr;
  if (done) Guard("PrintJob done", [&] { done(printed); });
}

GtkWidget* OnCreateCustomWidget(GtkPrintOperation*, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  for (std::size_t i = 0; i < run->job.switches.size(); ++i) {
    const PrintSwitch& entry = run->job.switches[i];
    GtkWidget* check = gtk_check_button_new_with_label(entry.label.c_str());
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(check), entry.on);
    g_object_set_data(G_OBJECT(check), "dorv-switch", GSIZE_TO_POINTER(i + 1));
    g_signal_connect(check, "toggled", G_CALLBACK(+[](GtkToggleButton* button, gpointer data) {
                       auto* run = static_cast<PrintRun*>(data);
                       const std::size_t i =
                           GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(button), "dorv-switch")) - 1;
                       if (i >= run->job.switches.size()) return;
                       PrintSwitch& entry = run->job.switches[i];
                       entry.on = gtk_toggle_button_get_active(button);
                       if (entry.toggled) Guard("PrintJob switch", [&] { entry.toggled(entry.on); });
                     }),
                     run);
    gtk_box_pack_start(GTK_BOX(box), check, FALSE, FALSE, 0);
  }
  gtk_widget_show_all(box);
  return box;
}

// The margin above and below the page that the header and the footer take.
constexpr double kDecorMargin = 36;

bool HasDecor(PrintRun* run) {
  std::optional<PrintDecor> decor;
  if (run->job.decor) Guard("PrintJob decor", [&] { decor = run->job.decor(); });
  return decor.has_value();
}

// The paper's margins, made room in for the header and the footer when they print.
void Margins(PrintRun* run, GtkPageSetup* setup, double& top, double& bottom) {
  top = gtk_page_setup_get_top_margin(setup, GTK_UNIT_POINTS);
  bottom = gtk_page_setup_get_bottom_margin(setup, GTK_UNIT_POINTS);
  if (!HasDecor(run)) return;
  top = std::max(top, kDecorMargin);
  bottom = std::max(bottom, kDecorMargin);
}

void OnBeginPrint(GtkPrintOperation*, GtkPrintContext* context, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  run->asked = true;
  run->answered = false;
  run->document.reset();
  if (!run->job.prepare) {
    run->answered = true;
    return;
  }
  std::weak_ptr<char> alive = run->alive;
  GRef<GtkPageSetup> paper = GRef<GtkPageSetup>::Adopt(gtk_page_setup_copy(gtk_print_context_get_page_setup(context)));
  double top = 0, bottom = 0;
  Margins(run, paper.get(), top, bottom);
  gtk_page_setup_set_top_margin(paper.get(), top, GTK_UNIT_POINTS);
  gtk_page_setup_set_bottom_margin(paper.get(), bottom, GTK_UNIT_POINTS);
  Guard("PrintJob prepare", [&] {
    run->job.prepare(PaperAccess::From(paper.get()),
                     [run, alive](std::optional<PrintPages> pages) {
                       if (alive.expired()) return;
                       if (pages) {
                         run->pages = *pages;
                         run->document = PdfDocument::Open(pages->pdf_path);
                         if (run->document && run->document->PageCount() < 1) run->document.reset();
                       }
                       run->answered = true;
                     });
  });
}

gboolean OnPaginate(GtkPrintOperation* op, GtkPrintContext*, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  if (!run->answered) return FALSE;  // asked again on the next idle turn
  if (!run->document) {
    gtk_print_operation_cancel(op);
    return TRUE;
  }
  gtk_print_operation_set_n_pages(op, run->document->PageCount());
  return TRUE;
}

void DrawText(GtkPrintContext* context, cairo_t* cr, const std::string& text, double x, double y, double width,
              bool right) {
  if (text.empty() || width <= 0) return;
  PangoLayout* layout = gtk_print_context_create_pango_layout(context);
  PangoFontDescription* font = pango_font_description_from_string("Sans 7.5");
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), -1);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_alignment(layout, right ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT);
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  cairo_move_to(cr, x, y - static_cast<double>(h) / PANGO_SCALE / 2);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

void OnDrawPage(GtkPrintOperation*, GtkPrintContext* context, gint page, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  if (!run->document) return;
  cairo_t* cr = gtk_print_context_get_cairo_context(context);
  GtkPageSetup* setup = gtk_print_context_get_page_setup(context);
  const double paper_w = gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS);
  const double paper_h = gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS);
  double top = 0, bottom = 0;
  Margins(run, setup, top, bottom);
  const double left = gtk_page_setup_get_left_margin(setup, GTK_UNIT_POINTS);
  const double right = gtk_page_setup_get_right_margin(setup, GTK_UNIT_POINTS);
  // The context's units per point (1 when GTK has set points up as asked).
  const double unit = paper_w > 0 ? gtk_print_context_get_width(context) / paper_w : 1;
  const double page_w = run->document->PageWidth(page), page_h = run->document->PageHeight(page);
  if (page_w <= 0 || page_h <= 0) return;

  cairo_save(cr);
  cairo_scale(cr, unit, unit);
  if (run->pages.fit) {
    const double area_w = paper_w - left - right, area_h = paper_h - top - bottom;
    const double scale = std::min(area_w / page_w, area_h / page_h);
    cairo_translate(cr, left + (area_w - page_w * scale) / 2, top + (area_h - page_h * scale) / 2);
    cairo_scale(cr, scale, scale);
  } else {
    cairo_scale(cr, std::min(paper_w / page_w, paper_h / page_h), std::min(paper_w / page_w, paper_h / page_h));
  }
  PdfAccess::DrawPage(*run->document, page, cr);
  cairo_restore(cr);

  std::optional<PrintDecor> decor;
  if (run->job.decor) Guard("PrintJob decor", [&] { decor = run->job.decor(); });
  if (!decor) return;
  cairo_save(cr);
  cairo_scale(cr, unit, unit);
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  // The header and footer stand midway between the edge the printer can reach
  // (GTK's hard margins) and the page.
  gdouble hard_top = 0, hard_bottom = 0, hard_left = 0, hard_right = 0;
  if (!gtk_print_context_get_hard_margins(context, &hard_top, &hard_bottom, &hard_left, &hard_right))
    hard_top = hard_bottom = hard_left = hard_right = 0;
  const double x = std::max(left, hard_left / unit);
  const double line_w = paper_w - x - std::max(right, hard_right / unit);
  const double head_y = (hard_top / unit + top) / 2, foot_y = paper_h - (hard_bottom / unit + bottom) / 2;
  const std::string count =
      decor->page_of_pages ? decor->page_of_pages(page + 1, run->document->PageCount()) : std::string();
  DrawText(context, cr, decor->title, x, head_y, line_w * 0.55, false);
  DrawText(context, cr, decor->address, x + line_w * 0.6, head_y, line_w * 0.4, true);
  DrawText(context, cr, decor->date, x, foot_y, line_w * 0.5, false);
  DrawText(context, cr, count, x + line_w * 0.5, foot_y, line_w * 0.5, true);
  cairo_restore(cr);
}

void OnDone(GtkPrintOperation* op, GtkPrintOperationResult result, gpointer data) {
  auto* run = static_cast<PrintRun*>(data);
  End(run, result == GTK_PRINT_OPERATION_RESULT_APPLY && run->document.has_value());
  g_object_unref(op);  // the reference the run held; the run goes with the operation
}

GtkPrintOperation* MakeOperation(PrintJob job) {
  GtkPrintOperation* op = gtk_print_operation_new();
  auto* run = new PrintRun{std::move(job)};
  run->op = op;
  g_object_set_data_full(G_OBJECT(op), "dorv-print-run", run,
                         [](gpointer data) { delete static_cast<PrintRun*>(data); });
  gtk_print_operation_set_unit(op, GTK_UNIT_POINTS);
  gtk_print_operation_set_use_full_page(op, TRUE);
  gtk_print_operation_set_allow_async(op, TRUE);
  gtk_print_operation_set_embed_page_setup(op, TRUE);
  if (!run->job.switches.empty())
    gtk_print_operation_set_custom_tab_label(op, run->job.tab_label.empty() ? nullptr : run->job.tab_label.c_str());
  g_signal_connect(op, "create-custom-widget", G_CALLBACK(OnCreateCustomWidget), run);
  g_signal_connect(op, "begin-print", G_CALLBACK(OnBeginPrint), run);
  g_signal_connect(op, "paginate", G_CALLBACK(OnPaginate), run);
  g_signal_connect(op, "draw-page", G_CALLBACK(OnDrawPage), run);
  g_signal_connect(op, "done", G_CALLBACK(OnDone), run);
  return op;
}

void Start(GtkPrintOperation* op, GtkPrintOperationAction action, GtkWindow* parent) {
  auto* run = static_cast<PrintRun*>(g_object_get_data(G_OBJECT(op), "dorv-print-run"));
  g_object_ref(op);  // until "done"; the caller's reference goes now
  GError* error = nullptr;
  const GtkPrintOperationResult result = gtk_print_operation_run(op, action, parent, &error);
  if (error) g_error_free(error);
  if (result != GTK_PRINT_OPERATION_RESULT_IN_PROGRESS && !run->ended && !run->asked) {
    // Ended before it began: GTK sends no "done" then.
    End(run, false);
    g_object_unref(op);
  }
  g_object_unref(op);
}

std::function<void(std::shared_ptr<testing::PrintDialogStandIn>)>& DialogHook() {
  static std::function<void(std::shared_ptr<testing::PrintDialogStandIn>)> hook;
  return hook;
}

// GTK writes the pages into the file itself, as its print-to-file printer
// would, without looking for a printer.
void SetToFile(GtkPrintOperation* op, const std::string& path) {
  gtk_print_operation_set_export_filename(op, path.c_str());
}

// The dialog's extra tab made as GTK makes it, without the dialog around it.
class StandIn : public testing::PrintDialogStandIn {
 public:
  explicit StandIn(GtkPrintOperation* op) : op_(op) {
    GtkWidget* widget = nullptr;
    g_signal_emit_by_name(op, "create-custom-widget", &widget);
    if (widget) {
      widget_ = GRef<GtkWidget>::Retain(widget);
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* c = children; c; c = c->next) checks_.push_back(GTK_TOGGLE_BUTTON(c->data));
      g_list_free(children);
    }
  }
  ~StandIn() override { Cancel(); }
  std::string TabLabel() const override {
    gchar* label = nullptr;
    if (op_) g_object_get(op_, "custom-tab-label", &label, nullptr);
    std::string text = label ? label : "";
    g_free(label);
    return text;
  }
  int SwitchCount() const override { return static_cast<int>(checks_.size()); }
  std::string SwitchLabel(int i) const override {
    return Valid(i) ? gtk_button_get_label(GTK_BUTTON(checks_[std::size_t(i)])) : "";
  }
  bool SwitchOn(int i) const override { return Valid(i) && gtk_toggle_button_get_active(checks_[std::size_t(i)]); }
  void Click(int i) override {
    if (Valid(i)) gtk_button_clicked(GTK_BUTTON(checks_[std::size_t(i)]));
  }
  void PrintToFile(const std::string& path) override {
    if (!op_) return;
    SetToFile(op_, path);
    Start(std::exchange(op_, nullptr), GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr);  // takes the reference
  }
  Picture Painted() override {
    if (!widget_) return Picture();
    GtkWidget* window = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window), widget_.get());
    gtk_widget_show_all(window);
    while (gtk_events_pending()) gtk_main_iteration();
    Picture picture;
    if (cairo_surface_t* surface = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(window))) {
      const int width = gtk_widget_get_allocated_width(window), height = gtk_widget_get_allocated_height(window);
      picture = Picture(width, height);
      cairo_t* cr = cairo_create(PictureAccess::SurfaceOf(picture));
      cairo_set_source_surface(cr, surface, 0, 0);
      cairo_paint(cr);
      cairo_destroy(cr);
    }
    gtk_container_remove(GTK_CONTAINER(window), widget_.get());
    gtk_widget_destroy(window);
    return picture;
  }
  void Cancel() override {
    if (!op_) return;
    End(static_cast<PrintRun*>(g_object_get_data(G_OBJECT(op_), "dorv-print-run")), false);
    g_object_unref(std::exchange(op_, nullptr));
  }

 private:
  bool Valid(int i) const { return i >= 0 && std::size_t(i) < checks_.size(); }
  GtkPrintOperation* op_;  // one reference of its own until printed or cancelled
  GRef<GtkWidget> widget_;
  std::vector<GtkToggleButton*> checks_;
};

}  // namespace

void RunPrintDialog(PrintJob job, Window* parent) {
  GtkPrintOperation* op = MakeOperation(std::move(job));
  if (DialogHook()) {
    auto hook = DialogHook();
    hook(std::make_shared<StandIn>(op));
    return;
  }
  Start(op, GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG, parent ? NativeAccess::WindowOf(*parent) : nullptr);
}

void PrintJobToFile(PrintJob job, const std::string& path) {
  GtkPrintOperation* op = MakeOperation(std::move(job));
  SetToFile(op, path);
  Start(op, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr);
}

namespace testing {
void SetPrintDialogHook(std::function<void(std::shared_ptr<PrintDialogStandIn>)> hook) {
  DialogHook() = std::move(hook);
}
}  // namespace testing

}  // namespace platform
