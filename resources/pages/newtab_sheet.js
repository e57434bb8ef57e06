// ---- customise sheet ----
var SW=[['aurora','Aurore','linear-gradient(135deg,#9dc0ff,#cdb8ff 55%,#a5e6d4)'],
 ['night','Nuit','linear-gradient(135deg,#1b2145,#3b2a78 60%,#0e6f78)'],
 ['dawn','Aube','linear-gradient(135deg,#ffb4a8,#ffd69c 55%,#b9c8ff)'],
 ['calm','Calme','linear-gradient(135deg,#dfe4ef,#c9d1e3)'],['plain','Uni','#f3f4f7']];
var GRIP="<span class='grip'><svg width='10' height='16' viewBox='0 0 10 16' fill='#9a9da9'>"+
 "<circle cx='3' cy='3' r='1.5'/><circle cx='7' cy='3' r='1.5'/><circle cx='3' cy='8' r='1.5'/>"+
 "<circle cx='7' cy='8' r='1.5'/><circle cx='3' cy='13' r='1.5'/><circle cx='7' cy='13' r='1.5'/>"+
 '</svg></span>';
// One literal, so that the page's translation finds the whole sentence.
var NOTE='Faites glisser les cartes par leur poignée pour changer leur ordre. La météo contacte des services en ligne ; elle se règle aussi dans les Préférences.';
function swCtl(a,on){return "<label class='sw'><input type='checkbox' data-a='"+esc(a)+"'"+(on?' checked':'')+
 '><i></i></label>'}
function segCtl(a,value,choices){return "<div class='seg'>"+choices.map(function(c){
 return "<button data-a='"+a+"' data-v='"+c[0]+"'"+(String(value)==c[0]?" class='on'":'')+'>'+c[1]+
 '</button>'})
 .join('')+'</div>'}
function rowH(label,control,small,more){return "<div class='li'><span class='lb'>"+label+
 (small?'<small'+(more||'')+'>'+small+'</small>':'')+'</span>'+control+'</div>'}
function secH(title,rows,note){return "<div class='sec'>"+(title?'<h4>'+title+'</h4>':'')+"<div class='grp'>"+
 rows+'</div>'+(note?"<p class='note'>"+note+'</p>':'')+'</div>'}
function swatchH(v,label,fill,a,more){var on=CFG.bg==v?' on':'';
 return "<button class='swatch"+on+(more?' img':'')+"' data-a='"+a+"' data-v='"+v+"'"+
 (fill?" style='background:"+fill+"'":'')+
  '>'+(more||'')+'<em>'+label+'</em></button>'}
function buildPanel(){var h='',cards='';
 h+=secH('En-tête',rowH('Horloge',swCtl('clock',CFG.clock))+
  rowH("Format de l'heure",segCtl('h12',CFG.h12,[['0','24 h'],['1','12 h']]))+rowH('Date',swCtl('date',
 CFG.date))+
  rowH('Salutation',swCtl('hello',CFG.hello)));
 h+=secH('Sites les plus visités',rowH('Afficher les tuiles',swCtl('tiles',CFG.favs>0))+(CFG.favs>0?
  rowH('Nombre de tuiles',"<div class='step'><button data-a='favs' data-v='-1'>−</button><b>"+CFG.favs+
   "</b><button data-a='favs' data-v='1'>+</button></div>"):''),
  'Les tuiles montrent les sites https que vous visitez le plus.');
 cardList().forEach(function(c){var on=!c.hidden&&(c.id!='weather'||WEATHER);
  cards+="<div class='li crow' data-card='"+c.id+"'><span class='lb'>"+GRIP+NAMES[c.id]+'</span>'+
   swCtl('card:'+c.id,on)+'</div>'});
 h+=secH('Cartes',cards,NOTE);
 h+=secH('Météo',rowH('Ville',"<input id='city' class='cityin' type='text' placeholder='Bruxelles' value='"+
  esc(CFG.city)+"'>","Vide = d'après votre connexion")+rowH('Unité',segCtl('unit',CFG.unit,[['c','°C'],['f',
 '°F']])));
 var pic=CFG.bg=='image'&&BGIMG;
 h+=secH('Fond',"<div class='swatches'>"+SW.map(function(s){return swatchH(s[0],s[1],s[2],'bg')}).join('')+
  (pic?swatchH('image','Image…',"url(&quot;"+esc(BGIMG)+"&quot;) center/cover",'bgimg',' '):
   swatchH('image','Image…','','bgimg','<b>🖼</b>'))+'</div>'+
  rowH('Animations',swCtl('anim',CFG.anim))+
  rowH('Fond en mouvement',swCtl('drift',CFG.drift),'Consomme davantage d’énergie'," class='en'"));
 h+="<div class='sec'><button class='btn link' data-a='reset'>Rétablir l'aspect d'origine</button></div>";
 $('sbody').innerHTML=h}
function openSheet(open){if(open)buildPanel();$('sheet').classList.toggle('open',!!open)}
function commit(rebuild){persist();applyTheme();applyTop();renderTiles();renderCards();
 if(rebuild)buildPanel()}
function act(a,v){
 if(a=='bgimg'){var copy=parse(ser(CFG));copy.bg='image';cmd('ntbgimage',{v:ser(copy)});return}
 var city=a=='city',r=cfgAction(a,v);if(!r)return;
 if(r=='weather'){cmd('ntweather',{v:WEATHER?1:0,c:ser(CFG)});
  setTimeout(function(){renderCards();buildPanel()},50);return}
 if(city)WXKEY='';
 commit(r=='rebuild')}
$('cz').addEventListener('click',function(){openSheet(!$('sheet').classList.contains('open'))});
$('sx').addEventListener('click',function(){openSheet(false)});
document.addEventListener('keydown',function(e){if(e.key=='Escape')openSheet(false)});
document.addEventListener('mousedown',function(e){var t=e.target;
 if($('sheet').classList.contains('open')&&!$('sheet').contains(t)&&!$('cz').contains(t))openSheet(false)},
 true);
(function(){var body=$('sbody');
 // Keys typed in the sheet stay there: Escape in the city field does not close it.
 body.addEventListener('keydown',function(e){e.stopPropagation();
  if(e.key=='Enter'&&e.target.id=='city')e.target.blur()});
 body.addEventListener('click',function(e){var el=e.target.closest&&e.target.closest('[data-a]');
  if(!el||!body.contains(el)||el.tagName=='INPUT')return;act(el.getAttribute('data-a'),
 el.getAttribute('data-v'))});
 body.addEventListener('change',function(e){var t=e.target;
  if(t.type=='checkbox'&&t.hasAttribute('data-a'))act(t.getAttribute('data-a'),t.checked?1:0)});
 body.addEventListener('focusout',function(e){if(e.target.id=='city')act('city',e.target.value)});
 pdrag({box:body,item:'.crow',handle:'.grip',axis:'y',done:function(rows){var hidden={};
  cardList().forEach(function(c){hidden[c.id]=c.hidden});
  saveCardList(rows.map(function(r){var id=r.getAttribute('data-card');return {id:id,hidden:!!hidden[id]}}));
  commit(false)}})})();

// ---- start ----
if(!FIRST)[].forEach.call(document.querySelectorAll('.rise'),function(e){e.classList.remove('rise')});
applyTheme();applyTop();renderTiles();renderCards();FIRST=false;
// The browser hands a page kept ready its newer data (a visit, a favorite) without a load.
function dorvData(d){RECENT=d.r;FAVS=d.f;DLS=d.d;renderTiles();renderCards()}
// The blurs come once the first frame is up (see html.ready); on a page made ahead out of sight,
// once it is shown, so that its render there stays cheap.
function blurLater(){requestAnimationFrame(function(){requestAnimationFrame(function(){
 document.documentElement.classList.add('ready');frost()})})}
if(ACTIVE)blurLater();
// Out of sight the engine lays nothing out until shown, and a first layout in a fresh process reads
// its fonts, which takes a while: done now, so that the page taken shows at once.
else document.body.offsetHeight;
$('foot').innerHTML='Dorv Web '+esc(VERSION)+
 " · <a href='http://vovazur.ido/managefavs'>Gérer les favoris</a>"+
 " · <a href='http://vovazur.ido/importdata'>Importer</a>"+
 " · <a href='http://vovazur.ido/tour'>Visite guidée</a>";
