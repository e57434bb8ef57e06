/*
 * Carries out view requests whose answers arrive later through WebKit callbacks. Scripts,
 * snapshots and covers each put a small record on the heap and pass it to the engine as user data;
 * the completion function takes the record back, collects the engine's result and then calls the
 * caller's function. Each record holds a weak token of the view, and an expired token means the
 * view is gone and the caller is not called. PDF printing follows the same idea with signals,
 * where the record lives as long as the "finished" connection.
 */
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/native.h"
#include "platform/print_native.h"
#include "platform/webview_inside.h"

// What a view is asked for whose answer comes later: a script's result, a
// picture of the page, a cover of its last frame, a print.

namespace platform {

using namespace webview_inside;

namespace {

// A string comes back as its bare text, anything else as JSON: the string "42" and the number 42
// both give 42, an array gives [1,2]. Undefined gives an empty text, while null gives the word
// null.
std::string ValueText(JSCValue* value) {
  if (!value || jsc_value_is_undefined(value)) return "";
  if (jsc_value_is_string(value)) {
    char* s = jsc_value_to_string(value);
    std::string out = Text(s);
    g_free(s);
    return out;
  }
  char* json = jsc_value_to_json(value, 0);
  std::string out = Text(json);
  g_free(json);
  return out;
}

// Owned by the pending engine call until OnScriptDone deletes it. The weak token lets a waiting
// script see that the view went without keeping anything alive.
struct ScriptCall {
  std::weak_ptr<char> alive;
  std::function<void(const ScriptResult&)> done;
};

void OnScriptDone(GObject* source, GAsyncResult* result, gpointer data) {
  // Ownership is taken first, so every return below frees the record.
  std::unique_ptr<ScriptCall> call(static_cast<ScriptCall*>(data));
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  ScriptResult r;
  if (value) {
    r.ok = true;
    r.text = ValueText(value);
    g_object_unref(value);
  } else {
    // A script that throws and a call that was cancelled both end here, with ok left as it was.
    r.error = error ? Text(error->message) : "the script gave no result";
  }
  g_clear_error(&error);
  if (call->alive.expired() || !call->done) return;  // the web view was destroyed meanwhile
  Guard("WebView::RunScript result", [&] { call->done(r); });
}

struct SnapshotCall {
  std::weak_ptr<char> alive;
  // Below 1 keeps the width the engine delivered.
  int width = 0;
  std::function<void(std::optional<Picture>)> done;
};

// A finished snapshot's picture in memory; null when the engine gave none or
// another kind of surface (which is let go).
cairo_surface_t* FinishedSnapshot(GObject* source, GAsyncResult* result) {
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  g_clear_error(&error);
  // Only an image surface has a pixel size and data to read, which PictureOfSnapshot relies on.
  if (surface && (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
                  cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // The caller owns this surface and must destroy it or hand it on.
  return surface;
}

std::optional<Picture> PictureOfSnapshot(cairo_surface_t* surface, int width) {
  if (!surface) return std::nullopt;
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  if (w < 1 || h < 1) return std::nullopt;
  Picture whole = PictureAccess::FromSurface(surface);
  if (width < 1 || width == w) return whole;
  // Keeps the proportions, rounded to the nearest pixel: 1000x333 at width 500 gives 166.5 + 0.5,
  // so 167. A very flat picture, 2000x1 at width 100, would round to 0 and is held at 1. The
  // product is taken in double so that it cannot overflow an int.
  const int height = std::max(1, static_cast<int>(static_cast<double>(h) * width / w + 0.5));
  Picture scaled = whole.Scaled(width, height);
  if (scaled.IsEmpty()) return std::nullopt;
  return scaled;
}

void OnSnapshotDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<SnapshotCall> call(static_cast<SnapshotCall*>(data));
  cairo_surface_t* surface = FinishedSnapshot(source, result);
  std::optional<Picture> picture = PictureOfSnapshot(surface, call->width);
  // Destroyed before the check below, so a view that went meanwhile leaks no surface.
  if (surface) cairo_surface_destroy(surface);
  if (call->alive.expired() || !call->done) return;  // the web view was destroyed meanwhile
  Guard("WebView::Snapshot result", [&] { call->done(std::move(picture)); });
}

struct PrintCall {
  std::weak_ptr<char> alive;
  std::function<void(bool)> done;
  bool failed = false;
};

// Only notes the failure; the caller hears of it once, from OnPrintFinished.
void OnPrintFailed(WebKitPrintOperation*, GError*, gpointer data) { static_cast<PrintCall*>(data)->failed = true; }

// "finished" follows "failed" too.
void OnPrintFinished(WebKitPrintOperation*, gpointer data) {
  auto* call = static_cast<PrintCall*>(data);
  if (call->alive.expired() || !call->done) return;
  // Emptied before the call, so a second "finished" finds nothing to call.
  auto done = std::move(call->done);
  call->done = nullptr;
  Guard("WebView::PrintToPDF result", [&] { done(!call->failed); });
}

}  // namespace

void WebView::Print() {
  WebKitPrintOperation* operation = webkit_print_operation_new(impl_->view);
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(impl_->view));
  // A view outside any window has a toplevel that is no GtkWindow, and the dialog then opens
  // without a parent.
  webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
  g_object_unref(operation);
}

void WebView::SetPrintBackgrounds(bool on) {
  webkit_settings_set_print_backgrounds(webkit_web_view_get_settings(impl_->view), on);
}

// Without a callback no PrintCall is made and the outcome goes unreported.
void WebView::PrintToPDF(const std::string& path) { PrintToPDF(path, nullptr); }

void WebView::PrintToPDF(const std::string& path, std::function<void(bool ok)> done) {
  PrintToPDF(path, PaperSetup(), std::move(done));
}

void WebView::PrintToPDF(const std::string& path, const PaperSetup& paper, std::function<void(bool ok)> done) {
  WebKitPrintOperation* operation = webkit_print_operation_new(impl_->view);
  if (done) {
    auto* call = new PrintCall{impl_->alive, std::move(done)};
    g_signal_connect(operation, "failed", G_CALLBACK(OnPrintFailed), call);
    // Both signals share one record, but only this connection frees it; a second destroy notify on
    // "failed" would delete it twice.
    g_signal_connect_data(operation, "finished", G_CALLBACK(OnPrintFinished), call,
                          [](gpointer data, GClosure*) { delete static_cast<PrintCall*>(data); },
                          GConnectFlags(0));
  }
  webkit_print_operation_set_page_setup(operation, PaperAccess::SetupOf(paper));
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, FilePrinterName().c_str());
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  // The path must be absolute: GLib makes no URI of a relative one, and the output address then
  // stays unset.
  if (gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr)) {
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
  }
  webkit_print_operation_set_print_settings(operation, settings);
  // Returns once printing has started, with no dialog; the file is complete only by "finished".
  webkit_print_operation_print(operation);
  g_object_unref(settings);
  g_object_unref(operation);
}

void WebView::RunScript(const std::string& script, std::function<void(const ScriptResult&)> done) {
  auto* call = new ScriptCall{impl_->alive, std::move(done)};
  // Cancelling still leads to OnScriptDone, which is what frees the record.
  webkit_web_view_evaluate_javascript(impl_->view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, impl_->cancellable.get(), OnScriptDone, call);
}

// No answer is wanted, so there is no record and no cancellable. SendFind clears the page's
// selection this way before each search.
void WebView::RunScript(const std::string& script) {
  webkit_web_view_evaluate_javascript(impl_->view, script.data(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

// A named world shares the page's document but has its own globals, so the page's scripts do not
// see its variables.
void WebView::RunScriptIn(const std::string& world, const std::string& script,
                          std::function<void(const ScriptResult&)> done) {
  auto* call = new ScriptCall{impl_->alive, std::move(done)};
  webkit_web_view_evaluate_javascript(impl_->view, script.data(), static_cast<gssize>(script.size()),
                                      world.c_str(), nullptr, impl_->cancellable.get(), OnScriptDone, call);
}

void WebView::RunScriptIn(const std::string& world, const std::string& script) {
  webkit_web_view_evaluate_javascript(impl_->view, script.data(), static_cast<gssize>(script.size()),
                                      world.c_str(), nullptr, nullptr, nullptr, nullptr);
}

void WebView::Snapshot(int width, std::function<void(std::optional<Picture>)> done) {
  auto* call = new SnapshotCall{impl_->alive, width, std::move(done)};
  // Takes only the part of the page in sight, not its full length.
  webkit_web_view_get_snapshot(impl_->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                               impl_->cancellable.get(), OnSnapshotDone, call);
}

namespace {

struct CoverCall {
  std::weak_ptr<char> alive;
  // Borrowed from the view: touch it only after checking that the token has not expired.
  WebViewLastFrame* last_frame;
  std::function<void(bool)> done;
};

void OnCoverDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<CoverCall> call(static_cast<CoverCall*>(data));
  cairo_surface_t* surface = FinishedSnapshot(source, result);
  // Shown already, the page draws itself.
  const bool held = surface && !call->alive.expired() && !gtk_widget_get_mapped(GTK_WIDGET(source));
  // A held surface is left to Cover and not destroyed here; one that came too late is destroyed
  // below.
  if (held) {
    call->last_frame->Cover(surface);
  } else if (surface) {
    cairo_surface_destroy(surface);
  }
  if (call->alive.expired() || !call->done) return;
  Guard("WebView::TakeCover result", [&] { call->done(held); });
}

}  // namespace

// Meant for a view that is not on screen: if it is mapped by the time the picture arrives, or no
// picture came, the caller gets false.
void WebView::TakeCover(std::function<void(bool)> done) {
  auto* call = new CoverCall{impl_->alive, impl_->last_frame.get(), std::move(done)};
  webkit_web_view_get_snapshot(impl_->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                               impl_->cancellable.get(), OnCoverDone, call);
}

// A committed load drops the cover in the same way, in OnLoadChanged.
void WebView::DropCover() { impl_->last_frame->Cover(nullptr); }

}  // namespace platform
