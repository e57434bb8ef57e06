(function(){
if(!window.__dorvNotesInit){
window.__dorvNotesInit=1;window.__dorvDone={};
var TK=/*TK*/,L=/*L*/,SV=/*SV*/;
var d=document,KS=['y','g','p','b'];
// The notes live here, in this script world of ours: the marks in the page say only that they have one.
var NOTE={};
// The guard installed at document start keeps the card's typing from the page; it asks us about the keys.
var G=window.__dorvGuard||{};
var ACC={y:'#ff9f0a',g:'#2fb350',p:'#e0509a',b:'#0a84ff'};
var BG={y:'255,214,10,.46,.58',g:'52,199,89,.40,.50',p:'255,105,180,.38,.48',b:'10,132,255,.34,.42'};
var SW={y:'#ffd60a',g:'#34c759',p:'#ff6bb5',b:'#0a84ff'};
var IEDIT='M10.8 2.6l2.6 2.6M2.6 13.4l.6-3.2 7.6-7.6 2.6 2.6-7.6 7.6z';
var IDEL='M2.5 4h11M6 4V2.6h4V4M4 4l.7 9.4h6.6L12 4M6.6 6.6v4.6M9.4 6.6v4.6';
var css=['mark.dorv-hl{color:inherit;border-radius:4px;padding:0 2px;margin:0 -2px;-webkit-box-decoration-break:clone;box-decoration-break:clone;cursor:pointer;transition:background .2s,box-shadow .2s,filter .2s}',
'mark.dorv-hl:hover,mark.dorv-hl.on{filter:saturate(1.35) brightness(.97)}',
'span.dorv-nb{display:inline-block;width:clamp(15px,1.1em,22px);height:clamp(15px,1.1em,22px);margin-left:.25em;vertical-align:-.25em;cursor:pointer;-webkit-user-select:none;user-select:none;-webkit-mask:url(data:image/svg+xml;base64,'+SV+') center/contain no-repeat;mask:url(data:image/svg+xml;base64,'+SV+') center/contain no-repeat;transition:transform .2s cubic-bezier(.3,1.7,.5,1)}',
'span.dorv-nb:hover,span.dorv-nb.on{transform:scale(1.22)}'];
var ccss=[':host{all:initial}',
'#dorv-pop,#dorv-pa{position:fixed;z-index:2147483647;background:rgba(255,255,255,.80);-webkit-backdrop-filter:saturate(1.8) blur(26px);backdrop-filter:saturate(1.8) blur(26px);opacity:0;visibility:hidden;pointer-events:none;transform:scale(.9);transition:opacity .15s,transform .22s cubic-bezier(.2,1.25,.4,1),visibility 0s linear .22s}',
'#dorv-pop.on,#dorv-pa.on{opacity:1;visibility:visible;transform:none;pointer-events:auto;transition:opacity .15s,transform .22s cubic-bezier(.2,1.25,.4,1)}',
'#dorv-pop{-webkit-user-select:none;user-select:none}#dorv-pop textarea{-webkit-user-select:text;user-select:text}',
'#dorv-pop{width:292px;padding:12px 14px;border-radius:16px;font:14px/1.42 system-ui,-apple-system,"Cantarell",sans-serif;color:#1d1d1f;text-align:left;letter-spacing:normal;text-transform:none;-webkit-text-size-adjust:none;box-shadow:0 14px 44px rgba(0,0,0,.24),0 0 0 .5px rgba(0,0,0,.12);box-sizing:border-box}',
'#dorv-pop *{box-sizing:border-box;font-family:inherit;letter-spacing:normal;text-transform:none}',
'#dorv-pa{width:24px;height:12px}#dorv-pa.up{clip-path:polygon(50% 0,100% 100%,0 100%)}#dorv-pa.dn{clip-path:polygon(0 0,100% 0,50% 100%)}',
'#dorv-pop .lp-h{display:flex;align-items:center;gap:7px;margin-bottom:6px;font-size:12px;font-weight:600;color:#86868b}',
'#dorv-pop .lp-d{width:9px;height:9px;border-radius:50%;background:var(--acc)}',
'#dorv-pop .lp-sp{flex:1}',
'#dorv-pop .lp-i{all:unset;width:26px;height:26px;border-radius:8px;display:flex;align-items:center;justify-content:center;cursor:pointer;color:#6e6e73;transition:background .15s,color .15s}',
'#dorv-pop .lp-i svg{width:15px;height:15px;fill:none;stroke:currentColor;stroke-width:1.4;stroke-linecap:round;stroke-linejoin:round;pointer-events:none}',
'#dorv-pop .lp-i:hover{background:rgba(0,0,0,.07);color:#1d1d1f}#dorv-pop .lp-i.x:hover{color:#ff3b30}',
'#dorv-pop .lp-t{white-space:pre-wrap;overflow-wrap:anywhere;max-height:220px;overflow:auto;font-size:14px}',
'#dorv-pop .lp-q{border-left:3px solid var(--acc);padding-left:9px;margin-bottom:8px;font-size:12px;line-height:1.35;color:#6e6e73;max-height:3.9em;overflow:hidden}',
'#dorv-pop textarea{display:block;width:100%;min-height:78px;resize:none;border:0;outline:0;border-radius:10px;padding:8px 10px;font-size:14px;line-height:1.4;color:#1d1d1f;background:rgba(0,0,0,.055);box-shadow:inset 0 0 0 .5px rgba(0,0,0,.1);margin:0}',
'#dorv-pop textarea:focus{box-shadow:inset 0 0 0 .5px rgba(0,0,0,.1),0 0 0 3.5px rgba(10,132,255,.38)}',
'#dorv-pop .lp-f{display:flex;align-items:center;gap:6px;margin-top:10px}#dorv-pop .lp-c{display:flex;gap:7px}',
'#dorv-pop .lp-s{all:unset;width:17px;height:17px;border-radius:50%;cursor:pointer;box-shadow:inset 0 0 0 .5px rgba(0,0,0,.25);transition:transform .15s}',
'#dorv-pop .lp-s:hover{transform:scale(1.15)}',
'#dorv-pop .lp-b{all:unset;min-width:62px;height:26px;padding:0 12px;border-radius:13px;box-sizing:border-box;display:inline-flex;align-items:center;justify-content:center;font-size:13px;font-weight:500;cursor:pointer;background:rgba(0,0,0,.07);color:#1d1d1f}',
'#dorv-pop .lp-b:hover{filter:brightness(.93)}#dorv-pop .lp-b:active{transform:scale(.96)}',
'#dorv-pop .lp-b.lp-p{background:#0a7aff;color:#fff;font-weight:600}',
'@media (prefers-color-scheme:dark){#dorv-pop,#dorv-pa{background:rgba(44,44,46,.82)}#dorv-pop{color:#f5f5f7;box-shadow:0 14px 44px rgba(0,0,0,.55),0 0 0 .5px rgba(255,255,255,.16)}',
'#dorv-pop .lp-h,#dorv-pop .lp-q,#dorv-pop .lp-i{color:#a1a1a6}#dorv-pop .lp-i:hover{background:rgba(255,255,255,.12);color:#fff}',
'#dorv-pop textarea{color:#f5f5f7;background:rgba(255,255,255,.09);box-shadow:inset 0 0 0 .5px rgba(255,255,255,.14)}',
'#dorv-pop .lp-b{background:rgba(255,255,255,.14);color:#f5f5f7}#dorv-pop .lp-b.lp-p{background:#0a84ff;color:#fff}}',
'@media (prefers-reduced-motion:reduce){#dorv-pop,#dorv-pa,span.dorv-nb{transition:none!important}}'];
KS.forEach(function(k){var v=BG[k].split(',');var rgb=v.slice(0,3).join(',');
 css.push('mark.dorv-hl.'+k+'{background:rgba('+rgb+','+v[3]+')}');
 css.push('mark.dorv-hl.'+k+'.dorv-hn{background:rgba('+rgb+','+v[4]+');box-shadow:inset 0 -2px 0 '+ACC[k]+'}');
 css.push('span.dorv-nb.'+k+'{background:'+ACC[k]+'}');
 ccss.push('#dorv-pop .lp-s.'+k+'{background:'+SW[k]+'}');
 ccss.push('#dorv-pop .lp-s.'+k+'.sel{box-shadow:inset 0 0 0 .5px rgba(0,0,0,.25),0 0 0 2px rgba(255,255,255,.9),0 0 0 3.5px '+SW[k]+'}');
 ccss.push('@media (prefers-color-scheme:dark){#dorv-pop .lp-s.'+k+'.sel{box-shadow:inset 0 0 0 .5px rgba(0,0,0,.25),0 0 0 2px rgba(44,44,46,.95),0 0 0 3.5px '+SW[k]+'}}');});
var st=d.createElement('style');st.textContent=css.join('\n');(d.head||d.documentElement).appendChild(st);
// The card in a closed shadow tree: the page finds its host element and nothing inside it.
var box=d.createElement('div'),root=box.attachShadow({mode:'closed'}),pop=d.createElement('div'),pa=d.createElement('div');
var cst=d.createElement('style');cst.textContent=ccss.join('\n');root.appendChild(cst);
pop.id='dorv-pop';pa.id='dorv-pa';root.appendChild(pop);root.appendChild(pa);
(d.body||d.documentElement).appendChild(box);G.box=box;G.pop=pop;
var cur=null,pinned=false,editing=false,hideT=0;
function mk(tag,cls,text){var e=d.createElement(tag);if(cls)e.className=cls;if(text!=null)e.textContent=text;return e}
function icon(path){var s=d.createElementNS('http://www.w3.org/2000/svg','svg');s.setAttribute('viewBox','0 0 16 16');
 var p=d.createElementNS('http://www.w3.org/2000/svg','path');p.setAttribute('d',path);s.appendChild(p);return s}
function btn(cls,a,title,child){var b=mk('button',cls);b.type='button';b.setAttribute('data-a',a);if(title)b.title=title;
 if(typeof child==='string')b.textContent=child;else if(child)b.appendChild(child);return b}
function marksOf(id){return [].filter.call(d.querySelectorAll('mark.dorv-hl'),function(m){return m.getAttribute('data-i')===id})}
function badgeOf(id){var b=d.querySelectorAll('span.dorv-nb');for(var i=0;i<b.length;i++)if(b[i].getAttribute('data-i')===id)return b[i];return null}
function first(id){return marksOf(id)[0]||badgeOf(id)}
function letterOf(e){for(var i=0;i<4;i++)if(e.classList.contains(KS[i]))return KS[i];return ''}
function colorOf(id){var m=marksOf(id)[0];return (m&&letterOf(m))||'y'}
function noteOf(id){return Object.prototype.hasOwnProperty.call(NOTE,id)?NOTE[id]:''}
function markNote(id){var n=!!noteOf(id);marksOf(id).forEach(function(m){m.classList.toggle('dorv-hn',n)})}
function quoteOf(id){var t=marksOf(id).map(function(m){return m.textContent}).join('');return t.length>110?t.slice(0,108)+'\u2026':t}
function setColor(e,c){KS.forEach(function(k){e.classList.remove(k)});e.classList.add(c)}
function recolor(id,c){marksOf(id).forEach(function(m){setColor(m,c)});var b=badgeOf(id);if(b)setColor(b,c)}
function badge(id,c){var b=mk('span','dorv-nb '+c);b.setAttribute('data-i',id);return b}
function afterLast(id,e){var m=marksOf(id),last=m[m.length-1];if(last&&last.parentNode)last.parentNode.insertBefore(e,last.nextSibling)}
function unmark(id){delete NOTE[id];marksOf(id).forEach(function(m){var p=m.parentNode;if(!p)return;while(m.firstChild)p.insertBefore(m.firstChild,m);p.removeChild(m);p.normalize()});
 var b=badgeOf(id);if(b)b.remove()}
// To the program through a channel of this world's own: the page can neither use it nor see it used.
function send(act,id,n,c){var u='pagenote?tok='+encodeURIComponent(TK)+'&act='+act+'&id='+encodeURIComponent(id);
 if(n!=null)u+='&n='+encodeURIComponent(n);if(c!=null)u+='&c='+encodeURIComponent(c);
 try{window.webkit.messageHandlers./*MH*/.postMessage(u)}catch(e){}}
function place(el){if(!el)return;var rs=el.getClientRects();if(!rs.length)return;
 var px=el.__dx||0,py=el.__dy||0,r=null;
 for(var i=0;i<rs.length&&!r;i++){var q=rs[i];if(px>=q.left-2&&px<=q.right+2&&py>=q.top-2&&py<=q.bottom+2)r=q}
 if(!r)r=rs[rs.length-1];
 var vw=innerWidth,vh=innerHeight,w=pop.offsetWidth,h=pop.offsetHeight,cx=(r.left+r.right)/2;
 var left=Math.max(10,Math.min(cx-w/2,vw-w-10)),top=r.bottom+14,below=true;
 if(top+h>vh-10){if(r.top-14-h>10){top=r.top-14-h;below=false}else top=Math.max(10,vh-h-10)}
 var ax=Math.max(left+22,Math.min(cx,left+w-22));
 pop.style.left=left+'px';pop.style.top=top+'px';pa.style.left=(ax-12)+'px';pa.style.top=(below?top-11:top+h-1)+'px';
 pa.className='on '+(below?'up':'dn');pop.style.transformOrigin=(ax-left)+'px '+(below?'0':'100%')}
function render(typed){var id=cur.id,c=cur.c,n=noteOf(id);pop.textContent='';pop.style.setProperty('--acc',ACC[c]||'#ff9f0a');
 var h=mk('div','lp-h');h.appendChild(mk('i','lp-d'));h.appendChild(d.createTextNode(L.note));h.appendChild(mk('span','lp-sp'));pop.appendChild(h);
 if(!editing){h.appendChild(btn('lp-i','edit',L.edit,icon(IEDIT)));h.appendChild(btn('lp-i x','del',L.del,icon(IDEL)));
  pop.appendChild(mk('div','lp-t',n));return}
 pop.appendChild(mk('div','lp-q',quoteOf(id)));
 var ta=mk('textarea');ta.maxLength=500;ta.placeholder=L.ph;ta.value=(typed!=null?typed:n).slice(0,500);pop.appendChild(ta);
 var f=mk('div','lp-f'),g=mk('span','lp-c');
 KS.forEach(function(k){var s=btn('lp-s '+k+(k===c?' sel':''),'col','');s.setAttribute('data-c',k);g.appendChild(s)});
 f.appendChild(g);f.appendChild(mk('span','lp-sp'));
 if(!n)f.appendChild(btn('lp-i x','del',L.del,icon(IDEL)));
 f.appendChild(btn('lp-b','cancel','',L.cancel));f.appendChild(btn('lp-b lp-p','ok','',L.ok));pop.appendChild(f);
 setTimeout(function(){try{ta.focus();ta.selectionStart=ta.selectionEnd=ta.value.length}catch(e){}},30)}
function hide(){pop.className='';pa.className='';
 [].forEach.call(d.querySelectorAll('mark.dorv-hl.on,span.dorv-nb.on'),function(e){e.classList.remove('on')})}
function commit(n,c){if(!cur)return;var id=cur.id;n=n.slice(0,500);
 if(n)NOTE[id]=n;else delete NOTE[id];markNote(id);
 var col=colorOf(id),b=badgeOf(id);
 if(n&&!b)afterLast(id,badge(id,col));if(!n&&b)b.remove();
 if(c&&c!==col)recolor(id,c);
 send('save',id,n,c||col)}
function closePop(save){clearTimeout(hideT);
 if(cur&&save&&editing){var ta=pop.querySelector('textarea');if(ta&&ta.value.trim()!==noteOf(cur.id).trim())commit(ta.value.trim(),cur.c)}
 hide();cur=null;pinned=false;editing=false}
function open(el,x,y,pin){var id=el.getAttribute('data-i');if(!id)return;clearTimeout(hideT);
 if(!cur||cur.id!==id){closePop(true);cur={id:id,c:colorOf(id)};editing=!noteOf(id)}
 if(pin)pinned=true;el.__dx=x;el.__dy=y;render();pop.className='on';place(el);
 marksOf(id).forEach(function(m){m.classList.add('on')});var b=badgeOf(id);if(b)b.classList.add('on')}
function done(){var id=cur.id,ta=pop.querySelector('textarea');commit(ta?ta.value.trim():'',cur.c);editing=false;
 if(noteOf(id)){render();place(first(id))}else closePop(false)}
function act(a,c){var id=cur.id,ta=pop.querySelector('textarea');
 if(a==='edit'){editing=true;pinned=true;render();place(first(id))}
 else if(a==='cancel'){if(noteOf(id)){editing=false;render();place(first(id))}else closePop(false)}
 else if(a==='ok')done();
 else if(a==='col'&&KS.indexOf(c)>=0){cur.c=c;render(ta?ta.value:null);recolor(id,c)}
 else if(a==='del'){closePop(false);unmark(id);send('del',id)}}
function hlOf(t){return t&&t.closest?t.closest('mark.dorv-hl,span.dorv-nb'):null}
// Only the user's own pointer and keys count: events a page's script makes are not trusted.
d.addEventListener('mouseover',function(e){if(!e.isTrusted)return;var hl=hlOf(e.target);if(!hl)return;
 if(!pinned&&!editing){if(noteOf(hl.getAttribute('data-i')))open(hl,e.clientX,e.clientY,false)}else clearTimeout(hideT)},true);
d.addEventListener('mouseout',function(e){if(!e.isTrusted)return;var hl=hlOf(e.target);if(!hl||pinned)return;clearTimeout(hideT);
 hideT=setTimeout(function(){if(!pinned&&!editing&&!pop.matches(':hover'))closePop(false)},260)},true);
pop.addEventListener('mouseenter',function(e){if(e.isTrusted)clearTimeout(hideT)});
pop.addEventListener('mouseleave',function(e){if(!e.isTrusted||pinned||editing)return;clearTimeout(hideT);
 hideT=setTimeout(function(){if(!pinned&&!editing)closePop(false)},260)});
root.addEventListener('click',function(e){if(!e.isTrusted)return;var t=e.target,a=t.closest?t.closest('[data-a]'):null;
 if(a&&cur&&pop.contains(a)){e.preventDefault();e.stopPropagation();act(a.getAttribute('data-a'),a.getAttribute('data-c'))}});
d.addEventListener('click',function(e){if(!e.isTrusted)return;var t=e.target;if(t===box)return;
 var hl=hlOf(t);
 if(hl){if(hl.tagName==='MARK'&&(String(getSelection()||'').length>0||hl.closest('a')))return;
  e.preventDefault();e.stopPropagation();open(hl,e.clientX,e.clientY,true);return}
 if(cur)closePop(true)},true);
function key(e){if(!e.isTrusted||!cur||e.type!=='keydown')return;
 if(e.key==='Escape')closePop(false);else if(e.key==='Enter'&&(e.metaKey||e.ctrlKey)&&editing){e.preventDefault();done()}}
d.addEventListener('keydown',key,true);G.key=key;
addEventListener('scroll',function(e){if(!e.isTrusted||!cur||pop.className!=='on')return;var el=first(cur.id),r=el&&el.getBoundingClientRect();
 if(!r||r.bottom<0||r.top>innerHeight)closePop(false);else place(el)},true);
window.__dorvHide=function(){closePop(false);NOTE={}};
function ws(c){return c===32||(c>=9&&c<=13)||c===160||c===0x1680||(c>=0x2000&&c<=0x200a)||c===0x2028||c===0x2029||c===0x202f||c===0x205f||c===0x3000||c===0xfeff}
window.__dorvApply=function(it){var id=String(it.i||''),c=KS.indexOf(it.c)>=0?it.c:'y',n=String(it.n||'');
 if(window.__dorvDone[id])return true;
 var q=String(it.t||'').replace(/\s+/g,' ').trim();if(!q)return true;
 var nodes=[],w=d.createTreeWalker(d.body||d.documentElement,NodeFilter.SHOW_TEXT),x;
 while((x=w.nextNode())){var p=x.parentNode;if(!p)continue;var tn=p.nodeName;
  if(tn==='SCRIPT'||tn==='STYLE'||tn==='NOSCRIPT'||tn==='TEXTAREA')continue;nodes.push(x)}
 for(var pass=0;pass<2;pass++){var s=[],ni=[],off=[],sp=true;
  for(var k=0;k<nodes.length;k++){var t=nodes[k].data;
   if(pass===1&&!sp){s.push(' ');ni.push(k);off.push(0);sp=true}
   for(var j=0;j<t.length;j++){var cc=t.charCodeAt(j);
    if(ws(cc)){if(sp)continue;s.push(' ');sp=true}else{s.push(t[j]);sp=false}ni.push(k);off.push(j)}}
  var at=s.join('').indexOf(q);if(at<0)continue;
  var rng={};for(var m=at;m<at+q.length;m++){var r=rng[ni[m]];if(!r)rng[ni[m]]=[off[m],off[m]+1];else{r[0]=Math.min(r[0],off[m]);r[1]=Math.max(r[1],off[m]+1)}}
  Object.keys(rng).map(Number).sort(function(a,b){return b-a}).forEach(function(k){var node=nodes[k],r=rng[k],e=Math.min(r[1],node.data.length),b=r[0];
   if(e<=b||!node.data.slice(b,e).trim())return;
   if(e<node.data.length)node.splitText(e);var mid=b>0?node.splitText(b):node;
   var mark=mk('mark','dorv-hl '+c+(n?' dorv-hn':''));mark.setAttribute('data-i',id);
   mid.parentNode.insertBefore(mark,mid);mark.appendChild(mid)});
  if(n){NOTE[id]=n;afterLast(id,badge(id,c))}
  window.__dorvDone[id]=1;return true}
 return false};
}
var items=/*ITEMS*/,extra=/*ITEM*/;
if(extra)items.push(extra);
function run(){var miss=0;items.forEach(function(it){try{if(!window.__dorvApply(it))miss++}catch(e){}});return miss}
if(run()>0){setTimeout(run,1200);setTimeout(run,3500)}
return '1';
})()
