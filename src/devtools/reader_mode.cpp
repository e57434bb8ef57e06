#include "devtools/reader_mode.h"

#include "core/loc.h"

namespace ReaderMode {

std::string ContentPickerJS() {
  // The article element when it holds enough text, else the element that
  // gathers the most paragraph text (nearer parents weigh more), else the body.
  return R"JS(
function txt(e){return (e.textContent||'').replace(/\s+/g,' ').trim()}
function pick(){
  var c=document.querySelector('article')||document.querySelector('[role=main]')||
    document.querySelector('main');
  if(!c||txt(c).length<400){
    var ps=document.querySelectorAll('p'),score=new Map(),best=null,top=0;
    for(var i=0;i<ps.length;i++){
      var n=txt(ps[i]).length;
      if(n<40)continue;
      for(var a=ps[i].parentElement,d=0;a&&d<3;a=a.parentElement,d++){
        var s=(score.get(a)||0)+n/(1+d);
        score.set(a,s);
        if(s>top){top=s;best=a}
      }
    }
    if(best)c=best;
  }
  return c||document.body;
}
)JS";
}

namespace {

const char kStyle[] =
    "#dorv-reader{--rb:#fbfbfd;--rf:#1d1d1f;--rs:20px;position:fixed;inset:0;z-index:2147483647;"
    "overflow:auto;"
    "background:var(--rb);color:var(--rf);font-family:Georgia,\"Iowan Old Style\",\"Times New Roman\",serif;"
    "transition:background .3s,color .3s;animation:rdin .3s ease}"
    "@keyframes rdin{from{opacity:0}to{opacity:1}}"
    "#dorv-reader .rd-bar{position:sticky;top:0;display:flex;justify-content:flex-end;align-items:center;"
    "gap:6px;"
    "padding:12px 18px;background:linear-gradient(var(--rb),rgba(251,251,253,0));"
    "font:13px -apple-system,Helvetica,sans-serif}"
    "#dorv-reader .rd-bar button{font:inherit;color:var(--rf);border:0;border-radius:8px;padding:5px 11px;"
    "background:rgba(120,120,128,.16);cursor:default}"
    "#dorv-reader .rd-bar button:hover{background:rgba(120,120,128,.28)}"
    "#dorv-reader .rd-wrap{max-width:680px;margin:0 auto;padding:10px 24px 90px;font-size:var(--rs);"
    "line-height:1.62}"
    "#dorv-reader .rd-host{font:600 12px -apple-system,Helvetica,sans-serif;letter-spacing:.12em;"
    "text-transform:uppercase;opacity:.55;margin-bottom:10px}"
    "#dorv-reader h1{font-size:1.9em;line-height:1.2;margin:.1em 0 .6em;letter-spacing:-.01em}"
    "#dorv-reader h2,#dorv-reader h3,#dorv-reader h4{line-height:1.25;margin:1.4em 0 .5em}"
    "#dorv-reader p{margin:0 0 1em}"
    "#dorv-reader img{display:block;max-width:100%;height:auto;border-radius:8px;margin:.6em 0}"
    "#dorv-reader a{color:#0a64d8}"
    "#dorv-reader blockquote{margin:1em 0;padding-left:1em;border-left:3px solid rgba(120,120,128,.4);"
    "opacity:.85}"
    "#dorv-reader pre{overflow-x:auto;padding:12px;border-radius:8px;background:rgba(120,120,128,.14);"
    "font-size:.8em}"
    "#dorv-reader .rd-cap{font-size:.8em;opacity:.6}"
    "#dorv-reader.sepia{--rb:#f4ecd8;--rf:#4a3b27}"
    "#dorv-reader.dark{--rb:#1c1c1e;--rf:#e6e6e8}";

// Copies the article out of the page with new elements only: headings,
// paragraphs, lists, quotations, code, figures and large pictures; links keep
// web addresses only. The page's markup is never parsed again.
const char kCopy[] = R"JS(
function web(u){
  try{var x=new URL(u,location.href);return /^https?:$/.test(x.protocol)?x.href:''}catch(e){return ''}
}
function inline(from,to){
  for(var n=from.firstChild;n;n=n.nextSibling){
    if(n.nodeType===3){to.appendChild(document.createTextNode(n.nodeValue));continue}
    if(n.nodeType!==1)continue;
    var t=n.tagName.toUpperCase(),e=null;
    if(/^(SCRIPT|STYLE|NOSCRIPT|SVG|BUTTON|FORM)$/.test(t))continue;
    if(t==='BR'){to.appendChild(document.createElement('br'));continue}
    if(t==='CODE'){e=document.createElement('code');e.textContent=txt(n);to.appendChild(e);continue}
    if(t==='A'){
      e=document.createElement('a');
      var h=n.getAttribute('href'),u=h===null?'':web(h);
      if(u){e.href=u;e.rel='noopener'}
    }
    else if(t==='B'||t==='STRONG')e=document.createElement('strong');
    else if(t==='I'||t==='EM')e=document.createElement('em');
    if(e){inline(n,e);to.appendChild(e)}else inline(n,to);
  }
}
function picture(img,wide){
  var u=web(img.currentSrc||img.getAttribute('src')||'');
  if(!u||(wide&&img.getBoundingClientRect().width<200))return null;
  var p=document.createElement('img');p.src=u;p.alt=img.getAttribute('alt')||'';return p;
}
function copy(el,out,title){
  for(var k=el.firstElementChild;k;k=k.nextElementSibling){
    var t=k.tagName.toUpperCase(),p;
    if(k.hidden||/^(SCRIPT|STYLE|NOSCRIPT|NAV|FOOTER|ASIDE|FORM|BUTTON|IFRAME|SVG)$/.test(t))continue;
    if(t==='H1'&&txt(k)===title)continue;
    if(t==='IMG'){if((p=picture(k,true)))out.appendChild(p)}
    else if(t==='FIGURE'){
      var im=k.querySelector('img'),cap=k.querySelector('figcaption');
      if(im&&(p=picture(im,false)))out.appendChild(p);
      if(cap){p=document.createElement('p');p.className='rd-cap';p.textContent=txt(cap);out.appendChild(p)}
    }else if(t==='UL'||t==='OL'){
      if(txt(k).length<=20)continue;
      var list=document.createElement(t.toLowerCase());
      for(var li=k.firstElementChild;li;li=li.nextElementSibling)
        if(li.tagName.toUpperCase()==='LI'){
          var item=document.createElement('li');inline(li,item);list.appendChild(item);
        }
      out.appendChild(list);
    }else if(t==='PRE'){p=document.createElement('pre');p.textContent=k.textContent;out.appendChild(p)}
    else if(/^(H1|H2|H3|H4|P|BLOCKQUOTE)$/.test(t)){
      if(!txt(k))continue;
      p=document.createElement(t==='H1'?'h2':t.toLowerCase());inline(k,p);out.appendChild(p);
    }else copy(k,out,title);
  }
}
)JS";

const char kOverlay[] = R"JS(
if(window.__dorvReader){window.__dorvReader.close();return}
var content=pick(),h=document.querySelector('h1'),title=h?txt(h):document.title;
if(!title)title=document.title;
var body=document.createElement('div');body.className='rd-body';
copy(content,body,title);
var o=document.createElement('div');o.id='dorv-reader';
var sheet=null;
try{
  sheet=new CSSStyleSheet();sheet.replaceSync(STYLE);
  document.adoptedStyleSheets=document.adoptedStyleSheets.concat([sheet]);
}
catch(e){sheet=null;var st=document.createElement('style');st.textContent=STYLE;o.appendChild(st)}
var bar=document.createElement('div');bar.className='rd-bar';
var size=20;
function tool(label,act){
  var b=document.createElement('button');b.textContent=label;b.addEventListener('click',act);bar.appendChild(b);
  return b;
}
function resize(step){size=Math.max(14,Math.min(34,size+step));o.style.setProperty('--rs',size+'px')}
function look(name){o.className=name}
tool('A\u2212',function(){resize(-2)});
tool('A+',function(){resize(2)});
tool('Clair',function(){look('')});
tool('Sépia',function(){look('sepia')});
tool('Sombre',function(){look('dark')});
tool('Fermer',function(){close()});
var wrap=document.createElement('div');wrap.className='rd-wrap';
var hostLine=document.createElement('div');hostLine.className='rd-host';
hostLine.textContent=location.hostname.replace(/^www\./,'');
var head=document.createElement('h1');head.textContent=title;
wrap.appendChild(hostLine);wrap.appendChild(head);wrap.appendChild(body);
o.appendChild(bar);o.appendChild(wrap);
var root=document.documentElement,overflow=root.style.overflow;
root.style.overflow='hidden';
(document.body||root).appendChild(o);
function key(e){if(e.key==='Escape')close()}
function close(){
  o.remove();
  if(sheet)document.adoptedStyleSheets=document.adoptedStyleSheets.filter(function(s){return s!==sheet});
  root.style.overflow=overflow;
  document.removeEventListener('keydown',key,true);
  window.__dorvReader=null;
}
document.addEventListener('keydown',key,true);
window.__dorvReader={close:close};
)JS";

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

}  // namespace

std::string Script() {
  const std::string script =
      "(function(){var STYLE=" + Quoted(kStyle) + ";" + ContentPickerJS() + kCopy + kOverlay + "})();";
  return Loc::Page(script);
}

std::string ProbeScript() { return "window.__dorvReader ? '1' : '0'"; }

}  // namespace ReaderMode
