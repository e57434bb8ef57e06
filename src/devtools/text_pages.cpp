#include "devtools/text_pages.h"

#include <vector>

#include "core/loc.h"
#include "core/own_page.h"
#include "core/text.h"

namespace TextPages {

const char kSourceScript[] = "'<!DOCTYPE html>' + String.fromCharCode(10) + document.documentElement.outerHTML";

const char kResourcesScript[] =
    "(function(){var r=performance.getEntriesByType('resource'),o=[];for(var i=0;i<r.length;i++){o.push("
    "r[i].initiatorType+'\\t'+Math.round(r[i].transferSize/1024)+' Ko\\t'+r[i].name)}return location.href+'\\n'"
    "+o.join('\\n')})()";

namespace {

const char kStyle[] =
    "body{margin:0;padding:16px 20px;font-family:-apple-system,Helvetica,Arial,sans-serif;background:#fff;"
    "color:#1b1b1f}"
    "pre{font:12px/1.5 Menlo,Monaco,monospace;white-space:pre-wrap;word-break:break-all;margin:0}"
    "table{border-collapse:collapse;width:100%;font-size:12px}th,td{text-align:left;padding:5px 8px;"
    "border-bottom:1px solid #e3e6ea;vertical-align:top}"
    "th{background:#f4f6f8;position:sticky;top:0}td.u{font-family:Menlo,monospace;word-break:break-all}"
    "h1{font-size:15px;margin:0 0 12px}";

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == at) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}

}  // namespace

std::string SourceTitle(const std::string& title) { return Loc::F("Code source — {1}", title); }

std::string ResourcesTitle(const std::string& title) { return Loc::F("Ressources — {1}", title); }

std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + OwnPage::HtmlEsc(title) +
         "</title><style>" + kStyle + "</style></head><body>" + body + "</body></html>";
}

std::string SourceBody(const std::string& source) { return "<pre>" + OwnPage::HtmlEsc(source) + "</pre>"; }

std::string ResourcesBody(const std::string& url, const std::string& answer) {
  std::string text;
  text.reserve(answer.size());
  for (char c : answer)
    if (c != '\r') text += c;
  const std::vector<std::string> lines = Split(text, '\n');
  // The texts are put in after escaping: a page's own words are never translated.
  std::string body = "<h1>" + Loc::F("Ressources de la page : {1}", OwnPage::HtmlEsc(url)) + "</h1><table><tr><th>" +
                     "Type</th><th>" + Loc::T("Taille") + "</th><th>" + Loc::T("Adresse") +
                     "</th></tr><tr><td>document</td><td></td><td class='u'>" +
                     OwnPage::HtmlEsc(lines[0]) + "</td></tr>";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (Text::Trim(lines[i]).empty()) continue;
    const std::vector<std::string> fields = Split(lines[i], '\t');
    if (fields.size() < 3) continue;
    // The script gives sizes in the French unit.
    std::string size = fields[1];
    if (size.ends_with(" Ko")) size = size.substr(0, size.size() - 2) + Loc::T("Ko");
    body += "<tr><td>" + OwnPage::HtmlEsc(fields[0]) + "</td><td>" + OwnPage::HtmlEsc(size) +
            "</td><td class='u'>" + OwnPage::HtmlEsc(fields[2]) + "</td></tr>";
  }
  return body + "</table>";
}

std::string FileName(const std::string& prefix, int number) {
  return prefix + "_" + std::to_string(number) + ".html";
}

}  // namespace TextPages
