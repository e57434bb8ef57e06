#pragma once
// The page half of the shield, run at document start in every frame of the
// page's own world (its gates wrap the page's functions). It talks back only
// through the "dorvShield" message handler, one message per signal, as kind
// "|" payload; it never touches the document's title.

#include <string_view>

namespace AdShield {

inline constexpr std::string_view kShieldScript = R"JS((function() {
  try {
    if (window.__dorvShield) return;
    Object.defineProperty(window, '__dorvShield', {value: true});
  } catch (e) { return; }
  var port = null;
  try { port = window.webkit.messageHandlers.dorvShield; } catch (e) {}
  var topDocument = false;
  try { topDocument = window.top === window; } catch (e) {}
  var GATE = 2500, FILE_GATE = 10000, CUT = 300;
  var lastGesture = 0, lastInteractive = false;
  var keptOpen = window.open, keptClick = HTMLElement.prototype.click;
  var TAGS = {A: 1, BUTTON: 1, INPUT: 1, SELECT: 1, TEXTAREA: 1, LABEL: 1, SUMMARY: 1};
  var ROLES = {button: 1, link: 1, menuitem: 1};

  function interactive(node) {
    for (var i = 0; i < 8 && node && node.nodeType === 1; i++, node = node.parentNode) {
      if (TAGS.hasOwnProperty(node.tagName)) return true;
      var role = node.getAttribute('role');
      if (role && ROLES.hasOwnProperty(role)) return true;
    }
    return false;
  }
  function note(e) {
    if (!e.isTrusted) return;
    lastGesture = Date.now();
    lastInteractive = e.type === 'keydown' || interactive(e.target);
  }
  ['pointerdown', 'mousedown', 'mouseup', 'click', 'touchstart', 'keydown'].forEach(function(type) {
    window.addEventListener(type, note, true);
  });
  function fresh() { return Date.now() - lastGesture < GATE; }
  function site(host) {
    var labels = String(host).split('.');
    return labels.length < 2 ? host : labels.slice(-2).join('.');
  }
  function sameSite(address) {
    try {
      return site(new URL(address, location.href).hostname) === site(location.hostname);
    } catch (e) { return false; }
  }
  function signal(kind, payload) {
    try { port.postMessage(kind + '|' + String(payload).slice(0, CUT)); } catch (e) {}
  }
  function report(address) { signal('blocked', address); }

  window.open = function(url) {
    var address = url === undefined || url === null ? '' : String(url);
    if (fresh() && (lastInteractive || (address !== '' && sameSite(address))))
      return keptOpen.apply(window, arguments);
    report(address);
    return null;
  };

  try {
    HTMLAnchorElement.prototype.click = function() {
      var allow = true;
      try {
        var href = this.href || '';
        var made = this.hasAttribute('download') || /^(blob|data):/i.test(href);
        if (!made) {
          var target = (this.getAttribute('target') || '').toLowerCase();
          var same = sameSite(href);
          if (target !== '' && target !== '_self' && target !== '_top' && target !== '_parent')
            allow = fresh() && (lastInteractive || same);
          else
            allow = fresh() || same;
        }
      } catch (e) { allow = true; }
      if (!allow) {
        report(this.href);
        return;
      }
      return keptClick.apply(this, arguments);
    };
  } catch (e) {}

  window.addEventListener('click', function(e) {
    try {
      var el = e.target && e.target.closest ? e.target.closest('a,button,[role=button]') : null;
      if (!el) return;
      var label = el.getAttribute('aria-label') || el.innerText || el.title || '';
      var href = typeof el.href === 'string' ? el.href : '';
      var download = el.hasAttribute('download');
      var words = label + ' ' + (el.getAttribute('download') || '') + ' ' + href;
      if (!/t[\u00e9e]l[\u00e9e]charg|download/i.test(words)) return;
      signal('dltrace', el.tagName + ' | trusted=' + e.isTrusted + ' | href=' +
             href.split(/[?#]/)[0].slice(0, 120) + ' | download=' + download +
             ' | label=' + String(label).slice(0, 40));
    } catch (err) {}
  }, true);

  function grab(address, name) {
    try {
      fetch(address).then(function(response) { return response.blob(); }).then(function(blob) {
        var reader = new FileReader();
        reader.onload = function() {
          var text = String(reader.result);
          window.__dorvDL = {name: name, mime: blob.type || '', data: text.slice(text.indexOf(',') + 1)};
          signal('dlready', '');
        };
        reader.readAsDataURL(blob);
      }).catch(function() {});
    } catch (e) {}
  }
  // Files the page makes are picked up from the top document only.
  if (topDocument) window.addEventListener('click', function(e) {
    try {
      var link = e.target && e.target.closest ? e.target.closest('a') : null;
      if (!link) return;
      var href = link.href || '';
      var blob = /^blob:/i.test(href), data = /^data:/i.test(href) && link.hasAttribute('download');
      // Without a gesture of its own the click goes on to the web view,
      // whose download guard refuses and counts it.
      if (!blob && !data || Date.now() - lastGesture >= FILE_GATE) return;
      e.preventDefault();
      e.stopPropagation();
      grab(href, link.getAttribute('download') || '');
    } catch (err) {}
  }, true);
})();)JS";

}  // namespace AdShield
