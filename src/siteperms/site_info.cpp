#include "siteperms/site_info.h"

#include <ctime>
#include <string>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/text.h"
#include "privacy/privacy_log.h"

namespace SiteInfo {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr int kLoadDelayMs = 50;
constexpr std::size_t kNamesShown = 8;

}  // namespace

std::string HostOf(const std::string& url) {
  std::string rest = url;
  if (auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
  if (auto slash = rest.find('/'); slash != std::string::npos) rest.resize(slash);
  if (auto at = rest.find('@'); at != std::string::npos) rest = rest.substr(at + 1);
  if (auto colon = rest.find(':'); colon != std::string::npos) rest.resize(colon);
  std::string host;
  for (char c : Text::Lower(rest))
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-') host += c;
  return host;
}

std::string DNField(const std::string& name, const std::string& key) {
  std::string text = name;
  for (std::size_t at = text.find(" = "); at != std::string::npos; at = text.find(" = ", at))
    text.replace(at, 3, "=");
  const bool slashed = !text.empty() && text[0] == '/';
  const std::vector<std::string> pieces = Text::Split(slashed ? text.substr(1) : text, slashed ? '/' : ',');
  const std::string wanted = Text::Lower(key) + "=";
  for (const std::string& raw : pieces) {
    const std::string piece = Text::Trim(raw);
    if (Text::StartsWithNoCase(piece, wanted)) return Text::Trim(piece.substr(wanted.size()));
  }
  return "";
}

std::optional<std::int64_t> ParseDate(const std::string& text) {
  std::vector<std::string> pieces;
  for (const std::string& piece : Text::Split(Text::Trim(text), ' '))
    if (!piece.empty()) pieces.push_back(piece);
  if (pieces.size() < 4) return std::nullopt;
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (pieces[0] == kMonths[i]) month = i + 1;
  if (month == 0) return std::nullopt;
  const double day = Numbers::Val(pieces[1]), year = Numbers::Val(pieces[3]);
  // A day or year no calendar holds is no date.
  if (!(day >= 1 && day <= 31) || !(year >= 1 && year <= 9999)) return std::nullopt;
  std::tm tm{};
  tm.tm_mday = static_cast<int>(day);
  tm.tm_mon = month - 1;
  tm.tm_year = static_cast<int>(year) - 1900;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return static_cast<std::int64_t>(t);
}

std::string FrenchDate(const std::string& text) {
  const std::optional<std::int64_t> date = ParseDate(text);
  if (!date) return text;
  const std::time_t t = static_cast<std::time_t>(*date);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return text;
  return Loc::LongDate(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

std::string NamesText(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > kNamesShown) text += " (+" + std::to_string(names.size() - kNamesShown) + " autres)";
  return text;
}

void Report::Setup(const std::string& url) {
  PageURL = url;
  IsSecure = Text::StartsWithNoCase(url, "https://");
  std::string rest = url;
  if (auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
  if (auto slash = rest.find('/'); slash != std::string::npos) rest.resize(slash);
  if (auto at = rest.find('@'); at != std::string::npos) rest = rest.substr(at + 1);
  Port = IsSecure ? 443 : 80;
  if (auto colon = rest.find(':'); colon != std::string::npos) {
    Port = static_cast<std::int64_t>(Numbers::Val(rest.substr(colon + 1)));
    rest.resize(colon);
  }
  Host = HostOf(rest);
  if (Port < 1 || Port > 65535) Port = 443;
  if (!OpenerHost.empty()) Host = url;  // a blank page has no host: the card shows its address
  load_timer_.Start(kLoadDelayMs, [this] { LoadCertificate(); });
}

void Report::LoadCertificate() {
  if (Closed) return;
  ClearRows();
  if (!OpenerHost.empty()) {
    Changed();
    return;
  }
  if (IsSecure) {
    Loading = true;
    Changed();
    // The waiting state is painted before the certificate is read.
    read_timer_.Start(0, [this] {
      if (Closed || !Loading) return;
      ParseAndShow(Certificate ? Certificate() : std::nullopt);
    });
    return;
  }
  if (!Failure.empty()) {
    AddInfo(Loc::T("Connexion"), Failure);
    Loading = false;
    AddPrivacyRows();
    Changed();
    return;
  }
  AddInfo(Loc::T("Connexion"), Loc::T("Non chiffrée (http://)"));
  AddInfo(Loc::T("Risque"), Loc::T("Les informations envoyées à ce site (mots de passe, formulaires…) peuvent être "
                                   "lues ou modifiées par d'autres personnes sur le réseau."));
  AddInfo(Loc::T("Conseil"), Loc::T("N'y saisissez pas d'informations sensibles. Essayez l'adresse en https:// si "
                                    "le site la propose."));
  Loading = false;
  AddPrivacyRows();
  Changed();
}

void Report::ParseAndShow(const std::optional<platform::CertificateInfo>& cert) {
  Loading = false;
  ClearRows();
  // A failed load never had an encrypted connection to speak of.
  const std::string connection = Failure.empty() ? Loc::T("Chiffrée (https://)") : Failure;
  if (!cert || cert->issuer.empty()) {
    CertRead = CertValid = false;  // nothing vouches for the site
    AddInfo(Loc::T("Connexion"), connection);
    AddInfo(Loc::T("Certificat"), Failure.empty()
                                      ? Loc::T("Impossible de lire les détails du certificat sur ce système.")
                                      : Loc::T("Aucun certificat reçu."));
    AddPrivacyRows();
    Changed();
    return;
  }
  const std::int64_t now = NowSeconds();
  const std::optional<std::int64_t> until = ParseDate(cert->not_after_text);
  const std::optional<std::int64_t> from = ParseDate(cert->not_before_text);
  const bool expired = until && now > *until;
  const bool early = from && now < *from;
  CertRead = true;
  CertValid = !expired && !early && cert->trusted && Failure.empty();

  std::string expiry = FrenchDate(cert->not_after_text);
  if (until) {
    const std::int64_t left = (*until - now) / kDay;  // toward zero
    if (left >= 0) expiry += "  (" + Loc::F("dans {1} j", std::to_string(left)) + ")";
  }
  AddInfo(Loc::T("Connexion"), connection);
  AddInfo(Loc::T("Certificat"), Verdict(CertValid, expired || early, cert->trusted ? 0 : cert->faults));
  AddInfo(Loc::T("Délivré à"), DNField(cert->subject, "CN"));
  AddInfo(Loc::T("Organisation"), DNField(cert->subject, "O"), true);
  AddInfo(Loc::T("Délivré par"), DNField(cert->issuer, "CN"));
  AddInfo(Loc::T("Autorité"), DNField(cert->issuer, "O"), true);
  AddInfo(Loc::T("Valide jusqu'au"), expiry);
  AddInfo(Loc::T("Valide du"), FrenchDate(cert->not_before_text), true);
  AddInfo(Loc::T("Noms couverts"), NamesText(cert->names), true);
  AddInfo(Loc::T("Clé publique"), Text::Trim(cert->key_algorithm + " " + cert->key_size), true);
  AddInfo(Loc::T("Signature"), cert->signature, true);
  AddInfo(Loc::T("N° de série"), cert->serial, true);
  AddInfo("Empreinte SHA-256", cert->fingerprint, true);  // the same words in every language
  AddPrivacyRows();
  Changed();
}

void Report::AddPrivacyRows() {
  std::string site = Host;
  if (site.rfind("www.", 0) == 0) site = site.substr(4);
  const std::int64_t here = PrivacyLog::WeekFor(site), everywhere = PrivacyLog::WeekFor("");
  if (everywhere == 0) {
    AddInfo(Loc::T("Éléments bloqués"), Loc::T("Aucun élément bloqué cette semaine."));
    return;
  }
  AddInfo(Loc::T("Éléments bloqués"), Loc::F("{1} sur ce site, {2} sur tous les sites (7 derniers jours).",
                                             std::to_string(here), std::to_string(everywhere)));
  AddInfo(Loc::T("Sites concernés"), PrivacyLog::TopSites(3), true);
}

void Report::AddInfo(const std::string& label, const std::string& value, bool detail) {
  const std::string trimmed = Text::Trim(value);
  if (!trimmed.empty()) Rows.push_back({label, trimmed, detail});
}

void Report::Close() {
  Closed = true;
  load_timer_.Cancel();
  read_timer_.Cancel();
}

std::string Report::Verdict(bool valid, bool out_of_dates, unsigned faults) {
  if (valid) return Loc::T("Valide");
  // The fault that tells the user most, when there are several.
  if (faults & platform::kRevoked) return Loc::T("Non valide (révoqué)");
  if (out_of_dates || (faults & (platform::kExpired | platform::kNotYetValid)))
    return Loc::T("Non valide (date dépassée ou pas encore active)");
  if (faults & platform::kWrongHost) return Loc::T("Non valide (délivré pour un autre nom)");
  if (faults & platform::kUnknownIssuer) return Loc::T("Non valide (émetteur non reconnu)");
  return Loc::T("Non valide (refusé par la connexion sécurisée)");
}

std::string Report::Title() const {
  if (!OpenerHost.empty()) return Loc::F("Ouverte par {1}", OpenerHost);
  if (!Failure.empty() && !CertRead && !Loading) return Loc::T("Connexion impossible");
  if (!IsSecure) return Loc::T("Connexion non sécurisée");
  if (Loading) return Loc::T("Sécurité du site");
  if (!CertRead) return Loc::T("Connexion non sécurisée");
  return CertValid ? Loc::T("Connexion sécurisée") : Loc::T("Certificat non valide");
}

std::string Report::Sentence() const {
  if (!OpenerHost.empty()) return "";
  if (!Failure.empty() && !CertRead && !Loading) return Loc::T("La connexion à ce site a échoué.");
  if (!IsSecure) return Loc::T("Ce site n'utilise pas de connexion chiffrée.");
  if (Loading) return Loc::T("Lecture du certificat…");
  if (!CertRead) return Loc::T("Impossible de lire les détails du certificat sur ce système.");
  return CertValid ? Loc::T("Vos informations sont chiffrées entre vous et ce site.")
                   : Loc::T("Le certificat de ce site n'est pas valide actuellement.");
}

void Report::Changed() {
  if (Relayout && !Closed) Relayout();
}

std::int64_t Report::NowSeconds() const {
  return Now ? Now() : static_cast<std::int64_t>(platform::WallSeconds());
}

}  // namespace SiteInfo
