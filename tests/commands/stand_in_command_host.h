/*
 * Lets command tests run against one object that implements all three host interfaces. A test sets
 * the public fields, runs a command, and then compares the calls list, where most actions leave
 * their name and arguments as one string. Questions go to a list of their own, beside the number
 * of calls that came before each. Callbacks for scripts and printing are called before the method
 * returns, so a command has run to its end when control comes back to the test. Queued answers are
 * used up in order, while plain fields keep answering the same until the test changes them.
 */
#pragma once
// A host of the command groups for tests without a display: it writes down
// each operation called with its arguments and answers from its fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "commands/app_commands.h"
#include "commands/dev_commands.h"
#include "commands/page_tools.h"
#include "core/loc.h"
#include "support/french_test.h"
#include "support/profile_stores.h"

namespace testsupport {

// Where more than one base declares the same virtual function, the single override here serves
// them all. The default fields describe an ordinary web page open in a tab, so a test sets only
// what differs from that.
class StandInCommandHost : public AppCommands::Host, public DevCommands::Host, public PageTools::Host {
 public:
  // The state it answers from.
  bool has_tab = true;
  // Kept when has_tab is false; PageURL and CurrentPage hide it then, so a test can take the tab
  // away and give it back without setting the address again.
  std::string url = "https://shop.test/page";
  std::string title = "Shop";
  bool own_page = false;  // the page is one of the program's own
  double zoom = 1.0;
  bool find_visible = false;
  std::string find_text;
  std::string ua_override;
  int responsive_w = 0;
  bool inspector_works = true;
  bool caches_cleared = true;
  bool speaking = false;
  // Returned by StartReading whatever script answer it is given, so a test must pair an empty
  // answer with NothingToRead itself.
  PageTools::ReadStart reading_start = PageTools::ReadStart::Reading;
  std::string install_error;
  // Answers both the open and the save dialog. Without a value it stands for a dialog closed
  // without a choice.
  std::optional<std::string> chosen_file;
  bool print_ok = true;  // what an export to PDF answers
  // Without a value the prompt was cancelled, which differs from an empty string typed and
  // confirmed.
  std::optional<std::string> typed_text;
  std::deque<int> answers;               // the buttons pressed, in order; the first when none left
  std::deque<std::string> script_values;  // what the scripts answer, in order; "" when none left
  bool confirm_clear = true;

  // Grows until the test clears it. Clearing it between the rows of a table leaves the answering
  // fields and the queues untouched.
  std::vector<std::string> calls;
  std::vector<DevCommands::Question> questions;
  // Runs parallel to questions: 2 at index 0 means that the first question came after two calls.
  // Clearing only one of the two lists breaks that pairing.
  std::vector<std::size_t> calls_before_question;  // how many calls each question came after

  void Did(const std::string& what) { calls.push_back(what); }

  bool HasTab() override { return has_tab; }
  std::string PageURL() override { return has_tab ? url : ""; }
  std::string TabTitle() override { return title; }
  // The scheme is not looked at, so "about:blank" counts as a web page here. A command that wants
  // only http or https addresses has to check that itself.
  bool IsWebPage() override { return has_tab && !url.empty() && !own_page; }
  // Leaves nothing in calls; the count stored beside the question keeps its place among them. With
  // answers {1, 2} the first question gets 1, the second 2 and any later one 0.
  int Ask(const DevCommands::Question& q) override {
    questions.push_back(q);
    calls_before_question.push_back(calls.size());
    if (answers.empty()) return 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  // Noted in calls, unlike Ask. The typed text is not used up, so repeated prompts get the same
  // answer.
  std::optional<std::string> AskText(const std::string& t, const std::string& p, const std::string& v) override {
    Did("AskText(" + t + "|" + p + "|" + v + ")");
    return typed_text;
  }
  void Alert(const std::string& text) override { Did("Alert(" + text + ")"); }
  void ShowStatus(const std::string& text) override { Did("ShowStatus(" + text + ")"); }

  // Comes from the shared test store and not from a field, so a test prepares favourites there.
  const FavoritesStore& Favorites() override { return testsupport::Favs(); }
  // Tells a missing tab from a tab with an empty address, which PageURL cannot do since it gives
  // "" for both.
  std::optional<std::string> CurrentPage() override {
    if (!has_tab) return std::nullopt;
    return url;
  }
  void ToggleFavorite() override { Did("ToggleFavorite"); }
  void EditFavorite(int row) override { Did("EditFavorite(" + std::to_string(row) + ")"); }
  void NewFavFolder() override { Did("NewFavFolder"); }
  void OpenBookmarksManager() override { Did("OpenBookmarksManager"); }
  void SaveSettings() override { Did("SaveSettings"); }
  void NotifyFavoritesChanged() override { Did("NotifyFavoritesChanged"); }
  void OpenHistoryPage() override { Did("OpenHistoryPage"); }
  bool ConfirmClearHistory() override {
    Did("ConfirmClearHistory");
    return confirm_clear;
  }
  void ClearHistory() override { Did("ClearHistory"); }
  void OpenNotesPage() override { Did("OpenNotesPage"); }
  void ShowDownloadsFlyout() override { Did("ShowDownloadsFlyout"); }
  void ShowDownloadsWindow() override { Did("ShowDownloadsWindow"); }
  std::optional<std::string> ChooseFile(const std::string& title) override {
    Did("ChooseFile(" + title + ")");
    return chosen_file;
  }
  void OpenLocalFile(const std::string& p, bool report) override {
    Did("OpenLocalFile(" + p + "|" + (report ? "1" : "0") + ")");
  }
  void ResumeFile(const std::string& p) override { Did("ResumeFile(" + p + ")"); }
  void ShowPreferences() override { Did("ShowPreferences"); }
  void ShowPasswords() override { Did("ShowPasswords"); }
  void AutofillClicked() override { Did("AutofillClicked"); }
  void ShowToolbarEditor() override { Did("ShowToolbarEditor"); }
  void ShowImport() override { Did("ShowImport"); }
  void ShowExport() override { Did("ShowExport"); }
  void StartTour() override { Did("StartTour"); }
  void ShowFeedback(const std::string& mode) override { Did("ShowFeedback(" + mode + ")"); }
  void CheckUpdate(bool manual) override { Did(std::string("CheckUpdate(") + (manual ? "1" : "0") + ")"); }
  void ShowAbout() override { Did("ShowAbout"); }

  std::string TabUAOverride() override { return ua_override; }
  std::string CurrentUserAgent() override { return "GlobalUA"; }
  void OpenWithApp(const std::string& app, const std::string& u) override { Did("OpenWithApp(" + app + "|" + u + ")"); }
  void ApplyUA(const std::string& kind) override { Did("ApplyUA(" + kind + ")"); }
  void RefreshDevMenu() override { Did("RefreshDevMenu"); }
  void SetResponsive(const std::string& kind) override { Did("SetResponsive(" + kind + ")"); }
  int ResponsiveW() override { return responsive_w; }
  // Noted before the answer is given, so a command that the inspector refuses is in the list as
  // well.
  bool Inspector(const std::string& command) override {
    Did("Inspector(" + command + ")");
    return inspector_works;
  }
  void InspectorUnavailable() override { Did("InspectorUnavailable"); }
  void ShowConsoleWindow() override { Did("ShowConsoleWindow"); }
  void ViewSource() override { Did("ViewSource"); }
  void ViewResources() override { Did("ViewResources"); }
  // Only the first 20 bytes are kept, so that expected lists need not hold whole scripts; a
  // shorter script is noted in full. This overload takes nothing from script_values.
  void RunScript(const std::string& script) override { Did("RunScript(" + script.substr(0, 20) + ")"); }
  void ShowServiceWorkersLater(int ms) override { Did("ShowServiceWorkersLater(" + std::to_string(ms) + ")"); }
  void ClearDownloadLog() override { Did("ClearDownloadLog"); }
  void LogDownload(const std::string& line) override { Did("LogDownload(" + line + ")"); }
  void BuildMenuBar() override { Did("BuildMenuBar"); }
  // Leaves no entry in calls, so a test can tell its outcome only by what the command does with
  // the answer.
  bool ClearCaches() override { return caches_cleared; }
  void ShowDevSettings() override { Did("ShowDevSettings"); }
  void ShowWebAppsWindow() override { Did("ShowWebAppsWindow"); }
  std::string InstallWebApp(const std::string& name, const std::string& u) override {
    Did("InstallWebApp(" + name + "|" + u + ")");
    return install_error;
  }
  void OpenLastWebApp() override { Did("OpenLastWebApp"); }
  // A leading "!" in the queued value sets the flag passed to the callback and is itself removed:
  // "!x" gives ("x", true) and "x" gives ("x", false). An empty queue gives ("", false).
  void ReadPageUA(std::function<void(const std::string&, bool)> done) override {
    const std::string v = NextValue();
    if (v.rfind("!", 0) == 0)
      done(v.substr(1), true);
    else
      done(v, false);
  }
  void ChooseLanguage(const std::string& code) override { Did("ChooseLanguage(" + code + ")"); }
  void Relaunch() override { Did("Relaunch"); }

  double TabZoom() override { return zoom; }
  bool FindVisible() override { return find_visible; }
  std::string FindText() override { return find_text; }
  void ShowFind(bool show) override { Did(std::string("ShowFind(") + (show ? "1" : "0") + ")"); }
  void FindInPage(bool back) override { Did(std::string("FindInPage(") + (back ? "1" : "0") + ")"); }
  void SetZoom(double factor) override {
    // Clamped and rounded as the window does, so that steps add up.
    zoom = std::round(std::clamp(factor, 0.3, 3.0) * 10) / 10;
    // The factor is left out of the entry; a test reads the clamped result from zoom. Asking for
    // 3.4, for instance, leaves 3.0 there.
    Did("SetZoom");
  }
  void ToggleReader() override { Did("ToggleReader"); }
  // The script is noted in full, and before the callback runs, so whatever the callback calls
  // comes after it in the list.
  void RunScript(const std::string& script, std::function<void(const std::string&)> done) override {
    Did("RunScript(" + script + ")");
    done(NextValue());
  }
  // A short word takes the place of the script, so the entry reads RunScript(pip). The scripts for
  // the page text and the selection are named in the same way.
  std::string PipScript() override { return "pip"; }
  bool IsSpeaking() override { return speaking; }
  void StopReading() override { Did("StopReading"); }
  void ReadAloudChanged() override { Did("ReadAloudChanged"); }
  std::string ReadTextScript() override { return "text"; }
  // A fixed id lets a test see that a reading is tied to the tab it was asked for; 0 means no tab.
  std::uint64_t TabId() override { return has_tab ? 7 : 0; }
  PageTools::ReadStart StartReading(std::uint64_t tab, const std::string& answer) override {
    Did("StartReading(" + std::to_string(tab) + "|" + answer + ")");
    return reading_start;
  }
  void ShowShare(const std::string& u) override { Did("ShowShare(" + u + ")"); }
  void ShowQR(const std::string& u, const std::string& t) override { Did("ShowQR(" + u + "|" + t + ")"); }
  void CopyText(const std::string& text) override { Did("CopyText(" + text + ")"); }
  void OpenInDefaultBrowser(const std::string& u) override { Did("OpenInDefaultBrowser(" + u + ")"); }
  void Print() override { Did("Print"); }
  std::optional<std::string> ChooseSaveFile(const std::string& suggested) override {
    Did("ChooseSaveFile(" + suggested + ")");
    return chosen_file;
  }
  // The callback runs at once, so a message about a failed export is already among the questions
  // when the command returns.
  void PrintToPDF(const std::string& p, std::function<void(bool)> done) override {
    Did("PrintToPDF(" + p + ")");
    done(print_ok);
  }
  void StartCapture(bool whole, const std::string& t) override {
    Did(std::string("StartCapture(") + (whole ? "1" : "0") + "|" + t + ")");
  }
  void Download(const std::string& u) override { Did("Download(" + u + ")"); }
  void DownloadAsked(const std::string& u, const std::string& t) override { Did("DownloadAsked(" + u + "|" + t + ")"); }
  void OpenInZelto() override { Did("OpenInZelto"); }
  void OpenInPreview() override { Did("OpenInPreview"); }
  void SavePDF() override { Did("SavePDF"); }
  void ShowSiteInfo() override { Did("ShowSiteInfo"); }
  void ShowSitePerms(const std::string& host) override { Did("ShowSitePerms(" + host + ")"); }
  std::string SelectionScript() override { return "selection"; }
  void AddHighlight(const std::string& u, const std::string& text, const std::string& color,
                    const std::string& note) override {
    Did("AddHighlight(" + u + "|" + text + "|" + color + "|" + note + ")");
  }
  void ClearHighlights(const std::string& u) override { Did("ClearHighlights(" + u + ")"); }

 private:
  // The value is copied before pop_front, which would leave a reference to the front dangling. An
  // empty queue gives "" and does not fail, so a script run more often than expected shows in
  // calls and not here.
  std::string NextValue() {
    if (script_values.empty()) return "";
    std::string v = script_values.front();
    script_values.pop_front();
    return v;
  }
};

// A command test in French, with a throw-away home and a stand-in host.
class CommandTest : public testsupport::FrenchTest {
 protected:
  // GoogleTest builds the fixture anew for each test, so fields, queues and lists never carry over
  // from one test to the next.
  StandInCommandHost host_;
};

}  // namespace testsupport
