#pragma once
// The page shown in a tab when a site could not be reached, and the one
// retry with "www." before the host that comes before it.

#include <string>

namespace ErrorPage {

// What made a load fail, as far as the next step goes.
enum class Failure {
  NoAnswer,      // no connection, no reply: the site may answer under another form
  NameNotFound,  // no server has the name: another form of it may have one
  Refused,       // the machine turned the connection down: nothing listens on the port
  Certificate,   // the TLS layer refused the site's certificate
};
// Whether a failure is tried again under another form of the address: its
// www. form, or plain http for a guessed https. A refused certificate never
// is: the page speaks of the address asked, with its certificate.
bool RetriedElsewhere(Failure failure);

// The text after the first "://" (the whole address without one), cut before
// its first "/": user information and port stay.
std::string SiteText(const std::string& url);
// The site text after its first "@", cut before its first ":", lower case.
std::string HostOf(const std::string& url);
// The address to load once more with "www." before its host, or "" when the
// retry does not apply: not http or https, already tried (www_tried), a host
// that has "www." already, has no "." after its first character, is all
// digits and dots, is "localhost" or ends in ".local".
std::string WwwRetry(const std::string& url, const std::string& www_tried);
// The whole page, translated, for the failed url; search_url is the chosen
// engine's search address without its query. A failure of the engine's own
// site offers no search of it.
std::string Html(const std::string& url, const std::string& search_url, Failure failure = Failure::NoAnswer);
// The page for a certificate the TLS layer refused at url, translated;
// reason says what is wrong with it.
std::string CertificateHtml(const std::string& url, const std::string& reason);

}  // namespace ErrorPage
