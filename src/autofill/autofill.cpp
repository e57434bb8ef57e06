#include "autofill/autofill.h"

#include "passwords/pw_tools.h"

namespace Autofill {

// The login watch comes with the autofill work.
std::string FocusScript() { return ""; }

std::string FillScript(const std::string& user, const std::string& pass) {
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
  return script + "(" + PwTools::JS(user) + "," + PwTools::JS(pass) + ");";
}

}  // namespace Autofill
