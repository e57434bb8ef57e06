// The entry form's functions that need no document: the password generator
// and the strength level of the meter.

// Four families of characters that cannot be mistaken for one another (no l,
// I, O, 0 or 1); a generated password holds at least one of each.
var FAMILIES=['abcdefghijkmnopqrstuvwxyz','ABCDEFGHJKLMNPQRSTUVWXYZ','23456789','!@#$%^&*-_=+?'];
var POOL=FAMILIES.join('');
var GEN_LENGTH=20;

// An index below n, uniform: rand32 gives unsigned 32-bit values, and the
// values past the last whole multiple of n are drawn again.
function rndIndex(rand32,n){var lim=Math.floor(4294967296/n)*n,v;
 do{v=rand32()}while(v>=lim);return v%n}

// A new password from the pool. Each family then keeps one position that no
// later family may take: a family already present keeps its first free
// character, a missing one is put at a free position drawn at random.
function genPassword(rand32){var a=[],held=[],i,f;
 for(i=0;i<GEN_LENGTH;i++)a.push(POOL.charAt(rndIndex(rand32,POOL.length)));
 for(f=0;f<FAMILIES.length;f++){var fam=FAMILIES[f],at=-1,free=[];
  for(i=0;i<a.length;i++)if(held.indexOf(i)<0){free.push(i);if(at<0&&fam.indexOf(a[i])>=0)at=i}
  if(at<0){at=free[rndIndex(rand32,free.length)];a[at]=fam.charAt(rndIndex(rand32,fam.length))}
  held.push(at)}
 return a.join('')}

// 0 (very weak) to 4 (excellent): the bits of the character classes used,
// a repeated character counting a quarter; identical characters only are the
// same (letter case matters), counted by UTF-16 unit.
function level(pw){var s=String(pw==null?'':pw),seen=Object.create(null),distinct=0,lo=0,up=0,dg=0,ot=0,i,c;
 for(i=0;i<s.length;i++){var ch=s.charAt(i);c=s.charCodeAt(i);
  if(!seen[ch]){seen[ch]=1;distinct++}
  if(c>=97&&c<=122)lo=1;else if(c>=65&&c<=90)up=1;else if(c>=48&&c<=57)dg=1;else ot=1}
 var pool=lo*26+up*26+dg*10+ot*33;if(!pool)return 0;
 var bits=(distinct+0.25*(s.length-distinct))*(Math.log(pool)/Math.log(2));
 return bits<28?0:bits<40?1:bits<60?2:bits<80?3:4}

var LEVELS=['Très faible','Faible','Moyenne','Bonne','Excellente'];
var LEVEL_COLOURS=['#ec5f5a','#f08c2b','#f5b324','#30a46c','#1f9d5c'];
