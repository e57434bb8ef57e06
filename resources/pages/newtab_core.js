// The new-tab page's functions that need no document: text helpers, the page
// settings string, where the search box goes, the card list and what the
// customise sheet's controls do to the settings.
function esc(s){return String(s==null?'':s).replace(/&/g,'&amp;').replace(/</g,'&lt;').replace(/>/g,'&gt;')
 .replace(/'/g,'&#39;')}
function own(o,k){return Object.prototype.hasOwnProperty.call(o,k)}

// ---- settings ----
var DEF={cards:'recent,downloads,tip,weather',clock:1,date:1,hello:1,h12:0,favs:10,bg:'aurora',anim:1,drift:0,
 city:'',unit:'c',tord:''};
function parse(s){var o={},k;for(k in DEF)o[k]=DEF[k];
 String(s==null?'':s).split(';').forEach(function(p){var i=p.indexOf('=');if(i<1)return;var key=p.slice(0,i);
  if(!own(DEF,key))return;var v=p.slice(i+1);
  o[key]=typeof DEF[key]=='number'?(parseInt(v,10)||0):v});
 o.favs=Math.max(0,Math.min(10,o.favs));return o}
function ser(o){var out=[];for(var k in DEF)out.push(k+'='+String(o[k]));return out.join(';')}

// ---- the search box ----
// Where the box sends what was typed ('' for nothing). A privileged page opens only web and about
// addresses as typed, any other scheme is searched for; a host name goes over https only when
// nothing in it is white space, for "site.test/a b" is words to search.
function searchTarget(text,engine){var v=String(text==null?'':text).trim();if(!v)return '';
 if(/^(https?:\/\/|about:)/i.test(v))return v;
 if(/^[^\s\/]+\.[a-z]{2,}(:\d+)?([\/?#]\S*)?$/i.test(v))return 'https://'+v;
 return engine+(engine.indexOf('?')<0?'?':'&')+'q='+encodeURIComponent(v)}

// ---- card list ----
var CARDS={recent:'Récemment consultés',downloads:'Téléchargements',tip:'Astuce',weather:'Météo'},NAMES=CARDS;
function cardList(){var out=[],seen={};String(CFG.cards).split(',').forEach(function(p){
 var hid=p.charAt(0)=='!',id=hid?p.slice(1):p;if(!own(CARDS,id)||seen[id])return;seen[id]=1;
  out.push({id:id,hidden:hid})});
 for(var id in CARDS)if(!seen[id])out.push({id:id,hidden:false});return out}
function saveCardList(list){CFG.cards=list.map(function(c){return(c.hidden?'!':'')+c.id}).join(',')}

// ---- the customise sheet's controls ----
// The city as the settings string can hold it: its separators become blanks.
function cleanCity(s){return String(s==null?'':s).replace(/[;=]/g,' ').trim()}
// One control's change to CFG (and WEATHER). The answer says what follows:
// 'rebuild' or 'keep' commit the settings with or without redrawing the sheet,
// 'weather' sends the weather switch, '' sends nothing.
function cfgAction(a,v){a=String(a);
 if(a=='h12'){CFG.h12=Number(v);return 'rebuild'}
 if(a=='unit'||a=='bg'){CFG[a]=String(v);return 'rebuild'}
 if(a=='favs'){CFG.favs=Math.max(1,Math.min(10,CFG.favs+Number(v)));return 'rebuild'}
 if(a=='reset'){CFG=parse('');return 'rebuild'}
 if(a=='tiles'){CFG.favs=v?10:0;return 'rebuild'}
 if(a=='clock'||a=='date'||a=='hello'||a=='anim'||a=='drift'){CFG[a]=v?1:0;return 'keep'}
 if(a=='city'){var c=cleanCity(v);if(c==CFG.city)return '';CFG.city=c;return 'keep'}
 if(a.indexOf('card:')==0){var id=a.slice(5),list=cardList(),hit=false;
  list.forEach(function(c){if(c.id!=id)return;hit=true;c.hidden=id=='weather'?false:!v});
  if(!hit)return '';saveCardList(list);
  if(id!='weather')return 'keep';WEATHER=!!v;return 'weather'}
 return ''}
