#include "autofill/autofill.h"

#include <initializer_list>

#include "autofill/account_menu.h"
#include "autofill/capture.h"
#include "core/script_literal.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "tab/web_inspector.h"

namespace Autofill {

namespace {

std::string Lines(std::initializer_list<const char*> lines) {
  std::string script;
  for (const char* line : lines) {
    if (!script.empty()) script += '\n';
    script += line;
  }
  return script;
}

// The visibility test every script shares.
constexpr const char* kShown =
    "function shown(e){var r=e.getBoundingClientRect(),s=getComputedStyle(e);"
    "return r.width>0&&r.height>0&&s.visibility!=='hidden'&&s.display!=='none';}";
constexpr const char* kType = "function type(e){return (e.getAttribute('type')||'text').toLowerCase();}";
// A button's label, for the login words.
constexpr const char* kLabel =
    "function label(b){return b.innerText||b.value||b.getAttribute('aria-label')||'';}";

}  // namespace

std::string CheckScript() {
  return Lines({
      "(function(){try{",
      kShown,
      "var all=document.getElementsByTagName('input');",
      "for(var i=0;i<all.length;i++){var e=all[i];if(e.disabled||!shown(e))continue;",
      "if((e.getAttribute('type')||'').toLowerCase()==='password')return '1';",
      "if((e.getAttribute('autocomplete')||'').toLowerCase().indexOf('username')>=0)return '1';}",
      "return '0';}catch(x){return '0';}})()",
  });
}

std::string FocusScript() {
  const std::string post = std::string("window.webkit.messageHandlers.") + kHandler + ".postMessage";
  return Lines({
      "(function(){",
      "if(window.__dorvAFInstalled)return;",
      "window.__dorvAFInstalled=true;window.__dorvAF='';var count=0;",
      kShown,
      kType,
      kLabel,
      "var words=/(log ?in|sign ?in|connect|continu|suivant|next|valider|se connecter|ouvrir|submit)/i;",
      "function kind(e){",
      "if(!e||e.tagName!=='INPUT'||e.disabled||e.readOnly)return '';",
      "var t=type(e);if(t==='password')return 'p';",
      "if((e.getAttribute('autocomplete')||'').toLowerCase().indexOf('username')>=0)return 'u';",
      "if(t!=='text'&&t!=='email'&&t!=='tel')return '';",
      "if(e.form)return e.form.querySelector('input[type=password]')?'u':'';",
      "var p=e.parentElement;",
      "for(var i=0;i<4&&p&&p!==document.body&&p!==document.documentElement;i++,p=p.parentElement){",
      "var l=p.querySelectorAll('input[type=password]');",
      "for(var j=0;j<l.length;j++)if(shown(l[j]))return 'u';}",
      "return '';}",
      "function publish(e,keep){var k=kind(e);if(!k||!shown(e)){window.__dorvAF='';return;}",
      "if(!keep)count++;var r=e.getBoundingClientRect();",
      "window.__dorvAF=[k,Math.round(r.left),Math.round(r.top),Math.round(r.width),",
      "Math.round(r.height),count].join(',');}",
      "function capture(){try{",
      "var all=[].filter.call(document.getElementsByTagName('input'),function(e){",
      "return shown(e)&&!e.disabled;});",
      "var pws=all.filter(function(e){return type(e)==='password';});",
      "var full=pws.filter(function(e){return e.value!=='';});",
      "if(!full.length)return;",
      "var pw=full.length>=3?full[1]:full[0],user=null;",
      "all.forEach(function(e){var t=type(e);",
      "if((t==='text'||t==='email'||t==='tel')&&e.value!==''&&",
      "(e.compareDocumentPosition(pw)&Node.DOCUMENT_POSITION_FOLLOWING))user=e;});",
      (std::string("if(!") + AccountMenu::kFillableLocationJs + ")return;").c_str(),
      (post + "(JSON.stringify({u:user?user.value:'',p:pw.value,c:pws.length>=2?1:0,"
              "t:Date.now(),o:location.href}));").c_str(),
      "}catch(x){}}",
      "function follow(){var a=document.activeElement;if(a&&window.__dorvAF&&kind(a))publish(a,true);}",
      "document.addEventListener('focusin',function(e){publish(e.target,false);},true);",
      "document.addEventListener('focusout',function(){setTimeout(function(){",
      "var a=document.activeElement;if(!a||!kind(a))window.__dorvAF='';},120);},true);",
      "document.addEventListener('keydown',function(e){var k=e.key||'';",
      "if(k.length===1||k==='Backspace'||k==='Escape'||k==='Enter')window.__dorvAF='';},true);",
      "document.addEventListener('submit',function(){capture();},true);",
      "document.addEventListener('click',function(e){",
      "var t=e.target;if(t&&t.nodeType!==1)t=t.parentElement;",
      "var b=t&&t.closest?t.closest('button,input[type=submit],[role=button]'):null;if(!b)return;",
      "if(((b.type||'').toLowerCase()==='submit'&&b.form)||words.test(label(b)))capture();},true);",
      "document.addEventListener('keydown',function(e){",
      "if(e.key==='Enter'&&e.target&&e.target.tagName==='INPUT')capture();},true);",
      "window.addEventListener('scroll',follow,true);",
      "window.addEventListener('resize',follow,true);",
      "function initial(){var a=document.activeElement;if(a&&a!==document.body)publish(a,false);}",
      "if(document.readyState==='loading')document.addEventListener('DOMContentLoaded',initial);",
      "else initial();",
      "})();",
  });
}

std::string FocusReadScript() { return "window.__dorvAF||''"; }

std::string SubmitScript() {
  return Lines({
      "(function(){setTimeout(function(){",
      kShown,
      kLabel,
      "var start=[].filter.call(document.querySelectorAll('input[type=password]'),shown)[0]||",
      "document.activeElement;",
      "if(!start||start.tagName!=='INPUT')return;",
      "function enter(){['keydown','keypress','keyup'].forEach(function(n){",
      "start.dispatchEvent(new KeyboardEvent(n,",
      "{key:'Enter',code:'Enter',keyCode:13,which:13,bubbles:true}));",
      "});}",
      "var form=start.form;",
      "if(form){",
      "var b=[].filter.call(form.querySelectorAll(",
      "'button[type=submit],input[type=submit],button:not([type])'),function(e){",
      "return shown(e)&&!e.disabled;})[0];",
      "if(b){b.click();return;}",
      "enter();",
      "setTimeout(function(){if(document.contains(form)&&form.requestSubmit){",
      "try{form.requestSubmit();}catch(x){}}},400);",
      "return;}",
      "var words=/(log ?in|sign ?in|connect|continu|suivant|next|valider|se connecter|ouvrir)/i;",
      "var p=start.parentElement;",
      "for(var i=0;i<5&&p;i++,p=p.parentElement){",
      "var l=p.querySelectorAll('button,input[type=submit]');",
      "for(var j=0;j<l.length;j++){var e=l[j];",
      "if(shown(e)&&!e.disabled&&((e.type||'').toLowerCase()==='submit'||words.test(label(e)))){",
      "e.click();return;}}}",
      "enter();",
      "},450);})();",
  });
}

std::string FillScript(const std::string& user, std::string_view pass) {
  static const char* const kLines[] = {
      "(function(user, pass){",
      "function shown(e){var r=e.getBoundingClientRect(),s=getComputedStyle(e);"
      "return r.width>0&&r.height>0&&s.visibility!=='hidden'&&s.display!=='none';}",
      "function kind(e){return (e.getAttribute('type')||'text').toLowerCase();}",
      "var all=[].filter.call(document.getElementsByTagName('input'),function(e){"
      "return shown(e)&&!e.disabled&&!e.readOnly;});",
      "var pw=all.filter(function(e){return kind(e)==='password';});",
      "var cand=all.filter(function(e){var k=kind(e);return k==='text'||k==='email'||k==='tel';});",
      "var uf=null;",
      "if(pw.length){cand.forEach(function(e){",
      "if(e.compareDocumentPosition(pw[0])&Node.DOCUMENT_POSITION_FOLLOWING)uf=e;});}",
      "else{uf=cand.filter(function(e){",
      "return (e.getAttribute('autocomplete')||'').toLowerCase().indexOf('username')>=0;",
      "})[0]||cand[0]||null;}",
      "var setter=Object.getOwnPropertyDescriptor(HTMLInputElement.prototype,'value').set;",
      "function put(e,v){e.focus();setter.call(e,v);",
      "e.dispatchEvent(new Event('input',{bubbles:true}));",
      "e.dispatchEvent(new KeyboardEvent('keydown',{key:'a',bubbles:true}));",
      "e.dispatchEvent(new KeyboardEvent('keyup',{key:'a',bubbles:true}));",
      "e.dispatchEvent(new Event('change',{bubbles:true}));}",
      "if(uf&&user)put(uf,user);",
      "if(pw.length&&pass)put(pw[0],pass);",
      "return (uf?'u':'')+(pw.length?'p':'');",
      "})",
  };
  std::string script;
  for (const char* line : kLines) {
    if (!script.empty()) script += '\n';
    script += line;
  }
  const std::string quoted_user = Js::BreaksEscapedInPage(user);
  std::string quoted = Js::BreaksEscapedInPage(pass);
  // Room for all at once: no growth leaves a copy of the password behind.
  script.reserve(script.size() + quoted_user.size() + quoted.size() + 4);
  script += '(';
  script += quoted_user;
  script += ',';
  script += quoted;
  script += ");";
  platform::crypto::Wipe(quoted);
  return script;
}

void WatchTabs() {
  WebInspector::SetAutofillWatch({kWorld, kHandler, FocusScript, [](const std::string& text) {
                                    return Capture::Stamp(text, platform::WallSeconds() * 1000);
                                  }});
}

}  // namespace Autofill
