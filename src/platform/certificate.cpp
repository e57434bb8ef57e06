#include "platform/certificate.h"

#include <webkit2/webkit2.h>

#include "platform/native.h"
#include "platform/webview.h"

namespace platform {
namespace {

std::string TakeText(gchar* text) {
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

std::optional<std::int64_t> TakeTime(GDateTime* time) {
  if (!time) return std::nullopt;
  const std::int64_t seconds = g_date_time_to_unix(time);
  g_date_time_unref(time);
  return seconds;
}

}  // namespace

std::optional<CertificateInfo> CertificateOf(const WebView& view) {
  GtkWidget* widget = NativeAccess::WidgetOf(view);
  if (!widget || !WEBKIT_IS_WEB_VIEW(widget)) return std::nullopt;
  GTlsCertificate* certificate = nullptr;  // owned by the web view
  GTlsCertificateFlags errors = static_cast<GTlsCertificateFlags>(0);
  if (!webkit_web_view_get_tls_info(WEBKIT_WEB_VIEW(widget), &certificate, &errors) || !certificate)
    return std::nullopt;
  CertificateInfo info;
  info.subject = TakeText(g_tls_certificate_get_subject_name(certificate));
  info.issuer = TakeText(g_tls_certificate_get_issuer_name(certificate));
  info.not_before = TakeTime(g_tls_certificate_get_not_valid_before(certificate));
  info.not_after = TakeTime(g_tls_certificate_get_not_valid_after(certificate));
  info.trusted = errors == 0;
  return info;
}

std::optional<bool> CertificateTrusted(const WebView& view) {
  GtkWidget* widget = NativeAccess::WidgetOf(view);
  if (!widget || !WEBKIT_IS_WEB_VIEW(widget)) return std::nullopt;
  GTlsCertificate* certificate = nullptr;
  GTlsCertificateFlags errors = static_cast<GTlsCertificateFlags>(0);
  if (!webkit_web_view_get_tls_info(WEBKIT_WEB_VIEW(widget), &certificate, &errors) || !certificate)
    return std::nullopt;
  return errors == 0;
}

}  // namespace platform
