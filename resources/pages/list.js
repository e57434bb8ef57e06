function esc(s){return String(s).replace(/[&<>"']/g,function(c){return{'&':'&amp;','<':'&lt;','>':'&gt;','"':'&quot;',"'":'&#39;'}[c]})}
function cmd(name,keys){var q=[];for(var k in keys)q.push(k+'='+encodeURIComponent(keys[k]));
 try{location.href='http://vovazur.ido/'+name+'?'+q.join('&')+'&_='+Date.now()}catch(e){}}
function web(u){return /^https?:\/\//i.test(String(u))}
// One list page: draw(search) gives the list's markup and how many rows it shows;
// count() the rows of D; the empty texts go in place of a list with no row.
// The list goes in a screenful first: the rest of a long one follows once that has drawn.
var FIRST_ROWS=40;
// A page made ahead out of sight shows as it is when it is taken: its rows never rise,
// and the rest of a long list, which would only weigh meanwhile, follows once it is shown.
var PARKED=!!window.dorvOutOfSight;
if(PARKED)document.documentElement.classList.add('still');
function listPage(o){
 var q=document.getElementById('q'),list=document.getElementById('list'),count=document.getElementById('count'),
  clear=document.getElementById('clear'),turn=0,held=null;
 function later(f){requestAnimationFrame(function(){setTimeout(f,0)})}
 window.dorvActive=function(on){if(!on||!PARKED)return;PARKED=false;if(held){later(held);held=null}};
 function fill(html){var t=document.createElement('template');t.innerHTML=html;
  var nodes=[].slice.call(t.content.childNodes),rows=0,split=null,rest=[];
  list.textContent='';
  nodes.forEach(function(nd){
   if(rows>=FIRST_ROWS){rest.push(nd);return}
   var inside=nd.querySelectorAll?nd.querySelectorAll('a.row'):[];
   if(rows+inside.length>FIRST_ROWS){var shell=nd.cloneNode(false);
    for(var i=0;i<FIRST_ROWS-rows;i++)shell.appendChild(inside[i]);
    list.appendChild(shell);split={into:shell,from:nd};rows=FIRST_ROWS;rest.push(nd);return}
   rows+=inside.length;list.appendChild(nd)});
  held=null;
  if(!rest.length)return;
  var mine=++turn;
  // A screenful a turn: the page draws between them, its first frame held back by none.
  function more(){
   if(mine!==turn)return;
   var n=0;
   while(rest.length&&n<FIRST_ROWS){var nd=rest[0];
    if(split&&nd===split.from){
     while(nd.firstChild&&n<FIRST_ROWS){split.into.appendChild(nd.firstChild);n++}
     if(!nd.firstChild){rest.shift();split=null}
     continue}
    var inside=nd.querySelectorAll?nd.querySelectorAll('a.row').length:0;
    // A group longer than a screenful goes in as its shell, then its rows.
    if(inside>FIRST_ROWS){var shell=nd.cloneNode(false);list.appendChild(shell);split={into:shell,from:nd};continue}
    rest.shift();list.appendChild(nd);n+=inside}
   if(rest.length)later(more)}
  if(PARKED)held=more;
  else later(more)}
 function render(){var s=q.value.toLowerCase().trim(),r=o.draw(s);++turn;
  if(r.shown)fill(r.html);
  else list.innerHTML='<div class="empty"><h2>'+esc(D.length?o.noMatch[0]:o.none[0])+'</h2>'+
   esc(D.length?o.noMatch[1]:o.none[1])+'</div>';
  // While searching, what the search shows.
  var n=s?r.shown:D.length;
  count.textContent=n?n+(n>1?o.many:o.one):'';
  clear.hidden=!D.length}
 q.addEventListener('input',render);
 clear.addEventListener('click',function(){cmd(o.clearCommand,{})});
 document.addEventListener('click',function(e){
  var x=e.target.closest&&e.target.closest('.x');
  if(x){e.preventDefault();e.stopPropagation();o.remove(x);render();return}
  if(o.open)o.open(e)},true);
 render();
 requestAnimationFrame(function(){requestAnimationFrame(function(){document.documentElement.classList.add('ready')})});
 return render}
