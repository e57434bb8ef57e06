#include "devtools/console_window.h"

#include "core/loc.h"
#include "core/loc_window.h"
#include "core/script_literal.h"
#include "core/text.h"
#include "platform/loop.h"
#include "tab/browser_tab.h"
#include "theme/theme_style.h"

ConsoleWindow::ConsoleWindow()
    : RunButton("Exécuter"), ClearButton("Effacer") {
  SetTitle("Console JavaScript");
  Resize(680, 440);
  SetMinimumSize(420, 260);
  OutputArea.SetEditable(false);
  OutputArea.SetMonospace(true);
  OutputArea.PlaceIn(*this, {14, 14, 652, 336});
  OutputArea.SetAnchors({true, true, true, true});
  InputField.SetPlaceholder("Expression JavaScript, puis Entrée");
  InputField.PlaceIn(*this, {14, 378, 440, 26});
  InputField.SetAnchors({true, false, true, true});
  RunButton.PlaceIn(*this, {460, 377, 100, 28});
  RunButton.SetAnchors({false, false, true, true});
  ClearButton.PlaceIn(*this, {566, 377, 100, 28});
  ClearButton.SetAnchors({false, false, true, true});
  InputField.OnKeyDown = [this](const platform::KeyEvent& e) { return InputField_KeyDown(e); };
  RunButton.OnClicked = [this] { RunButton_Pressed(); };
  ClearButton.OnClicked = [this] { ClearButton_Pressed(); };
}

ConsoleWindow* ConsoleWindow::Make() {
  auto* window = new ConsoleWindow();
  window->Event_Opening();
  return window;
}

void ConsoleWindow::Show() { Present(); }

void ConsoleWindow::Event_Opening() {
  Loc::Window(*this);
  Theme::Adapt(*this);
}

void ConsoleWindow::Event_Closed() {
  alive_.reset();
  platform::CallLater(0, [this] { delete this; });
}

void ConsoleWindow::Setup(BrowserTab* tab) {
  Target = tab;
  if (tab) target_life_ = tab->LifeToken();
  SetTitle(Loc::T("Console JavaScript") + " — " + (tab ? tab->State().PageTitle() : ""));
  Append(Loc::T("Console JavaScript de la page : ") + (tab ? tab->State().PageURL() : ""));
  Append(Loc::T("Tapez une expression (ex. document.title) puis Entrée."));
  Append("");
  InputField.GrabFocus();
}

void ConsoleWindow::Append(const std::string& text) { OutputArea.Append(text + "\n"); }

std::string ConsoleWindow::Wrapper(const std::string& code) {
  // The page's error goes where the language puts the placeholder.
  const std::string error = Loc::T("Erreur : {1}");
  const std::size_t at = error.find("{1}");
  const std::string before = Js::BreaksEscaped(error.substr(0, at));
  const std::string after = Js::BreaksEscaped(at == std::string::npos ? "" : error.substr(at + 3));
  return "(function(){var o=[],l=console.log;"
         "console.log=function(){o.push(Array.prototype.join.call(arguments,' '));"
         "l.apply(console,arguments)};"
         "var r;try{r=eval(" +
         Js::BreaksEscaped(code) +
         ");if(r===undefined){r='undefined'}"
         "else if(typeof r==='object'){try{r=JSON.stringify(r)}catch(e){r=String(r)}}"
         "}catch(e){r=" + before + "+e+" + after + "}console.log=l;"
         "return o.join('\\n')+(o.length?'\\n':'')+'< '+String(r)})()";
}

bool ConsoleWindow::InputField_KeyDown(const platform::KeyEvent& e) {
  if (e.key != "Return" && e.key != "KP_Enter" && e.key != "ISO_Enter") return false;
  RunCode();
  return true;
}

void ConsoleWindow::RunButton_Pressed() { RunCode(); }

void ConsoleWindow::ClearButton_Pressed() { OutputArea.SetText(""); }

void ConsoleWindow::RunCode() {
  const std::string code = Text::Trim(InputField.Text());
  if (code.empty() || !Target) return;
  Append("> " + code);
  // A closed tab answers nothing, also while it waits to be destroyed (out of its window).
  if (target_life_.expired() || !Target->Place()) {
    Append("< " + Loc::T("(aucun résultat)"));
    InputField.SetText("");
    return;
  }
  std::weak_ptr<int> alive = alive_;
  Target->Web().RunScript(Wrapper(code), [this, alive](const platform::ScriptResult& r) {
    if (alive.expired()) return;  // the console closed while the page answered
    if (!r.ok)
      Append(Loc::F("Erreur : {1}", r.error));
    else
      Append(r.text.empty() ? "< " + Loc::T("(aucun résultat)") : r.text);
  });
  InputField.SetText("");
}
