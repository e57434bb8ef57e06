// The page scripts of the highlights: built here as text, run in the tabs.
#include <cctype>
#include <nlohmann/json.hpp>

#include "core/loc.h"
#include "core/page_slots.h"
#include "core/script_literal.h"
#include "core/text.h"
#include "notes/page_notes.h"
#include "platform/crypto.h"
#include "platform/resources.h"

namespace PageNotes {

namespace {

std::string Labels() {
  nlohmann::ordered_json labels = {{"note", Loc::T("Note")},      {"edit", Loc::T("Modifier")},
                                   {"del", Loc::T("Supprimer")},  {"ph", Loc::T("Ajouter une note…")},
                                   {"cancel", Loc::T("Annuler")}, {"ok", "OK"}};
  return labels.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string Store::ItemsOf(const std::string& url) {
  Load();
  const std::string key = KeyOf(url);
  std::string out = "[";
  for (std::size_t i = 0; i < ids_.size(); ++i) {
    if (!SamePage(keys_[i], key)) continue;
    if (out.size() > 1) out += ',';
    out += OneItemJSON(ids_[i], texts_[i], colors_[i], notes_[i]);
  }
  return out + "]";
}

const char* const kScriptWorld = "dorv-notes";
const char* const kMessageName = "dorvnotes";

std::string GuardScript() {
  // Listeners on the window in the capture phase run before any other; the
  // first added, before any page script runs, run first of all. The card's
  // events stop there, after the card has seen its keys.
  return "(function(){if(window.__dorvGuard)return;var G=window.__dorvGuard={box:null,key:null};"
         "['keydown','keyup','keypress','beforeinput','input','textInput','compositionstart',"
         "'compositionupdate','compositionend','copy','cut','paste','select'].forEach(function(t){"
         "window.addEventListener(t,function(e){if(!G.box||e.target!==G.box)return;"
         "if(G.key)try{G.key(e)}catch(x){}e.stopImmediatePropagation()},true)})})()";
}

std::string Store::Script(const std::string& url, const std::string& item) {
  return PageSlots::Fill(platform::Resource("notes/highlight.js"),
                         {{"/*TK*/", Js::BreaksEscapedInPage(Token())},
                          {"/*L*/", Labels()},
                          {"/*SV*/", Js::BreaksEscapedInPage(BubbleIcon())},
                          {"/*ITEMS*/", ItemsOf(url)},
                          {"/*ITEM*/", item.empty() ? "null" : item},
                          {"/*MH*/", kMessageName}});
}

std::string ClearScript() {
  return "(function(){var d=document;if(window.__dorvHide)window.__dorvHide();"
         "[].forEach.call(d.querySelectorAll('.dorv-nb'),function(b){b.remove()});"
         "[].forEach.call(d.querySelectorAll('mark.dorv-hl'),function(m){var pa=m.parentNode;if(!pa)return;"
         "while(m.firstChild)pa.insertBefore(m.firstChild,m);pa.removeChild(m);pa.normalize()});"
         "window.__dorvDone={};return '1'})()";
}

std::string SelectionScript() {
  return "(function(){var s='';try{s=String(window.getSelection?window.getSelection()||'':'')}catch(e){}"
         "s=s.replace(/\\s+/g,' ').trim();var a=Array.from(s);"
         "return a.length>1000?a.slice(0,1000).join(''):s})()";
}

std::string ScrollScript(const std::string& id) {
  std::string safe;
  for (char c : id)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') safe += c;
  std::string script =
      "(function(){var id='%ID%',miss=0,t=setInterval(function(){"
      "var m=[].filter.call(document.querySelectorAll('mark.dorv-hl'),function(e){"
      "return e.getAttribute('data-i')===id});"
      "if(!m.length){if(++miss>50)clearInterval(t);return}"
      "clearInterval(t);m[0].scrollIntoView({block:'center',behavior:'smooth'});"
      "m.forEach(function(e){try{e.animate([{boxShadow:'0 0 0 0 rgba(255,160,0,0)'},"
      "{boxShadow:'0 0 0 7px rgba(255,160,0,.55)'},{boxShadow:'0 0 0 0 rgba(255,160,0,0)'}],"
      "{duration:1300,iterations:2,delay:350})}catch(x){}})},150);return '1'})()";
  script.replace(script.find("%ID%"), 4, safe);
  return script;
}

std::string BubbleIcon() {
  static const std::string icon = platform::crypto::Base64Encode(
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 20'><path fill-rule='evenodd' d='"
      "M4.5 3.5h11a3 3 0 0 1 3 3v4.2a3 3 0 0 1-3 3H9.2l-3.9 2.9c-.5.4-1.2 0-1.1-.6l.4-2.3A3 3 0 0 1 1.5 "
      "10.7V6.5"
      "a3 3 0 0 1 3-3zM6.4 7.4a1.2 1.2 0 1 0 0 2.4a1.2 1.2 0 1 0 0-2.4zM10 7.4a1.2 1.2 0 1 0 0 2.4"
      "a1.2 1.2 0 1 0 0-2.4zM13.6 7.4a1.2 1.2 0 1 0 0 2.4a1.2 1.2 0 1 0 0-2.4z'/></svg>");
  return icon;
}

}  // namespace PageNotes
