#include "commands/page_tools.h"

#include "core/host_key.h"
#include "core/loc.h"
#include "core/settings_browsing.h"
#include "core/text.h"
#include "pageservices/print_support.h"

namespace PageTools {

std::string PdfFileName(const std::string& title) {
  std::string name = title;
  for (char& c : name)
    if (c == '/' || c == ':') c = '-';
  return name + ".pdf";
}

std::string HighlightColor(const std::string& name) {
  if (name == "hly" || name == "hlnote") return "y";
  if (name == "hlg") return "g";
  if (name == "hlp") return "p";
  if (name == "hlb") return "b";
  return "";
}

const char kNoSpeechProgram[] =
    "Impossible de lancer espeak-ng : installez ce programme de synthèse vocale pour faire lire les pages à voix "
    "haute.";

namespace {

void OneButton(Host& host, const std::string& message, const std::string& explanation) {
  host.Ask({Loc::T(message), Loc::T(explanation), {"OK"}});
}

void FindStep(Host& host, bool backwards) {
  if (host.FindVisible() && !host.FindText().empty())
    host.FindInPage(backwards);
  else
    host.ShowFind(true);
}

void Pip(Host& host) {
  if (!host.HasTab()) return;
  host.RunScript(host.PipScript(), [&host](const std::string& answer) {
    if (answer == "none" || answer == "error")
      OneButton(host, "Aucune vidéo à afficher en image dans l'image.",
                "Lancez la lecture d'une vidéo dans la page, puis réessayez.");
  });
}

void ReadAloud(Host& host) {
  if (host.IsSpeaking()) {
    host.StopReading();
    host.ReadAloudChanged();
    return;
  }
  if (!host.HasTab()) return;
  // The tab asked, not the one current when the page answers, is the one being read.
  const std::uint64_t tab = host.TabId();
  host.RunScript(host.ReadTextScript(), [&host, tab](const std::string& answer) {
    switch (host.StartReading(tab, answer)) {
      case ReadStart::Reading:
        host.ReadAloudChanged();
        break;
      case ReadStart::NothingToRead:
        OneButton(host, "Aucun texte à lire dans cette page.",
                  "Ouvrez une page d'article, ou sélectionnez le texte à lire.");
        break;
      case ReadStart::NoSpeechProgram:
        host.Ask({Loc::T(kNoSpeechProgram), "", {"OK"}});
        break;
      case ReadStart::TabGone:
        break;
    }
  });
}

void Pdf(Host& host) {
  if (!host.HasTab()) return;
  const auto path = host.ChooseSaveFile(PdfFileName(host.TabTitle()));
  if (!path) return;
  host.PrintToPDF(*path, [&host](bool ok) {
    if (!ok) host.Ask({Loc::T(PrintSupport::kPrintFailed), "", {"OK"}});
  });
}

void Capture(Host& host) {
  if (!host.IsWebPage()) return;
  const int choice = host.Ask(
      {Loc::T("Capturer la page"),
       Loc::T("Les publicités sont retirées de la capture uniquement : la page affichée reste intacte. Dans la "
              "fenêtre suivante, terminez le nom par .pdf pour obtenir un PDF au lieu d'une image PNG."),
       {Loc::T("Page entière"), Loc::T("Zone visible"), Loc::T("Annuler")}});
  if (choice == 0 || choice == 1) host.StartCapture(choice == 0, host.TabTitle());
}

void SitePerms(Host& host) {
  if (!host.HasTab()) return;
  const std::string url = host.PageURL();
  const std::string site = Vault::HostOfURL(url);
  if (site.empty() || !(Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://"))) return;
  host.ShowSitePerms(site);
}

void Highlight(const std::string& name, Host& host) {
  if (!host.HasTab()) return;
  const std::string color = HighlightColor(name);
  const std::string url = host.PageURL();
  host.RunScript(host.SelectionScript(), [&host, name, color, url](const std::string& text) {
    if (Text::LeftChars(text, 1) == text) {  // fewer than two characters
      OneButton(host, "Sélectionnez d'abord le texte.",
                "Sélectionnez un passage de la page, puis choisissez à nouveau cette commande.");
      return;
    }
    std::string note;
    if (name == "hlnote") {
      const auto answer = host.AskText(Loc::T("Note"), Loc::T("Votre note pour ce passage :"), "");
      if (!answer || Text::Trim(*answer).empty()) return;
      note = Text::LeftChars(Text::Trim(*answer), 500);
    }
    host.AddHighlight(url, text, color, note);
  });
}

}  // namespace

bool Run(const std::string& name, Host& host) {
  if (name == "find") {
    host.ShowFind(true);
  } else if (name == "findnext" || name == "findprev") {
    FindStep(host, name == "findprev");
  } else if (name == "zoomin" || name == "zoomout") {
    if (host.HasTab()) host.SetZoom(host.TabZoom() + (name == "zoomin" ? 0.1 : -0.1));
  } else if (name == "zoomreset") {
    host.SetZoom(Settings::Browsing().DefaultZoom);
  } else if (name == "reader") {
    host.ToggleReader();
  } else if (name == "pip") {
    Pip(host);
  } else if (name == "readaloud") {
    ReadAloud(host);
  } else if (name == "share") {
    if (host.IsWebPage()) host.ShowShare(host.PageURL());
  } else if (name == "qr") {
    if (host.IsWebPage()) host.ShowQR(host.PageURL(), host.TabTitle());
  } else if (name == "copylink") {
    if (!host.IsWebPage()) return true;
    host.CopyText(host.PageURL());
    host.ShowStatus(Loc::T("Lien copié"));
  } else if (name == "external") {
    if (host.IsWebPage()) host.OpenInDefaultBrowser(host.PageURL());
  } else if (name == "print") {
    if (host.HasTab()) host.Print();
  } else if (name == "pdf") {
    Pdf(host);
  } else if (name == "capture") {
    Capture(host);
  } else if (name == "savepage") {
    if (host.IsWebPage()) host.DownloadAsked(host.PageURL(), Loc::T("Enregistrer la page"));
  } else if (name == "openzelto") {
    host.OpenInZelto();
  } else if (name == "openpreview") {
    host.OpenInPreview();
  } else if (name == "savepdfdl") {
    host.SavePDF();
  } else if (name == "siteinfo") {
    host.ShowSiteInfo();
  } else if (name == "siteperms") {
    SitePerms(host);
  } else if (!HighlightColor(name).empty()) {
    Highlight(name, host);
  } else if (name == "hlclear") {
    if (host.HasTab()) host.ClearHighlights(host.PageURL());
  } else {
    return false;
  }
  return true;
}

}  // namespace PageTools
