#pragma once
// What the site information card says about a page: whether the connection
// is encrypted, the certificate the page was loaded with (holder, issuer,
// dates, names, key, signature, serial, fingerprint) and the trackers
// blocked. The rows come a moment after the card opens; texts are translated.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/certificate.h"
#include "platform/loop.h"

namespace SiteInfo {

struct Row {
  std::string label;
  std::string value;
  bool detail = false;  // in the section the user unfolds
};

// The host of an address as the card shows it: lower-cased, only letters,
// digits, "." and "-" kept, without user name, port or path.
std::string HostOf(const std::string& url);
// One attribute ("CN", "O") of a distinguished name written "CN=a,O=b" or
// "/CN=a/O=b", letter case of the key ignored; empty when absent.
std::string DNField(const std::string& name, const std::string& key);
// A date as certificates print it ("Mar  5 12:00:00 2027 GMT"): local
// midnight at the start of that calendar date, seconds since 1970; none
// when it cannot be read.
std::optional<std::int64_t> ParseDate(const std::string& text);
// The date written out in the interface language, or the text unchanged
// when ParseDate cannot read it.
std::string FrenchDate(const std::string& text);
// The names a certificate covers: all of up to 8, else the first 8 and how
// many more.
std::string NamesText(const std::vector<std::string>& names);

class Report {
 public:
  // What the report reads from the page and tells its card.
  std::function<std::optional<platform::CertificateInfo>()> Certificate;  // none for no TLS connection
  std::function<void()> Relayout;
  std::function<std::int64_t()> Now;  // seconds since 1970; the scheduler's wall clock when unset

  ~Report() { Close(); }

  // Splits the address and reads the page 50 ms later, the card on screen first.
  void Setup(const std::string& url);
  // The rows of a plain page at once; for https the waiting state, then the certificate's rows.
  void LoadCertificate();
  // The certificate rows (or the unreadable ones), then the tracker rows.
  void ParseAndShow(const std::optional<platform::CertificateInfo>& certificate);
  // "Éléments bloqués" and, when some were, "Sites concernés".
  void AddPrivacyRows();
  void ClearRows() { Rows.clear(); }
  // A row, unless its value is empty once trimmed.
  void AddInfo(const std::string& label, const std::string& value, bool detail = false);
  // Nothing deferred runs once the card has closed.
  void Close();

  // The "Certificat" row of a certificate read: "Valide", or why it is not.
  static std::string Verdict(bool valid, bool out_of_dates, unsigned faults);
  // The card's heading and the sentence under it.
  std::string Title() const;
  std::string Sentence() const;

  std::string PageURL;
  bool IsSecure = false;
  std::string Host;
  std::int64_t Port = 443;
  bool Loading = false;
  // Why the load failed, for the card of a failed load; empty for a page shown.
  std::string Failure;
  // The host of the page that opened a blank page: the card names it and nothing else.
  std::string OpenerHost;
  bool CertRead = false;    // a certificate came with the connection
  bool CertValid = false;   // a certificate was read and found good: nothing else is secure
  bool Closed = false;
  std::vector<Row> Rows;

 private:
  void Changed();
  std::int64_t NowSeconds() const;

  platform::OneShotTimer load_timer_;
  platform::OneShotTimer read_timer_;
};

}  // namespace SiteInfo
