#include "siteperms/site_info.h"

#include <ctime>
#include <string>

#include "core/loc.h"
#include "core/text.h"

namespace SiteInfo {
namespace {

constexpr std::int64_t kDay = 86400;

// The date in the interface language, in the local time zone.
std::string LocalLongDate(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return "";
  return Loc::LongDate(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

void Add(Report& report, const std::string& label, const std::string& value) {
  const std::string trimmed = Text::Trim(value);
  if (!trimmed.empty()) report.rows.push_back({label, trimmed});
}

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

Report Build(const std::string& url, const std::optional<platform::CertificateInfo>& cert, std::int64_t now) {
  Report report;
  report.host = HostOf(url);
  report.secure = Text::StartsWithNoCase(url, "https://");
  if (!report.secure) {
    report.title = Loc::T("Connexion non sécurisée");
    report.sentence = Loc::T("Ce site n'utilise pas de connexion chiffrée.");
    Add(report, Loc::T("Connexion"), Loc::T("Non chiffrée (http://)"));
    Add(report, Loc::T("Risque"),
        Loc::T("Les informations envoyées à ce site (mots de passe, formulaires…) peuvent être lues ou "
               "modifiées par d'autres personnes sur le réseau."));
    Add(report, Loc::T("Conseil"),
        Loc::T("N'y saisissez pas d'informations sensibles. Essayez l'adresse en https:// si le site la "
               "propose."));
    return report;
  }
  Add(report, Loc::T("Connexion"), Loc::T("Chiffrée (https://)"));
  if (!cert) {
    Add(report, Loc::T("Certificat"), Loc::T("Impossible de lire les détails du certificat sur ce système."));
  } else {
    const bool expired = cert->not_after && now > *cert->not_after;
    const bool early = cert->not_before && now < *cert->not_before;
    report.cert_valid = !expired && !early;
    Add(report, Loc::T("Certificat"),
        report.cert_valid ? Loc::T("Valide") : Loc::T("Non valide (date dépassée ou pas encore active)"));
    Add(report, Loc::T("Délivré à"), DNField(cert->subject, "CN"));
    Add(report, Loc::T("Organisation"), DNField(cert->subject, "O"));
    Add(report, Loc::T("Délivré par"), DNField(cert->issuer, "CN"));
    Add(report, Loc::T("Autorité"), DNField(cert->issuer, "O"));
    if (cert->not_after) {
      std::string until = LocalLongDate(*cert->not_after);
      const std::int64_t left = (*cert->not_after - now) / kDay;
      if (left >= 0) until += "  (" + Loc::F("dans {1} j", std::to_string(left)) + ")";
      Add(report, Loc::T("Valide jusqu'au"), until);
    }
  }
  if (report.cert_valid) {
    report.title = Loc::T("Connexion sécurisée");
    report.sentence = Loc::T("Vos informations sont chiffrées entre vous et ce site.");
  } else {
    report.title = Loc::T("Certificat non valide");
    report.sentence = Loc::T("Le certificat de ce site n'est pas valide actuellement.");
  }
  return report;
}

}  // namespace SiteInfo
