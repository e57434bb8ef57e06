function esc(s){return String(s).replace(/[&<>"']/g,function(c){return{'&':'&amp;','<':'&lt;','>':'&gt;','"':'&quot;',"'":'&#39;'}[c]})}
function cmd(name,keys){var q=[];for(var k in keys)q.push(k+'='+encodeURIComponent(keys[k]));
 try{location.href='http://vovazur.ido/'+name+'?'+q.join('&')+'&_='+Date.now()}catch(e){}}
function web(u){return /^https?:\/\//i.test(String(u))}
// One list page: draw(search) gives the list's markup and how many rows it shows;
// count() the rows of D; the empty texts go in place of a list with no row.
function listPage(o){
 var q=document.getElementById('q'),list=document.getElementById('list'),count=document.getElementById('count'),
  clear=document.getElementById('clear');
 function render(){var s=q.value.toLowerCase().trim(),r=o.draw(s);
  list.innerHTML=r.shown?r.html:'<div class="empty"><h2>'+esc(D.length?o.noMatch[0]:o.none[0])+'</h2>'+
   esc(D.length?o.noMatch[1]:o.none[1])+'</div>';
  count.textContent=D.length?D.length+(D.length>1?o.many:o.one):'';
  clear.hidden=!D.length}
 q.addEventListener('input',render);
 clear.addEventListener('click',function(){cmd(o.clearCommand,{})});
 document.addEventListener('click',function(e){
  var x=e.target.closest&&e.target.closest('.x');
  if(x){e.preventDefault();e.stopPropagation();o.remove(x);render();return}
  if(o.open)o.open(e)},true);
 render();
 return render}
