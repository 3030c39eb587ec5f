// The page kept for use with no network: the service worker that the site
// build writes beside the page. Where there is none (the page straight from
// the build folder) or the browser allows none (an address that is neither
// https nor this machine's), the page works as before, online only.
'use strict';

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // After the page has loaded, so that the worker's own fetches never
  // compete with the first visit's.
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.info('workbench: the page is not kept for offline use: ' + error.message);
    });
  });
})();
