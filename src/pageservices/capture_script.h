#pragma once
// The page side of a capture: a function of (full, hosts) that hides
// advertising for the capture, gives a see-through page a white background,
// scrolls once through a whole page so that late content comes in, and then
// answers with the title message "capready" and the size "width,height".
// window.__dorvCapPin(fixedToo) readies a band of a whole page;
// window.__dorvCapRestore puts everything back.

namespace PageCapture {

inline constexpr const char* kCaptureScript = R"JS(function(full, hosts) {
try {
  if (window.__dorvCapBusy === true) return;
  window.__dorvCapBusy = true;
  var LIMIT = 16000, set = new Set(hosts), hidden = [], bgSaved = null, de = document.documentElement;
  function bad(u) {
    try {
      var labels = new URL(u, location.href).hostname.toLowerCase().split('.');
      for (var i = 0; i + 1 < labels.length; i++) if (set.has(labels.slice(i).join('.'))) return true;
    } catch (e) {}
    return false;
  }
  var SEL = ['ins.adsbygoogle', '.adsbygoogle', '[id^="google_ads"]', '[id^="div-gpt-ad"]', '[id^="gpt-ad"]',
    '[data-ad-slot]', '[data-ad-client]', '[data-google-query-id]', '[data-ad-unit]', '[data-adunit]',
    'iframe[id^="google_ads_iframe"]', 'iframe[src*="doubleclick.net"]', 'iframe[src*="googlesyndication.com"]',
    'iframe[src*="//adserver."]', '.ad-slot', '.ad-container', '.ad-wrapper', '.ad-banner', '.ad-box', '.advert',
    '.advertisement', '.adsbox', '.banner-ad', '.banner_ad', '[class*="advertisement"]',
    '[aria-label="Advertisement"]', '[aria-label="Publicité"]', '[aria-label="Advertentie"]',
    '[aria-label="Werbung"]', '[aria-label="Anuncio"]', '[aria-label="Pubblicità"]', '[id^="taboola"]',
    '.trc_related_container', '[id^="outbrain"]', '.OUTBRAIN', '[id^="ad_"]', '[id^="ad-"]'].join(',');
  function hide(el) {
    if (!el || el.__dorvH || el === document.body || el === de) return;
    el.__dorvH = 1;
    hidden.push([el, el.style.getPropertyValue('display'), el.style.getPropertyPriority('display')]);
    el.style.setProperty('display', 'none', 'important');
  }
  function wrap(el) {
    var p = el.parentElement;
    for (var n = 0; n < 3 && p && p !== document.body && p !== de; n++) {
      for (var c = p.firstElementChild; c; c = c.nextElementSibling)
        if (!c.__dorvH && getComputedStyle(c).display !== 'none') return;
      if ((p.innerText || '').trim() !== '') return;
      hide(p);
      p = p.parentElement;
    }
  }
  function apply() {
    document.querySelectorAll(SEL).forEach(function(el) { hide(el); wrap(el); });
    document.querySelectorAll('iframe,img,embed,object,video,a[href]').forEach(function(el) {
      var u = el.tagName === 'A' ? el.getAttribute('href') : (el.currentSrc || el.src || '');
      if (u && bad(u)) { hide(el); wrap(el); }
    });
  }
  function clear(c) { return c === 'rgba(0, 0, 0, 0)' || c === 'transparent'; }
  function background() {
    try {
      if (matchMedia('(prefers-color-scheme: dark)').matches) return;
      if (clear(getComputedStyle(de).backgroundColor) && clear(getComputedStyle(document.body || de).backgroundColor)) {
        bgSaved = [de.style.getPropertyValue('background-color'), de.style.getPropertyPriority('background-color')];
        de.style.setProperty('background-color', '#ffffff', 'important');
      }
    } catch (e) {}
  }
  // A whole page is pictured a view's height at a time: what stays on screen
  // while the page scrolls would show in every band. Stuck elements go back
  // to their place in the page, before the first band; fixed ones show in the
  // first band only, where the top of the page has them.
  var unstuck = [];
  window.__dorvCapPin = function(fixedToo) {
    try {
      document.querySelectorAll('*').forEach(function(el) {
        var position = getComputedStyle(el).position;
        if (position === 'fixed' && fixedToo) hide(el);
        else if (position === 'sticky' && !el.__dorvS) {
          el.__dorvS = 1;
          unstuck.push([el, el.style.getPropertyValue('position'), el.style.getPropertyPriority('position')]);
          el.style.setProperty('position', 'static', 'important');
        }
      });
    } catch (e) {}
  };
  var y0 = window.scrollY || 0;
  window.__dorvCapRestore = function() {
    try {
      hidden.forEach(function(h) {
        h[0].__dorvH = 0;
        if (h[1] === '') h[0].style.removeProperty('display'); else h[0].style.setProperty('display', h[1], h[2]);
      });
      hidden = [];
      unstuck.forEach(function(u) {
        u[0].__dorvS = 0;
        if (u[1] === '') u[0].style.removeProperty('position'); else u[0].style.setProperty('position', u[1], u[2]);
      });
      unstuck = [];
      if (bgSaved) {
        if (bgSaved[0] === '') de.style.removeProperty('background-color');
        else de.style.setProperty('background-color', bgSaved[0], bgSaved[1]);
        bgSaved = null;
      }
      if (full) window.scrollTo(0, y0);
    } catch (e) {}
    window.__dorvCapBusy = false;
  };
  function signal(kind, payload) {
    try {
      var old = document.title;
      document.title = '\u00a7DORV\u00a7' + kind + '|' + payload;
      var shown = document.title;
      // A title the page set meanwhile stays.
      setTimeout(function() { if (document.title === shown) document.title = old; }, 250);
    } catch (e) {}
  }
  function height() { return Math.max(de.scrollHeight, (document.body || de).scrollHeight); }
  function done() {
    apply();
    background();
    setTimeout(function() {
      apply();
      var w = Math.ceil(de.clientWidth) || Math.ceil(window.innerWidth);
      var h = full ? Math.ceil(height()) : Math.ceil(window.innerHeight);
      signal('capready', w + ',' + h);
    }, 250);
  }
  if (!full) { done(); return; }
  var y = 0;
  (function step() {
    if (y < Math.min(height(), LIMIT)) {
      window.scrollTo(0, y);
      y += Math.max(300, Math.floor(window.innerHeight * 0.8));
      setTimeout(step, 100);
    } else {
      window.scrollTo(0, 0);
      setTimeout(done, 450);
    }
  })();
} catch (e) { window.__dorvCapBusy = false; }
})JS";

}  // namespace PageCapture
