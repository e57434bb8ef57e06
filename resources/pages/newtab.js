// The new-tab page's script: shared functions, the look, the head, the tiles and the cards.
function $(id){return document.getElementById(id)}
function host(u){u=String(u==null?'':u);try{return new URL(u).hostname.replace(/^www\./i,'')}catch(e){
 return u}}
function fixU(u){u=String(u==null?'':u).trim();
 if(/^(javascript|data|vbscript|file|blob):/i.test(u))return '#';
 if(/^[a-z][a-z0-9+.\-]*:/i.test(u)&&!/^[^\/:]+:\d/.test(u))return u;
 return 'https://'+u.replace(/^\/+/,'')}
function initial(t,u){var s=t||host(u)||'?';return esc(s.charAt(0).toUpperCase())}
function ico(e){return e.ic?"<img class='fi' src='"+esc(e.ic)+"' alt=''>":
 "<span class='ph'>"+initial(e.t,e.u)+'</span>'}
function cmd(n,p){var q=[];p=p||{};for(var k in p)q.push(k+'='+encodeURIComponent(p[k]));
 location.href='http://vovazur.ido/'+n+'?'+q.join('&')+'&_='+Date.now()}
// The tips name the keys by their Mac glyphs; this desktop names them in words, in the menus' order
// (Shift, Ctrl, Alt, then the key) and with the menus' name of Shift in the page's language.
var KEYS={'\u21e7':'Maj','\u2318':'Ctrl','\u2325':'Alt'},KEYORDER='\u21e7\u2318\u2325';
function keys(s){s=String(s);
 if(/^[\u2318\u2325\u21e7 ]+\S+$/.test(s))s=s.split(' ').sort(function(a,b){
  var i=KEYORDER.indexOf(a),j=KEYORDER.indexOf(b);return(i<0?9:i)-(j<0?9:j)}).join(' ');
 return s.replace(/[\u2318\u2325\u21e7]/g,function(c){return KEYS[c]})}

var CFG=parse(RAWCFG);
function persist(){cmd('ntcfg',{v:ser(CFG)})}
// A page made ahead out of sight starts paused, and shows as it is when it is taken: no rise, even
// taken before it began.
var ACTIVE=window.dorvOutOfSight?0:1,FIRST=!!ACTIVE&&!window.dorvTaken,NOCLICK=false;

// ---- look ----
var DARK=window.matchMedia?matchMedia('(prefers-color-scheme: dark)'):null;
function effBg(){var b=CFG.bg;if(b=='image'&&!BGIMG)b='aurora';if(b=='aurora'&&DARK&&DARK.matches)b='night';
 return b}
function applyTheme(){var b=effBg(),c='t-'+b;
 if(!CFG.anim)c+=' noanim';if(CFG.drift&&CFG.anim)c+=' drift';if(!ACTIVE||document.hidden)c+=' paused';
 document.body.className=c;$('bg').style.backgroundImage=b=='image'?"url('"+BGIMG+"')":'';frost()}

// ---- frost ----
// Each frosted part lies over a blurred picture of the background behind it, made once for each look,
// size and place: a live blur is worked out again over the whole page at every frame of any motion on
// it (a tip that fades, a caret). A picture or a drifting background keeps the live blur.
var FROSTLOOKS={aurora:1,night:1,dawn:1,calm:1,plain:1},
 FROSTS=[['.search input',24,1.6],['#cz',20,1.6],['.ti',14,1],['.card',26,1.5]],FROSTKEY='',FROSTN=0;
// The background within the box as the page draws it, unblurred.
function frostSvg(x,y,w,h){var cs=getComputedStyle(document.body),bg=$('bg').getBoundingClientRect();
 function v(n){return cs.getPropertyValue(n).trim()}
 function n(z){return Math.round(z*100)/100}
 var a=160*Math.PI/180,dx=Math.sin(a),dy=-Math.cos(a),len=Math.abs(bg.width*dx)+Math.abs(bg.height*dy),
  cx=bg.left+bg.width/2,cy=bg.top+bg.height/2,bo=parseFloat(v('--bo'))||0,blobs='',
  out="<svg xmlns='http://www.w3.org/2000/svg' width='"+w+"' height='"+h+"' viewBox='"+n(x)+' '+n(y)+' '+w+' '+h+
  "'><defs><linearGradient id='l' gradientUnits='userSpaceOnUse' x1='"+n(cx-dx*len/2)+"' y1='"+n(cy-dy*len/2)+
  "' x2='"+n(cx+dx*len/2)+"' y2='"+n(cy+dy*len/2)+"'><stop offset='0' stop-color='"+v('--g1')+
  "'/><stop offset='.55' stop-color='"+v('--g2')+"'/><stop offset='1' stop-color='"+v('--g3')+
  "'/></linearGradient>";
 [].forEach.call(document.querySelectorAll('#bg i'),function(el,k){var r=el.getBoundingClientRect(),
  c=v('--c'+(k+1));if(!r.width||getComputedStyle(el).display=='none')return;
  var ex=n(r.left+r.width/2),ey=n(r.top+r.height/2),er=n(r.width/2);
  out+="<radialGradient id='r"+k+"' gradientUnits='userSpaceOnUse' cx='"+ex+"' cy='"+ey+"' r='"+er+
   "'><stop offset='0' stop-color='"+c+"'/><stop offset='1' stop-color='"+c+"' stop-opacity='0'/></radialGradient>";
  blobs+="<circle cx='"+ex+"' cy='"+ey+"' r='"+er+"' fill='url(#r"+k+")' opacity='"+n(bo*(k==3?.78:1))+"'/>"});
 return out+"</defs><rect x='"+n(bg.left)+"' y='"+n(bg.top)+"' width='"+n(bg.width)+"' height='"+n(bg.height)+
  "' fill='url(#l)'/>"+blobs+'</svg>'}
// That picture blurred as a blur behind the part would (from what lies inside the box only), as a bitmap,
// so that a repaint of the part draws it rather than working the blur out again. The engine blends what a
// filter takes in linear light, where the blobs weigh more on a dark ground than on the page: the blur is
// given the picture already drawn, flat.
function frostDraw(svg,w,h,done){var img=new Image();img.onload=function(){try{var cv=document.createElement('canvas');
  cv.width=w;cv.height=h;cv.getContext('2d').drawImage(img,0,0);done(cv)}catch(e){done(null)}};
 img.onerror=function(){done(null)};img.src='data:image/svg+xml,'+encodeURIComponent(svg)}
function frostPic(svg,w,h,blur,sat,done){frostDraw(svg,w,h,function(flat){if(!flat)return done('');
 var u=flat.toDataURL('image/png');
 frostDraw("<svg xmlns='http://www.w3.org/2000/svg' width='"+w+"' height='"+h+"'><filter id='f' "+
  "filterUnits='userSpaceOnUse' x='0' y='0' width='"+w+"' height='"+h+"' color-interpolation-filters='sRGB'>"+
  "<feGaussianBlur stdDeviation='"+blur+"' edgeMode='duplicate'/>"+
  (sat!=1?"<feColorMatrix type='saturate' values='"+sat+"'/>":'')+"</filter><image width='"+w+"' height='"+h+
  "' href='"+u+"' filter='url(#f)'/></svg>",w,h,function(cv){if(!cv)return done('');
  try{cv.toBlob(function(b){done(b?URL.createObjectURL(b):'')})}catch(e){done('')}})})}
// Where the part rests in the view, whatever motion moves it now (it rises at the start).
function restingAt(el){var x=0,y=0,e=el;while(e){x+=e.offsetLeft;y+=e.offsetTop;
  if(getComputedStyle(e).position=='fixed')return {x:x,y:y};e=e.offsetParent}
 return {x:x-scrollX,y:y-scrollY}}
function frostParts(){var out=[];FROSTS.forEach(function(f){[].forEach.call(document.querySelectorAll(f[0]),
 function(el){var at=restingAt(el),w=el.offsetWidth,h=el.offsetHeight;
  if(w&&h)out.push({el:el,x:at.x,y:at.y,w:w,h:h,blur:f[1],sat:f[2]})})});
 return out}
var FROSTED=[],FROSTURLS=[];
function frost(){var root=document.documentElement;if(!root.classList.contains('ready'))return;
 var live=!FROSTLOOKS[effBg()]||!!(CFG.drift&&CFG.anim);root.classList.toggle('live',live);
 if(live){FROSTKEY='';root.classList.remove('frost');return}
 var parts=frostParts(),key=effBg()+parts.map(function(p){return [p.x,p.y,p.w,p.h].join(',')}).join(';');
 if(key==FROSTKEY&&parts.every(function(p){return FROSTED.indexOf(p.el)>=0}))return;FROSTKEY=key;
 var round=++FROSTN,urls=[],left=parts.length;if(!left)return;
 parts.forEach(function(p,k){frostPic(frostSvg(p.x,p.y,p.w,p.h),p.w,p.h,p.blur,p.sat,function(u){urls[k]=u;
  if(--left)return;
  if(round!=FROSTN){urls.forEach(function(x){if(x)URL.revokeObjectURL(x)});return}
  if(urls.indexOf('')>=0){FROSTKEY='';root.classList.remove('frost');root.classList.add('live');return}
  FROSTURLS.forEach(function(x){URL.revokeObjectURL(x)});FROSTURLS=urls;
  FROSTED.forEach(function(el){el.style.removeProperty('--fp');el.style.removeProperty('--ft')});
  var tints=parts.map(function(q){return liveTint(q.el)});
  FROSTED=parts.map(function(q,j){q.el.style.setProperty('--fp','url('+urls[j]+')');
   q.el.style.setProperty('--ft',tints[j]);return q.el});
  root.classList.add('frost')})})}
// A part's own tint, which lies over its picture: what it has over a live blur, whatever sheet gave it.
function liveTint(el){var root=document.documentElement,on=root.classList.contains('frost');
 if(on)root.classList.remove('frost');var c=getComputedStyle(el).backgroundColor;if(on)root.classList.add('frost');
 return c}
var FROSTT=0;
function frostSoon(){clearTimeout(FROSTT);FROSTT=setTimeout(frost,120)}
addEventListener('resize',frostSoon);addEventListener('scroll',frostSoon);

// ---- clock, greeting, search ----
function two(n){return(n<10?'0':'')+n}
function tick(){var d=new Date(),h=d.getHours(),m=d.getMinutes(),t;
 if(CFG.h12){var s=h<12?'AM':'PM';t=(h%12||12)+"<span class='c'>:</span>"+two(m)+'<small>'+s+'</small>'}
 else t=two(h)+"<span class='c'>:</span>"+two(m);
 $('clock').innerHTML=t;
 $('date').textContent=d.toLocaleDateString('fr-FR',{weekday:'long',day:'numeric',month:'long'});
 $('hello').textContent=h>=5&&h<12?'Bonjour':h>=12&&h<18?'Bon après-midi':'Bonsoir'}
function applyTop(){$('clock').style.display=CFG.clock?'':'none';$('date').style.display=CFG.date?'':'none';
 $('hello').style.display=CFG.hello?'':'none';
 $('hello').style.marginBottom=CFG.clock||CFG.date||CFG.hello?'30px':'0';tick()}
function sched(){setTimeout(function(){tick();sched()},60050-Date.now()%60000)}
sched();
// The field takes the focus only once the page is in sight: a focused field in a page kept out of sight
// redraws over the frosted backdrop each time the window comes and goes from the front.
var PARKED=!ACTIVE;
function dorvActive(v){ACTIVE=v?1:0;applyTheme();
 if(ACTIVE&&PARKED){PARKED=false;$('q').focus()}
 if(ACTIVE&&!document.documentElement.classList.contains('ready'))blurLater()}
if(ACTIVE)$('q').focus();
document.addEventListener('visibilitychange',function(){applyTheme();if(!document.hidden)tick()});
try{DARK.addEventListener('change',applyTheme)}catch(e){}
$('eng').textContent=ENGINE.name;
$('sf').addEventListener('submit',function(e){e.preventDefault();var to=searchTarget($('q').value,ENGINE.url);
 if(to)location.href=to});

// ---- tiles and dragging ----
function tileOrder(){var seen={},out=[];FAVS.forEach(function(e){
 if(Object.prototype.hasOwnProperty.call(seen,e.u))return;
 seen[e.u]=1;out.push(e)});return out}
function renderTiles(){var box=$('tiles'),list=tileOrder().slice(0,CFG.favs),r=FIRST?' rise':'';
 if(!CFG.favs){box.innerHTML='';box.style.display='none';return}
 box.style.display='';
 if(!list.length){box.innerHTML="<div class='hint"+r+"' style='--i:4'>"+
  'Vos sites les plus visités apparaîtront ici au fil de votre navigation.</div>';return}
 box.innerHTML=list.map(function(e,k){var label=e.t||host(e.u);
  return "<a class='tile"+r+"' style='--i:"+(4+0.6*Math.min(k,8))+"' href='"+esc(fixU(e.u))+
   "' data-u='"+esc(e.u)+"'><span class='ti'>"+(e.ic?"<img src='"+esc(e.ic)+"' alt=''>":initial(e.t,e.u))+
   "</span><span class='tl'>"+
   esc(label)+'</span></a>'}).join('')}
document.addEventListener('click',function(e){if(NOCLICK){e.preventDefault();e.stopPropagation()}},true);
document.addEventListener('click',function(e){if(e.defaultPrevented||e.button!==0)return;
 var a=e.target.closest&&e.target.closest('a.tile');if(!a||!a.hasAttribute('data-u'))return;
 e.preventDefault();
 location.href='http://vovazur.ido/go?u='+encodeURIComponent(fixU(a.getAttribute('data-u')))+
 '&_='+Date.now()});
function flip(parent,sel,change){var els=[].slice.call(parent.querySelectorAll(sel)),
 old=els.map(function(el){return el.getBoundingClientRect()});change();
 els.forEach(function(el,i){var n=el.getBoundingClientRect(),dx=old[i].left-n.left,dy=old[i].top-n.top;
  if(!dx&&!dy)return;el.style.transition='none';el.style.transform='translate('+dx+'px,'+dy+'px)';
  requestAnimationFrame(function(){requestAnimationFrame(function(){
   el.style.transition='transform .28s cubic-bezier(.2,.8,.2,1)';el.style.transform='';
   setTimeout(function(){el.style.transition=''},320)})})})}
function pdrag(o){var box=o.box;box.addEventListener('dragstart',function(e){e.preventDefault()});
 box.addEventListener('mousedown',function(e){if(e.button!==0)return;
  var item=e.target.closest&&e.target.closest(o.item);if(!item||!box.contains(item))return;
  if(o.handle&&!e.target.closest(o.handle))return;
  var x0=e.clientX,y0=e.clientY,on=false,ghost=null,ox=0,oy=0,last=0;
  function move(ev){if(!on){if(Math.abs(ev.clientX-x0)+Math.abs(ev.clientY-y0)<6)return;on=true;
    var r=item.getBoundingClientRect();ox=x0-r.left;oy=y0-r.top;ghost=item.cloneNode(true);
    ghost.classList.add('ghost');
    ghost.style.cssText='position:fixed;left:'+r.left+'px;top:'+r.top+'px;width:'+r.width+
     'px;margin:0;z-index:30;'+
     'pointer-events:none;transition:none';document.body.appendChild(ghost);item.classList.add('dragging');
    document.body.style.cursor='grabbing'}
   ev.preventDefault();ghost.style.left=(ev.clientX-ox)+'px';ghost.style.top=(ev.clientY-oy)+'px';
   if(Date.now()-last<110)return;
   ghost.style.display='none';var under=document.elementFromPoint(ev.clientX,ev.clientY);
 ghost.style.display='';
   var t=under&&under.closest&&under.closest(o.item);if(!t||t==item||t.parentNode!=item.parentNode)return;
   var r2=t.getBoundingClientRect(),after=ev.clientY>r2.top+r2.height/2,ref=after?t.nextElementSibling:t;
   if(ref==item||ref==item.nextElementSibling)return;
   last=Date.now();flip(item.parentNode,o.item,function(){item.parentNode.insertBefore(item,ref)})}
  function up(){document.removeEventListener('mousemove',move,true);
 document.removeEventListener('mouseup',up,true);
   if(!on)return;ghost.remove();item.classList.remove('dragging');document.body.style.cursor='';NOCLICK=true;
   setTimeout(function(){NOCLICK=false},60);o.done([].slice.call(box.querySelectorAll(o.item)))}
  document.addEventListener('mousemove',move,true);document.addEventListener('mouseup',up,true)})}

// ---- cards ----
var TIPS=[['⌘ T','Ouvre un nouvel onglet.'],['⌘ L','Place le curseur dans la barre d’adresse.'],
 ['⌘ D','Ajoute la page à vos favoris.'],['⌥ ⌘ B','Ouvre la gestion complète de vos favoris.'],
 ['⌘ F','Recherche un mot dans la page.'],['⇧ ⌘ T','Rouvre le dernier onglet fermé.'],
 ['⌘ +','Agrandit la page ; ⌘ 0 rétablit la taille réelle.'],['⌘ ,','Ouvre les Préférences.'],
 ['⇧ ⌘ B','Affiche ou masque la barre des favoris.']];
var TIPI=Math.floor(Math.random()*9);
function visibleCards(){return cardList().filter(function(c){return!c.hidden&&(c.id!='weather'||WEATHER)})}
function cardBody(id){
 if(id=='recent')return RECENT.length?RECENT.map(function(e){
 return "<a class='row' href='"+esc(fixU(e.u))+"'>"+ico(e)+
  '<span><b>'+esc(e.t||host(e.u))+'</b><small>'+esc(host(e.u))+'</small></span></a>'}).join(''):
  "<div class='empty'>Les pages que vous visitez apparaîtront ici.</div>";
 if(id=='downloads')return DLS.length?DLS.map(function(d){
 return "<div class='row'><span class='dl'>↓</span><span><b>"+
  esc(d.n)+'</b><small>'+esc(d.d)+'</small></span></div>'}).join(''):
  "<div class='empty'>Aucun téléchargement pour le moment.</div>";
 if(id=='tip')return "<div id='tip' class='tip'></div><div id='dots' class='dots'></div>";
 return "<div id='wb'><div class='sk' style='width:60%'></div><div class='sk' style='width:40%'></div>"+
  "<div class='sk' style='width:75%'></div></div>"}
function renderCards(){var box=$('cards'),list=visibleCards(),i=6,html='';
 list.forEach(function(c){html+="<div class='card"+(FIRST?' rise':'')+"'"+(c.id=='weather'?" id='wc'":'')+
  " style='--i:"+(i++)+"'><h2>"+CARDS[c.id]+(c.id=='downloads'?
  "<a href='http://vovazur.ido/alldownloads'>Tout afficher</a>":'')+'</h2>'+cardBody(c.id)+'</div>'});
 box.innerHTML=html;box.style.display=list.length?'':'none';
 box.style.gridTemplateColumns=list.length==4?'repeat(2,minmax(0,1fr))':'';
 if($('tip'))showTip(true);if($('wb'))wxLoad();frost()}
function showTip(first){if(!$('tip'))return;var n=((TIPI%9)+9)%9;
 function fill(){var tip=$('tip'),dots=$('dots');if(!tip)return;
  tip.innerHTML=keys(TIPS[n][0]).split(' ').map(function(k){return '<kbd>'+esc(k)+'</kbd>'}).join('')+
   '<p>'+esc(keys(TIPS[n][1]))+'</p>';
  if(dots){var d='';for(var j=0;j<9;j++)d+='<i'+(j==n?" class='on'":'')+'></i>';dots.innerHTML=d}}
 if(first){clearTimeout(TIPT);fill();return}
 tipFade($('tip'),0,1,function(){fill();if($('tip'))tipFade($('tip'),1,0)})}
// The tip's change: 0.45 s, CSS's ease, 6 px down and out, then back. Each frame of it is a frame of
// the whole view for a software compositor, so it is stepped at TIPRATE frames a second rather than at
// every frame of the display, and a step whose look would lie within a colour level of the end (ease's
// flat tail) gives way to the end itself; the tip at rest has no style of its own.
var TIPRATE=12,TIPFADE=450,TIPT=0;
// CSS's ease, cubic-bezier(.25,.1,.25,1): the curve's y where its x is t.
function ease(t){if(t<=0)return 0;if(t>=1)return 1;
 function b(p1,p2,u){return 3*p1*u*(1-u)*(1-u)+3*p2*u*u*(1-u)+u*u*u}
 var lo=0,hi=1,u=.5;for(var i=0;i<30;i++){u=(lo+hi)/2;if(b(.25,.25,u)<t)lo=u;else hi=u}return b(.1,1,u)}
// The tip's look at a share k of the way out (0 at rest, 1 gone).
function tipAt(el,k){el.style.opacity=k?String(1-k):'';el.style.transform=k?'translateY('+6*k+'px)':''}
function tipFade(el,from,to,done){clearTimeout(TIPT);var t0=performance.now();
 (function step(){var ms=performance.now()-t0,t=Math.min(1,ms/TIPFADE);tipAt(el,from+(to-from)*ease(t));
  if(t>=1){if(done)done();return}
  var next=Math.min(1000/TIPRATE,TIPFADE-ms);if(1-ease((ms+next)/TIPFADE)<1/255)next=TIPFADE-ms;
  TIPT=setTimeout(step,next)})()}
setInterval(function(){if(!ACTIVE||document.hidden)return;TIPI++;showTip(false)},8000);

