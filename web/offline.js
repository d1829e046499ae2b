// The page installs and plays offline: the service worker sw.js keeps this build's files.
// It is registered only once the data file is in, so that its install finds the file in the
// browser's cache rather than downloading it a second time. A newer build that it has made
// ready waits until the player chooses to reload (#update).
(function() {
  // Service workers need http(s) in a secure context (https, or this machine): from a file,
  // or served as plain HTTP on the network, the page plays online only.
  if (!/^https?:$/.test(location.protocol) || !window.isSecureContext || !('serviceWorker' in navigator)) return;
  var update = document.getElementById('update');
  var reloading = false;
  update.querySelector('.later').addEventListener('click', function() { update.hidden = true; });

  function offer(worker) {
    update.hidden = false;
    update.querySelector('button').onclick = function() {
      reloading = true;
      // Another tab's player may have taken the new build already.
      if (worker.state === 'installed') worker.postMessage('skip-waiting');
      else location.reload();
    };
  }
  function watch(worker) {
    if (!worker) return;
    if (worker.state === 'installed') offer(worker);
    worker.addEventListener('statechange', function() {
      if (worker.state === 'installed') offer(worker);
    });
  }
  // Only the tab whose player asked reloads; others play their build to its end.
  navigator.serviceWorker.addEventListener('controllerchange', function() {
    if (reloading) location.reload();
  });

  function register() {
    navigator.serviceWorker.register('sw.js').then(function(registration) {
      // Without a worker serving this page, what gets installed is the first build, not an update.
      if (!navigator.serviceWorker.controller) return;
      watch(registration.waiting);
      watch(registration.installing);
      registration.addEventListener('updatefound', function() { watch(registration.installing); });
      // Each visit asks the server for a newer build.
      return registration.update();
    }).catch(function() {
      // Offline, or the server unreachable: the build already kept plays on.
    });
  }

  var data = new URL('quolt-defense.data', location.href).href;
  new PerformanceObserver(function(list, observer) {
    if (!list.getEntriesByName(data).length) return;
    observer.disconnect();
    register();
  }).observe({ type: 'resource', buffered: true });
})();
