// ---- weather ----
// The card asks three outside services itself (their addresses in WXAPI). The
// last reply stays for the page's life, keyed by city and unit; the request
// number lets only the latest request reach the card.
var WXKEY='',WXHTML='',WXKIND='',WXTOKEN=0,WXMAX=65536;
function kindOf(c){c=Number(c);if(c==0)return 'clear';if(c<3)return 'partly';if(c<4)return 'cloud';
 if(c<49)return 'fog';if(c<58)return 'drizzle';if(c<68)return 'rain';if(c<78)return 'snow';
 if(c<83)return 'rain';
 if(c<85)return 'storm';if(c<87)return 'snow';return 'storm'}
function wText(c){c=Number(c);if(c==0)return 'Ciel dégagé';if(c<3)return 'Éclaircies';if(c<4)return 'Couvert';
 if(c<49)return 'Brouillard';if(c<58)return 'Bruine';if(c<68)return 'Pluie';if(c<78)return 'Neige';
 if(c<83)return 'Averses';if(c<87)return 'Averses de neige';return 'Orage'}
function tintOf(c,day){var k=kindOf(c);if(!day&&k=='clear')return 'night';
 if(!day&&k=='partly')return 'cloud';return k}

// ---- the scene ----
function at(x,y,s,inner){return "<g transform='translate("+x+' '+y+') scale('+s+")'>"+inner+'</g>'}
function wCloud(x,y,s,paint,motion){
 var shape="<circle cx='-15' cy='4' r='12'/><circle cx='-2' cy='-6' r='16'/><circle cx='14' cy='0' r='13'/>"+
  "<circle cx='24' cy='8' r='10'/><rect x='-27' y='6' width='52' height='12' rx='6'/>";
 return at(x,y,s,"<g fill='url(#"+paint+")'"+(motion?" class='"+motion+"'":'')+'>'+shape+'</g>')}
function wSun(x,y,s){var rays='';
 for(var i=0;i<12;i++){var a=i*Math.PI/6,r2=i%2?26:29,c=Math.cos(a),n=Math.sin(a);
  rays+="<line x1='"+(20*c).toFixed(1)+"' y1='"+(20*n).toFixed(1)+"' x2='"+(r2*c).toFixed(1)+"' y2='"+
   (r2*n).toFixed(1)+"'/>"}
 return at(x,y,s,"<circle class='halo' r='34' fill='url(#gHalo)'/><g class='rays' stroke='#ffb52e' "+
  "stroke-width='3' stroke-linecap='round'>"+rays+"</g><circle r='15' fill='url(#gSun)'/>")}
function wMoon(x,y,s){var d='M10 14A20 20 0 0 1 -6 -18a20 20 0 1 0 16 32z';
 return at(x,y,s,"<g class='bb'><path d='"+d+"' fill='#e3e6f8'/><path d='"+d+
  "' fill='none' stroke='#98a2d6' stroke-width='1.5'/></g>")}
function wStars(list){return list.map(function(p,i){return at(p[0],p[1],p[2],"<path class='star' "+
 "d='M0-4L1.1-1.1 4 0 1.1 1.1 0 4-1.1 1.1-4 0-1.1-1.1z' fill='#f2b93b' style='animation-delay:"+
 (i*0.7).toFixed(1)+"s'/>")}).join('')}
function dropX(i,n){return(30+i*44/(n-1)).toFixed(2)}
function wDrops(n,heavy,colour){var out='';for(var i=0;i<n;i++){var x=dropX(i,n);
 out+="<line class='drop' x1='"+x+"' y1='62' x2='"+(x-2.2).toFixed(2)+"' y2='"+(heavy?70:67)+"' stroke='"+
 colour+
  "' stroke-width='2.4' stroke-linecap='round' style='animation-delay:"+((i*0.37)%1.05).toFixed(2)+
  's;animation-duration:'+(heavy?'.8':'1.1')+"s'/>"}return out}
function wFlakes(n){var out='';for(var i=0;i<n;i++)out+="<circle class='flake' cx='"+dropX(i,n)+
 "' cy='62' r='"+
 (i%2?1.8:2.4)+"' fill='#f4f9ff' stroke='#7ea3d6' stroke-width='1' style='animation-delay:"+
 ((i*0.55)%3.2).toFixed(2)+"s'/>";return out}
function wMist(x,y,len,delay){return "<line class='mist' x1='"+x+"' y1='"+y+"' x2='"+(x+len)+"' y2='"+y+
 "' stroke='#aab3c7' stroke-width='3.4' stroke-linecap='round'"+(delay?" style='animation-delay:"+delay+
 "s'":'')+
 '/>'}
var WXPAINTS="<svg class='wxp' width='0' height='0' aria-hidden='true'><defs>"+
 "<linearGradient id='gCloud' gradientUnits='userSpaceOnUse' x1='0' y1='-22' x2='0' y2='20'>"+
 "<stop offset='0' stop-color='#ffffff'/><stop offset='1' stop-color='#c8d2e6'/></linearGradient>"+
 "<linearGradient id='gGrey' gradientUnits='userSpaceOnUse' x1='0' y1='-22' x2='0' y2='20'>"+
 "<stop offset='0' stop-color='#d9dfeb'/><stop offset='1' stop-color='#9aa5bd'/></linearGradient>"+
 "<linearGradient id='gDark' gradientUnits='userSpaceOnUse' x1='0' y1='-22' x2='0' y2='20'>"+
 "<stop offset='0' stop-color='#9097ad'/><stop offset='1' stop-color='#4f566d'/></linearGradient>"+
 "<radialGradient id='gSun' cx='.4' cy='.35' r='.75'><stop offset='0' stop-color='#fff3b0'/>"+
 "<stop offset='.55' stop-color='#ffc938'/><stop offset='1' stop-color='#ff9f1c'/></radialGradient>"+
 "<radialGradient id='gHalo'><stop offset='0' stop-color='#ffd25a' stop-opacity='.75'/>"+
 "<stop offset='1' stop-color='#ffd25a' stop-opacity='0'/></radialGradient></defs></svg>";
function wScene(code,day){var k=kindOf(code),s;
 if(k=='clear')s=day?wSun(52,52,1.35):wStars([[26,28,1.3],[74,24,1],[80,62,1.2],[22,70,0.9],[58,18,0.8]])+
  wMoon(52,52,1.25);
 else if(k=='partly')s=(day?wSun(36,38,0.95):wMoon(36,38,0.85)+wStars([[70,22,0.9],[22,66,0.8]]))+
  wCloud(56,60,1.15,'gCloud','d1');
 else if(k=='cloud')s=wCloud(38,48,0.95,'gGrey','d2')+wCloud(60,56,1.25,'gCloud','d1');
 else if(k=='fog')s=wCloud(52,36,1.1,'gGrey','d1')+wMist(24,62,52,0)+wMist(32,72,46,-2)+wMist(22,82,50,-4);
 else if(k=='drizzle')s=wDrops(5,false,'#6fa6ea')+wCloud(52,40,1.2,'gGrey','bb');
 else if(k=='rain')s=wDrops(7,code==65||code==67||code==82,'#4a8ee0')+wCloud(52,40,1.25,'gGrey','bb');
 else if(k=='snow')s=wFlakes(7)+wCloud(52,40,1.2,'gCloud','bb');
 else s=wDrops(5,true,'#5b86d6')+wCloud(52,38,1.3,'gDark','bb')+"<g class='lit'>"+
  wCloud(52,38,1.3,'gCloud','')+"</g><path class='bolt' d='M56 50L42 72h11l-5 20 18-26H55z' fill='#ffd43b' "+
  "stroke='#ffb300' stroke-width='1' stroke-linejoin='round'/>";
 return WXPAINTS+"<svg class='sc' viewBox='0 0 104 104' width='76' height='76' aria-hidden='true'>"+s+
 '</svg>'}

// ---- the replies ----
// A coordinate as the forecast address takes it: a plain number within max, else null.
function coord(v,max){var t=typeof v=='number'?String(v):typeof v=='string'?v.trim():'';
 if(!/^-?\d{1,3}(\.\d{1,12})?$/.test(t)&&!(typeof v=='number'&&isFinite(v)))return null;
 var n=Number(t);return isFinite(n)&&Math.abs(n)<=max?encodeURIComponent(t):null}
function wxCastURL(base,lat,lon,unit){var la=coord(lat,90),lo=coord(lon,180);if(la==null||lo==null)return '';
 return base+'/v1/forecast?latitude='+la+'&longitude='+lo+'&current=temperature_2m,weather_code,is_day'+
  '&daily=temperature_2m_max,temperature_2m_min&timezone=auto'+(unit=='f'?'&temperature_unit=fahrenheit':'')}
function num(v){return typeof v=='number'&&isFinite(v)}
// The block for a forecast reply: {html, kind}, or null for a reply without its parts.
function wxBlock(f,label){var c=f&&f.current,d=f&&f.daily;
 if(!c||typeof c!='object'||!d||!Array.isArray(d.temperature_2m_max)||!Array.isArray(d.temperature_2m_min))
  return null;
 var code=c.weather_code,hi=d.temperature_2m_max[0],lo=d.temperature_2m_min[0],day=c.is_day===1;
 if(!num(c.temperature_2m)||!num(code)||!num(hi)||!num(lo))return null;
 var where=typeof label=='string'&&label?' · '+esc(label):'';
 return {kind:tintOf(code,day),html:"<div class='wx'><div class='t'>"+Math.round(c.temperature_2m)+
  "°</div><div class='d'>"+esc(wText(code))+where+"</div><div class='d'>Max "+Math.round(hi)+'° · Min '+
  Math.round(lo)+'°</div>'+wScene(code,day)+'</div>'}}
// The chunks of a body reader, read one at a time; past max bytes the reader is
// cancelled and 'size' thrown, so that a huge reply is never read whole.
function wxChunks(reader,max){var parts=[],size=0;
 function next(){return reader.read().then(function(x){if(x.done)return parts;
  size+=x.value.byteLength;if(size>max){reader.cancel();throw 'size'}parts.push(x.value);return next()})}
 return next()}
// One GET read as JSON, given up after WXAPI.wait ms or past WXMAX bytes.
function wxGet(u){var ac=new AbortController(),t=setTimeout(function(){ac.abort()},WXAPI.wait);
 return fetch(u,{signal:ac.signal,credentials:'omit',referrerPolicy:'no-referrer'}).then(function(r){
  if(!r.ok)throw 'status';if(Number(r.headers.get('content-length'))>WXMAX)throw 'size';
  return wxChunks(r.body.getReader(),WXMAX)}).then(function(parts){return new Blob(parts).text()})
  .then(function(s){return JSON.parse(s)},function(e){ac.abort();throw e})
  .finally(function(){clearTimeout(t)})}
function wxLoad(){var wb=$('wb');if(!wb||!WEATHER)return;
 var city=CFG.city,unit=CFG.unit,key=city+'|'+unit;
 if(key==WXKEY&&WXHTML){wb.innerHTML=WXHTML;var card=$('wc');if(card)card.setAttribute('data-w',WXKIND);
 return}
 var token=++WXTOKEN;
 var place=city?wxGet(WXAPI.geo+'/v1/search?name='+encodeURIComponent(city)+'&count=1&language=fr')
  .then(function(r){if(!r||!Array.isArray(r.results)||!r.results.length)throw 'notfound';var p=r.results[0];
   return {lat:p&&p.latitude,lon:p&&p.longitude,label:p&&p.name}}):
  wxGet(WXAPI.ip+'/v1/ip/geo.json').then(function(r){return {lat:r.latitude,lon:r.longitude,label:r.city}});
 place.then(function(p){var u=wxCastURL(WXAPI.cast,p.lat,p.lon,unit);if(!u)throw 'place';
  return wxGet(u).then(function(f){return {f:f,label:p.label}})})
 .then(function(x){if(token!=WXTOKEN)return;var b=wxBlock(x.f,x.label);if(!b)throw 'reply';
  WXHTML=b.html;WXKIND=b.kind;WXKEY=key;var wb=$('wb'),card=$('wc');if(wb)wb.innerHTML=WXHTML;
  if(card)card.setAttribute('data-w',WXKIND)})
 .catch(function(e){if(token!=WXTOKEN)return;var wb=$('wb');if(!wb)return;
  wb.innerHTML="<div class='empty'>"+(e=='notfound'?'Ville introuvable. Vérifiez son nom dans Personnaliser.':
   'Météo indisponible pour le moment.')+'</div>'})}
