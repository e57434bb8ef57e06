#pragma once
// The commands on the current tab's page: find, zoom, reader view, picture in
// picture, reading aloud, sharing, the QR code, the address, printing, PDFs,
// captures, saving, the site cards and highlights. Each checks what it needs
// (a tab, a web page, a selection), asks its own questions and hands the work
// to its host.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commands/dev_commands.h"

namespace PageTools {

using Question = DevCommands::Question;

// How a reading aloud began.
enum class ReadStart {
  Reading,
  NothingToRead,
  NoSpeechProgram,  // the speech program could not be started
  TabGone,          // the tab whose text was read has closed: the answer is dropped
};

class Host {
 public:
  virtual ~Host() = default;
  virtual bool HasTab() = 0;
  virtual bool IsWebPage() = 0;  // the current tab shows a page of the web
  virtual std::string PageURL() = 0;
  virtual std::string TabTitle() = 0;
  virtual double TabZoom() = 0;
  virtual bool FindVisible() = 0;
  virtual std::string FindText() = 0;
  virtual void ShowFind(bool show) = 0;
  virtual void FindInPage(bool backwards) = 0;
  virtual void SetZoom(double factor) = 0;
  virtual void ToggleReader() = 0;
  // Runs a script in the current tab; done gets its value as text ("" on an error).
  virtual void RunScript(const std::string& script, std::function<void(const std::string& value)> done) = 0;
  virtual std::string PipScript() = 0;
  virtual bool IsSpeaking() = 0;
  virtual void StopReading() = 0;
  virtual void ReadAloudChanged() = 0;
  virtual std::string ReadTextScript() = 0;
  // The current tab's lasting number (TabState::Id), 0 without a tab.
  virtual std::uint64_t TabId() = 0;
  // Reads the answer of the text script for the tab of that number.
  virtual ReadStart StartReading(std::uint64_t tab, const std::string& answer) = 0;
  virtual void ShowShare(const std::string& url) = 0;
  virtual void ShowQR(const std::string& url, const std::string& title) = 0;
  virtual void CopyText(const std::string& text) = 0;
  virtual void OpenInDefaultBrowser(const std::string& url) = 0;
  virtual void Print() = 0;
  virtual std::optional<std::string> ChooseSaveFile(const std::string& suggested) = 0;
  // done learns whether the file was written (never after the tab went).
  virtual void PrintToPDF(const std::string& path, std::function<void(bool ok)> done) = 0;
  virtual void StartCapture(bool whole, const std::string& title) = 0;
  virtual void Download(const std::string& url) = 0;
  // Downloads the address into the file the user chooses in a save dialog of that title.
  virtual void DownloadAsked(const std::string& url, const std::string& title) = 0;
  virtual void OpenInZelto() = 0;
  virtual void OpenInPreview() = 0;
  virtual void SavePDF() = 0;
  virtual void ShowSiteInfo() = 0;
  virtual void ShowSitePerms(const std::string& host) = 0;
  virtual std::string SelectionScript() = 0;
  // Stores a highlight and shows it on the page.
  virtual void AddHighlight(const std::string& url, const std::string& text, const std::string& color,
                            const std::string& note) = 0;
  virtual void ClearHighlights(const std::string& url) = 0;
  virtual std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                             const std::string& value) = 0;
  virtual int Ask(const Question& question) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
};

// The message when the speech program cannot be started.
extern const char kNoSpeechProgram[];

// Runs the command of the exact tag name (lower case); false when it is none of this group.
bool Run(const std::string& name, Host& host);

// The suggested name of a page saved as PDF: the title with "/" and ":" as "-", and ".pdf".
std::string PdfFileName(const std::string& title);

// The colour letter of a highlight tag ("hly" "y" ... "hlnote" "y"); "" for another tag.
std::string HighlightColor(const std::string& name);

}  // namespace PageTools
