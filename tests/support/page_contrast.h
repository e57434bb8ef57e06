#pragma once
// The texts of a shown page, each with the contrast of its colour against the
// grounds of the boxes behind it (every stop of a gradient counted, over its box's colour), as the
// page's own styles give them; a text painted with its own background clipped to
// it counts each stop of that background as its colour. Texts in a faded or disabled part are left out,
// and so are single letters and signs on tiles (an initial, "!"), which are pictures.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/numbers.h"

namespace testsupport {

// A script whose result is one line per text: "<ratio>\t<text>".
inline std::string PageContrastScript() {
  return R"JS((function(){
function rgba(s){var m=/rgba?\(([^)]*)\)/.exec(s);if(!m)return null;var p=m[1].split(',').map(parseFloat);
 return [p[0],p[1],p[2],p.length>3?p[3]:1]}
function over(t,u){var a=t[3];return [t[0]*a+u[0]*(1-a),t[1]*a+u[1]*(1-a),t[2]*a+u[2]*(1-a),1]}
function lum(c){function ch(v){v/=255;return v<=0.03928?v/12.92:Math.pow((v+0.055)/1.055,2.4)}
 return 0.2126*ch(c[0])+0.7152*ch(c[1])+0.0722*ch(c[2])}
function ratio(a,b){var x=lum(a),y=lum(b);return (Math.max(x,y)+0.05)/(Math.min(x,y)+0.05)}
function grounds(el){var layers=[];
 // Each way a box can show: its colour alone, or a stop of its picture painted over its colour.
 for(var e=el;e;e=e.parentElement){var s=getComputedStyle(e),g=[],c=rgba(s.backgroundColor);
  if(c&&c[3]>0)g.push([c]);else c=null;
  (s.backgroundImage.match(/rgba?\([^)]*\)/g)||[]).forEach(function(m){g.push(c?[c,rgba(m)]:[rgba(m)])});
  if(g.length)layers.push(g)}
 var base=matchMedia('(prefers-color-scheme: dark)').matches?[0,0,0,1]:[255,255,255,1],out=[base];
 for(var i=layers.length-1;i>=0;i--){var next=[];out.forEach(function(u){layers[i].forEach(function(t){
  next.push(t.reduce(function(v,x){return over(x,v)},u))})});
  out=next.slice(0,64)}
 return out}
function faded(el){for(var e=el;e;e=e.parentElement){if(parseFloat(getComputedStyle(e).opacity)<1)return true;
 if(e.disabled)return true;var l=e.closest&&e.closest('label');if(l&&l.querySelector('input:disabled'))return true}return false}
var lines=[],all=document.body.querySelectorAll('*');
for(var i=0;i<all.length;i++){var el=all[i],text='';
 for(var n=el.firstChild;n;n=n.nextSibling)if(n.nodeType==3)text+=n.textContent;
 text=text.trim();if(!text||(Array.from(text).length==1&&!/[0-9]/.test(text))||!el.getClientRects().length||getComputedStyle(el).visibility!='visible'||faded(el))continue;
 var st=getComputedStyle(el),ink=rgba(st.webkitTextFillColor||st.color),inks=[ink],under=el,worst=99;
 // A text painted with its own background (clipped to the text) reads in that background's stops.
 if(ink&&ink[3]==0&&(st.webkitBackgroundClip=='text'||st.backgroundClip=='text')){
  inks=(st.backgroundImage.match(/rgba?\([^)]*\)/g)||[]).map(rgba);under=el.parentElement}
 grounds(under).forEach(function(g){inks.forEach(function(i){worst=Math.min(worst,ratio(over(i,g),g))})});
 lines.push(worst.toFixed(2)+'\t'+text.replace(/\s+/g,' ').slice(0,80))}
return lines.join('\n')})())JS";
}

// Whether every animation and transition of the page has come to its end, those that never end aside.
inline std::string PageSettledScript() {
  return "document.getAnimations().every(function(a){return a.playState=='finished'||"
         "a.effect.getTiming().iterations===Infinity})";
}

struct PageText {
  double contrast = 0;
  std::string text;
};

// The lines of PageContrastScript's result.
inline std::vector<PageText> PageTexts(const std::string& lines) {
  std::vector<PageText> texts;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos) texts.push_back({Numbers::Val(line.substr(0, tab)), line.substr(tab + 1)});
    start = end + 1;
  }
  return texts;
}

// The result of PageContrastScript holds at least that many texts, each at 4.5:1 or more.
inline void ExpectPageTextsRead(const std::string& lines, std::size_t at_least) {
  const std::vector<PageText> texts = PageTexts(lines);
  EXPECT_GE(texts.size(), at_least);
  for (const PageText& text : texts) EXPECT_GE(text.contrast, 4.5) << '"' << text.text << '"';
}

}  // namespace testsupport
