// The page kept for use with no network: the service worker that the site
// build writes beside the page. Where there is none (the page straight from
// the build folder) or the browser allows none (an address that is neither
// https nor this machine's), the page works as before, online only.
//
// The worker gives the kept build at once; the page then asks whether the
// site was rebuilt, and when a new worker has taken over, it reloads into
// the new build.
'use strict';

(function () {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  const keptBefore = navigator.serviceWorker.controller !== null;
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    // The first worker of all takes over the build already shown.
    if (!keptBefore || reloading) return;
    reloading = true;
    location.reload();
  });
  // After the page has loaded, so that the worker's own fetches never
  // compete with the first visit's.
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js')
      .then((registration) => registration.update())
      .catch((error) => {
        console.info('workbench: the page is not kept for offline use: ' + error.message);
      });
  });
})();
