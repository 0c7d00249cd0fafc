// The page as an installed program that plays offline: its service worker (sw.js) keeps the
// page's files. A new build's worker takes over for the next page load; a page already
// playing is never reloaded under the player.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('sw.js').catch(function () {
      // No worker (a private window, storage refused): the page plays online only.
    });
  });
})();
