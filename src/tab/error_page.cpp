/*
 * Builds the HTML of the pages shown when a load fails, and works out the www address that may be
 * tried before giving up. Both pages take the same path: the shared style goes into a template,
 * the result is translated, and only then are the marks replaced by escaped values. That order
 * matters, because the translation must see the fixed texts and never an address. The helpers that
 * cut a site or host out of an address serve the pages and the www retry alike, and nothing here
 * keeps state between calls.
 */
#include "tab/error_page.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/own_page.h"
#include "core/loc.h"
#include "core/text.h"
#include "platform/crypto.h"

namespace ErrorPage {
namespace {

// Address texts go in after the page is translated, so that no part of an
// address is ever taken for a text to translate.
constexpr const char* kSite = "@@SITE@@";
// Stands for the whole retry link, not just its address, so that an address that is not http or
// https leaves no button behind.
constexpr const char* kRetry = "@@RETRY@@";
constexpr const char* kSearch = "@@SEARCH@@";
// The site in the search button, inside quotes that the translation gives the language's form.
constexpr const char* kQuoted = "@@NOM@@";
constexpr const char* kReason = "@@REASON@@";

// The look both pages share; each adds its texts' colours.
constexpr const char* kStyleMark = "@@STYLE@@";
// It goes in ahead of each template's dark rules. Those have the same specificity as the rules
// here and win only because they come later.
const char* const kStyle =
    ":root{color-scheme:light dark}\n"
    "body{margin:0;font-family:system-ui,-apple-system,\"Segoe UI\",Cantarell,sans-serif;"
    "background:#f7f8fa;color:#1b1b1f}\n"
    ".box{max-width:620px;margin:14vh auto 0;padding:0 24px}\n"
    ".icon{font-size:46px}\n"
    "h1{font-size:26px;font-weight:600;margin:12px 0}\n"
    ".buttons{margin-top:22px}\n"
    "a.btn{display:inline-block;padding:9px 18px;border-radius:6px;font-size:14px;text-decoration:none;"
    "margin-right:8px;background:#e6e9ef;color:#1b1b1f}\n"
    "a.btn.primary{background:#0a64d8;color:#fff}\n";

// Html finds the search link by the exact start of its tag, up to the mark in its href. If that
// tag changes here, the search there must change with it, or erase throws for a position past the
// end.
const char* const kTemplate =
    "<!doctype html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    "<title>Impossible d'accéder à ce site</title>\n<style>\n"
    "@@STYLE@@"
    "p,ul{font-size:15px;line-height:1.55;color:#44474f}\n"
    "b{color:#1b1b1f}\n"
    "@media (prefers-color-scheme: dark){body{background:#1e1f22;color:#ececf0}p,ul{color:#b4b7c0}"
    "b{color:#ececf0}a.btn{background:#37393f;color:#ececf0}}\n"
    "</style></head>\n<body><div class=\"box\">\n"
    "<div class=\"icon\">\u26A0\uFE0F</div>\n"
    "<h1>Impossible d'accéder à ce site</h1>\n"
    "@@ANSWER@@"
    "<ul><li>Vérifiez l'orthographe de l'adresse.</li><li>Vérifiez votre connexion Internet.</li>"
    "<li>Le site est peut-être indisponible pour le moment.</li></ul>\n"
    "<div class=\"buttons\">@@RETRY@@"
    "<a class=\"btn\" href=\"@@SEARCH@@\"><span>Rechercher</span> « @@NOM@@ »</a></div>\n"
    "</div></body></html>\n";

// What the page says of the site, put in before the page is translated.
constexpr const char* kAnswer = "@@ANSWER@@";
// Each sentence carries the site mark through the translation, so it is translated as one text
// whatever the site is.
const char* const kNoAnswer = "<p>Le site <b>@@SITE@@</b> n'a pas répondu.</p>\n";
const char* const kNoName = "<p>Ce nom de site est introuvable : <b>@@SITE@@</b></p>\n";
const char* const kRefused = "<p>Le site <b>@@SITE@@</b> a refusé la connexion.</p>\n";

// Going back is the primary button here and the retry takes the plain style, the reverse of the
// weight the retry has on the other page.
const char* const kCertificateTemplate =
    "<!doctype html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    "<title>Certificat non valide</title>\n<style>\n"
    "@@STYLE@@"
    "p{font-size:15px;line-height:1.55;color:#44474f}\n"
    "b{color:#1b1b1f}\n"
    ".reason{color:#c5221f;font-weight:600}\n"
    "@media (prefers-color-scheme: dark){body{background:#1e1f22;color:#ececf0}p{color:#b4b7c0}"
    "b{color:#ececf0}.reason{color:#ff8a80}a.btn{background:#37393f;color:#ececf0}}\n"
    "</style></head>\n<body><div class=\"box\">\n"
    "<div class=\"icon\">&#128274;</div>\n"
    "<h1>Certificat non valide</h1>\n"
    "<p><b>@@SITE@@</b></p>\n"
    "<p>Le certificat de ce site n'est pas valide actuellement.</p>\n"
    "<p class=\"reason\">@@REASON@@</p>\n"
    "<p>Dorv Web n'a pas ouvert cette page : une connexion avec ce certificat pourrait être lue ou modifiée "
    "par d'autres.</p>\n"
    "<div class=\"buttons\"><a class=\"btn primary\" href=\"http://vovazur.ido/httpback\">Retour</a>"
    "@@RETRY@@</div>\n"
    "</div></body></html>\n";

// Puts each value in place of its mark in one pass: a value is never searched
// for marks itself, whatever an address holds.
std::string Fill(const std::string& page, std::initializer_list<std::pair<const char*, const std::string*>> marks) {
  // With "p@@SITE@@q", at is 1 and "p" is copied; the match appends the value and moves pos to 9,
  // just past the mark, from where "q" follows. Only page is searched, never out, so a value
  // holding a mark stays as it is.
  std::string out;
  std::size_t pos = 0;
  for (std::size_t at = page.find("@@"); at != std::string::npos; at = page.find("@@", pos)) {
    out.append(page, pos, at - pos);
    pos = at + 2;
    for (auto [mark, value] : marks) {
      std::string_view m(mark);
      if (page.compare(at, m.size(), m) == 0) {
        out += *value;
        pos = at + m.size();
        break;
      }
    }
    // Every mark is longer than two characters, so pos still at this place means that none
    // matched: the two signs are copied as plain text and the search goes on after them.
    if (pos == at + 2) out += "@@";
  }
  out.append(page, pos);
  return out;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test must come first, as the subtraction would wrap round for a text shorter than its
  // ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The retry link of a web address; nothing for any other.
std::string RetryLink(const std::string& url, const char* style) {
  if (!Text::StartsWithNoCase(url, "http://") && !Text::StartsWithNoCase(url, "https://")) return "";
  // The label is translated here because the link enters the page after Loc::Page has run. The
  // address is escaped, so a quote in it cannot end the attribute.
  return "<a class=\"" + std::string(style) + "\" href=\"" + OwnPage::HtmlEsc(url) + "\">" + Loc::T("Réessayer") +
         "</a>";
}

// The page with the shared look in place.
std::string WithStyle(const char* page) {
  std::string text = page;
  // Replaces the first mark only, and needs one: for a template without it, replace throws.
  text.replace(text.find(kStyleMark), std::string_view(kStyleMark).size(), kStyle);
  return text;
}

}  // namespace

bool RetriedElsewhere(Failure failure) { return failure != Failure::Certificate; }

std::string SiteText(const std::string& url) {
  std::size_t scheme = url.find("://");
  std::string site = scheme == std::string::npos ? url : url.substr(scheme + 3);
  return site.substr(0, site.find('/'));
}

std::string HostOf(const std::string& url) {
  std::string host = SiteText(url);
  if (auto at = host.find('@'); at != std::string::npos) host = host.substr(at + 1);
  return Text::Lower(host.substr(0, host.find(':')));
}

// Empty means that there is no www address to try. An address equal to www_tried gives empty too,
// so a failed www attempt does not lead to another.
std::string WwwRetry(const std::string& url, const std::string& www_tried) {
  if (!Text::StartsWithNoCase(url, "http") || Text::EqualsNoCase(url, www_tried)) return "";
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return "";
  std::string host = HostOf(url);
  // A name without a dot after its first character, such as a machine on the local network, has no
  // www form.
  if (host.rfind("www.", 0) == 0 || host.find('.', 1) == std::string::npos) return "";
  if (host.find_first_not_of("0123456789.") == std::string::npos) return "";
  if (host == "localhost" || EndsWith(host, ".local")) return "";
  // "www." goes before the host itself, after any user information.
  std::size_t at = scheme + 3;
  std::string site = SiteText(url);
  if (auto user = site.find('@'); user != std::string::npos) at += user + 1;
  return url.substr(0, at) + "www." + url.substr(at);
}

std::string Html(const std::string& url, const std::string& search_url, Failure failure) {
  std::string site = SiteText(url);
  std::string text = WithStyle(kTemplate);
  text.replace(text.find(kAnswer), std::string_view(kAnswer).size(),
               failure == Failure::NameNotFound ? kNoName
               : failure == Failure::Refused    ? kRefused
                                                : kNoAnswer);
  if (HostOf(url) == HostOf(search_url)) {
    // The search itself failed: searching again on the same site cannot help.
    const std::size_t link = text.find("<a class=\"btn\" href=\"@@SEARCH@@\"");
    // The 4 takes in the closing tag. This is done before the translation and the filling, while
    // the text is still exactly that of the template.
    text.erase(link, text.find("</a>", link) + 4 - link);
  }
  std::string page = Loc::Page(text);
  // Only a web address becomes the retry link of the program's own page.
  const std::string retry = RetryLink(url, "btn primary");
  const std::string shown = OwnPage::HtmlEsc(site);
  // Two layers of escaping: the site is encoded as a query value first, then the whole address is
  // escaped for the href attribute.
  const std::string search = OwnPage::HtmlEsc(search_url + "?q=" + platform::crypto::UrlEncode(site));
  return Fill(page, {{kSite, &shown}, {kQuoted, &shown}, {kRetry, &retry}, {kSearch, &search}});
}

// Follows the order of Html, with no search link and no choice of sentence. The reason comes from
// the caller and is escaped like the site, so markup in it shows as text.
std::string CertificateHtml(const std::string& url, const std::string& reason) {
  const std::string page = Loc::Page(WithStyle(kCertificateTemplate));
  const std::string retry = RetryLink(url, "btn");
  const std::string shown = OwnPage::HtmlEsc(SiteText(url));
  const std::string why = OwnPage::HtmlEsc(reason);
  return Fill(page, {{kSite, &shown}, {kRetry, &retry}, {kReason, &why}});
}

}  // namespace ErrorPage
